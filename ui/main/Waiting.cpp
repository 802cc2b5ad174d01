// SPDX-License-Identifier: Apache-2.0
#include "ui/main/Waiting.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "platform/Clock.h"
#include "platform/widgets/WidgetsAvailable.h"
#include "platform/widgets/MessageBoxDialog.h"
#include "scheme/MenuDownload.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/WindowFrame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QTimer>

namespace {

const int kClientWidth = 334;
const int kClientHeight = 135;
const int kEnglishExtraWidth = 20;
const int kTextTop = 40;
const int kDesignedTextHeight = 25;
const int kTextMargin = 16;
const int kMaxTextWidth = 560;          // fits a 640-pixel screen with the frame
const int kDotGap = 11;
const int kDotWidth = 120;
const int kDesignedDotHeight = 17;
const int kDotRightDistance = 334 - 107;   // designed: left 107 in 334
const int kBottomMargin = 42;
const QString kDotRow = QStringLiteral(". . . . . . . . . . ");

QFont LabelFont()
{
    return DesktopLook::UiFont(12, true);
}

// The window that opened the waiting window, if any.
QWidget *OpenerOf(const QWidget *waiting)
{
    return waiting->parentWidget() ? waiting->parentWidget()->window() : nullptr;
}

// The screen the waiting window appears on: its opener's, else the primary.
QScreen *ScreenOf(const QWidget *waiting)
{
    const QWidget *opener = OpenerOf(waiting);
    return opener ? opener->screen() : QGuiApplication::primaryScreen();
}

} // namespace

void PauseAfterRead()
{
    for (int i = 0; i < 51; ++i) {
        QThread::yieldCurrentThread();
        QCoreApplication::processEvents();
        Clock::Sleep(10);
    }
}

bool IsWorkingPrinterName(const QString &printerName)
{
    return printerName.mid(9, 2) == QLatin1String("IP");
}

TfrmWaiting::TfrmWaiting(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowMinMaxButtonsHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmWaiting"));
    CreateControls();
    FormCreate();
}

void TfrmWaiting::CreateControls()
{
    setFont(DesktopLook::UiFont(8));
    setCursor(Qt::WaitCursor);
    // A message box never appears over a window that says it is working.
    setProperty(MessageBoxDialog::kProgressProperty, true);
    setFixedSize(kClientWidth, kClientHeight);

    lblWaiting = new QLabel(this);
    lblWaiting->setObjectName(QStringLiteral("lblWaiting"));
    lblWaiting->setFont(LabelFont());
    lblWaiting->setAlignment(Qt::AlignCenter);
    lblWaiting->setGeometry(0, 40, 337, 25);
    lblWaiting->setText(QStringLiteral("正在读取打印机，请稍候。"));

    lblDot = new QLabel(this);
    lblDot->setObjectName(QStringLiteral("lblDot"));
    lblDot->setFont(LabelFont());
    lblDot->setGeometry(107, 76, 120, 17);

    lblElapsed = new QLabel(this);
    lblElapsed->setObjectName(QStringLiteral("lblElapsed"));
    lblElapsed->setAlignment(Qt::AlignCenter);
    lblElapsed->setGeometry(0, 100, kClientWidth, 20);
    lblElapsed->hide();

    tmrWaiting = new QTimer(this);
    tmrWaiting->setObjectName(QStringLiteral("tmrWaiting"));
    tmrWaiting->setInterval(kDotInterval);
    connect(tmrWaiting, &QTimer::timeout, this, &TfrmWaiting::tmrWaitingTimer);

    tmrClose = new QTimer(this);
    tmrClose->setObjectName(QStringLiteral("tmrClose"));
    tmrClose->setInterval(kDesignedCloseInterval);
    connect(tmrClose, &QTimer::timeout, this, &TfrmWaiting::tmrCloseTimer);
}

void TfrmWaiting::FormCreate()
{
    m_nWaitingDot = 0;
    ShowAction(IsWorkingPrinterName(g_strPrinterName) ? TAction::Working : TAction::Reading);
}

void TfrmWaiting::ShowAction(TAction action)
{
    if (action == TAction::Working) {
        lblWaiting->setText(g_GlobalString.WaitingForPrinterWork);
        setWindowTitle(g_GlobalString.HintTitle);
    } else {
        lblWaiting->setText(g_GlobalString.WaitingForPrinterRW);
        setWindowTitle(g_GlobalString.ReadingPrinter);
    }
    FitToText(g_GlobalString.Language == plEN ? kClientWidth + kEnglishExtraWidth : kClientWidth);
}

