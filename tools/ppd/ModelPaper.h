// SPDX-License-Identifier: Apache-2.0
#pragma once

// The paper each model takes, as data: the widest sheet its carriage holds
// and the margins its head cannot reach, keyed by the scheme's model code
// (SettingCommand). A model not listed gets the row of its family: codes
// starting with "D" are the impact printers, the others ink-jets.

#include <QString>

struct TModelPaper
{
    const char *Code;      // "K1A1"; "K" or "D" for a family's row
    int MaxWidth;          // points
    int MaxLength;         // points, the longest continuous form
    int Left, Bottom, Right, Top;   // unprintable margins, points
};

namespace ModelPaper {

const TModelPaper &Find(const QString &modelCode);

} // namespace ModelPaper
