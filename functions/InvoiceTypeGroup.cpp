// SPDX-License-Identifier: Apache-2.0
#include "functions/InvoiceTypeGroup.h"

#include "functions/PrinterCommand.h"
#include "scheme/SchemeOptions2.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace InvoiceType {

namespace {

using PrinterCommand::Framed;

// Enter and save of the setting mode around the set frames.
QByteArray EnterFrame()
{
    // Opens the stream built by BuildSetStream; the set frames go between this and SaveFrame.
    return Framed({0x05, 0x01});
}

QByteArray SaveFrame()
{
    return Framed({0x05, 0x02});
}

// Ids of the group's values in the query, in reply order.
constexpr char kIdTopOfForm = 0x4B;
// DecodeQueryReply finds the values by fixed offsets, so adding or reordering ids in QueryBytes
// shifts the positions below.
constexpr char kIdLeftMargin = 0x0A;
constexpr char kIdCopyMode = 0x0F;
constexpr char kIdHeight = 0x4D;
constexpr char kIdMeasured = 0x4E;

// Reply positions: six opening bytes, then id, length and value per record.
constexpr int kMinReply = 12;
// The first record has its id at 6 and length at 7, so its two value bytes are 8 and 9. The next
// starts at 10, which puts its single byte at 12.
constexpr int kTopOfFormAt = 8;
constexpr int kLeftMarginAt = 12;
constexpr int kCopyModeAt = 15;
constexpr int kHeightAt = 18;
// The measured height is queried alone, so it is the first record of its own reply and shares
// offset 8 with the top of form.
constexpr int kMeasuredAt = 8;

constexpr double kMmPerInch = 25.4;
constexpr double kUnitsPerInch = 60.0;
constexpr double kSmallestHeightMm = 1.0;

int Byte(const QByteArray &reply, int at)
{
    return uint8_t(reply.at(at));
}

// Delphi-style rounding of the printer's conversions: halves to even.
double RoundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, by default halves to even: 2.5 gives 2 and 3.5
    // gives 4.
    return std::nearbyint(value);
}

bool InRange(int position, int count)
{
    return position >= 0 && position < count;
}

void AppendLe16(QByteArray &bytes, uint16_t value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8));
}

bool HeightUnits(const QString &text, bool &send, uint16_t &units)
{
    bool ok = false;
    const double mm = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(mm))
        return false;
    // A height within 1 mm of zero is valid but not sent: the result is true, send is false and
    // units stays unchanged.
    send = std::fabs(mm) > kSmallestHeightMm;
    if (!send)
        return true;
    const double value = RoundHalfEven(mm / kMmPerInch * kUnitsPerInch);
    // The count must fit a non-negative signed 16-bit number. 25 mm is 59.06 units and passes as
    // 59; -2 mm rounds to -5 and is refused.
    if (value < 0 || value > std::numeric_limits<int16_t>::max())
        return false;
    units = uint16_t(value);
    return true;
}

} // namespace

QByteArray QueryBytes(bool withHeight)
{
    QByteArray body = QByteArrayLiteral("\x05\x03");
    if (withHeight)
        body += QByteArray(1, 4) + kIdTopOfForm + kIdLeftMargin + kIdCopyMode + kIdHeight;
    else
        body += QByteArray(1, 3) + kIdTopOfForm + kIdLeftMargin + kIdCopyMode;
    return Framed(body);
}

TInvoiceValues DecodeQueryReply(const QByteArray &reply, bool withHeight)
{
    TInvoiceValues values;
    const int length = int(reply.size());
    if (length < kMinReply)
        return values;
    if (length > kTopOfFormAt + 1) {
        const int high = Byte(reply, kTopOfFormAt + 1);
        int v = Byte(reply, kTopOfFormAt) + 256 * high;
        // The value is sign and magnitude, not two's complement: 03 80 is 0x8003, so -3.
        // TopOfFormBytes writes the same form.
        if (high & 0x80)
            v = -(v & 0x7FFF);
        const int position = v - kTopOfFormMin;
        if (InRange(position, kTopOfFormPositions))
            values.TopOfFormPosition = position;
    }
    if (length > kLeftMarginAt && InRange(Byte(reply, kLeftMarginAt), kLeftMarginPositions))
        values.LeftMarginPosition = Byte(reply, kLeftMarginAt);
    if (length > kCopyModeAt) {
        const int b = Byte(reply, kCopyModeAt);
        // Position 0 is the automatic mode and the others are the byte plus one, so byte 0 is
        // position 1; CopyModeByte is the inverse.
        const int position = b == kCopyModeAuto ? 0 : b + 1;
        if (InRange(position, kCopyModePositions))
            values.CopyModePosition = position;
    }
    if (withHeight && length > kHeightAt + 1) {
        // Unlike the top of form, the height is read as two's complement.
        const auto v = int16_t(uint16_t(Byte(reply, kHeightAt) + 256 * Byte(reply, kHeightAt + 1)));
        values.HasHeight = true;
        values.HeightText = HeightText(v);
        values.HeightUnits = v;
    }
    return values;
}

