// SPDX-License-Identifier: Apache-2.0
#include "platform/Locale.h"

#include <QByteArray>

#include <cstdlib>

namespace Locale {

namespace {

struct TLocaleLanguage
{
    const char *Language;
    const char *Territory;   // nullptr: any territory
    uint16_t Id;
};

// Locales that map to a language identifier other than English (US).
const TLocaleLanguage kLocaleLanguages[] = {
    {"zh", "TW", 0x0404}, {"zh", "HK", 0x0C04}, {"zh", "MO", 0x1404},
    {"zh", "CN", 0x0804}, {"zh", "SG", 0x1004}, {"ja", nullptr, 0x0411},
};

const uint16_t kEnglishUS = 0x0409;

// The locale name in force for messages: the first of LC_ALL, LC_MESSAGES
// and LANG that is set and not empty (the POSIX order of precedence).
QByteArray MessagesLocaleName()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return QByteArray(value);
    }
    return QByteArray();
}

} // namespace

uint16_t LanguageIdFromLocaleName(const QByteArray &localeName)
{
    // "language[_territory][.codeset][@modifier]"
    QByteArray name = localeName;
    for (const char stop : {'.', '@'}) {
        const qsizetype at = name.indexOf(stop);
        if (at >= 0)
            name.truncate(at);
    }
    name.replace('-', '_');
    const qsizetype sep = name.indexOf('_');
    const QByteArray language = (sep >= 0 ? name.left(sep) : name).toLower();
    const QByteArray territory = sep >= 0 ? name.mid(sep + 1).toUpper() : QByteArray();

    for (const TLocaleLanguage &entry : kLocaleLanguages) {
        if (language != entry.Language)
            continue;
        if (!entry.Territory || territory == entry.Territory)
            return entry.Id;
    }
    return kEnglishUS;
}

uint16_t SystemLanguageId() { return LanguageIdFromLocaleName(MessagesLocaleName()); }

TProgramLanguage LanguageFromId(uint16_t languageId)
{
    switch (languageId) {
    case 0x0404:
    case 0x0C04:
    case 0x1404:
        return plCHT;
    case 0x0411:
        return plJP;
    case 0x0804:
    case 0x1004:
        return plCN;
    default:
        return plEN;
    }
}

QString LanguageCode(TProgramLanguage language)
{
    switch (language) {
    case plCN:
        return QStringLiteral("CN");
    case plCHT:
        return QStringLiteral("CHT");
    case plJP:
        return QStringLiteral("JP");
    case plEN:
    default:
        return QStringLiteral("EN");
    }
}

} // namespace Locale
