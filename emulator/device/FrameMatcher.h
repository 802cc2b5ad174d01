// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "device/Bytes.h"

#include <functional>
#include <vector>

namespace emu {

// One kind of frame the printer understands: fixed opening bytes, value
// bytes of one of the allowed lengths, then the tail. Frames are told apart
// by their openings and lengths, never by searching for the tail, because a
// value byte may well be 1B.
struct TFrameRule
{
    static constexpr int kCounted = -1;   // a count byte n, then n bytes

    TBytes opening;
    std::vector<int> valueLengths;        // tried in order
    TBytes tail;
    std::function<void(const TBytes &values)> handler;
};

enum class TMatch { NoMatch, NeedMore, Match };

struct TMatchResult
{
    TMatch match = TMatch::NoMatch;
    size_t length = 0;
    TBytes values;
};

// Tries one rule on the bytes from `pos`.
TMatchResult MatchRule(const TFrameRule &rule, const TBytes &data, size_t pos);

// The first rule that matches, in order; NeedMore when a rule before it
// cannot decide yet.
TMatchResult MatchRules(const std::vector<TFrameRule> &rules, const TBytes &data, size_t pos,
                        const TFrameRule **matched);

} // namespace emu
