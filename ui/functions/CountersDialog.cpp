// SPDX-License-Identifier: Apache-2.0
#include "ui/functions/CountersDialog.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "base/ProgramTexts.h"
#include "platform/Clock.h"
#include "ui/functions/FunctionDialog.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/ExchangeGuard.h"
#include "ui/main/LinkLabel.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

using namespace FunctionDialog;
using Counters::TKind;

namespace {

// Shows the remaining ink and the page counts, one read-only box per figure. Showing the dialog
// queries the port and then calls the click handlers one after another, so opening it and pressing
// a button take the same path through ShowFigure. The figures share one member for the last value
// read, so they must be asked one at a time. A TExchangeGuard covers the whole show sequence
// because the pauses in it let user events through. Red figures appear only where Counters says
// the model has them.
constexpr uint32_t kPauseBetweenFigures = 500;

// Plain keeps the palette's own text colour; the other two replace it.
enum class TFigureColour { Plain, Count, RedInk };

QLineEdit *MakeFigure(QWidget *parent, const char *name, const QRect &place, TFigureColour colour)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    box->setReadOnly(true);
    QFont bold = box->font();
    bold.setBold(true);
    bold.setPointSize(10);
    box->setFont(bold);
    // Colours of the palette, readable on a light and a dark theme: counts
    // in the link colour, the red ink's amount in red.
    if (colour != TFigureColour::Plain) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Text, colour == TFigureColour::Count ? DesktopLook::FigureColour(parent)
                                                                       : DesktopLook::WarningColour(parent));
        box->setPalette(palette);
    }
    return box;
}

// Events are handled first, so that the figure just read is painted before the sleep blocks the
// thread. Clicks can arrive here as well, so callers need to hold a guard.
void PauseBetweenFigures()
{
    QCoreApplication::processEvents();
    Clock::Sleep(kPauseBetweenFigures);
}

} // namespace

TInquiry::TInquiry(QWidget *parent) : QDialog(parent)
{
    CreateControls();
    FormCreate();
}

TInquiry::~TInquiry() = default;

