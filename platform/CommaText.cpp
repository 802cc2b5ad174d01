#include "platform/CommaText.h"

QStringList SplitCommaText(const QString &text)
{
    QStringList tokens;
    const qsizetype n = text.size();
    auto isBlank = [&](qsizetype i) { return text[i].unicode() <= u' '; };
    qsizetype p = 0;
    while (p < n && isBlank(p))
        ++p;
    while (p < n) {
        QString token;
        if (text[p] == QLatin1Char('"')) {
            ++p;
            while (p < n) {
                if (text[p] == QLatin1Char('"')) {
                    if (p + 1 < n && text[p + 1] == QLatin1Char('"')) {
                        token += QLatin1Char('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                token += text[p++];
            }
        } else {
            while (p < n && !isBlank(p) && text[p] != QLatin1Char(','))
                token += text[p++];
        }
        tokens.append(token);
        while (p < n && isBlank(p))
            ++p;
        if (p < n && text[p] == QLatin1Char(',')) {
            if (p + 1 == n)
                tokens.append(QString());   // a comma that ends the text opens an empty token
            ++p;
            while (p < n && isBlank(p))
                ++p;
        }
    }
    return tokens;
}
