// SPDX-License-Identifier: Apache-2.0
#pragma once

// JSON form of a loaded scheme model, as "printer-settings-cli scheme"
// prints it: every field by its name.

#include "base/SchemeTypes.h"

class QTextStream;
class TJsonStream;
class TSchemeOptions2;

namespace SchemeJson {

// Every field of the item; RuleValues as the two arrays "RuleValue" and
// "RuleTitle", whose entries are formatted as they are written (a value
// range is never expanded in memory).
void WriteItem(TJsonStream &json, const TSettingItem &item);

// Every field of the global settings (the sections with their items);
// ReturnPrefix as upper-case hex pairs separated by blanks,
// LastDeepcleantime as the number of days.
void WriteGlobalInfos(TJsonStream &json, const TTagSections &sections);

// {"GlobalInfos": ..., "IndexItems": {"0","99","100"}, "Pages": {page code: [items]}}
// as indented JSON text, item by item.
void WriteScheme(const TSchemeOptions2 &scheme, QTextStream &out);

} // namespace SchemeJson
