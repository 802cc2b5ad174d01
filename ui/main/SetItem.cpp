// SPDX-License-Identifier: Apache-2.0
#include "ui/main/SetItem.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "comm/PrinterDiscovery.h"
#include "comm/USBPrinterPort.h"
#include "platform/MessageBox.h"
#include "scheme/SchemeOptions2.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/ExchangeGuard.h"
#include "ui/main/LinkLabel.h"
#include "ui/main/RuleTitleList.h"
#include "ui/main/ScreenFit.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QFrame>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Builds the item setting dialog, fills in its texts and handles its showing, resizing and
// closing. The constructor makes the controls first and then sets their captions and opens the
// printer port; the layout for the item at hand comes later, and resizing places the controls
// again. The cancel button and Escape both ask the printer whether it is working before they
// close, and done() runs the closing work. The item is looked up from the global page and index
// whenever it is needed, not kept.
constexpr int kClientWidth = 358;
// Only the starting height: 235 leaves the value panel 235 - 36 - 90 = 109 pixels until a layout
// calls SetOuterHeight().
constexpr int kDesignedClientHeight = 235;
} // namespace

TfrmSetItem::TfrmSetItem(QWidget *parent) : QDialog(parent)
{
    CreateControls();
    FormCreate();
}

// Defined here because the header only forward-declares TUSBPrinterPort, and unique_ptr needs the
// complete type to delete it.
TfrmSetItem::~TfrmSetItem() = default;

TSettingItem TfrmSetItem::CurrentItem() const
{
    // Stays default-constructed when no scheme options are loaded, so callers get an item in
    // either case.
    TSettingItem item;
    if (g_SchemeOptions)
        g_SchemeOptions->GetItem(g_byPage, g_iItemIndex, item);
    return item;
}

void TfrmSetItem::CreateControls()
{
    setObjectName(QStringLiteral("frmSetItem"));
    // CustomizeWindowHint switches off the default title bar hints, so the title, system menu and
    // close button are each asked for by name.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(DesktopLook::UiFont(8));
    setWindowTitle(QStringLiteral("选项设置"));
    setFixedSize(kClientWidth, kDesignedClientHeight);
    // From here on the size is to be changed through ScreenFit::SetClientSize(), as
    // SetOuterHeight() does; a direct resize would miss the scrolled client.
    ScreenFit::Attach(this);

    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlType1 = new QFrame(pnlTop);
    pnlType1->setObjectName(QStringLiteral("pnlType1"));
    rg1 = new QGroupBox(pnlType1);
    rg1->setObjectName(QStringLiteral("rg1"));
    // ArrangeRadio() adds its buttons through rg1->layout(), which is null without this.
    new QVBoxLayout(rg1);
    rg1Buttons = new QButtonGroup(this);
    // The id is the row of the value, given by ArrangeRadio(). idClicked comes from clicks, not
    // from setChecked().
    connect(rg1Buttons, &QButtonGroup::idClicked, this, &TfrmSetItem::rg1Click);

    pnlType2 = new QFrame(pnlTop);
    pnlType2->setObjectName(QStringLiteral("pnlType2"));
    lbl1 = new QLabel(pnlType2);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lst2 = new TRuleTitleList(pnlType2);
    lst2->setObjectName(QStringLiteral("lst2"));
    lbl1->setBuddy(lst2);
    // Selection changes made by the program arrive here too; the layout code raises
    // m_bUpdatingChoice around its own. Giving the list another model later would replace the
    // selection model and lose this connection.
    connect(lst2->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TfrmSetItem::lst2Click);

    pnlType3 = new QFrame(pnlTop);
    pnlType3->setObjectName(QStringLiteral("pnlType3"));
    tsb3 = new QScrollArea(pnlType3);
    tsb3->setObjectName(QStringLiteral("tsb3"));
    tsb3->setFrameShape(QFrame::NoFrame);
    // Made without a parent: setWidget() below hands it to the scroll area.
    tsb3Picture = new QLabel;
    tsb3Picture->setAlignment(Qt::AlignCenter);
    tsb3->setWidget(tsb3Picture);
    tsb3->setWidgetResizable(true);

    pnlInfo = new QFrame(pnlTop);
    pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
    grp1 = new QGroupBox(pnlInfo);
    grp1->setObjectName(QStringLiteral("grp1"));
    QFont heading = font();
    heading.setBold(true);
    heading.setPointSize(10);
    grp1->setFont(heading);
    // The texts inside the bold heading are plain: every font attribute is
    // set, so nothing is inherited from grp1.
    QFont plain = font();
    plain.setBold(false);
    // Setting the size it already has still marks it as set; otherwise the label would take the 10
    // points of grp1.
    plain.setPointSize(font().pointSize());
    lblInfo = new QLabel(grp1);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setFont(plain);
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DesktopLook::FitNote(lblInfo);
    lblWeb = new TLinkLabel(grp1);
    lblWeb->setObjectName(QStringLiteral("lblWeb"));
    lblWeb->setFont(plain);
    connect(lblWeb, &TLinkLabel::clicked, this, &TfrmSetItem::lblWebClick);
    lblWeb->hide();

    // Must come before PlaceControls(), which moves pnlBottom.
    CreateButtons();
    PlaceControls();
}

