// SPDX-License-Identifier: Apache-2.0
#include "bench/support/BenchData.h"

#include <QSaveFile>

#include <unistd.h>

namespace BenchData {
namespace {

// Builds the benchmark inputs in memory and resolves source and executable paths. SyntheticScheme
// writes the global settings, then for each entry of kLists a header and its items through
// AppendItem, and encodes the whole text with Utf16LeWithBom. LargeIni makes bulk INI text and
// shares that encoder. PageAnswer turns setting items into a reply frame whose values fit the two
// rules AppendItem writes. Nothing here is random, so equal arguments give equal bytes.
const char *const kLanguages[] = {"CN", "CHT", "EN", "JP"};

struct TListShape
{
    const char *Header;
    const char *ItemPrefix;
};

// Six entries, the number SectionCount states in kGlobalSettings; a list added here needs that
// count raised too.
const TListShape kLists[] = {
    {"BaseSection", "BaseItem"},       {"AdvanceSection", "AdvanceItem"},
    {"MaintenanceSection", "MaintenanceItem"}, {"SubGroup01", "SubGroup01Item"},
    {"SubGroup02", "SubGroup02Item"},  {"SubGroup64", "SubGroup64Item"},
};

const char kGlobalSettings[] =
    "[GlobalSettings]\r\n"
    "PrinterName=Quillory Bench\r\n"
    "MenuVersion=0\r\n"
    "SectionCount=6\r\n"
    "EnterInstruction=1B 1D 1E 05 01 1B 1D 1F\r\n"
    "SaveInstruction=1B 1D 1E 05 02 1B 1D 1F\r\n"
    "InstructionTail=1B 1D 1F\r\n"
    "GetInstructionClass=1B 1D 1E 05 03\r\n"
    "ReturnPrefix=1B 1D 1E 05 03\r\n"
    "TimeOutItem=3000\r\n"
    "TimeOutPage=3500\r\n"
    "SleepBeforeRead=30\r\n"
    "\r\n";

QString EnumRule()
{
    QStringList entries;
    for (int v = 0; v < 16; ++v)
        entries << QStringLiteral("%1=Mode %1").arg(v);
    // The separator is a backslash and the letter r, not a carriage return, so the whole rule
    // stays on one INI line.
    return entries.join(QStringLiteral("\\r"));
}

void AppendItem(QString &text, const QString &section, int n)
{
    const bool isEnum = n % 2 == 1;
    // Two upper-case hex digits: n = 10 gives 0A, n = 255 gives FF.
    const QString id = QStringLiteral("%1").arg(n, 2, 16, QLatin1Char('0')).toUpper();
    text += QStringLiteral("[%1]\r\nTaskIndex=%2\r\nName=Item%2\r\nIcon=01_LINE_SPACING\r\n")
                .arg(section).arg(n);
    for (const char *language : kLanguages) {
        text += QStringLiteral("Title.%1=Setting number %2\r\n").arg(QLatin1String(language)).arg(n);
        text += QStringLiteral("Note.%1=What setting number %2 changes on the printer\r\n")
                    .arg(QLatin1String(language)).arg(n);
    }
    text += QStringLiteral("GetInstruction=%1\r\nSetInstruction=1B 1D 1E 03 %1\r\n").arg(id);
    text += QStringLiteral("ParameterCount=%1\r\nRuleType=%2\r\n")
                .arg(isEnum ? 1 : 2).arg(isEnum ? "ENUM" : "SERIAL");
    const QString rule = isEnum ? EnumRule()
                                : QStringLiteral("Min=0\\rMax=255\\rStep=1\\rDisplayAdd=0\\rTitle= mm"
                                                 "\\rmmMultiply=0.5");
    for (const char *language : kLanguages)
        text += QStringLiteral("Rule.%1=%2\r\n").arg(QLatin1String(language), rule);
    // Each default lies inside its own rule: 3 within 0 to 15, 100 within 0 to 255.
    text += QStringLiteral("Default=%1\r\nSubGroup=0\r\n\r\n").arg(isEnum ? 3 : 100);
}

QByteArray Utf16LeWithBom(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    // Low byte first, whatever the host's byte order: U+00E9 becomes E9 00.
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

} // namespace

QString SourcePath(const QString &relative)
{
    return QStringLiteral(PS_SOURCE_DIR "/") + relative;
}

QString BinDir()
{
    char buffer[4096];
    // readlink adds no terminating NUL, so the conversion below is bounded by n.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return QStringLiteral(".");
    const QString exe = QString::fromLocal8Bit(buffer, n);
    return exe.left(exe.lastIndexOf(QLatin1Char('/')));
}

QByteArray SyntheticScheme(int itemsPerList)
{
    QString text = QString::fromLatin1(kGlobalSettings);
    for (const TListShape &list : kLists) {
        text += QStringLiteral("[%1]\r\nItemCount=%2\r\n\r\n")
                    .arg(QLatin1String(list.Header)).arg(itemsPerList);
        for (int n = 1; n <= itemsPerList; ++n) {
            // The section number is decimal while the id is hex: item 10 of the first list is
            // BaseItem10 with id 0A.
            const QString section = QStringLiteral("%1%2")
                                        .arg(QLatin1String(list.ItemPrefix))
                                        .arg(n, 2, 10, QLatin1Char('0'));
            AppendItem(text, section, n);
        }
    }
    return Utf16LeWithBom(text);
}

QByteArray PageAnswer(const ArrSettingItems &items)
{
    QByteArray answer("\x1B\x1D\x1E\x05\x03", 5);
    answer.append(char(items.size() & 0xFF));
    for (const TSettingItem &item : items) {
        const QByteArray id = QByteArray::fromHex(item.GetInstruction.toLatin1());
        answer.append(id.left(1));
        // A record takes 3 bytes here and 4 in the other branch. Ids 01 and 02 with one and two
        // value bytes give 01 01 07 and 02 02 C8 00, so that frame is 5 + 1 + 3 + 4 + 3 = 16
        // bytes.
        if (item.nParameterByte == 1) {
            answer.append('\x01');
            answer.append(char(7));
        } else {
            answer.append('\x02');
            answer.append(char(200));   // 200 + 256 * 0: little-endian word
            answer.append('\0');
        }
    }
    answer.append("\x1B\x1D\x1F", 3);
    return answer;
}

QByteArray LargeIni(int bytes, bool utf16)
{
    QString text;
    text.reserve(bytes + 256);
    // size() counts characters, and UTF-16 spends two bytes on each, hence the halved target. It
    // is tested only between sections, so the text ends with a whole section and may run past the
    // target.
    for (int section = 0; text.size() < (utf16 ? bytes / 2 : bytes); ++section) {
        text += QStringLiteral("[Section%1]\r\n").arg(section, 5, 10, QLatin1Char('0'));
        for (int key = 0; key < 20; ++key)
            text += QStringLiteral("Key%1=Value of key %1 in section %2, caf\u00e9\r\n")
                        .arg(key).arg(section);
        text += QStringLiteral("\r\n");
    }
    if (utf16)
        return Utf16LeWithBom(text);
    return text.toLatin1();   // the same bytes as CP1252 for these characters
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    // QSaveFile writes to a temporary file and replaces the target only here; commit() also
    // returns false when the write above failed.
    return file.commit();
}

} // namespace BenchData
