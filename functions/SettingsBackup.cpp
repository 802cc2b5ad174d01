// SPDX-License-Identifier: Apache-2.0
// The backup document: JSON writing, and reading with a check of every
// field, so that a damaged or foreign file is refused before a restore
// sends anything.

#include "functions/SettingsBackup.h"

#include "base/SchemeTypes.h"
#include "platform/WholeFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>

#include <cmath>
#include <limits>

// Turns a settings backup into JSON text and back, and moves that text to and from a file. Reading
// runs from Load through FromJson to the header, the search for repeated names, the pages and
// their items; the first check that fails sets the error text and ends the read. FromJson fills a
// local object and hands it over only at the end, so a refused document leaves the caller's backup
// as it was. Writing runs from Save through ToJson and checks no field. FindPage gives a pointer
// into Pages, so it holds only until that vector changes.
const TBackupPage *TSettingsBackup::FindPage(uint8_t page) const
{
    for (const TBackupPage &candidate : Pages) {
        if (candidate.Page == page)
            return &candidate;
    }
    return nullptr;
}

namespace SettingsBackup {

namespace {

// Largest backup file read: far above any scheme's 6 x 255 items.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

QJsonObject ItemToJson(const TBackupItem &item)
{
    QJsonObject object{{"index", item.Index},
                       {"Name", item.Name},
                       {"GetInstruction", item.GetInstruction},
                       {"reported", item.Reported}};
    // An unreported item gets neither value nor title, so a reader cannot take a leftover number
    // for a real setting.
    if (item.Reported) {
        object.insert("value", item.Value);
        object.insert("title", item.Title);
    }
    return object;
}

// A JSON number that is an integer within [low, high].
bool IntegerIn(const QJsonValue &value, double low, double high, int64_t &out)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // 2.0 passes as 2, while 1.5 is refused because its floor is 1. The range is tested before the
    // conversion below, since converting a double that does not fit the integer type is undefined.
    if (std::floor(number) != number || number < low || number > high)
        return false;
    out = int64_t(number);
    return true;
}

// A missing key and a value of another type fail alike, because a missing key yields an undefined
// value that is not a string. An empty string is accepted, and `out` is left alone on failure.
bool StringField(const QJsonObject &object, const char *key, QString &out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

bool ItemFromJson(const QJsonValue &value, TBackupItem &item, QString &error)
{
    // For anything but an object this gives an empty object, so the isObject test below is what
    // refuses the entry.
    const QJsonObject object = value.toObject();
    int64_t index = 0;
    if (!value.isObject() || !IntegerIn(object.value("index"), 0, 65535, index)
        || !StringField(object, "Name", item.Name)
        || !StringField(object, "GetInstruction", item.GetInstruction)
        || !object.value("reported").isBool()) {
        error = QStringLiteral("an item lacks index, Name, GetInstruction or reported");
        return false;
    }
    item.Index = int32_t(index);
    item.Reported = object.value("reported").toBool();
    // Value and title are not looked at for an unreported item, even if the file has them; Value
    // stays 0.
    if (!item.Reported)
        return true;
    int64_t number = 0;
    if (!IntegerIn(object.value("value"), std::numeric_limits<int32_t>::min(),
                   std::numeric_limits<int32_t>::max(), number)) {
        error = QStringLiteral("item %1 (%2) has no 32-bit integer value").arg(index).arg(item.Name);
        return false;
    }
    item.Value = int32_t(number);
    // The title is for display only: if it is missing or not a string it becomes empty, and the
    // item is still accepted.
    item.Title = object.value("title").toString();
    return true;
}

bool PageFromJson(const QJsonValue &value, TBackupPage &page, QString &error)
{
    const QJsonObject object = value.toObject();
    int64_t code = 0;
    if (!value.isObject() || !IntegerIn(object.value("page"), 0, 255, code)
        || !object.value("items").isArray()) {
        error = QStringLiteral("a page lacks its page code (0 to 255) or its items");
        return false;
    }
    page.Page = uint8_t(code);
    // An empty items array passes here; FromJson refuses the document only if no page at all has
    // items.
    for (const QJsonValue &entry : object.value("items").toArray()) {
        TBackupItem item;
        if (!ItemFromJson(entry, item, error)) {
            // Puts the page in front of the item's message, as in "page 100: item 3 (X) has no
            // 32-bit integer value".
            error = QStringLiteral("page %1: %2").arg(code).arg(error);
            return false;
        }
        page.Items.append(item);
    }
    return true;
}

bool HeaderFromJson(const QJsonObject &root, TSettingsBackup &backup, QString &error)
{
    // Tested before the other fields, so that unrelated JSON is reported as not being a backup
    // rather than as a backup with fields missing.
    if (root.value("format").toString() != QLatin1String(kFormatTag)) {
        error = QStringLiteral("not a printer-settings backup (no \"format\": \"%1\")").arg(kFormatTag);
        return false;
    }
    int64_t version = 0;
    // Accepts versions from 1 up to the current one. Raising kFormatVersion therefore keeps older
    // files readable, and the code below must then cope with their fields.
    if (!IntegerIn(root.value("version"), 1, kFormatVersion, version)) {
        error = QStringLiteral("backup format version %1 is not supported (this program reads %2)")
                    .arg(root.value("version").toVariant().toString())
                    .arg(kFormatVersion);
        return false;
    }
    // A missing model becomes an empty object, which then fails the PrinterName check below.
    const QJsonObject model = root.value("model").toObject();
    if (!StringField(root, "queue", backup.Queue) || !StringField(model, "PrinterName", backup.PrinterName)
        || !StringField(model, "SettingCommand", backup.SettingCommand)
        || !StringField(root, "scheme", backup.SchemeFile) || !root.value("pages").isArray()) {
        error = QStringLiteral("queue, model, scheme or pages missing");
        return false;
    }
    // The time is not a condition for a restore: text that does not parse gives an invalid
    // QDateTime, not a refusal.
    backup.Taken = QDateTime::fromString(root.value("taken").toString(), Qt::ISODate);
    return true;
}

// A JSON string's text from between its quotes (escapes decoded).
QString DecodedString(const QByteArray &raw)
{
    if (!raw.contains('\\'))
        return QString::fromUtf8(raw);
    const QJsonDocument document = QJsonDocument::fromJson("[\"" + raw + "\"]");
    return document.array().at(0).toString();
}

// The first name that appears twice in one object of a valid JSON text
// (a parser keeps only the last of them, so a value would vanish unseen).
bool FindDuplicateKey(const QByteArray &json, QString &key)
{
    // One level per open object or array. ExpectsKey tells a name from a string value: it is set
    // after '{' and after each comma of an object, and cleared once the name is read.
    struct TLevel
    {
        bool IsObject = false;
        bool ExpectsKey = false;
        QSet<QString> Keys;
    };
    QVector<TLevel> levels;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json.at(i);
        if (c == '"') {
            qsizetype end = i + 1;
            // A backslash takes the next byte with it, so an escaped quote does not end the
            // string. In "a\"b" the scan goes from a to the backslash, jumps to b and stops at the
            // last quote. Bytes of multi-byte UTF-8 characters never equal a quote or backslash.
            while (end < json.size() && json.at(end) != '"')
                end += json.at(end) == '\\' ? 2 : 1;
            if (!levels.isEmpty() && levels.last().IsObject && levels.last().ExpectsKey) {
                const QString name = DecodedString(json.mid(i + 1, end - i - 1));
                if (levels.last().Keys.contains(name)) {
                    key = name;
                    return true;
                }
                levels.last().Keys.insert(name);
                levels.last().ExpectsKey = false;
            }
            // Continues after the closing quote, so braces and commas inside strings are never
            // taken for structure.
            i = end;
        } else if (c == '{' || c == '[') {
            levels.append(TLevel{c == '{', c == '{', {}});
        } else if ((c == '}' || c == ']') && !levels.isEmpty()) {
            // Returns to the enclosing level with its own set of names. In {"a":{"a":1},"a":2} the
            // inner a is no repeat, but the last one is.
            levels.removeLast();
        } else if (c == ',' && !levels.isEmpty() && levels.last().IsObject) {
            levels.last().ExpectsKey = true;
        }
    }
    return false;
}

// Pages with empty item lists count as nothing, so a file made up of such pages is refused.
bool HoldsItems(const TSettingsBackup &backup)
{
    for (const TBackupPage &page : backup.Pages) {
        if (!page.Items.isEmpty())
            return true;
    }
    return false;
}

} // namespace

