// SPDX-License-Identifier: Apache-2.0
#include "platform/IniText.h"

#include "platform/Codepage.h"

#include <QStringList>
#include <QtEndian>

namespace IniText {

namespace {

// Parses and edits INI text line by line, with no document model in between. ParseLine classifies
// a line and returns views into it, and WithValue uses the same parser to find where a key
// belongs, leaving comments and unrelated lines in place. A change to a file runs through
// DetectEncoding, decoding, WithValue for each key and then Encode. WithValue does not check what
// it is given, so names go through IsWritableName and values through OneLine first.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\r'; }

QStringView CapValue(QStringView value)
{
    if (value.size() <= kMaxValueLength)
        return value;
    value = value.left(kMaxValueLength);
    // The cut may fall inside a surrogate pair; the lone first half is dropped, leaving the value
    // one unit under the cap.
    if (value.back().isHighSurrogate())
        value.chop(1);
    return value;
}

// The first line break found decides for the whole text; text without one gets "\r\n".
QString LineEnd(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\n')
            return QStringLiteral("\n");
        if (text.at(i) == u'\r')
            return i + 1 < text.size() && text.at(i + 1) == u'\n' ? QStringLiteral("\r\n")
                                                              : QStringLiteral("\r");
    }
    return QStringLiteral("\r\n");
}

QByteArray Utf16LeBytes(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    // Two bytes of mark plus two per UTF-16 unit: "A" becomes FF FE 41 00.
    bytes.resize(2 + text.size() * 2);
    uchar *dst = reinterpret_cast<uchar *>(bytes.data()) + 2;
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text.at(i).unicode(), dst + 2 * i);
    return bytes;
}

} // namespace

TEncoding DetectEncoding(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return TEncoding::Utf16LeBom;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return TEncoding::Utf8Bom;
    return TEncoding::Ansi;
}

bool Encode(const QString &text, TEncoding &encoding, QByteArray &bytes)
{
    switch (encoding) {
    case TEncoding::Utf16LeBom:
        bytes = Utf16LeBytes(text);
        return true;
    case TEncoding::Utf8Bom:
        bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        return true;
    case TEncoding::Ansi:
        if (Codepage::TryEncodeAnsi(text, bytes))
            return true;
        // The caller's variable is changed too, so it names the encoding the bytes really have.
        encoding = TEncoding::Utf16LeBom;
        bytes = Utf16LeBytes(text);
        return true;
    }
    return false;
}

// Returns a view into the argument, which must outlive the result.
QStringView TrimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text.at(begin).unicode()))
        ++begin;
    while (end > begin && IsBlank(text.at(end - 1).unicode()))
        --end;
    return text.mid(begin, end - begin);
}

QString FoldName(QStringView name) { return TrimBlanks(name).toString().toCaseFolded(); }

TLine ParseLine(QStringView line)
{
    // Text from a NUL onwards is ignored, even when it holds the "=" or "]".
    const qsizetype nul = line.indexOf(QChar(0));
    if (nul >= 0)
        line = line.left(nul);
    line = TrimBlanks(line);
    TLine result;
    if (line.isEmpty() || line.front() == u';')
        return result;
    if (line.front() == u'[') {
        // The name ends at the first "]" and the rest of the line is dropped: "[ Main ] x" gives
        // "Main". Without a "]" the whole remainder is the name.
        const qsizetype close = line.indexOf(u']', 1);
        result.Kind = TLineKind::Section;
        result.Name = TrimBlanks(close < 0 ? line.mid(1) : line.mid(1, close - 1));
        return result;
    }
    const qsizetype equals = line.indexOf(u'=');
    // Covers both a line with no "=" (-1) and one that starts with it (0), which has no key.
    if (equals <= 0)
        return result;
    result.Name = TrimBlanks(line.left(equals));
    if (result.Name.isEmpty())
        return result;
    result.Kind = TLineKind::Entry;
    // Split at the first "=", so "a = b=c" gives key "a" and value "b=c".
    result.Value = CapValue(TrimBlanks(line.mid(equals + 1)));
    return result;
}

