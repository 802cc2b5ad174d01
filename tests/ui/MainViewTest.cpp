// SPDX-License-Identifier: Apache-2.0
// The main view offscreen, on a spooler double and a scripted driver: slot
// geometry, the page cycle, the read-timeout warning rules, the dispatch of
// a click, the diagnostic labels and TimeData.

#include "UiTestSupport.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "scheme/SchemeOptions2.h"
#include "tests/support/FakeClock.h"
#include "ui/functions/DryTimeDialog.h"
#include "ui/main/DiagnosticFlag.h"
#include "ui/main/MainView2.h"
#include "ui/main/ProgramFiles.h"
#include "ui/main/SetItem.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace uitest;

namespace {

const QString kPrinter = QStringLiteral("RV218");
// A network port: the view does not read such a printer and so raises no read warning. Tests that
// are not about reading rely on this.
const QString kSocketPort = QStringLiteral("socket://127.0.0.1:9100");

// Makes `count` items whose titles tell their position. Each gets its own two-digit hex
// instruction: the first "20", the sixteenth "2F".
QList<TItemSpec> BaseItems(int count)
{
    QList<TItemSpec> items;
    for (int i = 0; i < count; ++i) {
        TItemSpec item;
        item.Name = QStringLiteral("Item%1").arg(i + 1);
        item.Title = QStringLiteral("Item %1").arg(i + 1);
        item.GetInstruction = QString::asprintf("%.2X", 0x20 + i);
        items.append(item);
    }
    return items;
}

QList<TItemSpec> MaintenanceItems(int count)
{
    // All five icons begin with "Ink", which makes every item of this list an ink item; the name
    // is set to the same text.
    const char *icons[] = {"Ink_Clean", "Ink_Deepclean", "Ink_Holecheck", "Ink_Bearing_Clean",
                           "Ink_Changehead"};
    QList<TItemSpec> items;
    for (int i = 0; i < count; ++i) {
        TItemSpec item;
        // The names repeat after five items, so the sixth is "Ink_Clean" again; the titles go on
        // counting.
        item.Name = QString::fromLatin1(icons[i % 5]);
        item.Icon = item.Name;
        item.Title = QStringLiteral("Care %1").arg(i + 1);
        item.Rule = QStringLiteral("0=Start");
        items.append(item);
    }
    return items;
}

// Builds a whole scheme: the global section with optional extra lines, the page entries and one
// list per page. A count of 0 leaves that page without items. The base and advanced lists both
// come from BaseItems, so their titles are alike.
QString SchemeText(int baseCount, int maintenanceCount, int advancedCount,
                   const QString &globals = QString())
{
    return GlobalSection(globals) + PageEntries()
        + ItemList(QStringLiteral("BaseSection"), QStringLiteral("BaseItem%.2d"), BaseItems(baseCount))
        + ItemList(QStringLiteral("MaintenanceSection"), QStringLiteral("MaintenanceItem%.2d"),
                   MaintenanceItems(maintenanceCount))
        + ItemList(QStringLiteral("AdvanceSection"), QStringLiteral("AdvanceItem%.2d"),
                   BaseItems(advancedCount));
}

// A view is built from global state: the loaded scheme, the printer's name, the run mode and the
// page. The fixture resets that state and holds the doubles for spooler, driver, message boxes and
// clock. Being members, they outlive the views, which the tests keep as locals.
class MainViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeStringsOnce();
        ResetState(kPrinter, 0);
    }

    // A main view in the normal mode (driver scheme, no port choice) on
    // `page`, with a scheme of the given shape and the printer on `port`.
    // Run mode 100 would replace the scheme by the one beside the program,
    // so page 100 is shown with run mode 0 here.
    std::unique_ptr<TfrmMainView2> Open(uint8_t page, const QString &scheme,
                                        const QString &port = kSocketPort, bool offline = false)
    {
        // Everything the view reads while it is constructed must be in place first: the scheme,
        // the printer in the spooler and the run state. The temporary scheme file stays alive in
        // m_Scheme until the next Open replaces it.
        m_Scheme = std::make_unique<TSchemeFile>(scheme);
        LoadScheme(m_Scheme->Path());
        m_Spooler.AddPrinter(kPrinter, port, offline);
        ResetState(kPrinter, page == 100 ? 0 : page);
        // Page and run mode are separate values. For page 100 ResetState is given 0, so the page
        // is written here, after it.
        g_byPage = page;
        return std::make_unique<TfrmMainView2>();
    }

    TFakeSpooler m_Spooler;
    TScriptedDriver m_Driver;
    TMessageRecorder m_Boxes;
    TFakeClockScope m_Clock;
    // Owns the scheme file on disk; tests also derive other paths from its path.
    std::unique_ptr<TSchemeFile> m_Scheme;
};