// Lays out rows 33 pixels apart, with the button on the left and its figure on the right. The red
// row is the last in each group, so hiding it leaves no gap between the others.
void TInquiry::CreateControls()
{
    setObjectName(QStringLiteral("Inquiry"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    DesktopLook::SetUpDialog(this);
    setWindowTitle(QStringLiteral("打印量"));
    setFixedSize(425, 370);
    grpInk = new QGroupBox(QStringLiteral("墨量"), this);
    grpInk->setObjectName(QStringLiteral("grpInk"));
    grpInk->setGeometry(8, 8, 409, 90);
    btnInk = MakeButton(grpInk, "btnInk", QStringLiteral("剩余黑墨水墨量"), QRect(12, 22, 180, 27));
    edtBInk = MakeFigure(grpInk, "edtBInk", QRect(204, 22, 190, 27), TFigureColour::Plain);
    btnRedInk = MakeButton(grpInk, "btnRedInk", QStringLiteral("剩余红墨水墨量"), QRect(12, 55, 180, 27));
    edtRInk = MakeFigure(grpInk, "edtRInk", QRect(204, 55, 190, 27), TFigureColour::RedInk);
    grpPage = new QGroupBox(QStringLiteral("页数"), this);
    grpPage->setObjectName(QStringLiteral("grpPage"));
    grpPage->setGeometry(8, 104, 409, 122);
    btnTPage = MakeButton(grpPage, "btnTPage", QStringLiteral("总打印页数"), QRect(12, 22, 180, 27));
    edtTPage = MakeFigure(grpPage, "edtTPage", QRect(204, 22, 190, 27), TFigureColour::Count);
    btnPage = MakeButton(grpPage, "btnPage", QStringLiteral("黑色墨盒打印页数"), QRect(12, 55, 180, 27));
    edtBoxPage = MakeFigure(grpPage, "edtBoxPage", QRect(204, 55, 190, 27), TFigureColour::Count);
    btnRedPage = MakeButton(grpPage, "btnRedPage", QStringLiteral("红色墨盒打印页数"), QRect(12, 88, 180, 27));
    edtRedPage = MakeFigure(grpPage, "edtRedPage", QRect(204, 88, 190, 27), TFigureColour::Count);
    grp1 = new QGroupBox(QStringLiteral("说明"), this);
    grp1->setObjectName(QStringLiteral("grp1"));
    grp1->setGeometry(8, 232, 409, 90);
    lblInfo = new QLabel(grp1);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    DesktopLook::FitNote(lblInfo);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text stands in until FormShow puts the scheme's web address there.
    lblWeb = new TLinkLabel(QStringLiteral("https://shop.quillory.example"), grp1);
    lblWeb->setObjectName(QStringLiteral("lblWeb"));
    connect(lblWeb, &TLinkLabel::clicked, this, &TInquiry::lblWebClick);
    auto *info = DesktopLook::NoteLayout(grp1);
    // The stretch gives the spare height to the note and keeps the link at the bottom.
    info->addWidget(lblInfo, 1);
    info->addWidget(lblWeb);
    btnClose = MakeButton(this, "btnClose", QStringLiteral("返回"), QRect(338, 334, 79, 27));
    connect(btnInk, &QPushButton::clicked, this, &TInquiry::btnInkClick);
    connect(btnRedInk, &QPushButton::clicked, this, &TInquiry::btnRedInkClick);
    connect(btnPage, &QPushButton::clicked, this, &TInquiry::btnPageClick);
    connect(btnTPage, &QPushButton::clicked, this, &TInquiry::btnTPageClick);
    connect(btnRedPage, &QPushButton::clicked, this, &TInquiry::btnRedPageClick);
    connect(btnClose, &QPushButton::clicked, this, &TInquiry::btnCloseClick);
}

void TInquiry::FormCreate()
{
    setWindowTitle(g_GlobalString.ParametersCaption);
    grp1->setTitle(g_GlobalString.ParametersNoteTitle);
    btnClose->setText(g_GlobalString.ParametersBtnCancel);
    grpInk->setTitle(g_GlobalString.InkInfo);
    btnInk->setText(g_GlobalString.InkBlackBtn);
    btnRedInk->setText(g_GlobalString.InkRedBtn);
    grpPage->setTitle(g_GlobalString.Page);
    btnPage->setText(g_GlobalString.PageBInfo);
    btnTPage->setText(g_GlobalString.PageTInfo);
    btnRedPage->setText(g_GlobalString.PageRInfo);
    // Each figure is read out under the name of the button that asks for it.
    for (auto [box, button] : {std::pair{edtBInk, btnInk}, std::pair{edtRInk, btnRedInk},
                               std::pair{edtTPage, btnTPage}, std::pair{edtBoxPage, btnPage},
                               std::pair{edtRedPage, btnRedPage}})
        box->setAccessibleName(button->text());
    // Must exist before the first show, which queries the port through it.
    m_USBPort = std::make_unique<TFunctionExchange>(g_strPrinterName);
}

void TInquiry::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window restored by the desktop also gets a show event; only a show made by the program
    // asks for the figures again.
    if (!event->spontaneous())
        FormShow();
}

void TInquiry::FormShow()
{
    const TTagSections settings = Settings();
    // The link is offered when the printer name contains this text, in exactly this case.
    lblWeb->setVisible(settings.PrinterName.contains(QLatin1String("Quillory")));
    const TSettingItem item = CurrentItem();
    lblInfo->setText(item.Explain);
    setWindowTitle(item.Title);
    btnPage->setToolTip(item.Note);
    btnInk->setToolTip(item.Note);
    // The pauses between the figures let events through: the whole show
    // step is one exchange for the guard.
    TExchangeGuard guard(this);
    if (!m_USBPort->QueryPort(g_strCurrentPort)) {
        ShowHint(this, g_GlobalString.PrinterNotFound, MessageBox::Icon::Error);
        return;
    }
    // Hidden at the start and shown again only for models with red ink, so a later show does not
    // keep the row of an earlier model.
    btnRedInk->hide();
    edtRInk->hide();
    // The handlers are called directly and each returns when its exchange is over, so the figures
    // fill in order: black ink, red ink, red box pages, black box pages, total pages.
    btnInkClick();
    PauseBetweenFigures();
    if (Counters::ShowsRedInk(settings)) {
        btnRedInk->show();
        edtRInk->show();
        btnRedInkClick();
        PauseBetweenFigures();
    }
    btnRedPage->hide();
    edtRedPage->hide();
    if (Counters::ShowsRedBoxPages(settings)) {
        btnRedPage->show();
        edtRedPage->show();
        btnRedPageClick();
        PauseBetweenFigures();
    }
    btnPageClick();
    PauseBetweenFigures();
    btnTPageClick();
    lblWeb->setText(settings.WebAddress);
}

// Empties the box first, so that an old figure cannot pass for a new one if the read fails. The
// box then stays empty unless the status allows a figure to be shown.
void TInquiry::ShowFigure(TKind kind, QLineEdit *box)
{
    TExchangeGuard guard(this);
    box->clear();
    const TTagSections settings = Settings();
    // The exchange works on local copies of the settings and the value; the member is written once
    // RunExchange has returned. Starting from the last value means that a read which leaves it
    // untouched keeps that value.
    uint32_t value = m_iPrinterItemValue;
    const TFunctionStatus status = RunExchange(
        this, TExchangeKind::Read, [&] { return Counters::Read(*m_USBPort, settings, kind, value); });
    m_iPrinterItemValue = value;
    // A failed read is handed on as Ok, so it is not reported as a failure; other statuses go
    // through unchanged.
    ShowStatus(this, status == TFunctionStatus::ReadFailed ? TFunctionStatus::Ok : status);
    // Ok fills the box. ReadFailed fills it only when the scheme sets AffirmReadDisable, then from
    // the value kept in m_iPrinterItemValue. Any other status leaves it empty.
    if (status != TFunctionStatus::Ok && !(status == TFunctionStatus::ReadFailed && settings.AffirmReadDisable))
        return;
    // A red box figure above the printer's range is no count it keeps: the
    // box says so rather than staying empty.
    box->setText(Counters::FigureText(kind, m_iPrinterItemValue)
                     .value_or(ProgramText(TProgramText::RedPagesNotCounted)));
}

// This and the next four handlers pair a kind of figure with its box. FormShow calls them too, so
// a change here also changes what happens when the dialog opens.
void TInquiry::btnInkClick()
{
    ShowFigure(TKind::BlackInk, edtBInk);
}

void TInquiry::btnRedInkClick()
{
    ShowFigure(TKind::RedInk, edtRInk);
}

void TInquiry::btnPageClick()
{
    ShowFigure(TKind::BlackBoxPages, edtBoxPage);
}

void TInquiry::btnTPageClick()
{
    ShowFigure(TKind::TotalPages, edtTPage);
}

void TInquiry::btnRedPageClick()
{
    ShowFigure(TKind::RedBoxPages, edtRedPage);
}

// Only web addresses are opened; a scheme's text never starts anything else.
void TInquiry::lblWebClick()
{
    // The address comes from the settings, not from the label's text. QUrl lowers the case of the
    // scheme, so "HTTPS:" passes too, while an address without a scheme, or one starting with
    // "file:", opens nothing.
    const QUrl url(Settings().WebAddress);
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        QDesktopServices::openUrl(url);
}

void TInquiry::btnCloseClick()
{
    close();
}
