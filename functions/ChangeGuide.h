// SPDX-License-Identifier: Apache-2.0
#pragma once

// The step-by-step guides for changing a print head or an ink box: their
// steps, pictures and texts, and the rules of moving through them. A
// guide's state is the step shown (0 before the first) and whether its
// first Start was pressed.

#include <QString>

namespace ChangeGuide {

enum class TKind { Head, Box };

struct TGuide
{
    const char *ShortName;     // item name without "Ink_"
    TKind eKind;
    int nSteps;
    const char *TextPrefix;    // message keys TextPrefix + 1 ... (or FixedText)
    const char *FixedText;     // one message key for every step, or nullptr
    bool bSerialAtLastStep;    // the last step needs a valid head serial
    bool bStartCommand;        // the first Start sends a command
};

// The guide of that short name, or nullptr. "ChangeheadC" shows the steps
// of "ChangeheadB" (same head, same procedure).
const TGuide *Find(const QString &shortName);

// Short names that get the step layout of the item dialog.
bool HasStepLayout(const QString &shortName);

// The step after `current`; past the last one it wraps to 1.
int NextStep(const TGuide &guide, int current);
// The step before `current`, at least 1.
int BackStep(int current);
bool IsLastStep(const TGuide &guide, int step);

// Picture resource name of a step: the guide's own short name + the step.
QString PictureName(const QString &shortName, int step);
// The message-table text of a step.
QString StepText(const TGuide &guide, int step);

} // namespace ChangeGuide
