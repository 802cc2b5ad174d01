// SPDX-License-Identifier: Apache-2.0
#include "tools/cli/CliBackup.h"

#include "base/AppState.h"
#include "scheme/SchemeOptions2.h"
#include "platform/Spooler.h"
#include "tools/cli/CliOutput.h"
#include "tools/cli/CliQueue.h"

#include <QFileInfo>

namespace CliBackup {

// Fills a TSettingsBackup from a printer queue or from a file, and formats its items as text.
// FromFileOrQueue picks the source by prefix, slash or existing file and passes the word to
// FromQueue or FromFile, which return false on failure. FromQueue reads g_strSchemeFile and
// g_SchemeOptions only after CliQueue::Open has succeeded.
bool FromQueue(const QString &queue, TSettingsBackup &backup, QTextStream &err)
{
    CliQueue::ReportBoxesTo(err);
    if (!CliQueue::Open(queue, err))
        return false;
    const int usbPrinter = CliQueue::UsbPrinter(err);
    if (usbPrinter < 0)
        return false;
    QString error;
    // Clears what the caller passed in, so no items of an earlier backup remain. The old content
    // is gone even when the read below fails.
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

namespace {

bool FromFile(const QString &path, TSettingsBackup &backup, QTextStream &err)
{
    QString error;
    if (!SettingsBackup::Load(path, backup, error)) {
        err << "printer-settings-cli: " << error << '\n';
        return false;
    }
    return true;
}

} // namespace

bool FromFileOrQueue(const QString &word, TSettingsBackup &backup, QTextStream &err)
{
    const QString queuePrefix = QStringLiteral("queue:");
    const QString filePrefix = QStringLiteral("file:");
    // The prefixes are tested before the slash, so "queue:a/b" means the queue "a/b".
    if (word.startsWith(queuePrefix))
        return FromQueue(word.mid(queuePrefix.size()), backup, err);
    if (word.startsWith(filePrefix))
        return FromFile(word.mid(filePrefix.size()), backup, err);
    if (word.contains(QLatin1Char('/')))
        return FromFile(word, backup, err);
    // A directory is not a file here, so a bare word naming one is tried as a queue.
    if (!QFileInfo(word).isFile())
        return FromQueue(word, backup, err);
    TPrinterInfo info;
    // The spooler is asked only when a bare word names an existing file, the one case that can be
    // ambiguous.
    if (Spooler().GetPrinterInfo(word, info)) {
        err << "printer-settings-cli: \"" << word << "\" is both a file here and a queue; write file:"
            << word << " or queue:" << word << '\n';
        return false;
    }
    return FromFile(word, backup, err);
}

QString ItemLabel(uint8_t page, const TBackupItem &item)
{
    // Name and instruction are filled in by one call, so a "%4" inside a name is not taken for a
    // placeholder.
    return CliOutput::Field(
        QStringLiteral("%1:%2 %3 [%4]").arg(page).arg(item.Index).arg(item.Name, item.GetInstruction));
}

QString ValueText(const TBackupItem &item)
{
    if (!item.Reported)
        return QStringLiteral("not reported");
    return QStringLiteral("%1 (%2)").arg(CliOutput::Field(item.Title)).arg(item.Value);
}

} // namespace CliBackup
