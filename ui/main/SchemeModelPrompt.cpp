// SPDX-License-Identifier: Apache-2.0
#include "ui/main/SchemeModelPrompt.h"

#include "base/GlobalString.h"
#include "base/SchemeTypes.h"
#include "functions/PrinterModel.h"
#include "platform/MessageBox.h"
#include "platform/Trace.h"

namespace SchemeModelPrompt {

// Turns a comparison of the printer's model with the scheme's into one of three outcomes: go on,
// stop, or go on with another scheme file, whose name is handed back for the caller to load.
bool Accept(const QString &printerName, const TTagSections &scheme, QString &ownSchemeFile,
            QWidget *owner)
{
    // Cleared before any return, so a name left from an earlier call cannot pass for a switch when
    // the models match.
    ownSchemeFile.clear();
    const TModelCheck check = PrinterModel::Check(PrinterModel::Identify(printerName), scheme);
    if (check.Matches())
        return true;
    PS_TRACE("model check: printer %s, scheme %s", qUtf8Printable(check.PrinterModel),
             qUtf8Printable(check.SchemeModel));
    const QString text = PrinterModel::MismatchText(printerName, check);
    // With no scheme file to offer there is no question to ask: the box only reports.
    if (check.OwnSchemeFile.isEmpty()) {
        MessageBox::Show(g_GlobalString.ErrorTitle, text, MessageBox::Icon::Error, MessageBox::Ok, owner);
        return false;
    }
    const QString question = text + QStringLiteral("\n\nOpen the settings of the %1 instead?")
                                        .arg(check.PrinterModel);
    const int answer = MessageBox::Show(g_GlobalString.HintTitle, question, MessageBox::Icon::Question,
                                        MessageBox::Yes | MessageBox::No, owner);
    // Any answer but Yes counts as declining.
    if (answer != MessageBox::Yes)
        return false;
    ownSchemeFile = check.OwnSchemeFile;
    return true;
}

} // namespace SchemeModelPrompt