bool Shown(QWidget *widget)
{
    // isVisible() would be false for every child of a window not yet shown, and many tests never
    // show theirs. isHidden() tells whether the widget itself was hidden.
    return !widget->isHidden();
}

} // namespace

TEST_F(MainViewTest, MoreThanFifteenItemsShowTheFirstFifteenInTwoColumns)
{
    // One item more than the view has slots. Slot numbers count from 1 here, while SlotPlace and
    // g_iItemIndex count from 0.
    auto view = Open(100, SchemeText(16, 4, 0));
    ASSERT_FALSE(view->CreateFailed());
    for (int number = 1; number <= 15; ++number) {
        EXPECT_TRUE(Shown(view->SlotButton(number))) << number;
        EXPECT_EQ(view->SlotTitle(number)->text(), QStringLiteral("Item %1").arg(number));
        EXPECT_EQ(view->SlotButton(number)->toolTip(), QStringLiteral("Note of Item %1").arg(number));
    }
    EXPECT_EQ(view->SlotButton(1)->geometry(), QRect(12, 15, 52, 44));
    EXPECT_EQ(view->SlotButton(2)->geometry(), QRect(210, 15, 52, 44));
    // Number 15 is index 14, row 7, left column.
    EXPECT_EQ(view->SlotButton(15)->geometry(), QRect(12, 7 * 57 + 15, 52, 44));
    // Title 10 pixels right of the button, value caption below it, as high
    // as its text (none: the printer is not read here).
    const QRect title = view->SlotTitle(2)->geometry();
    // Button 2 ends at 210 + 52 = 262, and 10 more gives 272; the title starts 3 below the
    // button's top of 15.
    EXPECT_EQ(title.topLeft(), QPoint(272, 18));
    // QRect::bottom() is the last row inside the rectangle, so + 1 gives the edge under the title
    // and + 5 the gap.
    EXPECT_EQ(view->SlotValue(2)->geometry(), QRect(272, title.bottom() + 1 + 5, 130, 0));
    // The right column moved the page switch to 205.
    EXPECT_EQ(view->grp2->x(), 205);
    // The switch box ends 8 pixels before the right edge of the group.
    EXPECT_EQ(view->grp2->geometry().right() + 1, view->grp1->width() - 8);
    // The designed sizes are outer sizes: the view's own width is 16 less, and its height, in the
    // tests below, 39 less.
    EXPECT_EQ(view->width(), 440 - 16);
    EXPECT_EQ(view->windowTitle(), kPrinter + QLatin1Char(' ') + g_GlobalString.MainCaption);
}

TEST_F(MainViewTest, PageCycleEndsOnAdvancedPageWithoutSwitch)
{
    auto view = Open(100, SchemeText(3, 4, 0));
    // Label and button name the page that a click leads to, not the one on show: on page 100 that
    // is maintenance.
    EXPECT_EQ(view->lblMode->text(), QStringLiteral("Maintenance"));
    EXPECT_EQ(view->btnMode->toolTip(), QStringLiteral("Care"));
    EXPECT_EQ(view->btnMode->size(), QSize(52, 44));

    // The handler is called directly, so the view need not be on screen.
    view->btnModeClick();
    EXPECT_EQ(g_byPage, 99);
    EXPECT_EQ(view->lblMode->text(), QStringLiteral("Advanced"));
    EXPECT_TRUE(Shown(view->grp2));
    // Even count on the maintenance page: the last item starts its own row
    // on the left, and the window has room for one more row.
    EXPECT_EQ(view->SlotButton(3)->geometry(), QRect(12, 72, 52, 44));
    EXPECT_EQ(view->SlotButton(4)->geometry(), QRect(12, 2 * 57 + 15, 52, 44));
    // Four items take (4 + 2) div 2 = 3 rows: 171 + 110 - 39 = 242.
    EXPECT_EQ(view->height(), 57 * 3 + 110 - 39);
    EXPECT_FALSE(Shown(view->SlotButton(5)));
    // Maintenance items start an action and have no current value to show.
    for (int number = 1; number <= 4; ++number)
        EXPECT_TRUE(view->SlotValue(number)->text().isEmpty()) << number;

    view->btnModeClick();
    EXPECT_EQ(g_byPage, 0);
    // The new page has no items, so the slots filled by the maintenance page must all be hidden
    // again, not just left unused.
    for (int number = 1; number <= 15; ++number) {
        EXPECT_FALSE(Shown(view->SlotButton(number))) << number;
        EXPECT_FALSE(Shown(view->SlotTitle(number))) << number;
        EXPECT_FALSE(Shown(view->SlotValue(number))) << number;
    }
    // Reached through the cycle, the advanced page ends it and has no switch. A view opened on
    // page 0 does show one, as the tests further down expect.
    EXPECT_FALSE(Shown(view->grp2));
    EXPECT_FALSE(Shown(view->btnMode));
    EXPECT_FALSE(Shown(view->lblMode));
    // No rows at all: 110 - 39 = 71.
    EXPECT_EQ(view->height(), 110 - 39);
    EXPECT_TRUE(m_Boxes.Boxes.isEmpty());
}

