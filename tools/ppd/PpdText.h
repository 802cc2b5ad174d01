// SPDX-License-Identifier: Apache-2.0
#pragma once

// The PPD of one printer model, made from its scheme, so that a new model
// needs no hand-written PPD: make and model as the scheme names them (the
// queue's make and model then leads back to the scheme), the IEEE 1284
// device ID CUPS matches attached printers with, documents printed through
// the raster filter rastertoquillory on the paper the model takes (black, or
// black and red on the models with red ink), raw pass-through of print jobs
// that are already in the printer's language, and the maintenance commands
// of the model's scheme through the command filter printer-settings-command.

#include "base/SchemeTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct TPpdModel
{
    QString Maker;           // "Quillory"
    QString Model;           // "IJ-700"
    QString Version;         // the scheme's DriverVersion
    QStringList Commands;    // CUPS maintenance commands ("Clean", ...)
    bool RedInk = false;     // offers "Black and red"
    int MaxWidth = 720;      // points
    int MaxLength = 1440;    // points
    int Left = 9, Bottom = 9, Right = 9, Top = 9;   // unprintable margins, points
};

namespace PpdText {

// Maker, model, version and commands from a loaded scheme and the icons and
// names of its maintenance items: Clean where the maintenance page has a
// head cleaning, PrintSelfTestPage where it has a nozzle check,
// ReportLevels where it has the ink inquiry (a model without ink offers no
// level report, so the desktop does not offer to refresh levels it never
// gets); red ink and paper from the model's printer type and code.
TPpdModel ModelOf(const TTagSections &settings, const QStringList &maintenanceItems);
// The PPD text.
QByteArray Make(const TPpdModel &model);
// "quillory-ij-700.ppd"
QString FileName(const TPpdModel &model);

} // namespace PpdText
