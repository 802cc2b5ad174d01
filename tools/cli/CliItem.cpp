#include "tools/cli/CliItem.h"

#include "base/AppState.h"
#include "functions/SettingsRestore.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliQueue.h"

namespace CliItem {

bool Parse(const QStringList &arguments, TCliItem &target, QStringList &rest)
{
    rest = arguments;
    if (!CliQueue::TakePageOption(rest, PageCode::Base, target.Page) || rest.size() < 2)
        return false;
    bool ok = false;
    target.Queue = rest.takeFirst();
    target.Index = rest.takeFirst().toInt(&ok, 10);
    return ok && !target.Queue.startsWith(QLatin1String("--"));
}

int Resolve(TCliItem &target, QTextStream &err)
{
    CliQueue::ReportBoxesTo(err);
    if (!CliQueue::Open(target.Queue, err))
        return cliFailed;
    const int32_t count = g_SchemeOptions->GetItemLength(target.Page);
    if (target.Index < 0 || target.Index >= count) {
        err << "printer-settings-cli: page " << int(target.Page) << " has " << count
            << " items; there is no item " << target.Index << '\n';
        return cliUsage;
    }
    g_byPage = target.Page;
    g_iItemIndex = target.Index;
    g_SchemeOptions->GetItem(target.Page, target.Index, target.Item);
    return cliOk;
}

namespace {

constexpr int kFlagBits = 24;

// A title as given on the command line matches the whole title or its
// display form without the parenthesised millimetre figure ("0/10 inch").
bool TitleMatches(const QString &title, const QString &word)
{
    const QString wanted = word.trimmed();
    const qsizetype bracket = title.indexOf(QLatin1String(" ("));
    const QString shortTitle = bracket >= 0 ? title.left(bracket) : title;
    return title.trimmed().compare(wanted, Qt::CaseInsensitive) == 0
        || shortTitle.trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
}

} // namespace

bool ValueFromWord(const TCliItem &target, const QString &word, int32_t &value)
{
    bool isNumber = false;
    const int32_t number = word.trimmed().toInt(&isNumber, 10);
    if (isNumber && SettingsRestore::ValueAllowed(target.Item, number)) {
        value = number;
        return true;
    }
    const TTagItemRuleValues &rules = target.Item.RuleValues;
    // Titles are formatted one at a time: a range is never expanded. Only
    // the first 24 titles of a flag item stand for bits.
    const bool flags = target.Item.nParameterByte == 3;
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

QString Describe(const TCliItem &target, int32_t value)
{
    return QStringLiteral("value=%1 title=%2")
        .arg(value)
        .arg(g_SchemeOptions->GetTitleFromValue(target.Page, target.Index, value));
}

} // namespace CliItem
