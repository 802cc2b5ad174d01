// SPDX-License-Identifier: Apache-2.0
#pragma once

// Printer-data values kept by the stand-in driver, one INI section per
// printer in $XDG_STATE_HOME/printer-settings/printer-data.ini. Values are
// bytes (at most 1023) and come back exactly as stored (kept as hex).

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace PrinterDataStore {

QString FilePath();

// PrinterData codes: FileNotFound for an unknown value, MoreData when it is
// larger than `capacity`.
uint32_t Get(const QString &printerName, const QString &valueName, int capacity, QByteArray &data);
uint32_t Set(const QString &printerName, const QString &valueName, const QByteArray &data);

} // namespace PrinterDataStore
