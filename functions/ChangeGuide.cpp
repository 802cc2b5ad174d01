// SPDX-License-Identifier: Apache-2.0
#include "functions/ChangeGuide.h"

#include "base/GlobalString.h"

#include <array>

namespace ChangeGuide {

namespace {

// Holds the table of guides and answers questions about moving through them, with the current step
// kept by the caller. Names are resolved through Find, so an alias gets the same steps, pictures
// and texts as its target. Each row sets either a text prefix or a fixed text, and StepText relies
// on that.
const std::array<TGuide, 7> kGuides{{
    {"Changehead", TKind::Head, 5, "Step", nullptr, false, true},
    {"ChangeheadA", TKind::Head, 4, "A4Step", nullptr, true, true},
    {"ChangeheadB", TKind::Head, 10, "CStep", nullptr, true, true},
    {"Changebox", TKind::Box, 5, "bStep", nullptr, false, false},
    {"ChangeboxC", TKind::Box, 5, "bStep", nullptr, false, true},
    {"ChangeboxA", TKind::Box, 1, nullptr, "A4Step5", false, true},
    {"ChangeboxB", TKind::Box, 1, nullptr, "A4Step5", false, true},
}};

const char kSameAsB[] = "ChangeheadC";

} // namespace

const TGuide *Find(const QString &shortName)
{
    const QString name = shortName == QLatin1String(kSameAsB) ? QStringLiteral("ChangeheadB")
                                                               : shortName;
    for (const TGuide &guide : kGuides) {
        if (name == QLatin1String(guide.ShortName))
            return &guide;
    }
    return nullptr;
}

bool HasStepLayout(const QString &shortName)
{
    return Find(shortName) != nullptr;
}

int NextStep(const TGuide &guide, int current)
{
    // From 0, before the first step, this gives 1. A guide with a single step stays at 1.
    const int next = current + 1;
    return next > guide.nSteps ? 1 : next;
}

int BackStep(int current)
{
    return qMax(1, current - 1);
}

bool IsLastStep(const TGuide &guide, int step)
{
    return step == guide.nSteps;
}

QString PictureName(const QString &shortName, int step)
{
    const TGuide *guide = Find(shortName);
    // "ChangeheadC" at step 3 gives "CHANGEHEADB3". A name without a guide is used as it is.
    const QString own = guide ? QLatin1String(guide->ShortName) : shortName;
    return own.toUpper() + QString::number(step);
}

QString StepText(const TGuide &guide, int step)
{
    // The fixed text is tested first because the prefix is null in those rows. With prefix
    // "bStep", step 2 looks up "bStep2".
    const QString key = guide.FixedText ? QLatin1String(guide.FixedText)
                                        : QLatin1String(guide.TextPrefix) + QString::number(step);
    const TMessageKey *message = FindMessageKey(key);
    // An unknown key gives an empty text.
    return message ? g_GlobalString.*(message->Field) : QString();
}

} // namespace ChangeGuide
