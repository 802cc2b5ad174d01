// SPDX-License-Identifier: Apache-2.0
#include "comm/ReplyRule.h"

namespace ReplyRule {
namespace {

// Derives from a command what its answer must look like and looks for that answer in received
// bytes. RuleFor turns the first frame into a rule; FindAnswer tries the places where the rule's
// opening bytes occur, and Fits grades each by the kind of rule. Answers joins the two for a reply
// that must fit from its first byte.
const QByteArray kOpen("\x1B\x1D\x1E", 3);
const QByteArray kTail("\x1B\x1D\x1F", 3);
const QByteArray kGetOpen("\x1B\x1D\x1E\x05\x03", 5);
const QByteArray kMenuOpen("\x1B\x1D\x1E\x06\x03", 5);
constexpr char kFunctionQuery = 0x12;
constexpr int kGetCountAt = 5;
constexpr int kMenuLengthBytes = 4;

// No sends the search on to the next opening; Partial means that nothing contradicts the rule yet
// but bytes are still to come.
enum class TFit { No, Partial, Whole };

// Records of a get answer opening at `p`: every id asked for, every length
// 1..3, all of them there.
TFit GetRecordsFit(const TRule &rule, const QByteArray &r, qsizetype p)
{
    if (r.size() <= p + kGetCountAt)
        return TFit::Partial;
    const int count = uint8_t(r.at(p + kGetCountAt));
    qsizetype at = p + kGetCountAt + 1;
    for (int i = 0; i < count; ++i) {
        if (r.size() < at + 2)
            return TFit::Partial;
        const int length = uint8_t(r.at(at + 1));
        // Tested before the value bytes are there, so a record with a foreign id is rejected
        // early.
        if (!rule.AskedIds.contains(r.at(at)) || length < 1 || length > 3)
            return TFit::No;
        if (r.size() < at + 2 + length)
            return TFit::Partial;
        // With count 1 and the record 10 02 05 00, `at` goes from 6 to 10, the size needed for
        // Whole.
        at += 2 + length;
    }
    return TFit::Whole;
}

TFit FunctionFits(const TRule &rule, const QByteArray &r, qsizetype p, int capacity)
{
    const qsizetype valueAt = p + rule.Ident.size();
    if (r.size() <= valueAt)
        return TFit::Partial;
    // The search starts after the first value byte, so a value of 1B cannot pass for the start of
    // the tail. Capacity counts from the opening at p; 0 or less turns that limit off.
    if (r.indexOf(kTail, valueAt + 1) >= 0 || (capacity > 0 && r.size() - p >= capacity))
        return TFit::Whole;
    return TFit::Partial;
}

TFit Fits(const TRule &rule, const QByteArray &r, qsizetype p, int capacity)
{
    switch (rule.Kind) {
    case TKind::Get:
        return GetRecordsFit(rule, r, p);
    case TKind::Function:
        return FunctionFits(rule, r, p, capacity);
    case TKind::Menu:
        return r.size() - p >= rule.Ident.size() + kMenuLengthBytes ? TFit::Whole : TFit::Partial;
    case TKind::Unchecked:
        break;
    }
    return TFit::Whole;
}

} // namespace

TRule RuleFor(const QByteArray &command)
{
    TRule rule;
    const qsizetype tail = command.indexOf(kTail, kOpen.size());
    if (!command.startsWith(kOpen) || tail < 0)
        return rule;
    const QByteArray frame = command.left(tail);
    // For 1B 1D 1E 05 03 02 10 11 and a tail, AskedIds becomes 10 11; the count byte is left out.
    if (frame.startsWith(kGetOpen) && frame.size() > kGetCountAt) {
        rule.Kind = TKind::Get;
        rule.Ident = kGetOpen;
        rule.AskedIds = frame.mid(kGetCountAt + 1);
    } else if (frame == kMenuOpen) {
        rule.Kind = TKind::Menu;
        rule.Ident = kMenuOpen;
    } else if (frame.size() > kOpen.size() && frame.at(kOpen.size()) == kFunctionQuery) {
        rule.Kind = TKind::Function;
        rule.Ident = frame;
    }
    return rule;
}

TAnswer FindAnswer(const TRule &rule, const QByteArray &received, int capacity)
{
    TAnswer answer;
    if (rule.Kind == TKind::Unchecked) {
        answer.Start = received.isEmpty() ? -1 : 0;
        answer.Complete = !received.isEmpty();
        return answer;
    }
    for (qsizetype p = received.indexOf(rule.Ident); p >= 0; p = received.indexOf(rule.Ident, p + 1)) {
        const TFit fit = Fits(rule, received, p, capacity);
        if (fit == TFit::No)
            continue;
        answer.Start = p;
        // A Partial fit ends the search too, so later openings are not tried.
        answer.Complete = fit == TFit::Whole;
        return answer;
    }
    return answer;
}

bool Answers(const QByteArray &command, const QByteArray &reply)
{
    const TRule rule = RuleFor(command);
    if (rule.Kind == TKind::Unchecked)
        return true;
    if (!reply.startsWith(rule.Ident))
        return false;
    // With the reply's own size as capacity, a Function reply needs no tail: one value byte after
    // the opening makes it Whole.
    const TAnswer answer = FindAnswer(rule, reply, int(reply.size()));
    // The search may have skipped the opening at 0 and accepted a later one, hence the test of
    // Start.
    return answer.Start == 0 && answer.Complete;
}

} // namespace ReplyRule