QByteArray MeasureBytes()
{
    // The explicit length is needed because the body starts with a zero byte, where a plain C
    // string would end.
    return Framed(QByteArray("\x00\x1B\x00\x00", 4));
}

QByteArray MeasuredHeightQuery()
{
    return Framed(QByteArrayLiteral("\x05\x03\x01") + kIdMeasured);
}

bool DecodeMeasuredHeight(const QByteArray &reply, uint16_t &units)
{
    if (reply.size() < kMinReply)
        return false;
    units = uint16_t(Byte(reply, kMeasuredAt) + 256 * Byte(reply, kMeasuredAt + 1));
    return true;
}

QString HeightText(int units)
{
    // Whole millimetres only, so the text loses precision: 60 units are 25.4 mm and show as
    // "25.0", 10 units as "04.0".
    const auto mm = qint64(RoundHalfEven(units / kUnitsPerInch * kMmPerInch));
    return (mm < 0 ? QStringLiteral("-") : QString())
           + QStringLiteral("%1.0").arg(qAbs(mm), 2, 10, QLatin1Char('0'));
}

QByteArray TopOfFormBytes(int position)
{
    const int v = position + kTopOfFormMin;
    QByteArray bytes;
    // For -3 this is 0x8000 + 3 = 0x8003, sent low byte first as 03 80.
    AppendLe16(bytes, uint16_t(v < 0 ? 0x8000 - v : v));
    return bytes;
}

uint8_t CopyModeByte(int position)
{
    return position == 0 ? kCopyModeAuto : uint8_t(position - 1);
}

TBuildResult BuildSetStream(const TInvoiceChoice &choice, QByteArray &stream)
{
    QByteArray out = EnterFrame();
    // A position outside its range, such as -1 for no selection, leaves its frame out; the same
    // holds for the margin and copy mode below.
    if (InRange(choice.TopOfFormPosition, kTopOfFormPositions))
        out += Framed(QByteArrayLiteral("\x04\x13") + TopOfFormBytes(choice.TopOfFormPosition));
    if (choice.HeightShown) {
        bool send = false;
        uint16_t units = 0;
        if (!HeightUnits(choice.HeightText, send, units))
            return TBuildResult::HeightInvalid;
        // An untouched height goes back as the exact units it was shown from. 60 units show as
        // "25.0", which would convert to 59, so each save would otherwise alter the setting.
        if (send && choice.ShownHeightUnits > 0 && choice.ShownHeightUnits <= std::numeric_limits<int16_t>::max()
            && choice.HeightText.trimmed() == HeightText(choice.ShownHeightUnits))
            units = uint16_t(choice.ShownHeightUnits);
        if (send) {
            QByteArray body("\x00\x1A", 2);
            AppendLe16(body, units);
            out += Framed(body);
        }
    }
    if (InRange(choice.LeftMarginPosition, kLeftMarginPositions))
        out += Framed(QByteArray("\x00\x0B", 2) + char(choice.LeftMarginPosition));
    if (InRange(choice.CopyModePosition, kCopyModePositions))
        out += Framed(QByteArray("\x00\x10", 2) + char(CopyModeByte(choice.CopyModePosition)));
    // The stream is assigned only here, so an invalid height leaves the caller's bytes unchanged.
    stream = out + SaveFrame();
    return TBuildResult::Ok;
}

namespace {
bool Query(const QByteArray &query, QByteArray &reply)
{
    if (!g_SchemeOptions)
        return false;
    int length = kReplyCapacity;
    QByteArray buffer;
    if (!g_SchemeOptions->WriteAndReadPrinter(query, false, buffer, length, kReplyCapacity - 1))
        return false;
    // Cuts the buffer to the reported length, so the decoders' size checks count reply bytes only;
    // a negative length becomes an empty reply.
    reply = buffer.left(qMax(length, 0));
    return true;
}
} // namespace

bool ReadValues(bool withHeight, TInvoiceValues &values)
{
    QByteArray reply;
    if (!Query(QueryBytes(withHeight), reply))
        return false;
    // True means the query went through; figures that a short reply lacks keep their defaults in
    // values.
    values = DecodeQueryReply(reply, withHeight);
    return true;
}

bool StartMeasurement()
{
    return g_SchemeOptions && g_SchemeOptions->WritePrinter(MeasureBytes());
}

bool ReadMeasuredHeight(uint16_t &units)
{
    QByteArray reply;
    // units is written only when the query succeeds and its reply has at least kMinReply bytes.
    return Query(MeasuredHeightQuery(), reply) && DecodeMeasuredHeight(reply, units);
}

bool SendStream(const QByteArray &stream)
{
    return g_SchemeOptions && g_SchemeOptions->WritePrinter(stream);
}

} // namespace InvoiceType
