// SPDX-License-Identifier: Apache-2.0
#pragma once

// One setting item of a scheme, copied by value.

#include "base/RuleValues.h"

#include <QString>

#include <cstdint>
#include <limits>

// ValueCurrent of an item the printer reported no value for.
constexpr int32_t kNotReadMarker = std::numeric_limits<int32_t>::min();

struct TSettingItem
{
    int32_t TaskIndex = 0;
    QString Name;
    QString GetInstruction;       // hex bytes identifying the item in get frames
    QString SetInstruction;       // hex bytes identifying the item in set frames
    QString Icon;
    uint32_t nParameterByte = 0;  // value bytes (1, 2 or 3); "ParameterCount"
    QString RuleType;             // "ENUM", "SERIAL" or other
    QString RuleString;
    QString Title;
    QString Note;
    QString Explain;
    int32_t ValueDefault = 0;
    int32_t ValueCurrent = 0;
    uint32_t nRuleValueCount = 0;
    TTagItemRuleValues RuleValues;
    int32_t iSubGroup = 0;
};
