// SPDX-License-Identifier: Apache-2.0
#pragma once

// The invoice-type group of an impact invoice printer: top of form, the
// height of an opened booklet page (which the printer can measure), the
// left margin and the copy mode of a card or certificate-booklet document
// type, read in one query and set in one stream. The commands are fixed
// bytes, not scheme items.
//
// List positions are those of the group dialog's lists:
//   top of form  position p <-> p - 19 (1/60 inch, -19 .. 70)
//   left margin  position p <-> p (1/10 inch, 0 .. 5)
//   copy mode    position 0 (automatic) <-> 7, p >= 1 <-> p - 1 layers

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace InvoiceType {

constexpr int kTopOfFormMin = -19;
constexpr int kTopOfFormMax = 70;
constexpr int kTopOfFormPositions = kTopOfFormMax - kTopOfFormMin + 1;   // 90
constexpr int kLeftMarginPositions = 6;
constexpr int kCopyModePositions = 8;
constexpr uint8_t kCopyModeAuto = 7;
// The measurement: the waiting window stays this long before the height is asked.
constexpr int kMeasureWaitMs = 8000;
// Reply buffer of the group queries.
constexpr int kReplyCapacity = 512;

// What a query reply says, as list positions (-1: leave the list as it is)
// and, when asked for, the page height text in millimetres.
struct TInvoiceValues
{
    int TopOfFormPosition = -1;
    int LeftMarginPosition = -1;
    int CopyModePosition = -1;
    bool HasHeight = false;
    QString HeightText;
    int HeightUnits = -1;   // the height in the printer's 1/60 inch
};

// What the user chose: positions (-1: nothing selected) and, when the height
// panel is shown, the text of the height field.
struct TInvoiceChoice
{
    int TopOfFormPosition = -1;
    bool HeightShown = false;
    QString HeightText;
    // The printer's height (1/60 inch) the field was filled with, -1 for
    // none: while the field shows HeightText of it, it is sent unchanged
    // (millimetres are rounded for the field; converting them back would
    // change the height by a unit).
    int ShownHeightUnits = -1;
    int LeftMarginPosition = -1;
    int CopyModePosition = -1;
};

// Query of top of form, left margin and copy mode (12 bytes), with the page
// height as well (13 bytes).
QByteArray QueryBytes(bool withHeight);
// Decodes a reply read from its first byte. A reply shorter than 12 bytes
// changes nothing; a field whose bytes lie beyond the reply, or whose value
// is outside its list, stays -1 (no height).
TInvoiceValues DecodeQueryReply(const QByteArray &reply, bool withHeight);

// Starts the page-height measurement; the query for the measured height.
QByteArray MeasureBytes();
QByteArray MeasuredHeightQuery();
// Height in 1/60 inch from the measured-height reply (bytes 8 and 9,
// unsigned). False for a reply shorter than 12 bytes.
bool DecodeMeasuredHeight(const QByteArray &reply, uint16_t &units);

// Millimetres of a height in 1/60 inch, rounded to whole millimetres (halves
// to even), written "00.0".
QString HeightText(int units);

// Value bytes of a top-of-form position: sign and magnitude, low byte first.
QByteArray TopOfFormBytes(int position);
// Copy-mode byte of a list position.
uint8_t CopyModeByte(int position);

enum class TBuildResult { Ok, HeightInvalid };
// The enter frame, a set frame per selected list (and the height when its
// panel is shown and its magnitude is above 1 mm), the save frame. The
// height text must read as a number whose units fit a positive 16-bit value;
// otherwise HeightInvalid and no stream.
TBuildResult BuildSetStream(const TInvoiceChoice &choice, QByteArray &stream);

// --- exchanges with the printer of the command line --------------------
// (the scheme model's write and write-and-read operations, which report a
// missing printer themselves)
bool ReadValues(bool withHeight, TInvoiceValues &values);
bool StartMeasurement();
bool ReadMeasuredHeight(uint16_t &units);
bool SendStream(const QByteArray &stream);

} // namespace InvoiceType