// The widest line of the message: kMaxTextWidth, less on a screen too
// narrow for the window with that line and its frame.
int TfrmWaiting::MaxTextWidth() const
{
    QScreen *screen = ScreenOf(this);
    if (!screen)
        return kMaxTextWidth;
    const int room = screen->availableGeometry().width() - WindowFrame::kWidth - 2 * kTextMargin;
    return qMax(1, qMin(kMaxTextWidth, room));
}

// The designed size (English 20 pixels wider), widened to the message in
// the label's font; a message wider than MaxTextWidth() wraps. The dots
// stay at their distance from the right edge, below the message.
void TfrmWaiting::FitToText(int designedWidth)
{
    const QFontMetrics metrics(lblWaiting->font());
    const int textWidth = metrics.horizontalAdvance(lblWaiting->text());
    const int maxTextWidth = MaxTextWidth();
    const int width = qMin(qBound(designedWidth, textWidth + 2 * kTextMargin, maxTextWidth + 2 * kTextMargin),
                           maxTextWidth + 2 * kTextMargin);
    const bool wraps = textWidth > maxTextWidth;
    lblWaiting->setWordWrap(wraps);
    const int textHeight = wraps ? lblWaiting->heightForWidth(width - 2 * kTextMargin)
                                 : qMax(kDesignedTextHeight, metrics.height() + 4);
    lblWaiting->setGeometry(wraps ? kTextMargin : 0, kTextTop, wraps ? width - 2 * kTextMargin : width,
                            textHeight);
    const int dotHeight = qMax(kDesignedDotHeight, QFontMetrics(lblDot->font()).height() + 2);
    const int dotTop = kTextTop + textHeight + kDotGap;
    lblDot->setGeometry(width - kDotRightDistance, dotTop, kDotWidth, dotHeight);
    setFixedSize(width, qMax(kClientHeight, dotTop + dotHeight + kBottomMargin));
}

// Fully on the screen, centred on the window that opened it (on the screen
// when it has none).
void TfrmWaiting::PlaceOnScreen()
{
    QWidget *opener = OpenerOf(this);
    QScreen *screen = ScreenOf(this);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QPoint centre = opener && opener->isVisible() ? opener->frameGeometry().center()
                                                        : available.center();
    QRect frame(QPoint(0, 0), size() + QSize(WindowFrame::kWidth, WindowFrame::kHeight));
    frame.moveCenter(centre);
    frame.moveLeft(qBound(available.left(), frame.left(), available.right() + 1 - frame.width()));
    frame.moveTop(qBound(available.top(), frame.top(), available.bottom() + 1 - frame.height()));
    move(frame.topLeft());
}

void TfrmWaiting::FormShow()
{
    PlaceOnScreen();
    tmrWaiting->start();
    tmrClose->start();
}

void TfrmWaiting::ShowSecondsElapsed(int seconds)
{
    lblElapsed->setText(QStringLiteral("%1:%2")
                            .arg(seconds / 60, 2, 10, QLatin1Char('0'))
                            .arg(seconds % 60, 2, 10, QLatin1Char('0')));
    lblElapsed->setGeometry(0, 100, width(), 20);
    lblElapsed->show();
}

void TfrmWaiting::tmrWaitingTimer()
{
    ++m_nWaitingDot;
    if (m_nWaitingDot > kMaxDots)
        m_nWaitingDot = 0;
    lblDot->setText(kDotRow.left(2 * m_nWaitingDot));
}

void TfrmWaiting::tmrCloseTimer()
{
    close();
}

void TfrmWaiting::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmWaiting::hideEvent(QHideEvent *event)
{
    // A hidden window neither animates nor closes itself later.
    tmrWaiting->stop();
    tmrClose->stop();
    QDialog::hideEvent(event);
}

void TfrmWaiting::closeEvent(QCloseEvent *event)
{
    // Closing is the program's business (caller or close timer), never the
    // window manager's.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfrmWaiting::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

namespace {

// The waiting window as the menu download's indicator: shown while the
// indicator lives.
class TWaitingIndicator : public MenuDownload::IWaitingIndicator
{
public:
    TWaitingIndicator() { m_Window.show(); }
    ~TWaitingIndicator() override { m_Window.hide(); }

private:
    TfrmWaiting m_Window;
};

} // namespace

void InstallMenuDownloadWaiting()
{
    if (!WidgetsAvailable())
        return;   // nothing can be shown: the download waits without a window
    MenuDownload::SetWaitingIndicatorFactory(
        [] { return std::make_unique<TWaitingIndicator>(); });
}
