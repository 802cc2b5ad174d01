#include "functions/SettingsRestore.h"

#include "base/SchemeTypes.h"
#include "comm/Frames.h"
#include "comm/RawSend.h"
#include "platform/Clock.h"
#include "platform/Trace.h"
#include "scheme/SchemeOptions2.h"

namespace SettingsRestore {

namespace {

// Index of the scheme item of `page` with that Name and GetInstruction
// (GetInstruction compared without regard to case), or -1.
int32_t FindSchemeItem(const TSchemeOptions2 &scheme, uint8_t page, const TBackupItem &wanted)
{
    for (int32_t i = 0; i < scheme.GetItemLength(page); ++i) {
        TSettingItem item;
        scheme.GetItem(page, i, item);
        if (item.Name == wanted.Name
            && item.GetInstruction.trimmed().compare(wanted.GetInstruction.trimmed(),
                                                     Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool AlreadyPlanned(const QVector<TRestoreEntry> &entries, uint8_t page, int32_t index)
{
    for (const TRestoreEntry &entry : entries) {
        if (entry.Page == page && entry.Index == index)
            return true;
    }
    return false;
}

bool CanBeSet(const TSettingItem &item)
{
    return !item.SetInstruction.trimmed().isEmpty() && item.nParameterByte >= 1
        && item.nParameterByte <= 3;
}

// Decides Write, or a skip or refusal, for one matched entry.
void PlanEntry(const TSettingItem &item, TRestoreEntry &entry)
{
    entry.HasBefore = item.ValueCurrent != kNotReadMarker;
    entry.Before = item.ValueCurrent;
    if (entry.HasBefore && entry.Before == entry.Backup.Value)
        return;   // unchanged, decided after the read-back
    if (!CanBeSet(item)) {
        entry.Status = TRestoreStatus::Failed;
        entry.Reason = QStringLiteral("the item cannot be set");
    } else if (!ValueAllowed(item, entry.Backup.Value)) {
        entry.Status = TRestoreStatus::Failed;
        entry.Reason = QStringLiteral("%1 is not one of the item's values").arg(entry.Backup.Value);
    } else {
        entry.Write = true;
    }
}

// One item's set frame inside a stream: set bytes, value bytes, tail.
QString ItemCommand(const TTagSections &settings, const TSettingItem &item, int32_t value)
{
    QString text = item.SetInstruction.trimmed();
    for (char b : Frames::EncodeSetValue(item.nParameterByte, value))
        text += QString::asprintf(" %.2X", unsigned(uint8_t(b)));
    return text + QLatin1Char(' ') + settings.InstructionTail + QLatin1Char(' ');
}

bool ReadPages(TSchemeOptions2 &scheme, int usbPrinter, const QVector<uint8_t> &pages,
               QVector<uint8_t> &unread)
{
    for (const uint8_t page : pages) {
        if (!scheme.GetPrinterValues_ForPage(usbPrinter, page))
            unread.append(page);
    }
    return unread.isEmpty();
}

} // namespace

bool ValueAllowed(const TSettingItem &item, int32_t value)
{
    if (item.nParameterByte == 3) {
        const int flags = qMin(item.RuleValues.Count(), 24);
        const uint32_t mask = flags == 0 ? 0 : ((uint32_t(1) << flags) - 1) << (24 - flags);
        return value >= 0 && (uint32_t(value) & ~mask) == 0;
    }
    // A range answers without walking its entries.
    return item.RuleValues.IndexOfValue(value) >= 0;
}

QVector<TRestoreEntry> Plan(const TSchemeOptions2 &scheme, const TSettingsBackup &backup)
{
    QVector<TRestoreEntry> entries;
    for (const TBackupPage &page : backup.Pages) {
        for (const TBackupItem &wanted : page.Items) {
            TRestoreEntry entry;
            entry.Page = page.Page;
            entry.Backup = wanted;
            entry.Index = FindSchemeItem(scheme, page.Page, wanted);
            if (entry.Index < 0) {
                entry.Reason = QStringLiteral("not in this printer's scheme");
            } else if (!wanted.Reported) {
                entry.Reason = QStringLiteral("the backup holds no value");
            } else if (AlreadyPlanned(entries, page.Page, entry.Index)) {
                entry.Reason = QStringLiteral("the item appears twice in the backup");
                entry.Index = -1;
            } else {
                TSettingItem item;
                scheme.GetItem(page.Page, entry.Index, item);
                PlanEntry(item, entry);
            }
            entries.append(entry);
        }
    }
    return entries;
}

QVector<uint8_t> PagesToRead(const QVector<TRestoreEntry> &entries)
{
    QVector<uint8_t> pages;
    for (const TRestoreEntry &entry : entries) {
        if (entry.Index >= 0 && !pages.contains(entry.Page))
            pages.append(entry.Page);
    }
    return pages;
}

QString PageStream(const TSchemeOptions2 &scheme, const QVector<TRestoreEntry> &entries, uint8_t page)
{
    const TTagSections settings = scheme.GlobalInfos();
    QString commands;
    for (const TRestoreEntry &entry : entries) {
        if (entry.Page != page || !entry.Write)
            continue;
        TSettingItem item;
        scheme.GetItem(page, entry.Index, item);
        commands += ItemCommand(settings, item, entry.Backup.Value);
    }
    if (commands.isEmpty())
        return QString();
    return settings.EnterInstruction + QLatin1Char(' ') + commands + settings.SaveInstruction;
}

void Conclude(const TSchemeOptions2 &scheme, QVector<TRestoreEntry> &entries,
              const QVector<uint8_t> &unreadPages, const QVector<uint8_t> &unsentPages)
{
    for (TRestoreEntry &entry : entries) {
        if (entry.Index < 0 || !entry.Reason.isEmpty())
            continue;   // skipped, or refused when planned
        if (entry.Write && unsentPages.contains(entry.Page)) {
            entry.Status = TRestoreStatus::Failed;
            entry.Reason = QStringLiteral("the page's stream could not be sent");
            continue;
        }
        if (unreadPages.contains(entry.Page)) {
            entry.Status = TRestoreStatus::Failed;
            entry.Reason = QStringLiteral("the page could not be read back");
            continue;
        }
        TSettingItem item;
        scheme.GetItem(entry.Page, entry.Index, item);
        entry.HasAfter = item.ValueCurrent != kNotReadMarker;
        entry.After = item.ValueCurrent;
        if (entry.HasAfter && entry.After == entry.Backup.Value) {
            entry.Status = entry.Write ? TRestoreStatus::Changed : TRestoreStatus::Unchanged;
        } else {
            entry.Status = TRestoreStatus::Failed;
            entry.Reason = entry.HasAfter ? QStringLiteral("the printer reports another value")
                                          : QStringLiteral("the printer does not report the item");
        }
    }
}

bool Run(TSchemeOptions2 &scheme, int usbPrinter, const TSettingsBackup &backup, bool dryRun,
         QVector<TRestoreEntry> &entries, QString &error)
{
    QVector<TRestoreEntry> planned = Plan(scheme, backup);
    const QVector<uint8_t> pages = PagesToRead(planned);
    QVector<uint8_t> unread;
    if (!ReadPages(scheme, usbPrinter, pages, unread)) {
        error = QStringLiteral("the printer did not answer the read of page %1; nothing was sent")
                    .arg(unread.first());
        return false;
    }
    entries = Plan(scheme, backup);   // against the values just read
    if (dryRun)
        return true;
    QVector<uint8_t> unsent;
    for (const uint8_t page : pages) {
        const QString stream = PageStream(scheme, entries, page);
        if (stream.isEmpty())
            continue;
        PS_TRACE("restore: page %d stream %s", int(page), qUtf8Printable(stream));
        QByteArray bytes;
        HexToAnsi(stream, false, bytes);
        if (!SendRawToUSBPrinter(bytes, usbPrinter))
            unsent.append(page);
        Clock::Sleep(scheme.GlobalInfos().SleepBeforeRead);
    }
    ReadPages(scheme, usbPrinter, pages, unread);
    Conclude(scheme, entries, unread, unsent);
    return true;
}

bool Succeeded(const QVector<TRestoreEntry> &entries)
{
    for (const TRestoreEntry &entry : entries) {
        if (entry.Status == TRestoreStatus::Failed)
            return false;
    }
    return true;
}

} // namespace SettingsRestore
