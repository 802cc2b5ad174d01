// SPDX-License-Identifier: Apache-2.0
#include "ui/functions/InvoiceTypeGroupDialog.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "functions/InvoiceTypeGroup.h"
#include "functions/PrinterReadiness.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "ui/functions/FunctionDialog.h"
#include "ui/functions/GroupDialogParts.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/ExchangeGuard.h"
#include "ui/main/Waiting.h"
#include "ui/main/ScreenFit.h"
#include "ui/main/WindowFrame.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

using namespace GroupDialogParts;

namespace {

// Presents four printer settings in one window, reads their current values at each show and sends
// the chosen ones together. The constructor builds and captions the controls once; FormShow then
// refills the lists and calls btnReadClick. Whether pnlItem2 is hidden is the shared switch:
// ArrangeForValue sets it, and both reading and sending consult it, so the arrangement has to be
// done before the window is shown. m_iHeightUnits carries the last height read or measured over to
// btnSetClick. Exchanges with the printer go through RunWork while a TExchangeGuard is held.
constexpr int kDesignClientWidth = 704;
constexpr int kDesignClientHeight = 282;
constexpr int kPanelTop = 8;
constexpr int kColumnLefts[] = {3, 174, 345, 519};
constexpr int kArrangedOuterWidth = 710;
constexpr int kPanelGap = 5;
// Distances from the client's right edge to the left edges of the buttons: at the design width of
// 704, Set stands at 541 and Cancel at 622.
constexpr int kSetFromRight = 163;
constexpr int kCancelFromRight = 82;
constexpr int kWaitStepMs = 50;

void Select(QListWidget *list, int position)
{
    // A position outside the list, such as -1, selects nothing and leaves the present selection as
    // it is.
    if (position >= 0 && position < list->count())
        list->setCurrentRow(position);
}

int Selected(const QListWidget *list)
{
    // The current row alone is not enough: Qt can make a row current without selecting it, for
    // instance when the list gains focus. -1 stands for no choice.
    return list->selectedItems().isEmpty() ? -1 : list->currentRow();
}

} // namespace

using namespace FunctionDialog;

TfrmInvoiceType_SetGruop::TfrmInvoiceType_SetGruop(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    CreateControls();
    FormCreate();
}

TfrmInvoiceType_SetGruop::~TfrmInvoiceType_SetGruop() = default;

void TfrmInvoiceType_SetGruop::CreateControls()
{
    setObjectName(QStringLiteral("frmInvoiceType_SetGruop"));
    DesktopLook::SetUpDialog(this);
    setFixedSize(kDesignClientWidth, kDesignClientHeight);
    pnlItem1 = CreateItemPanel(this, 1, "lst1", lblName1, lst1);
    CreateHeightPanel();
    pnlItem3 = CreateItemPanel(this, 3, "lst3", lblName3, lst3);
    pnlItem4 = CreateItemPanel(this, 4, "lst4", lblName4, lst4);
    QFrame *panels[] = {pnlItem1, pnlItem2, pnlItem3, pnlItem4};
    for (int i = 0; i < 4; ++i) {
        panels[i]->move(kColumnLefts[i], kPanelTop);
        panels[i]->show();
    }
    grp1 = CreateNoteBox(this, lblInfo);
    CreateButtons();
    PlaceControls();
}

// The height field in millimetres, its unit and the measurement button.
void TfrmInvoiceType_SetGruop::CreateHeightPanel()
{
    // CreateItemPanel also yields a list, which this panel does not need. Deleting the child takes
    // it out of the panel and leaves the room to the height field.
    QListWidget *unused = nullptr;
    pnlItem2 = CreateItemPanel(this, 2, "lst2", lblName2, unused);
    delete unused;
    medt1 = new QLineEdit(pnlItem2);
    medt1->setObjectName(QStringLiteral("medt1"));
    lblName2->setBuddy(medt1);
    // The heading may take two lines ("Height of the certificate open:").
    lblName2->setWordWrap(true);
    lblName2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblName2->setGeometry(7, 6, kPanelWidth - 14, 28);
    medt1->setGeometry(7, 36, 90, 21);
    medt1->setMaxLength(8);
    // Sends the field's key presses through eventFilter, which drops unwanted characters.
    medt1->installEventFilter(this);
    lbl1 = new QLabel(QStringLiteral(" mm"), pnlItem2);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setGeometry(100, 38, 40, 16);
    btnDetect = new QPushButton(pnlItem2);
    btnDetect->setObjectName(QStringLiteral("btnDetect"));
    btnDetect->setGeometry(7, 66, 90, 27);
    connect(btnDetect, &QPushButton::clicked, this, &TfrmInvoiceType_SetGruop::btnDetectClick);
}

