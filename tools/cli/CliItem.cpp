// SPDX-License-Identifier: Apache-2.0
#include "tools/cli/CliItem.h"

#include "base/AppState.h"
#include "functions/SettingsBackup.h"
#include "functions/SettingsRestore.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliOutput.h"

namespace CliItem {

namespace {

// Turns the item and value words of a command line into a page, an index and a number, using the
// scheme loaded in g_SchemeOptions. Resolve takes a word as an index or searches for it through
// ResolveName, then fills the target and points g_byPage and g_iItemIndex at the same item.
// ValueFromWord, Title and Describe work on that target, so Resolve has to succeed first.
constexpr int kFlagBits = 24;

// A title as given on the command line matches the whole title or its
// display form without the parenthesised millimetre figure ("0/10 inch").
bool TitleMatches(const QString &title, const QString &word)
{
    const QString wanted = word.trimmed();
    // For "0/10 inch<TAB> ( 0.00mm )" the cut leaves "0/10 inch<TAB>"; the trim in the comparison
    // removes the tab. A title without " (" is compared whole.
    const qsizetype bracket = title.indexOf(QLatin1String(" ("));
    const QString shortTitle = bracket >= 0 ? title.left(bracket) : title;
    return title.trimmed().compare(wanted, Qt::CaseInsensitive) == 0
        || shortTitle.trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
}

int32_t IndexOfName(uint8_t page, const QString &name)
{
    // The first item of that name wins, without regard to case. A page without items gives -1 like
    // an unknown name.
    for (int32_t i = 0; i < g_SchemeOptions->GetItemLength(page); ++i) {
        TSettingItem item;
        g_SchemeOptions->GetItem(page, i, item);
        if (item.Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int ResolveName(const QString &name, uint8_t page, bool pageGiven, TCliItem &target, QTextStream &err)
{
    // With a page given only that page is searched, so the name cannot turn out ambiguous.
    const QVector<uint8_t> pages = pageGiven ? QVector<uint8_t>{page} : SettingsBackup::BackupPages();
    QStringList found;
    for (const uint8_t candidate : pages) {
        const int32_t index = IndexOfName(candidate, name);
        if (index < 0)
            continue;
        // The target keeps the first hit; later hits only add to the list for the message. After
        // an ambiguous name the target is therefore already changed although cliUsage is returned.
        if (found.isEmpty()) {
            target.Page = candidate;
            target.Index = index;
        }
        found << QStringLiteral("--page %1").arg(candidate);
    }
    if (found.isEmpty()) {
        err << "printer-settings-cli: the scheme of " << g_strPrinterName << " has no item named \""
            << name << '"' << (pageGiven ? QStringLiteral(" on page %1").arg(page) : QString())
            << " (see: printer-settings-cli values)\n";
        return cliUsage;
    }
    if (found.size() > 1) {
        err << "printer-settings-cli: \"" << name << "\" names an item on more than one page; add "
            << found.join(QStringLiteral(" or ")) << '\n';
        return cliUsage;
    }
    return cliOk;
}

} // namespace

bool IsIndex(const QString &word)
{
    bool ok = false;
    // A sign is accepted, so "-3" counts as an index and fails the range check in Resolve. A
    // number too large for an int is not an index and is looked up as a name.
    word.toInt(&ok, 10);
    return ok;
}

int Resolve(const QString &word, uint8_t page, bool pageGiven, TCliItem &target, QTextStream &err)
{
    target.Page = page;
    if (IsIndex(word)) {
        target.Index = word.toInt();
        const int32_t count = g_SchemeOptions->GetItemLength(page);
        // Indexes start at 0: on a page of 5 items, 4 is the last one accepted.
        if (target.Index < 0 || target.Index >= count) {
            err << "printer-settings-cli: page " << int(page) << " has " << count
                << " items; there is no item " << target.Index << '\n';
            return cliUsage;
        }
    } else if (const int status = ResolveName(word, page, pageGiven, target, err); status != cliOk) {
        return status;
    }
    // Reached only on success, so a word that cannot be resolved leaves both globals as they were.
    g_byPage = target.Page;
    g_iItemIndex = target.Index;
    g_SchemeOptions->GetItem(target.Page, target.Index, target.Item);
    return cliOk;
}

bool ValueFromWord(const TCliItem &target, const QString &word, int32_t &value)
{
    bool isNumber = false;
    const int32_t number = word.trimmed().toInt(&isNumber, 10);
    // A number the item does not allow is not refused yet: it goes on to the titles, so a title
    // that is itself a number can still match.
    if (isNumber && SettingsRestore::ValueAllowed(target.Item, number)) {
        value = number;
        return true;
    }
    const TTagItemRuleValues &rules = target.Item.RuleValues;
    // Titles are formatted one at a time: a range is never expanded. Only
    // the first 24 titles of a flag item stand for bits.
    const bool flags = target.Item.nParameterByte == 3;
    // The limit also keeps the shift below within 0 to 23: entry 0 gives 1 << 23 = 8388608, entry
    // 23 gives 1, and an entry 24 would shift by -1.
    const int titles = flags ? qMin(rules.Count(), kFlagBits) : rules.Count();
    for (int i = 0; i < titles; ++i) {
        if (!TitleMatches(rules.TitleAt(i), word))
            continue;
        // A flag item's title stands for its bit (entry k is bit 23 - k).
        value = flags ? int32_t(1) << (kFlagBits - 1 - i) : rules.ValueAt(i);
        return true;
    }
    return false;
}

QString Title(const TCliItem &target, int32_t value)
{
    return CliOutput::Field(g_SchemeOptions->GetTitleFromValue(target.Page, target.Index, value));
}

QString Describe(const TCliItem &target, int32_t value)
{
    return QStringLiteral("value=%1 title=%2").arg(value).arg(Title(target, value));
}

} // namespace CliItem
