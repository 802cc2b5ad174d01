// SPDX-License-Identifier: Apache-2.0
#include "device/FrameMatcher.h"

namespace emu {

namespace {

// True when the available part of `expected` at `pos` agrees with it.
bool AgreesSoFar(const TBytes &data, size_t pos, const TBytes &expected)
{
    // Stops at whichever ends first, so data that runs out midway still agrees; callers must check
    // separately that everything has arrived.
    for (size_t i = 0; i < expected.size() && pos + i < data.size(); ++i)
        if (data[pos + i] != expected[i])
            return false;
    return true;
}

} // namespace

TMatchResult MatchRule(const TFrameRule &rule, const TBytes &data, size_t pos)
{
    TMatchResult result;
    if (!AgreesSoFar(data, pos, rule.opening))
        return result;
    const size_t valuesAt = pos + rule.opening.size();
    // The opening agrees but is cut short, as with 1B alone against 1B 1D.
    if (valuesAt > data.size()) {
        result.match = TMatch::NeedMore;
        return result;
    }
    bool needMore = false;
    for (int wanted : rule.valueLengths) {
        size_t count = size_t(wanted);
        if (wanted == TFrameRule::kCounted) {
            if (valuesAt >= data.size()) {
                needMore = true;
                break;
            }
            // The count byte belongs to the values: for 02 AA BB the count is 3, and all three
            // bytes land in result.values.
            count = 1 + data[valuesAt];
        }
        const size_t tailAt = valuesAt + count;
        const size_t end = tailAt + rule.tail.size();
        if (tailAt > data.size() || !AgreesSoFar(data, tailAt, rule.tail))
        {
            // Missing value bytes leave this length undecided, whereas a wrong tail rules out this
            // length alone; either way the next length gets its turn.
            if (tailAt > data.size())
                needMore = true;
            continue;
        }
        if (end > data.size()) {
            needMore = true;
            continue;
        }
        result.match = TMatch::Match;
        result.length = end - pos;
        result.values.assign(data.begin() + long(valuesAt), data.begin() + long(tailAt));
        return result;
    }
    // No length matched in full, but a single undecided one is reason enough to wait.
    result.match = needMore ? TMatch::NeedMore : TMatch::NoMatch;
    return result;
}

TMatchResult MatchRules(const std::vector<TFrameRule> &rules, const TBytes &data, size_t pos,
                        const TFrameRule **matched)
{
    for (const TFrameRule &rule : rules) {
        TMatchResult r = MatchRule(rule, data, pos);
        // Written on a full match alone, so the caller must not rely on it after NeedMore or
        // NoMatch.
        if (r.match == TMatch::Match)
            *matched = &rule;
        if (r.match != TMatch::NoMatch)
            return r;
    }
    return {};
}

} // namespace emu

