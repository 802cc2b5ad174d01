// SPDX-License-Identifier: Apache-2.0
#include "WindowTour.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "scheme/SchemeOptions2.h"
#include "tests/support/TestEnvironment.h"
#include "ui/functions/GroupItemDialog.h"
#include "ui/functions/InvoiceTypeGroupDialog.h"
#include "ui/main/AboutBox.h"
#include "ui/main/HeadSNForm.h"
#include "ui/main/ItemDispatch.h"
#include "ui/main/MainView2.h"
#include "ui/main/PrinterChooser.h"
#include "ui/main/SetItem.h"
#include "ui/main/Waiting.h"

#include <QApplication>
#include <QDialog>

#include <cstdlib>

namespace uitest {
namespace {

// Opens the program's windows by name, one at a time, against a spooler double and an emulated
// printer. Open closes the previous window, looks the name up in the table of stops, makes sure
// the right emulator runs, reloads the scheme, resets the global state and then calls the stop's
// factory. The factories pass their choice of page and item to the windows through globals, so
// they must run after that reset. The tour owns the window it returns, and failures end as a null
// pointer with a text in m_strError.
const QString kPrinter = QStringLiteral("Tour");

// Makes the item named `name` of `page` the current item; false when the
// page has none of that name.
bool SelectItem(uint8_t page, const QString &name)
{
    // The first item with the name wins. The globals change only on a match, so a failed search
    // leaves the current page and item as they were.
    for (int i = 0; i < int(g_SchemeOptions->GetItemLength(page)); ++i) {
        TSettingItem item;
        g_SchemeOptions->GetItem(page, i, item);
        if (item.Name == name) {
            g_byPage = page;
            g_iItemIndex = i;
            return true;
        }
    }
    return false;
}

QWidget *ItemWindow(uint8_t page, const QString &name)
{
    // A null result is not an error here; Open turns it into the message that the window is not in
    // the scheme.
    if (!SelectItem(page, name))
        return nullptr;
    TSettingItem item;
    g_SchemeOptions->GetItem(page, g_iItemIndex, item);
    const QVector<ItemDispatch::TRule> &rules = ItemDispatch::Rules();
    const int rule = ItemDispatch::FindRule(rules, item);
    // A negative index means that no rule claims the item, and the general item dialog is used
    // instead.
    if (rule >= 0)
        return rules.at(rule).Create(nullptr);
    return new TfrmSetItem;
}

QWidget *MainView(uint8_t page)
{
    // Set before construction because Open has just reset the page to 0.
    g_byPage = page;
    return new TfrmMainView2;
}

QWidget *GroupDialog(int subGroup)
{
    auto *dialog = new TFormSetGroupItem;
    TSettingItem item;
    // Stops at the first base item of the sub-group, whose title becomes the dialog's caption
    // parameter.
    for (int i = 0; i < int(g_SchemeOptions->GetItemLength(PageCode::Base)); ++i) {
        g_SchemeOptions->GetItem(PageCode::Base, i, item);
        if (item.iSubGroup == subGroup)
            break;
    }
    dialog->SetParameters(item.Title, subGroup);
    return dialog;
}

} // namespace

void UseLanguage(const QString &locale)
{
    // LC_ALL takes precedence over LC_MESSAGES, and that over LANG. Setting all three keeps a
    // value inherited from the environment from overruling the requested locale. The table is
    // reloaded after they are in place.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        setenv(name, qPrintable(locale), 1);
    InitializeGlobalStrings();
}

TWindowTour::TWindowTour() = default;

TWindowTour::~TWindowTour()
{
    // Closing here lets the window hide and its pending events run while the spooler, recorder and
    // emulator members still exist.
    Close();
}

// Building the table creates no window; the factories run only when Open calls Make, so Names can
// use it freely. Stops are grouped by model: seven on the impact model, nine on the inkjet, then
// four that need none. Walking them in order therefore starts just two emulators.
QList<TWindowTour::TStop> TWindowTour::Stops() const
{
    const QString impact = QStringLiteral("RV-218");
    const QString inkjet = QStringLiteral("IJ-520");
    return {
        {QStringLiteral("main-view"), impact, [] { return MainView(PageCode::Base); }},
        {QStringLiteral("main-view-advanced"), impact, [] { return MainView(PageCode::Advance); }},
        {QStringLiteral("item-dialog"), impact, [] { return ItemWindow(PageCode::Base, QStringLiteral("LineSpacing")); }},
        {QStringLiteral("item-dialog-list"), impact, [] { return ItemWindow(PageCode::Base, QStringLiteral("TopMargin")); }},
        {QStringLiteral("item-dialog-flags"), impact, [] { return ItemWindow(PageCode::Advance, QStringLiteral("Sensors")); }},
        {QStringLiteral("group-dialog"), impact, [] { return GroupDialog(1); }},
        {QStringLiteral("invoice-type-dialog"), impact, [] { return new TfrmInvoiceType_SetGruop; }},
        {QStringLiteral("main-view-maintenance"), inkjet, [] { return MainView(PageCode::Maintenance); }},
        {QStringLiteral("maintenance-dialog"), inkjet, [] { return ItemWindow(PageCode::Maintenance, QStringLiteral("Ink_Clean")); }},
        {QStringLiteral("alignment-dialog"), inkjet, [] { return ItemWindow(PageCode::Maintenance, QStringLiteral("Ink_Adjust")); }},
        {QStringLiteral("counters-dialog"), inkjet, [] { return ItemWindow(PageCode::Maintenance, QStringLiteral("Ink_Inquiry")); }},
        {QStringLiteral("dry-time-dialog"), inkjet, [] { return ItemWindow(PageCode::Maintenance, QStringLiteral("Ink_Dry")); }},
        {QStringLiteral("clock-dialog"), inkjet, [] { return ItemWindow(PageCode::Maintenance, QStringLiteral("Ink_Timer")); }},
        {QStringLiteral("locks-dialog"), inkjet, [] { return ItemWindow(PageCode::Maintenance, QStringLiteral("Ink_Lock")); }},
        {QStringLiteral("vertical-dialog"), inkjet, [] { return ItemWindow(PageCode::Maintenance, QStringLiteral("Ink_Horizontal")); }},
        {QStringLiteral("normal-set-dialog"), inkjet, [] { return ItemWindow(PageCode::Maintenance, QStringLiteral("NormalSet")); }},
        {QStringLiteral("waiting"), QString(), [] { return new TfrmWaiting; }},
        {QStringLiteral("head-serial"), QString(), [] { return new THeadSNForm; }},
        {QStringLiteral("about"), QString(), [] { return new TAboutBox; }},
        {QStringLiteral("chooser"), QString(), [] { return new TfrmPrinterChooser; }},
    };
}

QStringList TWindowTour::Names() const
{
    QStringList names;
    for (const TStop &stop : Stops())
        names.append(stop.Name);
    return names;
}

bool TWindowTour::UseModel(const QString &model)
{
    // An empty model accepts whatever is running, even nothing. The same model keeps its emulator,
    // so printer state changed in one window carries over to the next.
    if (model.isEmpty() || model == m_strModel)
        return true;
    m_Emulator.reset();   // the old one first: it takes its device folder with it
    m_Emulator = std::make_unique<TCommEmulator>(model, QStringList());
    if (!m_Emulator->Error().isEmpty()) {
        // The error text is copied before the emulator holding it is destroyed. Clearing the model
        // name makes the next request for this model try again instead of passing as already
        // running.
        m_strError = m_Emulator->Error();
        m_Emulator.reset();
        m_strModel.clear();
        return false;
    }
    // The printer keeps its name across models; adding it again just points it at the new
    // emulator's port.
    m_Spooler.AddPrinter(kPrinter, m_Emulator->UsbPort());
    m_strModel = model;
    return true;
}

QWidget *TWindowTour::Open(const QString &name)
{
    // Must come first: the steps below may replace the emulator and do replace the scheme options,
    // which an open window could still be using.
    Close();
    m_strError.clear();
    for (const TStop &stop : Stops()) {
        if (stop.Name != name)
            continue;
        if (!UseModel(stop.Model))
            return nullptr;
        // The scheme is loaded anew for each window: a window's language
        // is the one of the message table when the scheme was read.
        const QString model = m_strModel.isEmpty() ? QStringLiteral("RV-218") : m_strModel;
        // A stop without a model uses the scheme of the last emulator: "waiting" after the inkjet
        // windows loads IJ-520_Settings.Dat, but opened first it loads RV-218_Settings.Dat.
        LoadScheme(testsupport::sourcePath(QStringLiteral("resources/drivers/3/") + model
                                           + QStringLiteral("_Settings.Dat")));
        // Placed before Make, because the factories then choose their own page and item; a later
        // reset would undo that choice.
        ResetState(kPrinter, 0);
        m_Window.reset(stop.Make());
        if (!m_Window) {
            // For example "locks-dialog: not in the IJ-520 scheme".
            m_strError = QStringLiteral("%1: not in the %2 scheme").arg(name, model);
            return nullptr;
        }
        m_Window->show();
        // Lets the events queued by showing the window run before the caller looks at it. The
        // pointer returned stays valid until the next Open or Close.
        QApplication::processEvents();
        return m_Window.get();
    }
    m_strError = QStringLiteral("%1: no such window").arg(name);
    return nullptr;
}

void TWindowTour::Close()
{
    if (m_Window) {
        // Hidden while still a complete object, then destroyed. The events this leaves behind are
        // run before Open puts another emulator or scheme in place. Without a window the call does
        // nothing, so it may be repeated.
        m_Window->hide();
        m_Window.reset();
        QApplication::processEvents();
    }
}

} // namespace uitest