void TfrmSetItem::CreateButtons()
{
    pnlBottom = new QFrame(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto makeButton = [this](const char *name, QRect place) {
        auto *button = new QPushButton(pnlBottom);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(place);
        return button;
    };
    // These places are only a start, and some overlap: btnBack covers 10 to 74 and btnInkset 37 to
    // 101. The layouts hide the buttons they do not use and move others; the change guide puts
    // four at 20, 100, 180 and 260.
    btnSet = makeButton("btnSet", QRect(108, 2, 65, 30));
    // ArrangeLayout() enables it at once only for items with iSubGroup of 1 or more.
    btnSet->setEnabled(false);
    btnCancel = makeButton("btnCancel", QRect(189, 2, 65, 30));
    btnDefault = makeButton("btnDefault", QRect(286, 2, 65, 30));
    btnInkset = makeButton("btnInkset", QRect(37, 4, 65, 30));
    btnBack = makeButton("btnBack", QRect(10, 2, 65, 30));
    btnNext = makeButton("btnNext", QRect(159, 4, 65, 30));
    btnClean = makeButton("btnClean", QRect(kClientWidth - 65, 1, 65, 34));
    connect(btnSet, &QPushButton::clicked, this, &TfrmSetItem::btnSetClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmSetItem::btnCancelClick);
    connect(btnDefault, &QPushButton::clicked, this, &TfrmSetItem::btnDefaultClick);
    // Enter in the value list sets the value chosen.
    btnSet->setDefault(true);
    DesktopLook::PrepareWindow(this);
}

void TfrmSetItem::FormCreate()
{
    setWindowTitle(g_GlobalString.ParametersCaption);
    rg1->setTitle(g_GlobalString.ParametersTitle);
    lbl1->setText(g_GlobalString.ParametersTitle);
    lst2->setAccessibleName(g_GlobalString.ParametersTitle);
    grp1->setTitle(g_GlobalString.ParametersNoteTitle);
    btnSet->setText(g_GlobalString.ParametersBtnSet);
    btnCancel->setText(g_GlobalString.ParametersBtnCancel);
    btnDefault->setText(g_GlobalString.ParametersBtnDefault);
    // A first caption: ArrangeLayout() replaces it for the Ink_Adjust and Ink_Holecheck items.
    btnInkset->setText(g_GlobalString.ParametersBtnOK);
    btnBack->setText(g_GlobalString.Back);
    btnNext->setText(g_GlobalString.btnInkset);
    btnClean->setText(g_GlobalString.BtnClean);
    // PrinterBusy() uses the port without a null check, so it has to exist before the dialog can
    // be cancelled.
    m_USBPort = std::make_unique<TUSBPrinterPort>(true);
    FormCreateMaintenance();
}

void TfrmSetItem::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, as when a minimized window is restored; they
    // do not start FormShow() again.
    if (!event->spontaneous())
        FormShow();
}

void TfrmSetItem::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // pnlBottom is made after all the other controls PlaceControls() touches, so once it is set
    // they exist too.
    if (pnlBottom)
        PlaceControls();
}

// Escape is the cancel button, with its busy check.
void TfrmSetItem::keyPressEvent(QKeyEvent *event)
{
    // Caught before QDialog sees it, which would answer with reject() and close without asking the
    // printer.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btnCancelClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// accept() and reject() both end in done(), so the closing work runs for either, before the dialog
// hides.
void TfrmSetItem::done(int result)
{
    FormClose();
    QDialog::done(result);
}

// In run mode 1 the program ends with the dialog: a value written meanwhile
// is exported with all base values.
void TfrmSetItem::FormClose()
{
    if (m_bClosed)
        return;
    // Set before the export, so a second done() does not write the values again.
    m_bClosed = true;
    if (g_byRunMode == 1 && m_bHasSetPrinter && g_SchemeOptions)
        g_SchemeOptions->CreatePrinterValuesIni_ForPage(PageCode::BaseExport);
}

// Fills portName and returns true only for a printer that is both found and on line; otherwise the
// user has already been told when it returns false.
bool TfrmSetItem::PrinterReady(QString &portName)
{
    bool online = false;
    if (GetPrinterPort(g_strPrinterName, portName, online) && online)
        return true;
    MessageBox::Show(g_GlobalString.HintTitle, g_GlobalString.PrinterNotFound,
                     MessageBox::Icon::Error, MessageBox::Ok, this);
    return false;
}

void TfrmSetItem::btnCancelClick()
{
    if (PrinterBusy())
        return;
    CancelMaintenanceThenClose();
}

// The printer's state before closing: missing or off line (the dialog
// closes after the box), or busy working (status 1F: it stays open).
bool TfrmSetItem::PrinterBusy()
{
    // Lives to the end of the function, so it spans the message boxes as well as the status
    // request.
    TExchangeGuard guard(this);
    QString portName;
    // False means not busy: a missing printer must not keep the dialog from closing.
    if (!PrinterReady(portName))
        return false;
    unsigned char status = 0;
    // A status that cannot be read counts as not busy, like any value other than 1F.
    if (m_USBPort->GetPrinterStatusByte(portName, status) && status == 0x1F) {
        MessageBox::Show(g_GlobalString.HintTitle, g_GlobalString.WaitingForPrinterWork,
                         MessageBox::Icon::Error, MessageBox::Ok, this);
        return true;
    }
    return false;
}

void TfrmSetItem::lblWebClick()
{
    QUrl url;
    // Nothing happens when no options are loaded or WebUrl() rejects the scheme's address.
    if (g_SchemeOptions && SetItemRules::WebUrl(g_SchemeOptions->GlobalInfos().WebAddress, url))
        QDesktopServices::openUrl(url);
}
