// SPDX-License-Identifier: Apache-2.0
#pragma once

// Print counters and ink: remaining black and red ink in percent and the
// pages printed with the current ink boxes and in total. Each figure is one
// query; an empty ink box is known from the USB port status alone.

#include "base/SchemeTypes.h"
#include "functions/FunctionExchange.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace Counters {

// The inquiry kinds, numbered as the printer's protocol documentation does.
enum class TKind : int { BlackBoxPages = 1, BlackInk = 2, TotalPages = 3, RedInk = 5, RedBoxPages = 6 };

// Port status bytes that mean an empty ink box.
constexpr uint8_t kStatusBlackEmpty = 0x1A;
constexpr uint8_t kStatusRedEmpty = 0x4A;
// A red box page count above this is not a count the printer keeps.
constexpr uint32_t kMaxRedBoxPages = 1000000;

QByteArray QueryCommand(TKind kind);
int ReplyLength(TKind kind);
bool IsInk(TKind kind);
// Ink: reply byte 6; pages: reply bytes 6 to 9, little-endian. False when
// the reply is too short.
bool DecodeReply(TKind kind, const QByteArray &reply, uint32_t &value);

// Which figures the model shows (red ones only on red-ink printers of the
// listed models).
bool ShowsRedInk(const TTagSections &settings);
bool ShowsRedBoxPages(const TTagSections &settings);

// One figure, read as the dialog's buttons read it: for ink the port query
// and the empty-box status first (0 without any exchange), then the
// scheme's SleepBeforeRead pause and the query. `value` is set only on Ok.
TFunctionStatus Read(const TFunctionExchange &exchange, const TTagSections &settings, TKind kind,
                     uint32_t &value);

// The text of a figure: "NN%" for ink, the number for pages; none for a
// red box count above kMaxRedBoxPages.
std::optional<QString> FigureText(TKind kind, uint32_t value);

} // namespace Counters