void TfrmInvoiceType_SetGruop::CreateButtons()
{
    pnlBottom = new QFrame(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    btnSet = CreateButton(pnlBottom, "btnSet");
    btnCancel = CreateButton(pnlBottom, "btnCancel");
    btnRead = CreateButton(pnlBottom, "btnRead");
    btnRead->move(8, 2);
    // The button stays hidden here; FormShow calls its slot directly to do the reading.
    btnRead->hide();
    connect(btnSet, &QPushButton::clicked, this, &TfrmInvoiceType_SetGruop::btnSetClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmInvoiceType_SetGruop::btnCancelClick);
    connect(btnRead, &QPushButton::clicked, this, &TfrmInvoiceType_SetGruop::btnReadClick);
}

void TfrmInvoiceType_SetGruop::FormCreate()
{
    lblName1->setText(g_GlobalString.Group64_Name1);
    lblName2->setText(g_GlobalString.Group64_Name2);
    lblName3->setText(g_GlobalString.Group64_Name3);
    lblName4->setText(g_GlobalString.Group64_Name4);
    btnDetect->setText(g_GlobalString.Group64_btnDetect);
    lblInfo->setText(g_GlobalString.Group64_Info);
    grp1->setTitle(g_GlobalString.ParametersNoteTitle);
    btnSet->setText(g_GlobalString.ParametersBtnSet);
    btnCancel->setText(g_GlobalString.ParametersBtnCancel);
}

QSize TfrmInvoiceType_SetGruop::OuterSize() const
{
    const QSize client = ScreenFit::ClientSize(this);
    return QSize(client.width() + WindowFrame::kWidth, WindowFrame::OuterHeight(client.height()));
}

void TfrmInvoiceType_SetGruop::SetClientWidth(int width)
{
    ScreenFit::SetClientSize(this, QSize(width, ScreenFit::ClientSize(this).height()));
}

void TfrmInvoiceType_SetGruop::ArrangeForValue(int s)
{
    // Finds the left edge for panel 3 and sets the window width on the way. Without panel 2 the
    // outer width is 710 less that panel's width, and panel 3 starts 5 pixels right of panel 1;
    // otherwise it starts 5 pixels right of panel 2. This part runs for every s, while the moves
    // below are for 3 and 4 only.
    const int right3 = [&] {
        if (s == 3) {
            pnlItem2->hide();
            SetClientWidth(WindowFrame::ClientWidth(kArrangedOuterWidth - pnlItem2->width()));
            return pnlItem1->x() + pnlItem1->width() + kPanelGap;
        }
        pnlItem2->show();
        SetClientWidth(WindowFrame::ClientWidth(kArrangedOuterWidth));
        return pnlItem2->x() + pnlItem2->width() + kPanelGap;
    }();
    if (s != 3 && s != 4)
        return;
    pnlItem3->move(right3, pnlItem3->y());
    // Panel 4 is placed from panel 3's new position, so panel 3 has to move first.
    pnlItem4->move(pnlItem3->x() + pnlItem3->width() + kPanelGap, pnlItem4->y());
    // Qt holds back the resize event of a hidden window until it is shown, so the bottom bar and
    // note are placed here at once.
    PlaceControls();
}

void TfrmInvoiceType_SetGruop::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Reading again then would overwrite choices the user has not yet sent.
    if (!event->spontaneous())
        FormShow();
}

void TfrmInvoiceType_SetGruop::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // PlaceControls dereferences the bottom bar, its buttons and the note box, so a resize
    // arriving before they exist must be passed over.
    if (pnlBottom)
        PlaceControls();
}

