#include "tools/cli/CliBackup.h"

#include "base/AppState.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/CliQueue.h"

#include <QFileInfo>

namespace CliBackup {

bool FromQueue(const QString &queue, TSettingsBackup &backup, QTextStream &err)
{
    CliQueue::ReportBoxesTo(err);
    if (!CliQueue::Open(queue, err))
        return false;
    const int usbPrinter = CliQueue::UsbPrinter(err);
    if (usbPrinter < 0)
        return false;
    QString error;
    backup = TSettingsBackup();
    backup.Queue = queue;
    backup.SchemeFile = g_strSchemeFile;
    backup.Taken = QDateTime::currentDateTime();
    if (!SettingsBackup::ReadFromPrinter(*g_SchemeOptions, usbPrinter, backup, error)) {
        err << "printer-settings-cli: " << queue << ": " << error << '\n';
        return false;
    }
    return true;
}

bool IsFileArgument(const QString &word)
{
    return word.contains(QLatin1Char('/')) || QFileInfo(word).isFile();
}

bool FromFileOrQueue(const QString &word, TSettingsBackup &backup, QTextStream &err)
{
    if (!IsFileArgument(word))
        return FromQueue(word, backup, err);
    QString error;
    if (!SettingsBackup::Load(word, backup, error)) {
        err << "printer-settings-cli: " << error << '\n';
        return false;
    }
    return true;
}

QString ItemLabel(uint8_t page, const TBackupItem &item)
{
    return QStringLiteral("%1:%2 %3 [%4]").arg(page).arg(item.Index).arg(item.Name, item.GetInstruction);
}

QString ValueText(const TBackupItem &item)
{
    if (!item.Reported)
        return QStringLiteral("not reported");
    return QStringLiteral("%1 (%2)").arg(item.Title.simplified()).arg(item.Value);
}

} // namespace CliBackup
