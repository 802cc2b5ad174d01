// SPDX-License-Identifier: Apache-2.0
#pragma once

// A printer's whole configuration as a file: every readable page of its
// scheme (base, advanced, sub-groups) with each item's value as the printer
// reported it. Written and read as one JSON document:
//
//   { "format": "printer-settings-backup", "version": 1,
//     "queue": "...", "model": { "PrinterName": "...", "SettingCommand": "..." },
//     "scheme": "<scheme file>", "taken": "<ISO 8601 time>",
//     "pages": [ { "page": 100, "items": [
//         { "index": 0, "Name": "...", "GetInstruction": "20",
//           "reported": true, "value": 1, "title": "ON" }, ... ] }, ... ] }
//
// An item the printer did not report has "reported": false and no value.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <cstdint>

class TSchemeOptions2;

struct TBackupItem
{
    int32_t Index = 0;          // position in the page's list when taken
    QString Name;
    QString GetInstruction;
    bool Reported = false;      // the printer reported a value
    int32_t Value = 0;          // valid when Reported
    QString Title;              // the value's display title when taken
};

struct TBackupPage
{
    uint8_t Page = 0;
    QVector<TBackupItem> Items;
};

struct TSettingsBackup
{
    QString Queue;
    QString PrinterName;        // the scheme's PrinterName (the model)
    QString SettingCommand;     // the scheme's SettingCommand
    QString SchemeFile;
    QDateTime Taken;
    QVector<TBackupPage> Pages;

    const TBackupPage *FindPage(uint8_t page) const;
};

namespace SettingsBackup {

inline constexpr const char *kFormatTag = "printer-settings-backup";
inline constexpr int kFormatVersion = 1;

// The pages a backup holds, in file order: base, advanced, sub-groups.
// Maintenance actions (page 99) have no values to keep.
QVector<uint8_t> BackupPages();

// Reads every backup page that has items from USB printer `usbPrinter`
// (page reads; the model's current values change). False, with the reason,
// when a page cannot be read.
bool ReadFromPrinter(TSchemeOptions2 &scheme, int usbPrinter, TSettingsBackup &backup,
                     QString &error);

// The backup as the values the model holds now (after page reads).
void FillFromModel(const TSchemeOptions2 &scheme, TSettingsBackup &backup);

QByteArray ToJson(const TSettingsBackup &backup);
// Checks the whole document: format tag and version, every field's type,
// page codes, values within 32 bits. False with a message naming the fault.
bool FromJson(const QByteArray &json, TSettingsBackup &backup, QString &error);

// The file read and checked; false with a message.
bool Load(const QString &path, TSettingsBackup &backup, QString &error);
// Written whole (temporary file, then rename).
bool Save(const QString &path, const TSettingsBackup &backup, QString &error);

// Same model: PrinterName and SettingCommand both equal.
bool SameModel(const TSettingsBackup &a, const TSettingsBackup &b);

} // namespace SettingsBackup
