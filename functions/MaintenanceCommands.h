// SPDX-License-Identifier: Apache-2.0
#pragma once

// The bytes of the ink maintenance commands, each framed 1B 1D 1E ... 1B 1D
// 1F unless said otherwise. Several commands that belong together travel in
// one write.

#include <QByteArray>
#include <QString>

namespace MaintenanceCommand {

QByteArray Clean();              // 10 01
QByteArray DeepClean();          // 10 02
QByteArray BearingClean();       // 10 06
// 11 13 00 then 10 03: the head moves to its change position (17 bytes).
QByteArray HeadChangeStart();
QByteArray BoxChangeStart();     // 10 05
QByteArray ChangeFinal();        // 10 07
// 11 33 04 + the 16 serial bytes + 8 zero bytes, then 10 07 (41 bytes).
// `serial16` holds exactly 16 characters; each travels as its low byte.
QByteArray HeadChangeFinalWithSerial(const QString &serial16);
QByteArray BoxChangeCancel();    // 10 08
// 10 08 then 11 13 01: the head change is abandoned (17 bytes).
QByteArray HeadChangeCancel();
QByteArray NozzleCheckPattern(); // 10 09 81
QByteArray NozzleCheckPlain();   // 10 09 00
QByteArray FormFeed();           // the single unframed byte 0C

} // namespace MaintenanceCommand