// The whole text must be a number; on failure `value` is left untouched.
bool ParseInteger(QStringView text, int &value)
{
    qsizetype i = 0;
    const qsizetype size = text.size();
    bool negative = false;
    if (i < size && (text.at(i) == u'+' || text.at(i) == u'-'))
        negative = text.at(i++) == u'-';
    const bool hex = i + 1 < size && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X');
    if (hex)
        i += 2;
    // Refuses empty text, a lone sign and a bare "0x".
    if (i >= size)
        return false;
    // Hexadecimal may fill all 32 bits, while decimal stops at the int range, whose negative side
    // reaches one further.
    const quint64 limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    quint64 magnitude = 0;
    for (; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        magnitude = magnitude * (hex ? 16 : 10) + static_cast<quint64>(digit);
        // Checked after each digit, so the 64-bit magnitude cannot overflow however long the text
        // is.
        if (magnitude > limit)
            return false;
    }
    const quint32 bits = static_cast<quint32>(magnitude);
    // Negated as unsigned, since 2147483648 has no positive int: "-2147483648" gives the smallest
    // int, and "0xFFFFFFFF" gives -1.
    value = static_cast<int>(negative ? 0u - bits : bits);
    return true;
}

bool IsWritableName(const QString &name, bool isKey)
{
    const QStringView trimmed = TrimBlanks(name);
    if (trimmed.isEmpty())
        return false;
    for (const QChar c : trimmed) {
        if (c == u'\r' || c == u'\n' || c == QChar(0))
            return false;
        if (!isKey && c == u']')
            return false;
        if (isKey && c == u'=')
            return false;
    }
    // A key starting with "[" or ";" would be read back as a section header or a comment.
    return !isKey || (trimmed.front() != u'[' && trimmed.front() != u';');
}

QString OneLine(const QString &value)
{
    QString result = value;
    for (QChar &c : result) {
        if (c == u'\r' || c == u'\n' || c == QChar(0))
            c = u' ';
    }
    return result;
}

QString WithValue(const QString &text, const QString &section, const QString &key,
                  const QString &value)
{
    QStringList lines;
    ForEachLine(text, [&](QStringView line) { lines.append(line.toString()); });
    // Every line is joined again with this one ending, so a text with mixed breaks comes out
    // uniform.
    const QString eol = LineEnd(text);
    const QString wantedSection = FoldName(section);
    const QString wantedKey = FoldName(key);

    qsizetype header = -1;
    qsizetype insertAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const TLine parsed = ParseLine(lines[i]);
        if (parsed.Kind == TLineKind::Section) {
            // The next header ends the search, even one repeating the same name, which matches
            // readers that count the first section.
            if (header >= 0)
                break;
            if (FoldName(parsed.Name) == wantedSection) {
                header = i;
                insertAt = i + 1;
            }
        } else if (parsed.Kind == TLineKind::Entry && header >= 0) {
            if (FoldName(parsed.Name) == wantedKey) {
                // Keeps the key's spelling from the file, but not the blanks around it or around
                // "=". The string is built before the assignment because parsed.Name points into
                // lines[i].
                const QString replaced = parsed.Name.toString() + u'=' + value;
                lines[i] = replaced;
                return lines.join(eol) + eol;
            }
            // Moves past entries but not blank or comment lines: adding y to "[A]", "x=1", "",
            // "[B]" inserts at index 2, directly below x.
            insertAt = i + 1;
        }
    }
    if (header < 0) {
        lines.append(u'[' + section + u']');
        lines.append(key + u'=' + value);
    } else {
        lines.insert(insertAt, key + u'=' + value);
    }
    return lines.join(eol) + eol;
}

} // namespace IniText
