// SPDX-License-Identifier: Apache-2.0
#include "functions/SettingsRestore.h"

#include "base/SchemeTypes.h"
#include "comm/Frames.h"
#include "comm/PortFault.h"
#include "comm/RawSend.h"
#include "platform/Clock.h"
#include "platform/Trace.h"
#include "scheme/SchemeOptions2.h"

#include <limits>

namespace SettingsRestore {

namespace {

// Items a function dialog writes with values of its own, beyond the item's
// rule: the invoice-type group sends the booklet page height it measured
// or was given, in 1/60 inch (item 4D, two bytes, never negative).
struct TDialogValues
{
    const char *GetInstruction;
    // Both limits are inclusive.
    int32_t Min;
    int32_t Max;
};
const TDialogValues kDialogValues[] = {
    {"4D", 0, std::numeric_limits<int16_t>::max()},
};

// Widens what ValueAllowed accepts. For item 4D a value of 660 passes even if the item's rule does
// not list it, while 40000 is above the row's limit of 32767 and gets no help from here.
bool DialogWrites(const TSettingItem &item, int32_t value)
{
    for (const TDialogValues &row : kDialogValues) {
        if (item.GetInstruction.trimmed().compare(QLatin1String(row.GetInstruction), Qt::CaseInsensitive) == 0
            && value >= row.Min && value <= row.Max)
            return true;
    }
    return false;
}

// Within a range rule's first and last value, between its steps too.
bool WithinRange(const TSettingItem &item, int32_t value)
{
    const TSerialRuleRange *range = item.RuleValues.SerialRange();
    // Without a range rule, or with an empty one, there is no last value to compute.
    if (!range || range->Count <= 0)
        return false;
    const int64_t first = range->Min;
    const int64_t last = range->Min + range->Step * (range->Count - 1);
    // With Min 10, Step 5 and Count 4 the last value is 25, so 12 is accepted although no step
    // lands on it. qMin and qMax cover a negative step: Min 10, Step -5 and Count 3 accept 0 to
    // 10.
    return value >= qMin(first, last) && value <= qMax(first, last);
}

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

// The pointer goes into the vector, so it must be used before anything is appended. PlanOne does
// so and appends its own entry last.
TRestoreEntry *Planned(QVector<TRestoreEntry> &entries, uint8_t page, int32_t index)
{
    for (TRestoreEntry &entry : entries) {
        if (entry.Page == page && entry.Index == index)
            return &entry;
    }
    return nullptr;
}

// Both parts are needed to build a set frame: the set bytes, and a value length of one to three
// bytes.
bool CanBeSet(const TSettingItem &item)
{
    return !item.SetInstruction.trimmed().isEmpty() && item.nParameterByte >= 1
        && item.nParameterByte <= 3;
}

// Clears Write as well, because the entry may be an earlier one already planned for sending when
// its duplicate turns up.
void Fail(TRestoreEntry &entry, const QString &reason)
{
    entry.Status = TRestoreStatus::Failed;
    entry.Reason = reason;
    entry.Write = false;
}

// Decides Write, Unchanged or a refusal for one matched entry.
void PlanEntry(const TSettingItem &item, TRestoreEntry &entry)
{
    entry.HasBefore = item.ValueCurrent != kNotReadMarker;
    // Holds the not-read marker when HasBefore is false, so HasBefore has to be looked at first.
    entry.Before = item.ValueCurrent;
    // Tested before CanBeSet and ValueAllowed, so an item that cannot be set but already holds the
    // wanted value does not refuse the whole plan.
    if (entry.HasBefore && entry.Before == entry.Backup.Value) {
        entry.Status = TRestoreStatus::Unchanged;
    } else if (!CanBeSet(item)) {
        Fail(entry, QStringLiteral("the item cannot be set"));
    } else if (!ValueAllowed(item, entry.Backup.Value)) {
        Fail(entry, QStringLiteral("%1 is not one of the item's values").arg(entry.Backup.Value));
    } else {
        // Status stays at its default, Skipped, until Write has dealt with the page. Until then
        // only the Write flag marks an entry that is to be sent.
        entry.Write = true;
    }
}

void PlanOne(const TSchemeOptions2 &scheme, uint8_t page, const TBackupItem &wanted,
             bool skipUnknown, QVector<TRestoreEntry> &entries)
{
    TRestoreEntry entry;
    entry.Page = page;
    entry.Backup = wanted;
    entry.Index = FindSchemeItem(scheme, page, wanted);
    if (entry.Index < 0) {
        entry.Reason = QStringLiteral("not in this printer's scheme");
        // With skipUnknown the entry stays Skipped and keeps the reason above; without it the
        // entry is Failed and the plan is refused.
        if (!skipUnknown)
            Fail(entry, QStringLiteral("unknown item: not in this printer's scheme"));
    } else if (TRestoreEntry *first = Planned(entries, page, entry.Index)) {
        // Two values for one item: neither is known to be the one meant.
        const QString reason = QStringLiteral("the item appears twice in the backup");
        // The first entry stays in the list as Failed, so a third copy finds it and fails too.
        // This holds even if the copies agree on the value or one of them has none.
        Fail(*first, reason);
        Fail(entry, reason);
    } else if (!wanted.Reported) {
        entry.Reason = QStringLiteral("the backup holds no value");
    } else {
        TSettingItem item;
        scheme.GetItem(page, entry.Index, item);
        PlanEntry(item, entry);
    }
    // Refused and skipped items are kept as well, so the plan has one entry per backup item, in
    // backup order.
    entries.append(entry);
}

// One item's set frame inside a stream: set bytes, value bytes, tail.
QString ItemCommand(const TTagSections &settings, const TSettingItem &item, int32_t value)
{
    QString text = item.SetInstruction.trimmed();
    // The cast to uint8_t stops a negative char from being sign-extended: byte F0 prints as " F0"
    // and not as " FFFFFFF0".
    for (char b : Frames::EncodeSetValue(item.nParameterByte, value))
        text += QString::asprintf(" %.2X", unsigned(uint8_t(b)));
    // The trailing space lets PageStream join frames without separators of its own.
    return text + QLatin1Char(' ') + settings.InstructionTail + QLatin1Char(' ');
}

// Touches only entries that were to be written; Unchanged and Skipped ones keep their status.
void MarkPage(QVector<TRestoreEntry> &entries, uint8_t page, TRestoreStatus status, const QString &reason)
{
    for (TRestoreEntry &entry : entries) {
        if (entry.Page == page && entry.Write) {
            entry.Status = status;
            entry.Reason = reason;
        }
    }
}

// The page's written entries from the read-back; false when one of them
// does not hold its value.
bool ConcludePage(const TSchemeOptions2 &scheme, QVector<TRestoreEntry> &entries, uint8_t page)
{
    // The loop goes on after a mismatch, so every written entry of the page gets a final status.
    // It needs the page to have been read back just before, since it looks only at the model's
    // values.
    bool all = true;
    for (TRestoreEntry &entry : entries) {
        if (entry.Page != page || !entry.Write)
            continue;
        TSettingItem item;
        scheme.GetItem(page, entry.Index, item);
        entry.HasAfter = item.ValueCurrent != kNotReadMarker;
        entry.After = item.ValueCurrent;
        if (entry.HasAfter && entry.After == entry.Backup.Value) {
            entry.Status = TRestoreStatus::Changed;
        } else if (entry.HasAfter) {
            entry.Status = TRestoreStatus::Failed;
            entry.Reason = QStringLiteral("the printer reports another value after the write");
            all = false;
        } else {
            entry.Status = TRestoreStatus::Unknown;
            entry.Reason = QStringLiteral("write not confirmed: the printer does not report the item");
            all = false;
        }
    }
    return all;
}

bool PageHasWrites(const QVector<TRestoreEntry> &entries, uint8_t page)
{
    for (const TRestoreEntry &entry : entries) {
        if (entry.Page == page && entry.Write)
            return true;
    }
    return false;
}

TRestoreEnd EndOf(const QVector<TRestoreEntry> &entries, bool stopped)
{
    bool written = false;
    bool open = false;
    for (const TRestoreEntry &entry : entries) {
        // Unknown counts as written because the bytes may have reached the printer. A Failed entry
        // does not, as the printer reported another value.
        written |= entry.Status == TRestoreStatus::Changed || entry.Status == TRestoreStatus::Unknown;
        open |= entry.Status == TRestoreStatus::Failed || entry.Status == TRestoreStatus::Unknown
              || entry.Status == TRestoreStatus::NotSent;
    }
    // A requested stop takes precedence over the other results, even if earlier pages were
    // written.
    if (stopped)
        return TRestoreEnd::Stopped;
    if (!open)
        return TRestoreEnd::Written;
    // One Changed and one Failed entry give Incomplete; Failed entries with nothing Changed or
    // Unknown give NothingWritten.
    return written ? TRestoreEnd::Incomplete : TRestoreEnd::NothingWritten;
}

} // namespace

bool ValueAllowed(const TSettingItem &item, int32_t value)
{
    if (item.nParameterByte == 3) {
        const int flags = qMin(item.RuleValues.Count(), 24);
        // The flags fill a 24-bit value from its top bit down. Three flags give 7 shifted left by
        // 21, which is E00000 in hex, so 800000 is allowed and 100000 is not. With no flags only 0
        // passes. The cap of 24 keeps both shifts within 32 bits.
        const uint32_t mask = flags == 0 ? 0 : ((uint32_t(1) << flags) - 1) << (24 - flags);
        return value >= 0 && (uint32_t(value) & ~mask) == 0;
    }
    // A range answers without walking its entries.
    return item.RuleValues.IndexOfValue(value) >= 0 || WithinRange(item, value)
        || DialogWrites(item, value);
}

// Sends nothing and does not change the model, so it can be run again after the model's values are
// refreshed.
QVector<TRestoreEntry> Plan(const TSchemeOptions2 &scheme, const TSettingsBackup &backup, bool skipUnknown)
{
    QVector<TRestoreEntry> entries;
    for (const TBackupPage &page : backup.Pages) {
        for (const TBackupItem &wanted : page.Items)
            PlanOne(scheme, page.Page, wanted, skipUnknown, entries);
    }
    return entries;
}

// Meaningful only before Write, which also sets Failed when a read-back shows another value.
bool Refused(const QVector<TRestoreEntry> &entries)
{
    for (const TRestoreEntry &entry : entries) {
        if (entry.Status == TRestoreStatus::Failed)
            return true;
    }
    return false;
}

QVector<uint8_t> PagesToRead(const QVector<TRestoreEntry> &entries)
{
    QVector<uint8_t> pages;
    for (const TRestoreEntry &entry : entries) {
        // An index of -1 means the scheme has no such item, so a page made up only of those is not
        // read.
        if (entry.Index >= 0 && !pages.contains(entry.Page))
            pages.append(entry.Page);
    }
    return pages;
}

// Includes pages with nothing to send, so that Write can report each of them as done.
QVector<uint8_t> PagesInOrder(const QVector<TRestoreEntry> &entries)
{
    QVector<uint8_t> pages;
    for (const TRestoreEntry &entry : entries) {
        if (!pages.contains(entry.Page))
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
    // Without this, a page with nothing to write would yield a stream of only the enter and save
    // instructions.
    if (commands.isEmpty())
        return QString();
    return settings.EnterInstruction + QLatin1Char(' ') + commands + settings.SaveInstruction;
}

bool ReadAndPlan(TSchemeOptions2 &scheme, int usbPrinter, const TSettingsBackup &backup,
                 bool skipUnknown, QVector<TRestoreEntry> &entries, QString &error)
{
    // This first plan serves only to find the pages. Matching uses names and instructions, so it
    // does not matter that the current values may be old. Entries is not touched if a read fails.
    for (const uint8_t page : PagesToRead(Plan(scheme, backup, skipUnknown))) {
        if (!scheme.GetPrinterValues_ForPage(usbPrinter, page)) {
            error = PortFaultTextOr(QStringLiteral("the printer did not answer the read of page %1").arg(page))
                    + QStringLiteral("; nothing was sent");
            return false;
        }
    }
    entries = Plan(scheme, backup, skipUnknown);   // against the values just read
    return true;
}

// Expects a plan that passed Refused and does not test it again; entries without the Write flag
// would be left out while the others were sent.
TRestoreEnd Write(TSchemeOptions2 &scheme, int usbPrinter, QVector<TRestoreEntry> &entries,
                  const TRestoreProgress &progress)
{
    bool stopped = false;
    bool broken = false;
    for (const uint8_t page : PagesInOrder(entries)) {
        // The question is put only before a page that would really be sent, and no more once the
        // restore has stopped or broken off. An unset callback means no stop.
        if (!broken && !stopped && PageHasWrites(entries, page) && progress.StopRequested
            && progress.StopRequested())
            stopped = true;
        // Only one of the two flags can be set, since a stop is not asked for after a break and
        // nothing is sent after a stop. The reason given is therefore unambiguous.
        if (broken || stopped) {
            MarkPage(entries, page, TRestoreStatus::NotSent,
                     stopped ? QStringLiteral("not sent: the restore was stopped")
                             : QStringLiteral("not sent: an earlier page was not confirmed"));
        } else if (PageHasWrites(entries, page)) {
            const QString stream = PageStream(scheme, entries, page);
            PS_TRACE("restore: page %d stream %s", int(page), qUtf8Printable(stream));
            QByteArray bytes;
            HexToAnsi(stream, false, bytes);
            const bool sent = SendRawToUSBPrinter(bytes, usbPrinter);
            // The printer gets the scheme's pause before the read-back, which is pointless if the
            // send failed.
            if (sent)
                Clock::Sleep(scheme.GlobalInfos().SleepBeforeRead);
            // No read-back is tried after a failed send. Both cases end as Unknown and not
            // NotSent, so EndOf reports that something may have been written.
            if (!sent || !scheme.GetPrinterValues_ForPage(usbPrinter, page)) {
                MarkPage(entries, page, TRestoreStatus::Unknown,
                         QStringLiteral("write not confirmed: %1")
                             .arg(PortFaultTextOr(sent ? QStringLiteral("the printer did not answer the read-back")
                                                       : QStringLiteral("the page's stream could not be sent"))));
                broken = true;
            } else if (!ConcludePage(scheme, entries, page)) {
                // One unconfirmed item is enough to hold back all later pages.
                broken = true;
            }
        }
        // Called for unsent and unchanged pages too, after their statuses are set, so a listener
        // hears of each page exactly once.
        if (progress.PageDone)
            progress.PageDone(page);
    }
    return EndOf(entries, stopped);
}

} // namespace SettingsRestore
