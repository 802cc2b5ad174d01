// SPDX-License-Identifier: Apache-2.0
// The windows of the interactive run modes (item dialog alone, main view):
// shown when start-up went through, only created when a quit request was
// posted during start-up (the printer could not be opened).

#include "tests/ui/UiTestSupport.h"

#include "app/startup/ProductionServices.h"
#include "app/startup/RunModes.h"
#include "app/startup/Startup.h"
#include "base/AppState.h"
#include "scheme/SchemeOptions2.h"
#include "tests/support/FakeClock.h"
#include "ui/functions/GroupDialogs.h"
#include "ui/functions/GroupItemDialog.h"
#include "ui/functions/InvoiceTypeGroupDialog.h"
#include "ui/functions/LocksDialog.h"
#include "ui/main/MainView2.h"
#include "ui/main/SetItem.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace uitest;

namespace {

// Calls the functions that create the windows of a run mode, with test doubles for spooler and
// driver, and then searches the application's widgets for the result. Strings, printer and scheme
// options are shared program state, so a test prepares them before the call. A quit request has to
// be made on the TStartup before it is handed over, because showing the window depends on it. The
// windows outlive the call, so the tests delete them; a window left behind could be found by a
// later search.
const QString kPrinter = QStringLiteral("RV218");
const QString kPort = QStringLiteral("socket://127.0.0.1:9100");

// Hidden windows are found as well, which the tests of unshown windows rely on. The widgets come
// in no set order, so the result is definite only while one window of the type exists.
template <typename TWindow>
TWindow *FindTopLevel()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = dynamic_cast<TWindow *>(widget))
            return window;
    }
    return nullptr;
}

// Run returns nothing, so Window looks up what it created. Both are plain function pointers, so a
// lambda used here cannot capture anything.
struct TModeCase
{
    const char *Name;
    uint8_t Mode;
    void (*Run)(TStartup &);
    QWidget *(*Window)();
};

TEST(RunModeWindows, QuitRequestDuringStartUpLeavesTheWindowUnshownAndSilent)
{
    InitializeStringsOnce();
    TFakeSpooler spooler;
    spooler.AddPrinter(kPrinter, kPort);
    TScriptedDriver driver;
    TFakeClockScope clock;
    TItemSpec item;
    item.Name = QStringLiteral("Spacing");
    item.Title = QStringLiteral("Line spacing");
    const TSchemeFile scheme(GlobalSection() + PageEntries()
                             + ItemList(QStringLiteral("BaseSection"), QStringLiteral("BaseItem%.2d"), {item}));

    const TModeCase cases[] = {
        {"single item", 1, RunSingleItemMode, [] { return static_cast<QWidget *>(FindTopLevel<TfrmSetItem>()); }},
        {"normal", 0, RunMainViewMode, [] { return static_cast<QWidget *>(FindTopLevel<TfrmMainView2>()); }},
    };
    for (const TModeCase &c : cases) {
        // The run without a request is the counter-check: it proves that the window stays hidden
        // because of the request and not for some other reason.
        for (const bool quitRequested : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (quitRequested ? ", quit requested" : ""));
            // Scheme and state are set up again for each run, as the window of the run before
            // worked on the same globals.
            LoadScheme(scheme.Path());
            ResetState(kPrinter, c.Mode);
            // One driver serves all four runs. Requests made by the item dialog when it was shown
            // would otherwise count against the main view's silent run.
            driver.Requests.clear();
            TMessageRecorder boxes;
            TStartup startup{TStartup::TServices()};
            if (quitRequested)
                startup.RequestTermination();

            c.Run(startup);
            QWidget *window = c.Window();
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->isVisible(), !quitRequested);
            // Silence is required only of the unshown window; a shown one may talk to the printer
            // or report a failure.
            if (quitRequested) {
                EXPECT_TRUE(boxes.Boxes.isEmpty()) << qPrintable(boxes.Texts().join(" | "));
                EXPECT_TRUE(driver.Requests.isEmpty());
            }
            // Must go before the next round, where the search by type could return this window
            // instead of the new one.
            delete window;
        }
    }
}

