// SPDX-License-Identifier: Apache-2.0
#pragma once

// Which bytes answer which command. A printer answers a query with a frame
// that repeats the query's identifying bytes, so bytes that arrive late
// from an earlier command (or another program's) can be told from the
// answer and are never decoded as a value:
//  - get frame 1B 1D 1E 05 03 N id... 1B 1D 1F: the answer opens with
//    1B 1D 1E 05 03, a record count and records (id, L of 1..3, L value
//    bytes) whose ids are all among the ids asked for;
//  - function query 1B 1D 1E 12 ... 1B 1D 1F (dry time, clock, counters,
//    alignment, vertical position): the answer opens with the whole query
//    up to its tail, followed by at least one value byte;
//  - menu query 1B 1D 1E 06 03 1B 1D 1F: the answer holds the header
//    1B 1D 1E 06 03 and the four length bytes after it.
// Other commands (write-only commands, the model query with its own
// checksum, free-form commands) have no rule here: their readers check
// what they need.

#include <QByteArray>

namespace ReplyRule {

enum class TKind { Unchecked, Get, Function, Menu };

struct TRule
{
    TKind Kind = TKind::Unchecked;
    QByteArray Ident;      // the bytes the answer opens with
    QByteArray AskedIds;   // Get: the ids the command names
};

// The rule of the first frame of `command`.
TRule RuleFor(const QByteArray &command);

struct TAnswer
{
    qsizetype Start = -1;   // where the answer opens in the bytes searched; -1: nowhere
    bool Complete = false;  // all of it is there (every record, or value bytes up to a tail)
};

// The first answer in `received` that the rule accepts. An opening that
// looks like the answer but carries records of other ids is skipped. A
// Function answer is complete once a tail 1B 1D 1F follows its first value
// byte or `capacity` bytes from its opening have arrived.
TAnswer FindAnswer(const TRule &rule, const QByteArray &received, int capacity);

// True when `reply`, from its first byte, answers `command` (always true
// for commands without a rule).
bool Answers(const QByteArray &command, const QByteArray &reply);

} // namespace ReplyRule
