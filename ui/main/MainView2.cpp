// SPDX-License-Identifier: Apache-2.0
#include "ui/main/MainView2.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "base/IniOptions.h"
#include "comm/PrinterDiscovery.h"
#include "functions/TimeData.h"
#include "platform/MessageBox.h"
#include "platform/SingleInstance.h"
#include "platform/Spooler.h"
#include "platform/Trace.h"
#include "platform/widgets/InstanceChannel.h"
#include "scheme/SchemeOptions2.h"
#include "ui/main/AboutBox.h"
#include "ui/main/AccessTexts.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/DiagnosticFlag.h"
#include "ui/main/MainViewGeometry.h"
#include "ui/main/ScreenFit.h"
#include "ui/main/SetItem.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

// Designed client area and the parts that follow its right and bottom edge.
constexpr QSize kDesignedClient(486, 539);
// The 39 pixels left of the designed 539 hold the bottom row; ApplyAnchors keeps that strip at
// every window height.
constexpr int kTopPanelHeight = 500;
// Gives grp1 its designed width: 486 - 8 on the left - 7 on the right = 471.
constexpr int kGroupMarginRight = 7;
constexpr int kGroupMarginBottom = 2;   // grp1: 490 high at 8 in the 500 of pnlTop

// The pattern goes straight to asprintf, so it must hold exactly one int conversion. "%.2d" pads
// to two digits: 3 gives "btn03".
QString SlotName(const char *pattern, int number)
{
    return QString::asprintf(pattern, number);
}

} // namespace

// Both kinds of start take the lock and build the controls. Only an interactive view listens for a
// second start and goes on to FormCreate, which asks the spooler about the printer and fills the
// page.
TfrmMainView2::TfrmMainView2(QWidget *parent, TStart start)
    : QWidget(parent, Qt::Window), m_bBoxOwnerOnly(start == TStart::BoxOwnerOnly)
{
    // A second start of the program sees this lock, asks this view over
    // the channel to come to the front, and ends.
    m_SingleInstance = std::make_unique<TSingleInstance>();
    // Acquire() stands left of the &&, so a BoxOwnerOnly view tries for the lock too, but it never
    // answers on the channel.
    if (m_SingleInstance->Acquire() && !m_bBoxOwnerOnly) {
        m_InstanceChannel = new TInstanceChannel([this](const QString &) { return RaiseForSecondStart(); }, this);
        m_InstanceChannel->Listen();
    }
    // Needed for a BoxOwnerOnly view as well: FormDestroy stops tmrFreshPort without a null check.
    CreateControls();
    if (!m_bBoxOwnerOnly)
        FormCreate();
}

