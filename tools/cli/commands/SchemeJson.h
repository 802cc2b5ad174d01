#pragma once

// JSON form of a loaded scheme model, as "printer-settings-cli scheme"
// prints it: every field by its name.

#include "base/SchemeTypes.h"

#include <QJsonObject>

class TSchemeOptions2;

namespace SchemeJson {

// Every field of the item; RuleValues as the two arrays "RuleValue" and
// "RuleTitle".
QJsonObject Item(const TSettingItem &item);

// Every field of the global settings; ReturnPrefix as upper-case hex pairs
// separated by blanks, LastDeepcleantime as the number of days.
QJsonObject GlobalInfos(const TTagSections &sections);

// {"GlobalInfos": ..., "IndexItems": {"0","99","100"}, "Pages": {page code: [items]}}
QJsonObject Scheme(const TSchemeOptions2 &scheme);

} // namespace SchemeJson
