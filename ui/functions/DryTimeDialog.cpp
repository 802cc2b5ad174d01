// SPDX-License-Identifier: Apache-2.0
#include "ui/functions/DryTimeDialog.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "functions/DryTime.h"
#include "platform/Trace.h"
#include "ui/functions/FunctionDialog.h"
#include "ui/functions/SliderScale.h"
#include "ui/main/ButtonFit.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/ExchangeGuard.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QVBoxLayout>

using namespace FunctionDialog;

// Lets the user read and set how long the printer waits for ink to dry. The slider's position is
// the unit used throughout: DryTime reads and writes positions, and only the label turns them into
// seconds. Construction creates the controls, then the texts and the exchange; a show made by the
// program then queries the port and reads the current position. Set and Read later use the same
// exchange, each under a TExchangeGuard.
TInkDry::TInkDry(QWidget *parent) : QDialog(parent)
{
    CreateControls();
    FormCreate();
}

TInkDry::~TInkDry() = default;

// The controls sit on pnlDry, which fills the fixed-size dialog. The captions here are replaced by
// FormCreate, and the title and note texts again at show.
void TInkDry::CreateControls()
{
    setObjectName(QStringLiteral("InkDry"));
    DesktopLook::SetUpDialog(this);
    setWindowTitle(QStringLiteral("墨水晾干等待时间"));
    setFixedSize(259, 197);
    pnlDry = new QFrame(this);
    pnlDry->setObjectName(QStringLiteral("pnlDry"));
    pnlDry->setGeometry(0, 0, 259, 197);
    grpInfo = new QGroupBox(QStringLiteral("说明"), pnlDry);
    grpInfo->setObjectName(QStringLiteral("grpInfo"));
    grpInfo->setGeometry(8, 17, 241, 72);
    lblInfo = new QLabel(QStringLiteral("说明"), grpInfo);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    DesktopLook::FitNote(lblInfo);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DesktopLook::NoteLayout(grpInfo)->addWidget(lblInfo);
    lblTitle = new QLabel(QStringLiteral("墨水晾干等待时间"), pnlDry);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(8, 95, 241, 16);
    // Half a second per step.
    const TScaleBar time = MakeScaleBar(pnlDry, "trckbrTime", "lblTime", QRect(0, 114, 249, 30), 0,
                                        DryTime::kMaxPosition, [](int position) {
                                            // Position 3 reads "1.5s" and position 4 reads "2s",
                                            // as QString::number drops a zero fraction.
                                            return QString::number(position * 0.5) + QLatin1Char('s');
                                        });
    trckbrTime = time.Bar;
    lblTime = time.Scale;
    btnSet = MakeButton(pnlDry, "btnSet", QStringLiteral("设置"), QRect(8, 165, 75, 25));
    btnRead = MakeButton(pnlDry, "btnRead", QStringLiteral("读取"), QRect(91, 165, 75, 25));
    btnReturn = MakeButton(pnlDry, "btnReturn", QStringLiteral("返回"), QRect(172, 165, 75, 25));
    connect(btnSet, &QPushButton::clicked, this, &TInkDry::btnSetClick);
    connect(btnRead, &QPushButton::clicked, this, &TInkDry::btnReadClick);
    connect(btnReturn, &QPushButton::clicked, this, &TInkDry::btnReturnClick);
    connect(trckbrTime, &QSlider::valueChanged, this, &TInkDry::trckbrTimeChange);
}

void TInkDry::FormCreate()
{
    setWindowTitle(g_GlobalString.ParametersCaption);
    grpInfo->setTitle(g_GlobalString.ParametersNoteTitle);
    btnReturn->setText(g_GlobalString.ParametersBtnReturn);
    btnSet->setText(g_GlobalString.ParametersBtnSet);
    btnRead->setText(g_GlobalString.ReadData);
    // Made before the first show, because FormShow queries the port through it.
    m_USBPort = std::make_unique<TFunctionExchange>(g_strPrinterName);
}

// Captions (with the mnemonics given at show) may need more than the
// designed widths.
void TInkDry::FitButtons()
{
    ButtonFit::FitRow({btnSet, btnRead, btnReturn}, 8, width() - 8);
}

void TInkDry::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Fitted on every show event, also one from the window system; only the exchange with the
    // printer is kept to shows made by the program.
    FitButtons();
    if (!event->spontaneous())
        FormShow();
}

// Fills in the item's texts before the printer is asked, so they are there even if no port is
// found. In that case the slider keeps its position and no read is tried.
void TInkDry::FormShow()
{
    const TSettingItem item = CurrentItem();
    setWindowTitle(item.Title);
    lblInfo->setText(item.Explain);
    lblTitle->setText(item.Note);
    lblTime->raise();
    TExchangeGuard guard(this);
    if (!m_USBPort->QueryPort(g_strCurrentPort)) {
        ShowHint(this, g_GlobalString.PrinterNotFound, MessageBox::Icon::Error);
        return;
    }
    ReadWithWaiting(this, [this] { return GetCurrentItemValueFromPrinterI(); });
}

bool TInkDry::GetItemValueFromUSBPrinterI(int &iPrinterItemValue)
{
    const QString model = Settings().SettingCommand;
    // The lambda refers to the local model name, so the query must be finished when QueryValue
    // returns.
    return QueryValue(
        this, [&](int &position) { return DryTime::Read(*m_USBPort, model, position); }, iPrinterItemValue);
}

bool TInkDry::GetCurrentItemValueFromPrinterI()
{
    return ReadCurrentValue(
        this, *m_USBPort, TNotFoundBox::HintError,
        [this](int &value) { return GetItemValueFromUSBPrinterI(value); }, m_iPrinterItemValue,
        [this](int value) { trckbrTime->setValue(value); });
}

// Writes the slider's position and reports the outcome. Success rests on the status of the write
// alone: the value is not read back, and m_iPrinterItemValue keeps the last value read.
void TInkDry::btnSetClick()
{
    TExchangeGuard guard(this);
    const QString model = Settings().SettingCommand;
    // Taken before the exchange starts, so the work sends a fixed number and does not touch the
    // slider.
    const int position = trckbrTime->value();
    const TFunctionStatus status = RunExchange(this, TExchangeKind::Work, [&] {
        return DryTime::Write(*m_USBPort, model, position);
    });
    if (status == TFunctionStatus::Ok)
        ShowHint(this, g_GlobalString.InkFinish, MessageBox::Icon::Information);
    else
        ShowStatus(this, status);
}

// Asks again on the port found at show, without a new port query.
void TInkDry::btnReadClick()
{
    TExchangeGuard guard(this);
    // The read runs first in any case. If it fails, the slider moves only when the scheme sets
    // AffirmReadDisable, and then to whatever m_iPrinterItemValue holds; otherwise it stays.
    if (GetItemValueFromUSBPrinterI(m_iPrinterItemValue) || Settings().AffirmReadDisable)
        trckbrTime->setValue(m_iPrinterItemValue);
}

void TInkDry::btnReturnClick()
{
    close();
}

void TInkDry::trckbrTimeChange()
{
    btnSet->setEnabled(true);
}