TEST_F(MainViewTest, OddMaintenanceCountKeepsTwoColumns)
{
    // With five items number 4 stays on the right in row 1, and number 5 starts row 2 at 2 * 57 +
    // 15 = 129. (5 + 2) div 2 gives the same three rows as four items.
    auto view = Open(99, SchemeText(3, 5, 0));
    EXPECT_EQ(view->SlotButton(4)->geometry(), QRect(210, 72, 52, 44));
    EXPECT_EQ(view->SlotButton(5)->geometry(), QRect(12, 129, 52, 44));
    EXPECT_EQ(view->height(), 57 * 3 + 110 - 39);
}

TEST_F(MainViewTest, ReadTimeoutWarningRules)
{
    // Each row changes one condition. A warning needs a USB printer that cannot be read, a page
    // that reads values and no AffirmReadDisable in the scheme.
    const struct {
        const char *what;
        const char *port;
        bool offline;
        uint8_t page;       // 99 has "Ink" items
        const char *globals;
        bool warns;
    } cases[] = {
        {"network printer: never read, never warned", "socket://127.0.0.1:9100", false, 100, "", false},
        {"USB printer set off-line: not read, warned", "usb://Quillory/RV-218?serial=A1", true, 100, "", true},
        {"USB printer not attached: read fails, warned", "usb://Quillory/RV-218?serial=A1", false, 100, "", true},
        {"maintenance page: never read", "usb://Quillory/RV-218?serial=A1", true, 99, "", false},
        {"AffirmReadDisable: no warning", "usb://Quillory/RV-218?serial=A1", true, 100,
         "AffirmReadDisable=1", false},
    };
    for (const auto &c : cases) {
        // One recorder serves all cases, so boxes of the previous case must go first.
        m_Boxes.Clear();
        auto view = Open(c.page, SchemeText(3, 4, 2, QString::fromLatin1(c.globals)),
                         QString::fromLatin1(c.port), c.offline);
        // The warning concerns the view: it waits until the view is shown.
        EXPECT_FALSE(m_Boxes.Shown(g_GlobalString.ReadTimeout)) << "before the view shows: " << c.what;
        view->show();
        // Lets events that showing the view has queued run before the boxes are checked.
        QApplication::processEvents();
        EXPECT_EQ(m_Boxes.Shown(g_GlobalString.ReadTimeout), c.warns) << c.what;
        // The check for an empty list keeps first() from being called when the expected warning
        // did not come.
        if (c.warns && !m_Boxes.Boxes.isEmpty()) {
            EXPECT_EQ(m_Boxes.Boxes.first().Caption, g_GlobalString.HintTitle);
            EXPECT_EQ(m_Boxes.Boxes.first().IconKind, MessageBox::Icon::Warning);
            // The box belongs to the view, so it stays in front of it.
            EXPECT_EQ(m_Boxes.Boxes.first().Owner, view.get());
        }
        // In none of these cases was a value read, so the captions must be empty, warning or not.
        for (int number = 1; number <= 3; ++number)
            EXPECT_TRUE(view->SlotValue(number)->text().isEmpty()) << c.what;
        // Switching pages never warns again.
        m_Boxes.Clear();
        // Page 99 moves on to page 0 and the others from 100 to 99.
        view->btnModeClick();
        EXPECT_FALSE(m_Boxes.Shown(g_GlobalString.ReadTimeout)) << c.what;
    }
}

