// SPDX-License-Identifier: Apache-2.0
#include "functions/MaintenanceCommands.h"

#include "functions/PrinterCommand.h"

using PrinterCommand::Framed;

namespace MaintenanceCommand {

namespace {
// Builds the raw bytes of each maintenance command without sending anything. Framed wraps one
// command at a time, and the multi-step functions join complete frames, so one returned array can
// hold two commands in the order the printer must receive them. These two sizes fix the length of
// the serial number command whatever text comes in.
constexpr int kSerialBytes = 16;
constexpr int kSerialPadding = 8;
} // namespace

QByteArray Clean() { return Framed({0x10, 0x01}); }
QByteArray DeepClean() { return Framed({0x10, 0x02}); }
QByteArray BearingClean() { return Framed({0x10, 0x06}); }
QByteArray HeadChangeStart() { return Framed({0x11, 0x13, 0x00}) + Framed({0x10, 0x03}); }
QByteArray BoxChangeStart() { return Framed({0x10, 0x05}); }
QByteArray ChangeFinal() { return Framed({0x10, 0x07}); }

QByteArray HeadChangeFinalWithSerial(const QString &serial16)
{
    QByteArray command("\x11\x33\x04", 3);
    // Only printable ASCII reaches here (HeadSerial::Padded); anything else
    // would not be the serial the user typed, so it goes as a blank.
    for (int i = 0; i < kSerialBytes; ++i) {
        // A short serial is filled with blanks on the right and a long one is cut, so 16 bytes are
        // appended in either case.
        const char16_t c = i < serial16.size() ? serial16.at(i).unicode() : u' ';
        // The range is tested on the 16-bit value before narrowing: U+0141 cut to its low byte
        // would otherwise pass as 41, the letter A.
        command.append(c >= 0x20 && c <= 0x7E ? char(c) : ' ');
    }
    command.append(QByteArray(kSerialPadding, '\0'));
    return Framed(command) + ChangeFinal();
}

QByteArray BoxChangeCancel() { return Framed({0x10, 0x08}); }
QByteArray HeadChangeCancel() { return Framed({0x10, 0x08}) + Framed({0x11, 0x13, 0x01}); }
QByteArray NozzleCheckPattern() { return Framed({0x10, 0x09, 0x81}); }
QByteArray NozzleCheckPlain() { return Framed({0x10, 0x09, 0x00}); }
QByteArray FormFeed() { return QByteArray(1, '\x0C'); }

} // namespace MaintenanceCommand