QString TfrmMainView2::RaiseForSecondStart()
{
    // While a dialog is open the view hides: the dialog is what the user
    // works in.
    QWidget *front = QApplication::activeModalWidget();
    if (!front)
        front = this;
    // Raising and activating alone would leave a minimised window minimised.
    if (front->isMinimized())
        front->showNormal();
    // The second start's activation token: Qt's Wayland platform hands the
    // one in XDG_ACTIVATION_TOKEN to the compositor with the activation
    // (where the compositor offers xdg-activation); it is spent then.
    const QString token = m_InstanceChannel ? m_InstanceChannel->ActivationToken() : QString();
    if (!token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    front->raise();
    front->activateWindow();
    // Left set, the used token would be inherited by processes started later.
    if (!token.isEmpty())
        qunsetenv("XDG_ACTIVATION_TOKEN");
    return g_strPrinterName;
}

TfrmMainView2::~TfrmMainView2()
{
    // Runs before QWidget's destructor deletes the children, so the timer and the other controls
    // still exist here.
    FormDestroy();
}

// Creates each control once and leaves the final places of the anchored ones to ApplyAnchors,
// which uses nearly all of them unchecked and therefore comes after the last one is made.
void TfrmMainView2::CreateControls()
{
    setObjectName(QStringLiteral("frmMainView2"));
    // With CustomizeWindowHint the title bar has just the parts named here, so there is no
    // maximise button.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Set before any child is made: the children inherit it, and the bold fonts of the titles are
    // copied from it.
    setFont(DesktopLook::UiFont(8));
    resize(kDesignedClient);
    ScreenFit::Attach(this);

    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setGeometry(0, 0, kDesignedClient.width(), kTopPanelHeight);
    grp1 = new QGroupBox(pnlTop);
    grp1->setObjectName(QStringLiteral("grp1"));
    grp1->setGeometry(8, 8, 471, 490);
    CreateSlots();

    grp2 = new QGroupBox(grp1);
    grp2->setObjectName(QStringLiteral("grp2"));
    grp2->setGeometry(236, 417, 228, 66);
    btnMode = new QPushButton(grp2);
    btnMode->setObjectName(QStringLiteral("btnMode"));
    btnMode->move(8, 14);
    connect(btnMode, &QPushButton::clicked, this, &TfrmMainView2::btnModeClick);
    // Lets eventFilter see the arrow keys before the button does; QAbstractButton would otherwise
    // move the focus by its own rules.
    btnMode->installEventFilter(this);
    lblMode = new QLabel(grp2);
    lblMode->setObjectName(QStringLiteral("lblMode"));
    QFont bold = font();
    bold.setBold(true);
    lblMode->setFont(bold);

    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &TfrmMainView2::btnCloseClick);

    btnAbout = new QPushButton(this);
    btnAbout->setObjectName(QStringLiteral("btnAbout"));
    btnAbout->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    btnAbout->setIconSize(QSize(14, 14));
    btnAbout->setFlat(true);
    btnAbout->setAccessibleName(AccessTexts::About());
    btnAbout->setToolTip(AccessTexts::About());
    connect(btnAbout, &QPushButton::clicked, this, &TfrmMainView2::btnAboutClick);

    cbbPrinterPort = new QComboBox(this);
    cbbPrinterPort->setObjectName(QStringLiteral("cbbPrinterPort"));
    cbbPrinterPort->setAccessibleName(AccessTexts::PortList());
    // activated comes from a choice by the user, not from setCurrentIndex, so filling or
    // presetting the list in code does not run cbbPrinterPortChange.
    connect(cbbPrinterPort, qOverload<int>(&QComboBox::activated), this, &TfrmMainView2::cbbPrinterPortChange);
    tmrFreshPort = new QTimer(this);
    tmrFreshPort->setObjectName(QStringLiteral("tmrFreshPort"));
    // In milliseconds. The timer is only prepared here; FormCreate starts it in stand-alone mode.
    tmrFreshPort->setInterval(3500);
    connect(tmrFreshPort, &QTimer::timeout, this, &TfrmMainView2::tmrFreshPortTimer);

    // A placeholder until FormCreate puts in the driver version from the scheme.
    lblVersion = new QLabel(QStringLiteral("Version:1.0.0.0"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblPrinter = new QLabel(this);
    lblPrinter->setObjectName(QStringLiteral("lblPrinter"));
    lblPort = new QLabel(this);
    lblPort->setObjectName(QStringLiteral("lblPort"));
    ApplyAnchors();
    DesktopLook::PrepareWindow(this);
}

// Makes all the slots once; pages reuse them instead of creating their own. The title and value
// labels get a size here but no place.
void TfrmMainView2::CreateSlots()
{
    QFont bold = font();
    bold.setBold(true);
    for (int number = 1; number <= MainViewGeometry::kSlotCount; ++number) {
        auto *button = new QPushButton(grp1);
        button->setObjectName(SlotName("btn%.2d", number));
        // Counts from 1, while item indexes count from 0: btnClick subtracts 1, so btn03 opens
        // item 2.
        button->setProperty("Tag", number);
        // Designed place; BuildPageButtons moves the slots in use.
        button->setGeometry(MainViewGeometry::SlotPlace(number - 1, MainViewGeometry::kSlotCount,
                                                        PageCode::Base, QSize(46, 38))
                                .Button);
        connect(button, &QPushButton::clicked, this, &TfrmMainView2::btnClick);
        button->installEventFilter(this);
        auto *title = new QLabel(grp1);
        title->setObjectName(SlotName("lbl%.2d", number));
        title->setFont(bold);
        title->resize(150, 18);
        auto *value = new QLabel(grp1);
        value->setObjectName(SlotName("lbl%.2d2", number));
        value->setWordWrap(true);
        value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        value->resize(150, 40);
    }
}

// Finds the control by the name CreateSlots gave it. A number outside 1..kSlotCount yields null,
// and callers such as MoveFocusByArrow use the result unchecked, so they must stay in that range.
QPushButton *TfrmMainView2::SlotButton(int number) const
{
    return grp1->findChild<QPushButton *>(SlotName("btn%.2d", number), Qt::FindDirectChildrenOnly);
}

QLabel *TfrmMainView2::SlotTitle(int number) const
{
    return grp1->findChild<QLabel *>(SlotName("lbl%.2d", number), Qt::FindDirectChildrenOnly);
}

// The padding keeps value names apart from title names: the value of slot 1 is "lbl012", the title
// of slot 12 is "lbl12". Without it both would be "lbl12".
QLabel *TfrmMainView2::SlotValue(int number) const
{
    return grp1->findChild<QLabel *>(SlotName("lbl%.2d2", number), Qt::FindDirectChildrenOnly);
}

// Anchors of the designed form: the top panel and grp1 follow the window,
// the page switch keeps its distance to grp1's right and bottom edges, the
// bottom row stays at the window's bottom.
void TfrmMainView2::ApplyAnchors()
{
    const QSize client = ScreenFit::ClientSize(this);
    const int w = client.width();
    const int h = client.height();
    // The panel takes up the whole change in height: a client 600 high gives 500 - (539 - 600) =
    // 561, again 39 less than the window.
    const int topHeight = kTopPanelHeight - (kDesignedClient.height() - h);
    // Must be read before grp1 is resized, because grp2 moves by the difference. When the height
    // goes from 539 to 600, grp1 grows from 490 to 551 and grp2 moves from y 417 to 478. A second
    // call with the same size finds no difference and moves nothing.
    const QSize oldGroup = grp1->size();
    pnlTop->setGeometry(0, 0, w, topHeight);
    grp1->setGeometry(8, 8, w - 8 - kGroupMarginRight, topHeight - 8 - kGroupMarginBottom);
    if (oldGroup.isValid() && !oldGroup.isEmpty())
        grp2->setGeometry(grp2->x(), grp2->y() + grp1->height() - oldGroup.height(),
                          grp2->width() + grp1->width() - oldGroup.width(), grp2->height());
    btnClose->setGeometry(w - 94, h - 33, 86, 28);
    cbbPrinterPort->setGeometry(203, h - 30, 118, 21);
    lblVersion->move(8, h - 21);
    // Follows the width of the version text, so a caller that changes the text must adjust the
    // label's size before calling this method.
    btnAbout->setGeometry(lblVersion->x() + lblVersion->width() + 4, h - 25, 22, 22);
    lblPrinter->move(155, h - 33);
    lblPort->move(167, h - 21);
    // The labels are cut at the port list or the Close button, and the latter has just moved with
    // the window's width.
    FitDiagnosticLabels();
}

void TfrmMainView2::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // pnlTop is null until CreateControls has made it, and ApplyAnchors would dereference it.
    if (pnlTop)
        ApplyAnchors();
}

// Escape on the window is the Close button. It arrives here only when no
// control took it: an open port list closes itself and keeps the key. A
// held key's repeats and an Escape just after a dialog closed were meant
// for that dialog.
void TfrmMainView2::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // A default-constructed QDeadlineTimer has already expired, so Escape works from the
        // start; btnClick sets a new quiet time after each item dialog.
        if (!event->isAutoRepeat() && m_EscapeQuietUntil.hasExpired())
            btnCloseClick();
        // Accepted even when nothing is closed, so that an ignored Escape does not travel on to a
        // parent.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Watches the slot buttons and btnMode. True swallows the key once the focus has moved; when no
// button lies that way, the key goes on to the button itself.
bool TfrmMainView2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier
            && MoveFocusByArrow(qobject_cast<QWidget *>(watched), key->key()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The nearest visible button in the arrow's direction, rows and columns of
// the page as they are drawn.
bool TfrmMainView2::MoveFocusByArrow(QWidget *from, int key)
{
    if (!from || !(key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up
                   || key == Qt::Key_Down))
        return false;
    QList<QWidget *> buttons;
    // Hidden slots are left out, since a page may use fewer than kSlotCount and a hidden button
    // cannot take the focus.
    for (int number = 1; number <= MainViewGeometry::kSlotCount; ++number)
        if (SlotButton(number)->isVisibleTo(this))
            buttons.append(SlotButton(number));
    if (btnMode->isVisibleTo(this))
        buttons.append(btnMode);
    // Centres are compared in the view's coordinates because the slots lie in grp1 and btnMode in
    // grp2, so their own positions have different origins.
    const QPoint origin = from->mapTo(this, from->rect().center());
    QWidget *best = nullptr;
    int bestScore = 0;
    for (QWidget *button : buttons) {
        if (button == from)
            continue;
        const QPoint d = button->mapTo(this, button->rect().center()) - origin;
        const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
        // Distance in the arrow's direction, positive when the button lies that way. Up negates
        // because y grows downwards.
        const int along = key == Qt::Key_Left ? -d.x() : key == Qt::Key_Right ? d.x()
                        : key == Qt::Key_Up ? -d.y() : d.y();
        const int across = horizontal ? qAbs(d.y()) : qAbs(d.x());
        if (along <= 0)
            continue;
        // Sideways distance counts three times, which favours the same row or column: a button 150
        // to the right in the same row scores 150 and beats one 60 to the right but 40 lower, at
        // 60 + 120 = 180. On a tie the earlier button in the list stays.
        const int score = along + 3 * across;
        if (!best || score < bestScore) {
            best = button;
            bestScore = score;
        }
    }
    if (!best)
        return false;
    best->setFocus(Qt::TabFocusReason);
    return true;
}

void TfrmMainView2::SetTabOrder()
{
    QList<QWidget *> order;
    for (int number = 1; number <= MainViewGeometry::kSlotCount; ++number)
        order.append(SlotButton(number));
    // Slot numbers need not follow the drawn order, so rows are sorted by y, then by x. All slots
    // share grp1 as parent, which makes their positions comparable.
    std::stable_sort(order.begin(), order.end(), [](QWidget *a, QWidget *b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    order << btnMode << btnAbout << cbbPrinterPort << btnClose;   // the bottom row left to right
    // Each call puts the second widget right after the first, so the pairs must be linked from
    // front to back.
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order.at(i), order.at(i + 1));
}

void TfrmMainView2::btnAboutClick()
{
    TAboutBox about(this);
    about.exec();
}

void TfrmMainView2::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    FormDblClick();
}

// Checks the printer and its queue, loads the local scheme where the run mode asks for it, then
// fills the window. The three early exits leave the window unfilled, and the caller learns of them
// through CreateFailed().
void TfrmMainView2::FormCreate()
{
    if (!Spooler().PrinterExists(g_strPrinterName)) {
        PS_TRACE("打开打印机失败 %s", qUtf8Printable(g_strPrinterName));
        // Also read by FormDestroy, which then writes no printer values.
        m_bCreateFailed = true;
        QCoreApplication::quit();
        return;
    }
    // A single waiting job is enough to refuse the start.
    if (Spooler().ActiveJobCount(g_strPrinterName, 10) >= 1) {
        MessageBox::Show(g_GlobalString.HintTitle, g_GlobalString.mPrintQueue,
                         MessageBox::Icon::Error, MessageBox::Ok, this);
        m_bCreateFailed = true;
        QCoreApplication::quit();
        return;
    }
    // Must precede the StandAlone() tests below, which look at m_IniOptions. The load can itself
    // set m_bCreateFailed, hence the check after it.
    if (g_byRunMode == 100)
        LoadLocalScheme();
    if (m_bCreateFailed)
        return;
    setWindowTitle(g_strPrinterName + QLatin1Char(' ') + g_GlobalString.MainCaption);
    ShowPortState();
    cbbPrinterPort->setVisible(StandAlone());
    // The room for the labels depends on whether the port list is visible, which has only now been
    // settled.
    FitDiagnosticLabels();
    if (StandAlone())
        tmrFreshPort->start();
    // g_SchemeOptions must be set by this point; it is used without a check.
    lblVersion->setText(QStringLiteral("Version:") + g_SchemeOptions->GlobalInfos().DriverVersion);
    // Before ApplyAnchors, which places btnAbout right behind this label.
    lblVersion->adjustSize();
    ApplyAnchors();
    if (!DiagnosticsEnabled()) {
        lblPort->hide();
        lblPrinter->hide();
    }
    BuildPageButtons(true);
    if (StandAlone())
        RefreshPortList();
    if (cbbPrinterPort->count() > 0) {
        // Does not emit activated, so the current port is set by hand to the first entry of
        // m_slLocalPortFile.
        cbbPrinterPort->setCurrentIndex(0);
        if (!m_slLocalPortFile.isEmpty())
            g_strCurrentPort = m_slLocalPortFile.first();
    }
}

void TfrmMainView2::ShowPortState()
{
    QString port;
    bool online = false;
    const bool found = GetPrinterPort(g_strPrinterName, port, online);
    QPalette palette = lblPort->palette();
    // A port that was found but is offline is shown like a missing one. Each branch sets the
    // colour, so an earlier warning colour does not stay.
    if (found && online) {
        lblPort->setText(port);
        palette.setColor(QPalette::WindowText, this->palette().color(QPalette::WindowText));
    } else {
        lblPort->setText(g_GlobalString.PrinterNotOnline);
        palette.setColor(QPalette::WindowText, DesktopLook::WarningColour(this));
    }
    lblPort->setPalette(palette);
    // The whole text is kept apart because FitDiagnosticLabels overwrites the label with a cut one
    // and must start from the full text each time.
    m_strPortText = lblPort->text();
    QString arguments;
    // mid(1) skips the program's own name; each argument is followed by a space, the last one too.
    for (const QString &argument : QCoreApplication::arguments().mid(1))
        arguments += argument + QLatin1Char(' ');
    m_strPrinterText = arguments;
    FitDiagnosticLabels();
}

// A long port URI or command line would run under the port list and the
// Close button: it is cut before them, the whole text in the tooltip.
void TfrmMainView2::FitDiagnosticLabels()
{
    if (!cbbPrinterPort || !btnClose || !lblPrinter || !lblPort)
        return;   // controls still being created
    // isVisibleTo also gives the right answer while the window itself is not shown yet, as during
    // FormCreate.
    const int right = cbbPrinterPort->isVisibleTo(this) ? cbbPrinterPort->x() : btnClose->x();
    for (auto [label, text] : {std::pair{lblPrinter, m_strPrinterText}, std::pair{lblPort, m_strPortText}}) {
        // At the designed width with the port list visible, lblPort has 203 - 4 - 167 = 32 pixels;
        // without the list, 392 - 4 - 167 = 221. Never below zero, even in a very narrow window.
        const int room = qMax(0, right - 4 - label->x());
        const QString shown = label->fontMetrics().elidedText(text, Qt::ElideMiddle, room);
        label->setText(shown);
        label->setToolTip(shown == text ? QString() : text);
        label->adjustSize();
        // adjustSize may come out wider than the text was cut for, so the width is capped at the
        // room.
        label->resize(qMin(label->width(), room), label->height());
    }
}

bool TfrmMainView2::DiagnosticsEnabled() const
{
    return DiagnosticFlag::Exists();
}

void TfrmMainView2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as a restore after minimising. The
    // show() at the end of btnClick is not one, so FormShow runs again after each item dialog.
    if (!event->spontaneous())
        FormShow();
    if (m_bReadTimeoutPending) {
        // Cleared before the warning is queued, so showing the window again does not repeat it.
        m_bReadTimeoutPending = false;
        // After the window has been drawn where the user sees it.
        QTimer::singleShot(0, this, [this] { WarnReadTimeout(); });
    }
}

// The driver keeps the time of the last deep cleaning in "TimeData"; a
// printer that has none (or a short one) gets the first value.
void TfrmMainView2::FormShow()
{
    TimeData::EnsureInitialised(g_strPrinterName);
}

void TfrmMainView2::FormDestroy()
{
    tmrFreshPort->stop();
    // A view that failed to start or only owned an error box has no page values worth writing.
    if (m_bCreateFailed || m_bBoxOwnerOnly)
        return;
    // In run mode 99 the values are written as the view goes; the scheme may be absent, hence the
    // null check.
    if (g_byRunMode == 99 && g_SchemeOptions)
        g_SchemeOptions->CreatePrinterValuesIni_ForPage(PageCode::BaseExport);
}

void TfrmMainView2::btnCloseClick()
{
    // Escape arrives here too, so the key and the button leave through the same close event.
    close();
}
