// SPDX-License-Identifier: Apache-2.0
#pragma once

// What differs between the ink-jet models in the function dialogs, keyed by
// the scheme's model code (SettingCommand, such as "K1B2"). A model that is
// not listed gets the defaults of the "other models" columns.

#include <QString>

#include <array>
#include <cstdint>

namespace ModelTables {

// Print modes 1 to 7 of the alignment adjustment.
constexpr int kPrintModes = 7;
using TModeBytes = std::array<uint8_t, kPrintModes>;
using TModeTexts = std::array<const char *, kPrintModes>;

// How the alignment dialog lays out its print-mode choice.
enum class TAlignmentLayout {
    Designed,      // the three check boxes as designed
    ThreeModes,    // draft / standard / quality
    TwoModes,      // draft / normal, no quality box
    ResolutionList // the drop-down of resolutions, a result pattern, scale 0-12
};

struct TModel
{
    const char *Code = "";
    const TModeBytes *QueryBytes = nullptr;    // q: the mode asked in the alignment query
    const TModeBytes *PatternBytes = nullptr;  // m: the mode of the test pattern
    const TModeTexts *ModeTexts = nullptr;     // t: the mode text of the alignment set
    bool bDoubledAlignment = false;            // head keeps half steps: values travel doubled
    bool bOneByteScale = false;                // dry time and alignment are plain positions (K1B2)
    bool bRedInkFigure = false;                // shows red ink when PrinterType is "4"
    bool bRedPageFigure = false;               // shows red ink box pages when PrinterType is "4"
    TAlignmentLayout Layout = TAlignmentLayout::Designed;
};

// The row of the model code; the "other models" row for an unknown code.
const TModel &Find(const QString &modelCode);

// Printer type that marks a printer with red ink.
inline bool HasRedInk(const QString &printerType) { return printerType == QLatin1String("4"); }

} // namespace ModelTables
