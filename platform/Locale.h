// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Program language, stored as one byte.
enum TProgramLanguage : uint8_t { plCN = 0, plCHT = 1, plEN = 2, plJP = 3 };

namespace Locale {

// The system's default language identifier, from LC_ALL, LC_MESSAGES, LANG:
// zh_TW 0x0404, zh_HK 0x0C04, zh_MO 0x1404, ja 0x0411, zh_CN 0x0804,
// zh_SG 0x1004, anything else 0x0409.
uint16_t SystemLanguageId();

// The same mapping for one locale name such as "zh_HK.UTF-8".
uint16_t LanguageIdFromLocaleName(const QByteArray &localeName);

// Language choice by identifier.
TProgramLanguage LanguageFromId(uint16_t languageId);

// "CN", "CHT", "EN", "JP".
QString LanguageCode(TProgramLanguage language);

} // namespace Locale
