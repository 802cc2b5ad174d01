// SPDX-License-Identifier: Apache-2.0
#pragma once

// One item's value through the driver data channel, the way the item
// setting dialog reads and writes it: the single-item read, and the set
// frame (enter, set, save in one write) followed by the confirming read.
// Shared by the dialog and printer-settings-cli; shows nothing.

#include "base/SchemeTypes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace ItemSetting {

// A set frame travels in a 64-byte request; a longer one is refused.
constexpr int kMaxSetFrameBytes = 64;

enum class TRead {
    Value,          // the reply carried the item's record
    NotReported,    // the printer answered without a value for the item
    ChannelFailed   // the driver data channel failed
};

// Single-item read of `item` on `printerName`, decoded at fixed offsets.
// Only a reply whose record is the item's (a value length of 1 to 3 and, for
// an item named by one id byte, that id) gives a value.
TRead ReadValue(const TTagSections &settings, const QString &printerName, const TSettingItem &item,
                int32_t &value);

// The set frame of the item with `value` as the channel takes it (stride
// conversion, SetInstruction trimmed). False when it is not valid hex or
// longer than kMaxSetFrameBytes.
bool BuildSetBytes(const TTagSections &settings, const TSettingItem &item, int32_t value,
                   QByteArray &bytes);

enum class TSet {
    Confirmed,      // the read-back carries the value that was sent
    Differs,        // the read-back carries another value (in ReadBack)
    Unconfirmed,    // no read-back, but the scheme sets AffirmReadDisable
    ReadBackFailed, // sent, but the read-back carried no value for the item
    SendFailed,     // the channel did not take the frame
    FrameInvalid    // the frame could not be built; nothing was sent
};

struct TSetResult
{
    TSet Outcome = TSet::FrameInvalid;
    int32_t ReadBack = 0;   // valid for Confirmed and Differs
    bool Sent() const { return Outcome != TSet::SendFailed && Outcome != TSet::FrameInvalid; }
    // The frame went out, or may have gone out in part (a send that failed
    // after the device was opened): the printer may hold the new value.
    bool MayHaveChanged() const { return Outcome != TSet::FrameInvalid; }
};

// Sends the set frame, waits SleepBeforeRead ms (on the process clock) and
// reads the item back.
TSetResult SetValue(const TTagSections &settings, const QString &printerName,
                    const TSettingItem &item, int32_t value);

} // namespace ItemSetting
