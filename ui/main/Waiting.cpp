#include "ui/main/Waiting.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "scheme/MenuDownload.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace {

const int kClientWidth = 334;
const int kClientHeight = 135;
const int kEnglishExtraWidth = 20;
const QString kDotRow = QStringLiteral(". . . . . . . . . . ");

QFont LabelFont()
{
    QFont font(QStringLiteral("Tahoma"), 12);
    font.setBold(true);
    return font;
}

} // namespace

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
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setCursor(Qt::WaitCursor);
    setFixedSize(kClientWidth, kClientHeight);
    move(800, 166);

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
    if (IsWorkingPrinterName(g_strPrinterName)) {
        lblWaiting->setText(g_GlobalString.WaitingForPrinterWork);
        setWindowTitle(g_GlobalString.HintTitle);
    } else {
        lblWaiting->setText(g_GlobalString.WaitingForPrinterRW);
        setWindowTitle(g_GlobalString.ReadingPrinter);
    }
    if (g_GlobalString.Language == plEN) {
        // English texts are longer. The message label keeps its designed
        // size; the dots, anchored right, keep their distance from the edge.
        setFixedSize(kClientWidth + kEnglishExtraWidth, kClientHeight);
        lblDot->move(lblDot->x() + kEnglishExtraWidth, lblDot->y());
    }
}

void TfrmWaiting::FormShow()
{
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
    MenuDownload::SetWaitingIndicatorFactory(
        [] { return std::make_unique<TWaitingIndicator>(); });
}
