// SPDX-License-Identifier: Apache-2.0
#pragma once

// Value rules of setting items: the rule text of an item ("Rule.<lang>")
// becomes its value list (RuleValues, nRuleValueCount), once, when the menu
// is loaded; and a value reported by the printer becomes its display title.
//
//   ENUM    entries "value=title", e.g. "0=OFF\r1=ON\r2=Auto"
//   SERIAL  keys Min, Max, Step, DisplayAdd (required), mmMultiply, Title,
//           e.g. "Min=0\rMax=2\rStep=1\rDisplayAdd=1\rTitle= Inch"
//
// Entries are separated by commas or line breaks ("\r" written as the two
// characters backslash and r); an entry may be double-quoted to hold a
// comma. Blanks and tabs inside entries survive the split.

#include "base/SchemeTypes.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace ItemRules {

// Caption of the notices shown for a malformed rule.
inline constexpr const char *kNoticeCaption = "Rule parse error";

// Most values one SERIAL rule may list; a larger range is a load error.
inline constexpr int64_t kMaxSerialValues = 65536;

// Fills item.RuleValues and item.nRuleValueCount from item.RuleType and
// item.RuleString. ENUM entries with a non-integer value and SERIAL rules
// with fewer than 4 entries are reported through the message-box service
// (caption "Rule parse error", error icon, no owner) and parsing goes on.
// A SERIAL rule whose list cannot be built throws TSchemeLoadError.
// Any other RuleType gives an empty list.
void ParseItemRule(TSettingItem &item);

// Steps of the parser, exposed for the tests.
// The rule text split into its raw entries ("^" stands for a blank and "`"
// for a tab inside them until NormalizePiece).
QStringList SplitRuleEntries(const QString &ruleString);
// "^" back to a blank, "`" back to a tab, then control characters and
// blanks trimmed from both ends.
QString NormalizePiece(const QString &text);
// Integer as the rules write it: decimal, "$" or "0x" hexadecimal, optional
// sign; false for anything else or a value beyond 32 bits.
bool ParseRuleInteger(const QString &text, int32_t &value);
// Decimal number written with the locale's decimal separator.
bool ParseLocaleDecimal(const QString &text, double &value);

// Display title of a value for an item (see TSchemeOptions2::GetTitleFromValue).
// noText is the "No" text of the message table, used by 3-byte flag items.
QString TitleFromValue(const TSettingItem &item, int32_t value, const QString &noText);

} // namespace ItemRules
