// SPDX-License-Identifier: Apache-2.0
#include "app/startup/ChooserMode.h"

#include "base/AppState.h"
#include "base/SchemeTypes.h"
#include "platform/SingleInstance.h"
#include "platform/Trace.h"
#include "ui/main/PrinterChooser.h"

namespace {

// The normal run mode with the driver's scheme; "0" also puts the advanced
// page at the end of the page cycle.
const char kNormalRunMode[] = "0";

} // namespace

bool ChoosePrinter(QStringList &arguments)
{
    if (TSingleInstance::AnotherMainViewRuns()) {
        PS_TRACE("（0）程序已运行，byby！");
        return false;
    }
    TfrmPrinterChooser chooser;
    if (chooser.exec() != QDialog::Accepted || chooser.ChosenQueue().isEmpty())
        return false;
    arguments = QStringList{chooser.ChosenQueue(), QString::fromLatin1(kNormalRunMode)};
    return true;
}

void StartOnBasePage()
{
    g_byPage = PageCode::Base;
}
