// SPDX-License-Identifier: Apache-2.0
#pragma once

// Before the first exchange with a printer: the printer's model against the
// model of the scheme about to be used. When they differ the user is told,
// with both models named, that nothing was written, and is offered the
// printer's own model's settings when they are installed.

#include <QString>

class QWidget;
struct TTagSections;

namespace SchemeModelPrompt {

// True to go on: the models match (or one of them is unknown), or the user
// took the printer's own scheme, whose file is then in `ownSchemeFile`
// (empty otherwise). False when the models differ and the user declined or
// no scheme of the printer's model is installed.
bool Accept(const QString &printerName, const TTagSections &scheme, QString &ownSchemeFile,
            QWidget *owner);

} // namespace SchemeModelPrompt
