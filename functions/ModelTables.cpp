// SPDX-License-Identifier: Apache-2.0
#include "functions/ModelTables.h"

namespace ModelTables {

namespace {

// Alignment query mode q and test pattern mode m by print mode 1..7.
constexpr TModeBytes kQueryGroupA = {0, 1, 2, 3, 4, 5, 6};
constexpr TModeBytes kQueryOther = {3, 2, 1, 3, 4, 5, 6};
constexpr TModeBytes kPatternGroupA = {0, 1, 2, 3, 4, 5, 5};
constexpr TModeBytes kPatternOther = {3, 2, 1, 3, 4, 5, 5};

// Alignment set mode text t by print mode 1..7; "" where the model has no
// such mode (such a set is never sent).
constexpr TModeTexts kTextsK1A1 = {"00", "01", "02", "", "", "", ""};
constexpr TModeTexts kTextsK1B2 = {"00", "01", "02", "03", "04", "05", "06"};
constexpr TModeTexts kTextsOther = {"03", "02", "01", "", "", "", ""};

using L = TAlignmentLayout;

// Group A (query table A): K1A1, K1B1, K1B2. Group A' (pattern table A):
// group A and K2D1. Group D (doubled values): K3E1, K2C1.
const TModel kModels[] = {
    // code   q              m                t             double one-byte redInk redPage layout
    {"K1A1", &kQueryGroupA, &kPatternGroupA, &kTextsK1A1,  false, false, true,  false, L::ThreeModes},
    {"K1B1", &kQueryGroupA, &kPatternGroupA, &kTextsK1A1,  false, false, true,  true,  L::ThreeModes},
    {"K1B2", &kQueryGroupA, &kPatternGroupA, &kTextsK1B2,  false, true,  false, false, L::ResolutionList},
    {"K2D1", &kQueryOther,  &kPatternGroupA, &kTextsOther, false, false, false, false, L::Designed},
    {"K3E1", &kQueryOther,  &kPatternOther,  &kTextsOther, true,  false, true,  true,  L::ThreeModes},
    {"K2C1", &kQueryOther,  &kPatternOther,  &kTextsOther, true,  false, false, false, L::Designed},
    {"K4F1", &kQueryOther,  &kPatternOther,  &kTextsOther, false, false, true,  true,  L::Designed},
    {"K5G1", &kQueryOther,  &kPatternOther,  &kTextsOther, false, false, false, false, L::TwoModes},
};

const TModel kOther = {"", &kQueryOther, &kPatternOther, &kTextsOther, false, false, false, false,
                       L::Designed};

} // namespace

const TModel &Find(const QString &modelCode)
{
    for (const TModel &model : kModels)
        if (modelCode == QLatin1String(model.Code))
            return model;
    return kOther;
}

} // namespace ModelTables
