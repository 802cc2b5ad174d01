// SPDX-License-Identifier: Apache-2.0
// Text handling of the rule parser: splitting a rule into entries,
// normalizing pieces and reading numbers.

#include "scheme/ItemRules.h"

#include "platform/CommaText.h"

#include <QLocale>
#include <QRegularExpression>

namespace ItemRules {

QStringList SplitRuleEntries(const QString &ruleString)
{
    QString text = ruleString;
    // The list ends at a NUL character, as a C string would.
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    text.replace(QStringLiteral("\\r"), QStringLiteral("\r\n"));
    qsizetype lead = 0;
    while (lead < text.size() && text.at(lead).unicode() <= 0x20)
        ++lead;
    text.remove(0, lead);
    // Tabs and blanks would separate entries: protect them until the entry
    // is normalized.
    text.replace(QLatin1Char('\t'), QLatin1Char('`'));
    text.replace(QLatin1Char(' '), QLatin1Char('^'));
    return SplitCommaText(text);
}

QString NormalizePiece(const QString &text)
{
    // "^" and "`" become a blank and a tab, so they are trimmed like them;
    // the replacing is done on the trimmed piece only.
    auto isTrimmed = [&](qsizetype i) {
        const char16_t c = text.at(i).unicode();
        return c <= 0x20 || c == u'^' || c == u'`';
    };
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isTrimmed(first))
        ++first;
    while (last > first && isTrimmed(last - 1))
        --last;
    QString piece = text.mid(first, last - first);
    piece.replace(QLatin1Char('^'), QLatin1Char(' '));
    piece.replace(QLatin1Char('`'), QLatin1Char('\t'));
    return piece;
}

bool ParseRuleInteger(const QString &text, int32_t &value)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < text.size() && text.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text.at(i) == QLatin1Char('0')
               && (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return false;
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        int d = -1;
        if (u >= '0' && u <= '9')
            d = u - '0';
        else if (base == 16 && u >= 'a' && u <= 'f')
            d = u - 'a' + 10;
        else if (base == 16 && u >= 'A' && u <= 'F')
            d = u - 'A' + 10;
        if (d < 0)
            return false;
        magnitude = magnitude * base + d;
        if (magnitude > 0xFFFFFFFFull)
            return false;
    }
    if (base == 10) {
        const uint64_t limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
        if (magnitude > limit)
            return false;
        value = negative ? int32_t(-int64_t(magnitude)) : int32_t(magnitude);
        return true;
    }
    // Hexadecimal covers all 32 bits: $FFFFFFFF is -1.
    const uint32_t bits = uint32_t(magnitude);
    value = int32_t(negative ? 0u - bits : bits);
    return true;
}

bool ParseLocaleDecimal(const QString &text, double &value)
{
    const QString separator = QLocale().decimalPoint();
    const QString trimmed = text.trimmed();
    static const QString pattern = QStringLiteral("^[+-]?(\\d+(%1\\d*)?|%1\\d+)([eE][+-]?\\d+)?$");
    // Compiled once per separator, not once per rule.
    thread_local QString compiledFor;
    thread_local QRegularExpression re;
    if (re.pattern().isEmpty() || compiledFor != separator) {
        re = QRegularExpression(pattern.arg(QRegularExpression::escape(separator)));
        compiledFor = separator;
    }
    if (trimmed.isEmpty() || !re.match(trimmed).hasMatch())
        return false;
    QString plain = trimmed;
    plain.replace(separator, QStringLiteral("."));
    bool ok = false;
    const double number = QLocale::c().toDouble(plain, &ok);
    if (!ok || !qIsFinite(number))
        return false;
    value = number;
    return true;
}

} // namespace ItemRules