// This order is also the order in which the printer is read and the backup's pages are filled.
QVector<uint8_t> BackupPages()
{
    return {PageCode::Base, PageCode::Advance, PageCode::SubGroup1, PageCode::SubGroup2,
            PageCode::SubGroup64};
}

QByteArray ToJson(const TSettingsBackup &backup)
{
    QJsonArray pages;
    for (const TBackupPage &page : backup.Pages) {
        QJsonArray items;
        for (const TBackupItem &item : page.Items)
            items.append(ItemToJson(item));
        pages.append(QJsonObject{{"page", int(page.Page)}, {"items", items}});
    }
    // The reader finds fields by name, so their order in the text does not matter. The time is
    // given an explicit UTC offset because ISO text of a plain local time carries none and would
    // mean another moment in another time zone.
    const QJsonObject root{
        {"format", kFormatTag},
        {"version", kFormatVersion},
        {"queue", backup.Queue},
        {"model", QJsonObject{{"PrinterName", backup.PrinterName},
                              {"SettingCommand", backup.SettingCommand}}},
        {"scheme", backup.SchemeFile},
        {"taken", backup.Taken.toOffsetFromUtc(backup.Taken.offsetFromUtc()).toString(Qt::ISODate)},
        {"pages", pages}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool FromJson(const QByteArray &json, TSettingsBackup &backup, QString &error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = QStringLiteral("not valid JSON (%1 at byte %2)")
                    .arg(parseError.errorString())
                    .arg(parseError.offset);
        return false;
    }
    // A top-level array is valid JSON too, but has no named fields to check.
    if (!document.isObject()) {
        error = QStringLiteral("not a printer-settings backup (no JSON object)");
        return false;
    }
    TSettingsBackup parsed;
    if (!HeaderFromJson(document.object(), parsed, error))
        return false;
    QString key;
    // Scans the raw bytes because the parsed document no longer shows repeats. It relies on the
    // parse above having succeeded.
    if (FindDuplicateKey(json, key)) {
        error = QStringLiteral("the name \"%1\" appears twice in one object").arg(key);
        return false;
    }
    for (const QJsonValue &entry : document.object().value("pages").toArray()) {
        TBackupPage page;
        if (!PageFromJson(entry, page, error))
            return false;
        // FindPage returns the first match, so a second page with the same code would be invisible
        // to its callers.
        if (parsed.FindPage(page.Page)) {
            error = QStringLiteral("page %1 appears twice").arg(page.Page);
            return false;
        }
        parsed.Pages.append(page);
    }
    if (!HoldsItems(parsed)) {
        error = QStringLiteral("the backup holds no items");
        return false;
    }
    backup = parsed;
    return true;
}

bool Load(const QString &path, TSettingsBackup &backup, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    // Tested before readAll, so an oversized file is never loaded into memory. Exactly 16 MiB
    // still passes.
    if (file.size() > kMaxFileBytes) {
        error = QStringLiteral("%1 is too large for a backup").arg(path);
        return false;
    }
    if (!FromJson(file.readAll(), backup, error)) {
        // Both texts go into one arg call, so a percent sign followed by a digit in the path is
        // not taken for a placeholder.
        error = QStringLiteral("%1: %2").arg(path, error);
        return false;
    }
    return true;
}

bool Save(const QString &path, const TSettingsBackup &backup, QString &error)
{
    QString reason;
    if (!WholeFile::Write(path, ToJson(backup), reason)) {
        error = QStringLiteral("cannot write %1: %2").arg(path, reason);
        return false;
    }
    return true;
}

// Queue, scheme file and time play no part, so two printers of one model count as the same. Both
// comparisons are case-sensitive.
bool SameModel(const TSettingsBackup &a, const TSettingsBackup &b)
{
    return a.PrinterName == b.PrinterName && a.SettingCommand == b.SettingCommand;
}

} // namespace SettingsBackup