TEST_F(MainViewTest, ClickOpensTheItemDialogWhileTheViewHides)
{
    auto view = Open(100, SchemeText(4, 4, 0));
    view->show();
    // The callback runs inside the dialog's modal loop, while click() has not yet returned. What
    // it sees is stored in locals and checked afterwards, when the dialog is gone.
    bool sawDialog = false;
    bool viewHidden = false;
    QString dialogTitle;
    // Must be registered before the click, because click() returns only after the dialog has
    // ended.
    OnNextModal([&](QWidget *modal) {
        sawDialog = qobject_cast<TfrmSetItem *>(modal) != nullptr;
        viewHidden = view->isHidden();
        dialogTitle = modal->windowTitle();
        // Ends the modal loop; without it click() would never return.
        modal->close();
    });
    view->SlotButton(3)->click();
    EXPECT_TRUE(sawDialog);
    EXPECT_TRUE(viewHidden);
    EXPECT_EQ(dialogTitle, QStringLiteral("Item 3"));
    // The third slot is index 2: the global counts from 0.
    EXPECT_EQ(g_iItemIndex, 2);
    // Once the dialog has closed, the view comes back.
    EXPECT_TRUE(view->isVisible());
}

TEST_F(MainViewTest, FunctionItemsOpenTheirOwnDialog)
{
    QList<TItemSpec> items = BaseItems(2);
    // The dispatch compares the name exactly, and "Ink_Dry" selects the drying dialog. The icon in
    // capitals matches no icon rule.
    items[1].Name = QStringLiteral("Ink_Dry");
    items[1].Icon = QStringLiteral("INK_DRY");
    const QString scheme = GlobalSection() + PageEntries()
        + ItemList(QStringLiteral("BaseSection"), QStringLiteral("BaseItem%.2d"), items);
    auto view = Open(100, scheme);
    bool sawDryDialog = false;
    OnNextModal([&](QWidget *modal) {
        // Checks the dialog's class, since an item dialog would open for the same click if no rule
        // matched.
        sawDryDialog = qobject_cast<TInkDry *>(modal) != nullptr;
        modal->close();
    });
    view->SlotButton(2)->click();
    EXPECT_TRUE(sawDryDialog);
    EXPECT_EQ(g_iItemIndex, 1);
    // The view was never shown before the click, so this proves that the click handler itself
    // shows it after the dialog.
    EXPECT_TRUE(view->isVisible());
}

TEST_F(MainViewTest, QueuedJobsRefuseTheView)
{
    // Set up by hand because Open has no parameter for queued jobs.
    m_Scheme = std::make_unique<TSchemeFile>(SchemeText(3, 0, 0));
    LoadScheme(m_Scheme->Path());
    // The last argument puts one job in the printer's queue.
    m_Spooler.AddPrinter(kPrinter, kSocketPort, false, 1);
    ResetState(kPrinter, 0);
    TfrmMainView2 view;
    // A constructor cannot return a failure, so the caller must ask CreateFailed() before using
    // the view.
    EXPECT_TRUE(view.CreateFailed());
    ASSERT_EQ(m_Boxes.Boxes.size(), 1);
    EXPECT_EQ(m_Boxes.Boxes.first().Text, g_GlobalString.mPrintQueue);
    EXPECT_EQ(m_Boxes.Boxes.first().Caption, g_GlobalString.HintTitle);
    EXPECT_EQ(m_Boxes.Boxes.first().IconKind, MessageBox::Icon::Error);
}

TEST_F(MainViewTest, MissingPrinterEndsSilently)
{
    m_Scheme = std::make_unique<TSchemeFile>(SchemeText(3, 0, 0));
    LoadScheme(m_Scheme->Path());
    // No printer was added to the spooler, so the name cannot be found. The view fails as it does
    // for queued jobs, but without a box.
    ResetState(QStringLiteral("NoSuchPrinter"), 0);
    TfrmMainView2 view;
    EXPECT_TRUE(view.CreateFailed());
    EXPECT_TRUE(m_Boxes.Boxes.isEmpty());
}

