// SPDX-License-Identifier: Apache-2.0
#include "driver/PrinterDataStore.h"

#include "comm/HexString.h"
#include "platform/IniFile.h"
#include "platform/PrinterDriver.h"

#include <QDir>
#include <QFileInfo>

namespace PrinterDataStore {
namespace {

// INI values hold at most 2047 characters: two hex digits per byte.
constexpr int kMaxValueBytes = 1023;

} // namespace

// Keeps printer-data values as hex text in an INI file, with the printer name as section and the
// value name as key. Get and Set each open the file at the path worked out here, where an unset or
// relative XDG_STATE_HOME gives way to ~/.local/state.
QString FilePath()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/printer-settings/printer-data.ini");
}

uint32_t Get(const QString &printerName, const QString &valueName, int capacity, QByteArray &data)
{
    const TIniFile ini(FilePath());
    if (!ini.ValueExists(printerName, valueName))
        return PrinterData::FileNotFound;
    const QByteArray bytes = HexString::CompactToBytes(ini.ReadString(printerName, valueName, QString()));
    // Refused whole, never cut short: 10 stored bytes with capacity 4 give MoreData and leave
    // `data` untouched.
    if (bytes.size() > capacity)
        return PrinterData::MoreData;
    data = bytes;
    return PrinterData::Success;
}

uint32_t Set(const QString &printerName, const QString &valueName, const QByteArray &data)
{
    // 1023 bytes make 2046 hex digits, which fit; 1024 would need 2048, over the 2047 limit.
    if (data.size() > kMaxValueBytes)
        return PrinterData::InvalidParameter;
    const QString path = FilePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return PrinterData::GenFailure;
    TIniFile ini(path);
    if (!ini.WriteString(printerName, valueName, HexString::FromBytes(data, QString())))
        return PrinterData::GenFailure;
    return PrinterData::Success;
}

} // namespace PrinterDataStore
