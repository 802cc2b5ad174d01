// SPDX-License-Identifier: Apache-2.0
// Step 14 of start-up for the interactive run modes: the item setting
// dialog alone (run mode 1) or the main view (stand-alone mode 100 and the
// normal mode). The window created here is the main window: when it closes,
// the message loop ends.

#include "app/startup/ProductionServices.h"
#include "app/startup/RunModes.h"
#include "app/startup/Startup.h"

#include "platform/widgets/WidgetsAvailable.h"
#include "ui/functions/AlignmentDialog.h"
#include "ui/functions/CountersDialog.h"
#include "ui/functions/DryTimeDialog.h"
#include "ui/functions/GroupDialogs.h"
#include "ui/functions/LocksDialog.h"
#include "ui/functions/PrinterClockDialog.h"
#include "ui/functions/VerticalDialog.h"
#include "ui/main/AboutBox.h"
#include "ui/main/HeadSNForm.h"
#include "ui/main/MainView2.h"
#include "ui/main/SetItem.h"

#include <QApplication>

namespace {

// Dialogs open while the main view hides; the program ends when the main
// window closes, not when no window happens to be visible.
void EndWithMainWindowOnly()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

// The message loop shows the main window when it starts. A quit request
// posted earlier in start-up (the printer could not be opened) ends the
// loop before that: the window is created, its creation handlers have run,
// but it is never shown, so it reads nothing and the user sees no message.
void ShowUnlessQuitting(const TStartup &startup, QWidget *window)
{
    if (startup.QuitRequested())
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void RunSingleItemMode(TStartup &startup)
{
    EndWithMainWindowOnly();
    auto *dialog = new TfrmSetItem;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // Created with the item dialog and owned by it, in this order; none is
    // shown here (their creation only sets captions and takes the list of
    // USB printers). The head-serial form serves the head-change guide.
    new TfrmInkSet(dialog);
    new THorizontal(dialog);
    new TInquiry(dialog);
    new TInkDry(dialog);
    new TTime(dialog);
    new TLock(dialog);
    new THeadSNForm(dialog);
    // The group dialogs the item dialog hands over to; one each for the run.
    GroupDialogs::Create(dialog);
    ShowUnlessQuitting(startup, dialog);
    AboutWindow();   // step 15: the about window, never shown
}

void RunMainViewMode(TStartup &startup)
{
    EndWithMainWindowOnly();
    auto *view = new TfrmMainView2;
    if (view->CreateFailed()) {
        startup.RequestTermination();
        delete view;
        return;
    }
    view->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(view, &QObject::destroyed, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    ShowUnlessQuitting(startup, view);
    AboutWindow();   // step 15: the about window, never shown
}

// The main view and the lock dialog are created, not shown, and live as
// long as the about window (until the process ends). The main view only
// stands there for the error box that ends the program: it reads nothing,
// so the box is the only one.
void CreateWindowsBeforeMenuError()
{
    if (!WidgetsAvailable())
        return;
    auto *view = new TfrmMainView2(AboutWindow(), TfrmMainView2::TStart::BoxOwnerOnly);
    view->setWindowFlag(Qt::Window);
    view->hide();
    auto *lock = new TLock(AboutWindow());
    lock->setWindowFlag(Qt::Window);
    lock->hide();
}
