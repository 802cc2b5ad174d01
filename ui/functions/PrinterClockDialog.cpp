// SPDX-License-Identifier: Apache-2.0
#include "ui/functions/PrinterClockDialog.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "base/ProgramTexts.h"
#include "functions/PrinterClock.h"
#include "ui/functions/FunctionDialog.h"
#include "ui/main/ButtonFit.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/ExchangeGuard.h"
#include "ui/main/LinkLabel.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>

using namespace FunctionDialog;

namespace {

// The first character of a locale format that is not part of a field.
QString SeparatorOf(const QString &format, const QString &fallback)
{
    // Letters, quotes and spaces are skipped: "dd.MM.yyyy" gives the point and "h:mm:ss AP" the
    // colon. A format whose separators are themselves letters, such as "yyyy年M月d日", ends at the
    // fallback.
    for (const QChar c : format)
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return QString(c);
    return fallback;
}

} // namespace

TTime::TTime(QWidget *parent) : QDialog(parent)
{
    // The controls must exist before FormCreate replaces their captions and creates the exchange
    // object.
    CreateControls();
    FormCreate();
}

TTime::~TTime() = default;

QString TTime::ClockText(const QDateTime &clock)
{
    const QLocale locale = QLocale::system();
    const QString date = SeparatorOf(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
    const QString time = SeparatorOf(locale.timeFormat(QLocale::LongFormat), QStringLiteral(":"));
    // The order year, month, day and the 24-hour clock are fixed; only the separators follow the
    // system locale. They are quoted so that toString takes them literally: with a point and a
    // colon the pattern becomes yyyy'.'MM'.'dd HH':'mm':'ss.
    return clock.toString(QStringLiteral("yyyy'%1'MM'%1'dd HH'%2'mm'%2'ss").arg(date, time));
}

void TTime::CreateControls()
{
    setObjectName(QStringLiteral("Time"));
    DesktopLook::SetUpDialog(this);
    setWindowTitle(QStringLiteral("Time"));
    setFixedSize(329, 306);
    lblDateInfo = new QLabel(QStringLiteral("当前喷墨机内部时钟时间："), this);
    lblDateInfo->setObjectName(QStringLiteral("lblDateInfo"));
    lblDateInfo->setGeometry(32, 10, 280, 28);
    lblDateInfo->setWordWrap(true);
    // A placeholder that stays visible until the first successful read replaces it.
    pnlDate = new QLabel(QStringLiteral("1970\\01\\01 00:00:00"), this);
    pnlDate->setObjectName(QStringLiteral("pnlDate"));
    pnlDate->setGeometry(32, 43, 263, 50);
    pnlDate->setFrameShape(QFrame::Box);
    pnlDate->setAlignment(Qt::AlignCenter);
    pnlDate->setFont(DesktopLook::UiFont(12, true));
    btnSetDate = MakeButton(this, "btnSetDate", QStringLiteral("设置内部时钟"), QRect(32, 99, 90, 25));
    btnGetDate = MakeButton(this, "btnGetDate", QStringLiteral("获取内部时钟"), QRect(205, 99, 90, 25));
    grp1 = new QGroupBox(QStringLiteral("说明"), this);
    grp1->setObjectName(QStringLiteral("grp1"));
    grp1->setGeometry(8, 134, 313, 120);
    lblInfo = new QLabel(grp1);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    DesktopLook::FitNote(lblInfo);
    lbl1 = new QLabel(grp1);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setWordWrap(true);
    lblWeb = new TLinkLabel(QStringLiteral("https://shop.quillory.example"), grp1);
    lblWeb->setObjectName(QStringLiteral("lblWeb"));
    // Only web addresses are opened.
    connect(lblWeb, &TLinkLabel::clicked, this, [this] {
        // The address is taken from the label at the time of the click, so changing the label's
        // text changes the target too. QUrl lower-cases the scheme, so capitals in it do not
        // matter.
        const QUrl url(lblWeb->text());
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            QDesktopServices::openUrl(url);
    });
    auto *info = DesktopLook::NoteLayout(grp1);
    info->addWidget(lblInfo);
    info->addWidget(lbl1);
    info->addStretch(1);
    info->addWidget(lblWeb);
    pnlBottom = new QFrame(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setGeometry(0, 262, 329, 44);
    btnReturn = MakeButton(pnlBottom, "btnReturn", QStringLiteral("返回"), QRect(220, 9, 90, 25));
    connect(btnSetDate, &QPushButton::clicked, this, &TTime::btnSetDateClick);
    connect(btnGetDate, &QPushButton::clicked, this, &TTime::btnGetDateClick);
    connect(btnReturn, &QPushButton::clicked, this, &TTime::btnReturnClick);
}

void TTime::FormCreate()
{
    setWindowTitle(g_GlobalString.ParametersCaption);
    lblDateInfo->setText(g_GlobalString.btnInkTimerInfo);
    btnSetDate->setText(g_GlobalString.btnInkSetTimer);
    btnGetDate->setText(g_GlobalString.btnInkGetTimer);
    btnReturn->setText(g_GlobalString.ParametersBtnReturn);
    grp1->setTitle(g_GlobalString.ParametersNoteTitle);
    lblInfo->setText(ProgramText(TProgramText::ClockNote));
    // Both clock slots dereference this object, and showing the window already starts a read, so
    // it has to be made during construction.
    m_USBPort = std::make_unique<TFunctionExchange>(g_strPrinterName);
}

void TTime::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Captions (with the mnemonics given at show) may need more room.
    ButtonFit::FitRow({btnSetDate, btnGetDate}, 8, width() - 8);
    ButtonFit::Fit(btnReturn, true);
    // Reads the clock when the program shows the window, but not when the window system merely
    // restores it.
    if (!event->spontaneous())
        btnGetDateClick();
}

// The reference parameter is left unnamed and is never written. The result is the text in pnlDate
// together with the returned flag. The caller is expected to hold the exchange guard.
bool TTime::GetItemValueFromUSBPrinterI(int &)
{
    QDateTime clock;
    const TFunctionStatus status =
        RunExchange(this, TExchangeKind::Read, [&] { return PrinterClock::Read(*m_USBPort, clock); });
    // Only a printer that is missing or busy is reported here. Other failures return false without
    // a message from this method, and the time shown before stays in place.
    if (status == TFunctionStatus::NotFound || status == TFunctionStatus::Busy)
        ShowStatus(this, status);
    if (status != TFunctionStatus::Ok)
        return false;
    pnlDate->setText(ClockText(clock));
    return true;
}

void TTime::btnGetDateClick()
{
    TExchangeGuard guard(this);
    int unused = 0;
    GetItemValueFromUSBPrinterI(unused);
}

void TTime::btnSetDateClick()
{
    TExchangeGuard guard(this);
    // Taken once before the exchange starts, so the time the exchange needs is not added. The
    // value counts seconds since the epoch and does not depend on the time zone.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const TFunctionStatus status =
        RunExchange(this, TExchangeKind::Work, [&] { return PrinterClock::Write(*m_USBPort, now); });
    // Success is only announced. The clock is not read back, so pnlDate keeps the last time read
    // until btnGetDateClick runs again.
    if (status == TFunctionStatus::Ok)
        ShowHint(this, g_GlobalString.mSetTime, MessageBox::Icon::Information);
    else
        ShowStatus(this, status);
}

void TTime::btnReturnClick()
{
    close();
}