void TfrmInvoiceType_SetGruop::PlaceControls()
{
    const QSize client = ScreenFit::ClientSize(this);
    const int w = client.width();
    const int h = client.height();
    const int panelsBottom = kPanelTop + kPanelHeight;
    pnlBottom->setGeometry(0, h - kBottomHeight, w, kBottomHeight);
    btnSet->move(w - kSetFromRight, 2);
    btnCancel->move(w - kCancelFromRight, 2);
    // Leaves 2 pixels free above and below the note box and 4 at either side.
    grp1->setGeometry(4, panelsBottom + 2, w - 8, h - kBottomHeight - panelsBottom - 4);
    PlaceNote(grp1, lblInfo);
}

void TfrmInvoiceType_SetGruop::FormShow()
{
    // The lists must be filled before the read, because Select ignores rows that do not exist yet.
    // Clearing them also drops the selections of the previous display.
    FillLists();
    btnReadClick();
}

void TfrmInvoiceType_SetGruop::FillLists()
{
    lst1->clear();
    lst3->clear();
    lst4->clear();
    // Row 0 stands for kTopOfFormMin, not for zero, so a row is the value less that minimum. The
    // label gives sixtieths of an inch and millimetres: 30/60 inch reads 12.70mm.
    for (int i = InvoiceType::kTopOfFormMin; i <= InvoiceType::kTopOfFormMax; ++i)
        lst1->addItem(QString::asprintf("%d/60 %s (%.2fmm)", i, qUtf8Printable(g_GlobalString.Inch),
                                        i / 60.0 * 25.4));
    // These rows start at zero, so the row number is the number of tenths: row 3 reads 7.62mm.
    for (int i = 0; i < InvoiceType::kLeftMarginPositions; ++i)
        lst3->addItem(QString::asprintf("%d/10 %s (%.2fmm)", i, qUtf8Printable(g_GlobalString.Inch),
                                        i / 10.0 * 25.4));
    // Auto takes row 0, which makes row n stand for n layers.
    lst4->addItem(g_GlobalString.Auto);
    for (int i = 1; i < InvoiceType::kCopyModePositions; ++i)
        lst4->addItem(QString::number(i) + g_GlobalString.Layer);
}

void TfrmInvoiceType_SetGruop::btnReadClick()
{
    // isHidden reports the panel's own state, whether or not the window itself is on screen.
    const bool withHeight = !pnlItem2->isHidden();
    InvoiceType::TInvoiceValues values;
    {
        // The guard covers the exchange alone and is gone before the controls change. After a
        // failed read they are left untouched.
        TExchangeGuard guard(this);
        if (!RunWork(this, TExchangeKind::Read, [&] { return InvoiceType::ReadValues(withHeight, values); }))
            return;
    }
    Select(lst1, values.TopOfFormPosition);
    Select(lst3, values.LeftMarginPosition);
    Select(lst4, values.CopyModePosition);
    if (values.HasHeight) {
        // Text and units are stored as a pair, since btnSetClick hands over both to describe the
        // same height.
        medt1->setText(values.HeightText);
        m_iHeightUnits = values.HeightUnits;
    }
}

void TfrmInvoiceType_SetGruop::btnDetectClick()
{
    btnDetect->setToolTip(QString());
    if (MessageBox::Show(g_GlobalString.HintTitle, g_GlobalString.PutTheCard,
                         MessageBox::Icon::Information, MessageBox::Ok | MessageBox::Cancel, this)
        != MessageBox::Ok)
        return;
    // Held to the end of the method, so the start, the wait and the reading of the result form one
    // guarded sequence.
    TExchangeGuard guard(this);
    if (!ReadyForAction())
        return;
    // Cleared only once the printer is ready: a cancelled prompt or a refused check keeps the
    // former height, while a later failure leaves the field empty.
    medt1->clear();
    if (!RunWork(this, TExchangeKind::Work, [] { return InvoiceType::StartMeasurement(); }))
        return;
    // The printer is not polled; the result is fetched once the fixed time has passed.
    WaitForMeasurement();
    uint16_t units = 0;
    if (!RunWork(this, TExchangeKind::Read, [&] { return InvoiceType::ReadMeasuredHeight(units); }))
        return;
    // The tool tip shows the raw units in hexadecimal, so 300 appears as 12c.
    btnDetect->setToolTip(QString::number(units, 16));
    medt1->setText(InvoiceType::HeightText(units));
    m_iHeightUnits = units;
}

