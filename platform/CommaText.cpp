// SPDX-License-Identifier: Apache-2.0
#include "platform/CommaText.h"

QStringList SplitCommaText(const QString &text)
{
    QStringList tokens;
    const qsizetype n = text.size();
    auto isBlank = [&](qsizetype i) { return text.at(i).unicode() <= u' '; };
    qsizetype p = 0;
    while (p < n && isBlank(p))
        ++p;
    while (p < n) {
        if (text.at(p) == QLatin1Char('"')) {
            // Runs between doubled quotes are copied whole, not char by char.
            QString token;
            qsizetype run = ++p;
            while (p < n) {
                if (text.at(p) != QLatin1Char('"')) {
                    ++p;
                    continue;
                }
                token.append(text.constData() + run, p - run);
                const bool doubled = p + 1 < n && text.at(p + 1) == QLatin1Char('"');
                p += doubled ? 2 : 1;
                run = doubled ? p - 1 : -1;   // a doubled quote keeps one quote
                if (!doubled)
                    break;
            }
            if (run >= 0)
                token.append(text.constData() + run, p - run);   // no closing quote
            tokens.append(token);
        } else {
            const qsizetype start = p;
            while (p < n && !isBlank(p) && text.at(p) != QLatin1Char(','))
                ++p;
            tokens.append(p > start ? text.mid(start, p - start) : QString());
        }
        while (p < n && isBlank(p))
            ++p;
        if (p < n && text.at(p) == QLatin1Char(',')) {
            if (p + 1 == n)
                tokens.append(QString());   // a comma that ends the text opens an empty token
            ++p;
            while (p < n && isBlank(p))
                ++p;
        }
    }
    return tokens;
}
