// SPDX-License-Identifier: Apache-2.0
#include "tools/ppd/ModelPaper.h"

namespace ModelPaper {
namespace {

// Ink-jets keep 3 mm (9 pt) from every edge; the impact printers' tractor
// paper runs edge to edge along its length, with 3 mm at the sides.
const TModelPaper kModels[] = {
    {"K1B2", 612, 1008, 9, 9, 9, 9},   // IJ-520: up to Letter width
    {"K", 720, 1440, 9, 9, 9, 9},      // other ink-jets: 10 inch
    {"D", 720, 1440, 9, 0, 9, 0},      // impact printers: 10 inch tractor
};

} // namespace

const TModelPaper &Find(const QString &modelCode)
{
    for (const TModelPaper &model : kModels)
        if (modelCode == QLatin1String(model.Code))
            return model;
    const bool impact = modelCode.startsWith(QLatin1Char('D'));
    return impact ? kModels[2] : kModels[1];
}

} // namespace ModelPaper