// Run mode 1 creates the group dialogs with the item dialog: the item
// dialog hands over to these instances, the only ones of the run.
TEST(RunModeWindows, SingleItemModeCreatesTheGroupDialogs)
{
    InitializeStringsOnce();
    TFakeSpooler spooler;
    spooler.AddPrinter(kPrinter, kPort);
    TScriptedDriver driver;
    TItemSpec item;
    item.Name = QStringLiteral("Spacing");
    const TSchemeFile scheme(GlobalSection() + PageEntries()
                             + ItemList(QStringLiteral("BaseSection"), QStringLiteral("BaseItem%.2d"), {item}));
    LoadScheme(scheme.Path());
    ResetState(kPrinter, 1);
    TStartup startup{TStartup::TServices()};
    startup.RequestTermination();
    RunSingleItemMode(startup);
    auto *window = FindTopLevel<TfrmSetItem>();
    ASSERT_NE(window, nullptr);
    // The search covers all descendants, so finding the dialogs also shows that the item dialog
    // owns them. They are destroyed with it, and these pointers end there too.
    auto *group = window->findChild<TFormSetGroupItem *>();
    auto *invoice = window->findChild<TfrmInvoiceType_SetGruop *>();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(invoice, nullptr);
    // Compares addresses, so a second dialog of the same class would not pass.
    EXPECT_EQ(GroupDialogs::GroupItemDialog(), group);
    EXPECT_EQ(GroupDialogs::InvoiceTypeDialog(), invoice);
    EXPECT_FALSE(group->isVisible());
    delete window;
}

} // namespace

namespace {

// Children are listed in the order they were added to the owner, as long as none was raised or
// lowered, so the result shows the order of creation. A visible dialog is marked: a shown TLock
// would read "TLock*".
QStringList DirectDialogClasses(QWidget *owner)
{
    QStringList classes;
    for (QDialog *dialog : owner->findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly))
        classes << QString::fromLatin1(dialog->metaObject()->className()) + (dialog->isVisible() ? "*" : "");
    return classes;
}

TEST(RunModeWindows, SingleItemModeCreatesTheFunctionDialogsWithTheItemDialog)
{
    InitializeStringsOnce();
    TFakeSpooler spooler;
    spooler.AddPrinter(kPrinter, kPort);
    TScriptedDriver driver;
    TFakeClockScope clock;
    TItemSpec item;
    item.Name = QStringLiteral("Spacing");
    const TSchemeFile scheme(GlobalSection() + PageEntries()
                             + ItemList(QStringLiteral("BaseSection"), QStringLiteral("BaseItem%.2d"), {item}));
    LoadScheme(scheme.Path());
    ResetState(kPrinter, 1);
    TMessageRecorder boxes;
    TStartup startup{TStartup::TServices()};
    startup.RequestTermination();   // created, not shown: nothing is read

    RunSingleItemMode(startup);
    auto *dialog = FindTopLevel<TfrmSetItem>();
    ASSERT_NE(dialog, nullptr);
    // In this order, none shown (a shown one would carry a "*").
    const QStringList expected = {"TfrmInkSet", "THorizontal", "TInquiry", "TInkDry", "TTime", "TLock",
                                  "THeadSNForm"};
    // Only the first seven are compared, so dialogs created after these do not disturb the test,
    // but one created before or between them does.
    EXPECT_EQ(DirectDialogClasses(dialog).mid(0, expected.size()), expected);
    EXPECT_TRUE(driver.Requests.isEmpty());
    EXPECT_TRUE(boxes.Boxes.isEmpty());
    delete dialog;
}

} // namespace

namespace {

TEST(RunModeWindows, MenuErrorCreatesTheMainViewAndTheLockDialog)
{
    InitializeStringsOnce();
    TFakeSpooler spooler;
    spooler.AddPrinter(kPrinter, kPort);
    TScriptedDriver driver;
    TFakeClockScope clock;
    ResetState(kPrinter, 0);
    // An object with nothing loaded rather than a null pointer, so the windows find scheme options
    // without items.
    g_SchemeOptions = std::make_unique<TSchemeOptions2>();   // no scheme was found
    TMessageRecorder boxes;

    CreateWindowsBeforeMenuError();
    auto *view = FindTopLevel<TfrmMainView2>();
    auto *lock = FindTopLevel<TLock>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(lock->isVisible());
    EXPECT_EQ(lock->windowTitle(), QStringLiteral("Screen and paper locks"));   // in the user's language
    EXPECT_TRUE(driver.Requests.isEmpty());
    // The lock goes first: if the view is its parent, deleting the view would destroy it, and a
    // second delete would follow. A child deleted first takes itself off its parent's list.
    delete lock;
    delete view;
}

} // namespace
