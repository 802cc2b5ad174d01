// SPDX-License-Identifier: Apache-2.0
#include "functions/Counters.h"

#include "functions/ModelTables.h"
#include "functions/PrinterCommand.h"
#include "platform/Clock.h"

namespace Counters {

namespace {

// Reads the printer's page and ink counters and turns them into display text. The kind selects a
// table row with the query byte and reply length; ink values take one byte and page counts four,
// both starting at this index. Read ties the steps together, and the Shows functions tell whether
// the red figures apply to the model and printer type.
constexpr int kValueByte = 6;

struct TKindRow
{
    TKind Kind;
    uint8_t QueryByte;
    int ReplyLength;
};

const TKindRow kKinds[] = {
    {TKind::BlackBoxPages, 0x02, 14},
    {TKind::BlackInk, 0x07, 10},
    {TKind::TotalPages, 0x05, 14},
    {TKind::RedInk, 0x0A, 10},
    {TKind::RedBoxPages, 0x10, 14},
};

const TKindRow &Row(TKind kind)
{
    for (const TKindRow &row : kKinds)
        if (row.Kind == kind)
            return row;
    // A kind without a row is treated as the first one.
    return kKinds[0];
}

} // namespace

QByteArray QueryCommand(TKind kind)
{
    return PrinterCommand::Framed({0x12, 0x07, Row(kind).QueryByte});
}

int ReplyLength(TKind kind)
{
    return Row(kind).ReplyLength;
}

bool IsInk(TKind kind)
{
    return kind == TKind::BlackInk || kind == TKind::RedInk;
}

bool DecodeReply(TKind kind, const QByteArray &reply, uint32_t &value)
{
    const int bytes = IsInk(kind) ? 1 : 4;
    if (reply.size() < kValueByte + bytes)
        return false;
    uint32_t v = 0;
    // Goes from the last byte down because the lowest comes first: 10 27 00 00 gives 0x2710, which
    // is 10000.
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | uint8_t(reply.at(kValueByte + i));
    value = v;
    return true;
}

bool ShowsRedInk(const TTagSections &settings)
{
    // Both must agree: the model's table has the figure and the printer type has red ink.
    return ModelTables::Find(settings.SettingCommand).bRedInkFigure
           && ModelTables::HasRedInk(settings.PrinterType);
}

bool ShowsRedBoxPages(const TTagSections &settings)
{
    return ModelTables::Find(settings.SettingCommand).bRedPageFigure
           && ModelTables::HasRedInk(settings.PrinterType);
}

TFunctionStatus Read(const TFunctionExchange &exchange, const TTagSections &settings, TKind kind,
                     uint32_t &value)
{
    // An ink reported empty by the status byte is 0 without any query. If the status cannot be
    // read or says something else, the normal query follows; a missing port ends the read.
    if (IsInk(kind)) {
        QString port;
        if (!exchange.QueryPort(port))
            return TFunctionStatus::NotFound;
        const uint8_t empty = kind == TKind::BlackInk ? kStatusBlackEmpty : kStatusRedEmpty;
        uint8_t status = 0;
        if (exchange.StatusByte(port, status) && status == empty) {
            value = 0;
            return TFunctionStatus::Ok;
        }
    }
    // The pause comes before each query sent, but the empty-ink shortcut skips it.
    Clock::Sleep(settings.SleepBeforeRead);
    QByteArray buffer = QueryCommand(kind);
    // The same minimum DecodeReply checks: 7 bytes for ink, 10 for pages.
    const int needed = kValueByte + (IsInk(kind) ? 1 : 4);
    const TFunctionStatus status = exchange.Exchange(buffer, ReplyLength(kind), needed);
    if (status == TFunctionStatus::Ok)
        DecodeReply(kind, buffer, value);
    return status;
}

std::optional<QString> FigureText(TKind kind, uint32_t value)
{
    if (IsInk(kind))
        return QString::number(value) + QLatin1Char('%');
    // Above the limit there is no figure to show, which differs from a count of 0.
    if (kind == TKind::RedBoxPages && value > kMaxRedBoxPages)
        return std::nullopt;
    return QString::number(value);
}

} // namespace Counters