TEST_F(MainViewTest, VersionAndDiagnosticLabels)
{
    // The folder must exist before the flag can be created in it, and a flag left from an earlier
    // run would show the labels in the first block.
    QDir().mkpath(QFileInfo(DiagnosticFlag::Path()).absolutePath());
    QFile::remove(DiagnosticFlag::Path());
    {
        // The inner block destroys each view before the flag changes; the next view is new and
        // looks at the flag afresh.
        auto view = Open(0, SchemeText(0, 0, 2));
        EXPECT_EQ(view->lblVersion->text(), QStringLiteral("Version:2.5.1"));
        EXPECT_TRUE(view->lblPort->isHidden());
        EXPECT_TRUE(view->lblPrinter->isHidden());
    }
    // A folder of that name does not count.
    ASSERT_TRUE(QDir().mkpath(DiagnosticFlag::Path()));
    EXPECT_TRUE(Open(0, SchemeText(0, 0, 2))->lblPort->isHidden());
    // The folder has to go, or the file of the same name below could not be opened for writing.
    QDir(DiagnosticFlag::Path()).removeRecursively();

    QFile flag(DiagnosticFlag::Path());
    ASSERT_TRUE(flag.open(QIODevice::WriteOnly));
    // The file stays empty: that it exists is enough.
    flag.close();
    {
        auto view = Open(0, SchemeText(0, 0, 2), kSocketPort, false);
        EXPECT_FALSE(view->lblPort->isHidden());
        EXPECT_EQ(view->lblPort->text(), kSocketPort);
        EXPECT_FALSE(view->lblPrinter->isHidden());
    }
    {
        // Same port, but the printer is off-line: the label gives the state in red in place of the
        // port.
        auto view = Open(0, SchemeText(0, 0, 2), kSocketPort, true);
        EXPECT_EQ(view->lblPort->text(), g_GlobalString.PrinterNotOnline);
        EXPECT_EQ(view->lblPort->palette().color(QPalette::WindowText), QColor(Qt::red));
    }
    // The flag is a real file that later tests would see as well.
    QFile::remove(DiagnosticFlag::Path());
}

TEST_F(MainViewTest, VersionLabelWithoutDriverVersion)
{
    // Written out in full to give an empty DriverVersion; the label then keeps its prefix with
    // nothing after it.
    const QString scheme = QStringLiteral("[GlobalSettings]\nMenuVersion=0\nDriverVersion=\n")
        + PageEntries();
    auto view = Open(0, scheme);
    EXPECT_EQ(view->lblVersion->text(), QStringLiteral("Version:"));
}

TEST_F(MainViewTest, TimeDataIsInitialisedOnlyWhenShort)
{
    auto view = Open(100, SchemeText(2, 0, 0));
    // Showing the view is what checks TimeData, so each step below hides it and shows it again.
    view->show();
    // 21 characters in UTF-16 make the 42 bytes expected below, without a terminating zero.
    const QString first = QStringLiteral("2017/08/09 10:10:33 0");
    ASSERT_EQ(m_Driver.TimeDataWrites, 1);
    EXPECT_EQ(m_Driver.TimeData.size(), 42);
    EXPECT_EQ(m_Driver.TimeData,
              QByteArray(reinterpret_cast<const char *>(first.utf16()), 42));
    view->hide();

    // A full-length value of 42 bytes is left alone, whatever its text: the count of writes stays
    // at 1.
    const QString kept = QStringLiteral("2024/01/02 03:04:05 7");
    m_Driver.TimeData = QByteArray(reinterpret_cast<const char *>(kept.utf16()), 42);
    view->show();
    EXPECT_EQ(m_Driver.TimeDataWrites, 1);
    view->hide();

    // Ten characters are 20 bytes, fewer than 42, so the view writes the initial value a second
    // time.
    const QString shortText = QStringLiteral("2024/01/02");
    m_Driver.TimeData = QByteArray(reinterpret_cast<const char *>(shortText.utf16()), 20);
    view->show();
    EXPECT_EQ(m_Driver.TimeDataWrites, 2);
}

