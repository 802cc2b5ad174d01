// SPDX-License-Identifier: Apache-2.0
#pragma once

// Line-level rules of the INI files, shared by the reader and the writer of
// TIniFile (and usable alone, for example by a fuzz target).

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace IniText {

const qsizetype kMaxValueLength = 2047;

enum class TEncoding { Ansi, Utf8Bom, Utf16LeBom };

// A UTF-16LE byte-order mark means UTF-16, a UTF-8 one UTF-8, anything else
// the ANSI code page.
TEncoding DetectEncoding(const QByteArray &bytes);

// Encodes `text` for a file; an ANSI text with characters the code page
// lacks switches `encoding` to UTF-16LE so that nothing is lost.
bool Encode(const QString &text, TEncoding &encoding, QByteArray &bytes);

enum class TLineKind { Other, Section, Entry };

struct TLine
{
    TLineKind Kind = TLineKind::Other;
    QStringView Name;    // section or key name, blanks removed
    QStringView Value;   // entries only: blanks removed, at most 2047 characters
};

// One line: "[name]" starts a section, "key=value" is an entry; blank
// lines, ";" comments and lines without "=" are Other. A NUL ends the line.
TLine ParseLine(QStringView line);

// Space, tab, vertical tab, form feed and carriage return.
QStringView TrimBlanks(QStringView text);

// Blanks removed and case folded: the name under which lookups match.
QString FoldName(QStringView name);

// Decimal, or hexadecimal after "0x"/"0X", with an optional sign; 32 bits
// (hexadecimal up to FFFFFFFF, which wraps to negative). False otherwise.
bool ParseInteger(QStringView text, int &value);

// Calls f(QStringView line) for every line; CR LF, LF and CR end a line.
// Line ends are found with Qt's vectorised character search: the next LF
// once per LF, and a CR only within the line before it.
template <typename F>
void ForEachLine(QStringView text, F &&f)
{
    const qsizetype size = text.size();
    qsizetype start = 0;
    qsizetype lf = -1;
    while (start < size) {
        if (lf < start) {
            lf = text.indexOf(u'\n', start);
            if (lf < 0)
                lf = size;
        }
        const qsizetype cr = text.mid(start, lf - start).indexOf(u'\r');
        if (cr < 0) {
            f(text.mid(start, lf - start));
            start = lf + 1;
            continue;
        }
        f(text.mid(start, cr));
        start += cr + 1;
        if (start == lf)   // CR LF
            ++start;
    }
}

// Names a writer may put into a file without changing its structure.
bool IsWritableName(const QString &name, bool isKey);

// The value with line breaks and NULs replaced by blanks, so that a written
// value can never add lines, sections or keys.
QString OneLine(const QString &value);

// The text with section/key set to value: the first such key of the first
// such section is replaced; a missing key is added after the last key of the
// section, a missing section at the end. Line ends follow the text's own
// (CR LF for a new text).
QString WithValue(const QString &text, const QString &section, const QString &key,
                  const QString &value);

} // namespace IniText