// The waiting window stays, modal, for the measuring time of the printer.
// Time is the program's clock, so tests do not wait.
void TfrmInvoiceType_SetGruop::WaitForMeasurement()
{
    TfrmWaiting waiting(this);
    // The window lives on the stack, so this pointer must be reset before the method returns or
    // WaitingWindow would hand out a dangling address.
    waitDlg1 = &waiting;
    // Modality has to be set before the window is shown. It keeps user input from this dialog
    // while the loop below processes events.
    waiting.setWindowModality(Qt::ApplicationModal);
    waiting.move(CentredOnScreen(waiting.size(), frameGeometry(), this));
    waiting.show();
    const uint64_t start = Clock::TickCount();
    // Events are processed between short sleeps so that the window is painted. The wait ends on a
    // whole step at the earliest after the limit: a limit of 120 ms would take about 150.
    while (Clock::TickCount() - start < uint64_t(InvoiceType::kMeasureWaitMs)) {
        QCoreApplication::processEvents();
        Clock::Sleep(kWaitStepMs);
    }
    waiting.hide();
    waitDlg1 = nullptr;
}

void TfrmInvoiceType_SetGruop::btnSetClick()
{
    InvoiceType::TInvoiceChoice choice;
    choice.TopOfFormPosition = Selected(lst1);
    choice.HeightShown = !pnlItem2->isHidden();
    choice.HeightText = medt1->text();
    choice.ShownHeightUnits = m_iHeightUnits;
    choice.LeftMarginPosition = Selected(lst3);
    choice.CopyModePosition = Selected(lst4);
    QByteArray stream;
    // The stream is built before any exchange, so a refused height sends nothing. The focus then
    // goes to the height field for correction.
    if (InvoiceType::BuildSetStream(choice, stream) != InvoiceType::TBuildResult::Ok) {
        MessageBox::Show(g_GlobalString.ErrorTitle, g_GlobalString.PaperLengthInvalid,
                         MessageBox::Icon::Warning, MessageBox::Ok, this);
        medt1->setFocus();
        return;
    }
    bool sent = false;
    {
        // The block releases the guard before the failure message below or the closing of the
        // dialog.
        TExchangeGuard guard(this);
        if (!ReadyForAction())
            return;
        sent = RunWork(this, TExchangeKind::Work, [&] { return InvoiceType::SendStream(stream); });
    }
    if (!sent) {
        // A failed write must not look like success: the window stays.
        MessageBox::Show(g_GlobalString.HintTitle, g_GlobalString.SetPrinterFail,
                         MessageBox::Icon::Error, MessageBox::Ok, this);
        return;
    }
    accept();
}

// The checks before an action: found, on line, not busy.
bool TfrmInvoiceType_SetGruop::ReadyForAction()
{
    TPrinterReadiness ready;
    // The return value is not needed, because the lambda stores the verdict and its reason in
    // ready. No guard is taken here: both callers already hold one.
    RunWork(this, TExchangeKind::Read, [&] {
        TUSBStatusReader status;
        ready = CheckPrinterReady(g_strPrinterName, status, ReadinessChecks::PortAndBusy);
        return ready.Ready();
    });
    if (ready.Ready())
        return true;
    MessageBox::Show(g_GlobalString.HintTitle, ReadinessMessage(ready.eResult), MessageBox::Icon::Error,
                     MessageBox::Ok, this);
    return false;
}

void TfrmInvoiceType_SetGruop::btnCancelClick()
{
    reject();
}

// Of the characters typed, only digits, the decimal point and Backspace
// reach the height field. Keys that type nothing (arrows, Delete) and the
// dialog keys (Tab, Return, Escape) keep their usual meaning; control
// characters such as Ctrl+V are dropped like any other character.
bool TfrmInvoiceType_SetGruop::medt1KeyPress(int key, const QString &text) const
{
    // These keys can carry a control character as their text, so they are admitted by key code
    // before the text is tested.
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }
    if (text.isEmpty())
        return true;
    const QChar c = text.at(0);
    // A single digit or point passes; a comma, or a text of two characters such as "12", does not.
    return text.size() == 1 && (c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')));
}

bool TfrmInvoiceType_SetGruop::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == medt1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Returning true swallows the key before the field sees it. Text can also arrive without a
        // key press, as from the context menu, so BuildSetStream still has to judge the height.
        if (!medt1KeyPress(key->key(), key->text()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