TEST_F(MainViewTest, StandAloneModeUsesTheLocalSchemeAndPorts)
{
    // Plays the program's folder: an ini file with a Scheme folder beside it, removed at the end
    // of the test.
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Scheme")));
    QFile ini(folder.filePath(QStringLiteral("printer-settings.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Only the ports this machine has are offered: no LPT99, no "FILE:".
    ini.write("[Settings]\r\nLocalPorts=/dev/null  LPT99 ,FILE: /dev/zero\r\nDefaultScheme=Scheme\\Local.Dat\r\n");
    // Closing writes the buffered text to disk; the view opens the file by its path.
    ini.close();
    QFile scheme(folder.filePath(QStringLiteral("Scheme/Local.Dat")));
    ASSERT_TRUE(scheme.open(QIODevice::WriteOnly));
    scheme.write(SchemeText(5, 2, 0).toUtf8());
    scheme.close();
    // From here on the program's files are looked for in the temporary folder, so this must come
    // before the view is built.
    ProgramFiles::SetProgramPathForTests(folder.filePath(QStringLiteral("printer-settings")));

    // Starts from fresh options, so the five items found below can only come from the local
    // scheme.
    g_SchemeOptions = std::make_unique<TSchemeOptions2>();
    m_Spooler.AddPrinter(kPrinter, kSocketPort);
    // Run mode 100 makes the view load the scheme named in the ini file and offer the ports.
    ResetState(kPrinter, 100);
    {
        TfrmMainView2 view;
        // The ini file writes the path with a backslash; the view turns it into a path valid here.
        EXPECT_EQ(g_strSchemeFile, folder.filePath(QStringLiteral("Scheme/Local.Dat")));
        EXPECT_EQ(g_SchemeOptions->GetItemLength(100), 5);
        EXPECT_TRUE(Shown(view.SlotButton(5)));
        EXPECT_TRUE(Shown(view.cbbPrinterPort));
        EXPECT_TRUE(view.tmrFreshPort->isActive());
        EXPECT_EQ(view.tmrFreshPort->interval(), 3500);
        // Blanks and commas both separate ports, also several in a row. The two device files
        // exist, so they remain, in the order given.
        EXPECT_EQ(view.Ports(), (QStringList{"/dev/null", "/dev/zero"}));
        // The first entry is chosen at creation.
        EXPECT_EQ(view.cbbPrinterPort->currentIndex(), 0);
        EXPECT_EQ(g_strCurrentPort, QStringLiteral("/dev/null"));
        // A refresh keeps the current port; a user's choice changes it.
        view.cbbPrinterPort->setCurrentIndex(1);
        // Called by hand after the index is set, as for a choice made by the user; it copies the
        // entry into g_strCurrentPort.
        view.cbbPrinterPortChange();
        EXPECT_EQ(g_strCurrentPort, QStringLiteral("/dev/zero"));
        // Runs the refresh at once in place of waiting 3500 ms.
        view.tmrFreshPortTimer();
        EXPECT_EQ(view.cbbPrinterPort->currentText(), QStringLiteral("/dev/zero"));
        // A current port no longer listed falls back to LPT1, and where
        // there is none to the first entry.
        g_strCurrentPort = QStringLiteral("COM9");
        view.tmrFreshPortTimer();
        EXPECT_EQ(view.cbbPrinterPort->currentText(), QStringLiteral("/dev/null"));
        EXPECT_EQ(g_strCurrentPort, QStringLiteral("/dev/null"));
    }
    // The folder is deleted with this test, so the setting must not last into the next one.
    ProgramFiles::SetProgramPathForTests(QString());
}

TEST_F(MainViewTest, NormalModeHasNoPortChoice)
{
    // Run mode 0: the scheme comes from the driver, so the list is hidden and its refresh timer
    // must not run.
    auto view = Open(0, SchemeText(0, 0, 3));
    EXPECT_TRUE(view->cbbPrinterPort->isHidden());
    EXPECT_FALSE(view->tmrFreshPort->isActive());
}

// Long titles stop before the right column (left column) or before the
// window's edge (right column), with an ellipsis and the whole title in
// the tooltip; titles that fit are shown whole.
TEST_F(MainViewTest, LongTitlesStopBeforeTheRightColumnAndTheWindowEdge)
{
    QList<TItemSpec> items = BaseItems(4);
    // The first item falls in the left column and the second in the right, one for each limit; the
    // other two must not be shortened.
    items[0].Title = QStringLiteral("A very long title that would run under the next button");
    items[1].Title = QStringLiteral("A very long title in the right column, past the window's edge");
    items[2].Title = QStringLiteral("Short");
    items[3].Title = QStringLiteral("Short too");
    const QString scheme = GlobalSection() + PageEntries()
        + ItemList(QStringLiteral("BaseSection"), QStringLiteral("BaseItem%.2d"), items);
    auto view = Open(100, scheme);
    QLabel *left = view->SlotTitle(1);
    // The right column starts at 210, so the title keeps a small gap before it.
    EXPECT_LE(left->geometry().right(), 210 - 4);
    // 0x2026 is the ellipsis as a single character, not three dots.
    EXPECT_TRUE(left->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(left->toolTip(), items[0].Title);

    QLabel *right = view->SlotTitle(2);
    // The label's geometry is relative to its parent, so the point is converted before it is
    // compared with the view's width.
    const QPoint rightEnd = right->mapTo(view.get(), right->rect().topRight());
    EXPECT_LT(rightEnd.x(), view->width());
    // Inside the group's frame, not only the window.
    EXPECT_LE(right->geometry().right(), view->grp1->width() - 8);
    EXPECT_TRUE(right->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(right->toolTip(), items[1].Title);

    for (int number : {3, 4}) {
        EXPECT_EQ(view->SlotTitle(number)->text(), items[number - 1].Title);
        // A tooltip on the title appears only where the text was cut.
        EXPECT_TRUE(view->SlotTitle(number)->toolTip().isEmpty());
    }
}

TEST_F(MainViewTest, MaintenanceRunModeExportsWhenTheViewCloses)
{
    // The printer is not on USB, so the export only removes an old file:
    // enough to see that it ran, and only in run mode 99.
    for (uint8_t mode : {uint8_t(99), uint8_t(0)}) {
        auto view = Open(mode, SchemeText(3, 4, 2));
        // Set after Open, because it uses the path of the scheme file that Open has just made.
        g_strPrinterFileBase = m_Scheme->Path() + QStringLiteral(".export");
        QFile old(g_strPrinterFileBase);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.close();
        // Destroying the view is the close that starts the export, so the file is checked after
        // this.
        view.reset();
        // The old file must be gone in mode 99 and still there in mode 0.
        EXPECT_EQ(QFile::exists(g_strPrinterFileBase), mode != 99) << int(mode);
    }
}

// Button, title and value caption of a slot.
QRect SlotRect(const TfrmMainView2 &view, int number)
{
    // The united rectangle also covers the gaps between the three parts, so the switch may not lie
    // there either.
    return view.SlotButton(number)->geometry() | view.SlotTitle(number)->geometry()
        | view.SlotValue(number)->geometry();
}

TEST_F(MainViewTest, PageSwitchNeverCoversAnItem)
{
    for (uint8_t page : {uint8_t(0), uint8_t(99), uint8_t(100)}) {
        // Every count from an empty page to all slots in use, on each of the three pages: 3 * 16 =
        // 48 views.
        for (int n = 0; n <= 15; ++n) {
            // The varied count goes to the page being opened; the other pages keep a fixed shape.
            const QString scheme = page == 0 ? SchemeText(3, 4, n)
                                 : page == 99 ? SchemeText(3, n, 0)
                                              : SchemeText(n, 4, 0);
            auto view = Open(page, scheme);
            const QString what = QStringLiteral("page %1, %2 items").arg(page).arg(n);
            ASSERT_TRUE(Shown(view->grp2)) << qPrintable(what);
            // The box is placed in the coordinates of grp1, like the slots, so their rectangles
            // can be compared directly.
            const QRect box = view->grp2->geometry();
            EXPECT_TRUE(view->grp1->rect().contains(box)) << qPrintable(what);
            for (int number = 1; number <= qMin(n, 15); ++number) {
                EXPECT_FALSE(SlotRect(*view, number).intersects(box)) << qPrintable(what) << " slot " << number;
                const QRect button = view->SlotButton(number)->geometry();
                // childAt() returns the topmost child at that point, so this also fails if some
                // other widget lies over the button.
                EXPECT_EQ(view->grp1->childAt(button.center()), view->SlotButton(number))
                    << qPrintable(what) << " slot " << number;
            }
            // The designed geometry stays where nothing collides; on the
            // advanced page an item in the right column of the last row (or
            // no item at all) makes the window one row higher.
            int outer = page == 100 ? 578 : page == 99 ? 57 * ((n + 2) / 2) + 110 : 57 * ((n + 1) / 2) + 110;
            // On the advanced page four items take two rows, 57 * 2 + 110 = 224. The fourth is on
            // the right where the switch would be, so one row is added: 281, or 242 for the view.
            // Three items leave that place free and need no more than 224.
            if (page == 0 && n % 2 == 0)
                outer += 57;
            EXPECT_EQ(view->height(), outer - 39) << qPrintable(what);
        }
    }
}

TEST_F(MainViewTest, EveryPageChangeGivesThePageItsHeight)
{
    // Starts on the smallest page, so the window must grow when it goes to page 100: three items
    // take two rows, 185 pixels, against 578 - 39 = 539.
    auto fromAdvanced = Open(0, SchemeText(12, 4, 3));
    EXPECT_EQ(fromAdvanced->height(), 57 * 2 + 110 - 39);
    fromAdvanced->btnModeClick();
    EXPECT_EQ(g_byPage, 100);
    EXPECT_EQ(fromAdvanced->height(), 578 - 39);
    for (int number = 1; number <= 12; ++number) {
        const QRect button = fromAdvanced->SlotButton(number)->geometry();
        EXPECT_TRUE(Shown(fromAdvanced->SlotButton(number))) << number;
        // The group must grow with the window, or the lower rows would be cut off.
        EXPECT_TRUE(fromAdvanced->grp1->rect().contains(button)) << number;
    }

    // The other way round, from the tallest page down: 539, then 242 for three rows, then 185 for
    // two.
    auto fromBase = Open(100, SchemeText(12, 5, 3));
    EXPECT_EQ(fromBase->height(), 578 - 39);
    fromBase->btnModeClick();
    EXPECT_EQ(fromBase->height(), 57 * 3 + 110 - 39);
    fromBase->btnModeClick();
    EXPECT_EQ(g_byPage, 0);
    EXPECT_EQ(fromBase->height(), 57 * 2 + 110 - 39);   // no switch on the advanced page
}

TEST_F(MainViewTest, LongDiagnosticTextsStopBeforeThePortListAndClose)
{
    const QString flag = DiagnosticFlag::Path();
    QDir().mkpath(QFileInfo(flag).path());
    QFile file(flag);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Eighty extra characters make the port far too long for the bottom row.
    const QString longPort = QStringLiteral("vusb://Quillory/RV-218?serial=") + QString(80, QLatin1Char('X'));
    // Both passes open the same view on page 0; 100 only means that the port list is shown by
    // hand, as in stand-alone use.
    for (int mode : {0, 100}) {
        auto view = Open(0, SchemeText(2, 2, 2), longPort);
        if (mode == 100) {
            view->cbbPrinterPort->show();
            view->show();
            view->resize(view->width(), view->height() + 1);   // lays the bottom row out again
        }
        // The texts must end before whatever stands to their right: the port list if it is shown,
        // otherwise the Close button.
        const int right = mode == 100 ? view->cbbPrinterPort->x() : view->btnClose->x();
        EXPECT_LE(view->lblPort->geometry().right(), right - 1) << mode;
        EXPECT_TRUE(view->lblPort->text().contains(QChar(0x2026))) << mode;
        // The label is cut with an ellipsis, and its tooltip keeps the whole port.
        EXPECT_EQ(view->lblPort->toolTip(), longPort) << mode;
        EXPECT_LE(view->lblPrinter->geometry().right(), right - 1) << mode;
    }
    QFile::remove(flag);
}

TEST_F(MainViewTest, EscapeClosesTheOpenPortListFirstAndThenTheWindow)
{
    auto view = Open(0, SchemeText(2, 2, 2));
    // The list is hidden and unfilled in this mode, so the test gives it entries and shows it
    // itself.
    view->cbbPrinterPort->addItems({"LPT1", "RV-218 (SN A)"});
    view->cbbPrinterPort->show();
    view->show();
    view->activateWindow();
    view->cbbPrinterPort->setFocus();
    // Activation and focus arrive as events and must be handled before the popup opens.
    QApplication::processEvents();
    view->cbbPrinterPort->showPopup();
    QApplication::processEvents();
    QWidget *popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    // The key goes to the popup, which has to use it up: the list closes and the window stays.
    QTest::keyClick(popup, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(view->isVisible());

    // With no popup open, the same key on the closed list must get through to the window and close
    // it.
    QTest::keyClick(view->cbbPrinterPort, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(view->isVisible());
}
