// SPDX-License-Identifier: Apache-2.0
#include "ui/functions/VerticalDialog.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "comm/PortNames.h"
#include "platform/Trace.h"
#include "ui/functions/FunctionDialog.h"
#include "ui/functions/SliderScale.h"
#include "ui/main/ButtonFit.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/ExchangeGuard.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QVBoxLayout>

using namespace FunctionDialog;

namespace {

// A group box holding the track bar of one scale and its labels: the fine
// scale numbers its positions, the coarse one counts them in three digits.
QGroupBox *MakeScaleBox(QWidget *parent, const char *name, const char *barName, const char *labelName,
                        Vertical::TScale scale, QSlider *&bar, TSliderScale *&label)
{
    // The box gets a size but no position; FormCreate moves the one in use into place.
    auto *box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->resize(302, 70);
    const Vertical::TScaleRange range = Vertical::Range(scale);
    // Position 3 reads "3" on the fine scale and "003" on the coarse one.
    const int digits = scale == Vertical::TScale::Fine ? 1 : 3;
    const TScaleBar scaleBar = MakeScaleBar(box, barName, labelName, QRect(6, 12, 290, 30), range.Minimum,
                                            range.Maximum, [digits](int position) {
                                                return QStringLiteral("%1").arg(position, digits, 10,
                                                                                QLatin1Char('0'));
                                            });
    // bar and label are references to the caller's pointers, so this is what fills the dialog's
    // fields.
    bar = scaleBar.Bar;
    label = scaleBar.Scale;
    return box;
}

} // namespace

// The order matters: FormCreate sets captions on the controls and moves the boxes that
// CreateControls makes.
THorizontal::THorizontal(QWidget *parent) : QDialog(parent)
{
    CreateControls();
    FormCreate();
}

// Defined here because the header only forward-declares TFunctionExchange, and unique_ptr needs
// the complete type to delete it.
THorizontal::~THorizontal() = default;

QSlider *THorizontal::ScaleBar() const
{
    // Reading and setting both go through this choice, so the hidden bar is never consulted for a
    // value.
    return m_Scale == Vertical::TScale::Fine ? trckbrpValue : trckbrpValue2;
}

void THorizontal::CreateControls()
{
    setObjectName(QStringLiteral("Horizontal"));
    DesktopLook::SetUpDialog(this);
    setWindowTitle(QStringLiteral("纵向调整"));
    setFixedSize(327, 261);
    lblpValue = new QLabel(QStringLiteral("当前纵向调整参数值："), this);
    lblpValue->setObjectName(QStringLiteral("lblpValue"));
    lblpValue->setGeometry(16, 8, 300, 16);
    grpType1 = MakeScaleBox(this, "grpType1", "trckbrpValue", "lblValue", Vertical::TScale::Fine,
                            trckbrpValue, lblValue);
    grpType2 = MakeScaleBox(this, "grpType2", "trckbrpValue2", "lblValue2", Vertical::TScale::Coarse,
                            trckbrpValue2, lblValue2);
    grpInfo = new QGroupBox(QStringLiteral("说明"), this);
    grpInfo->setObjectName(QStringLiteral("grpInfo"));
    grpInfo->setGeometry(16, 103, 302, 110);
    lblInfo = new QLabel(grpInfo);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    DesktopLook::FitNote(lblInfo);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DesktopLook::NoteLayout(grpInfo)->addWidget(lblInfo);
    btnPrn = MakeButton(this, "btnPrn", QStringLiteral("打印"), QRect(16, 225, 75, 27));
    btnSet = MakeButton(this, "btnSet", QStringLiteral("设置"), QRect(127, 225, 75, 27));
    // Stays off until a bar changes its value; trckbrpValueChange turns it on.
    btnSet->setEnabled(false);
    btnReturn = MakeButton(this, "btnReturn", QStringLiteral("返回"), QRect(243, 225, 75, 27));
    connect(btnPrn, &QPushButton::clicked, this, &THorizontal::btnPrnClick);
    connect(btnSet, &QPushButton::clicked, this, &THorizontal::btnSetClick);
    connect(btnReturn, &QPushButton::clicked, this, &THorizontal::btnReturnClick);
    connect(trckbrpValue, &QSlider::valueChanged, this, &THorizontal::trckbrpValueChange);
    // Both bars share one slot. valueChanged also fires when code moves the bar to a different
    // position, so showing a value read from the printer can enable the set button too.
    connect(trckbrpValue2, &QSlider::valueChanged, this, &THorizontal::trckbrpValueChange);
}

void THorizontal::FormCreate()
{
    // Replaces the captions given in CreateControls with those of the program's message table.
    setWindowTitle(g_GlobalString.ParametersCaption);
    btnPrn->setText(g_GlobalString.btnInkPrn);
    btnSet->setText(g_GlobalString.ParametersBtnSet);
    btnReturn->setText(g_GlobalString.ParametersBtnReturn);
    lblpValue->setText(g_GlobalString.ParametersTitle);
    grpInfo->setTitle(g_GlobalString.ParametersNoteTitle);
    m_USBPort = std::make_unique<TFunctionExchange>(g_strPrinterName);
    // The scale is fixed here, from the item current at construction. It has to be known before
    // ScaleBar or ValueQuery is used.
    m_Scale = Vertical::ScaleOfItem(CurrentItem().Name);
    QGroupBox *used = m_Scale == Vertical::TScale::Fine ? grpType1 : grpType2;
    QGroupBox *other = used == grpType1 ? grpType2 : grpType1;
    // Both boxes are made, but just one is shown. At y 27 with height 70 it ends at 97, above the
    // note box that starts at 103.
    used->move(16, 27);
    used->show();
    other->hide();
}

void THorizontal::showEvent(QShowEvent *event)
{
    // The row is fitted at each show event; with the fixed width of 327 its right limit is 319.
    QDialog::showEvent(event);
    // Captions (with the mnemonics given at show) may need more room.
    ButtonFit::FitRow({btnPrn, btnSet, btnReturn}, 8, width() - 8);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window, and must not start another exchange with the printer.
    if (!event->spontaneous())
        FormShow();
}

void THorizontal::FormShow()
{
    const TSettingItem item = CurrentItem();
    lblInfo->setText(item.Explain);
    setWindowTitle(item.Title);
    lblValue->raise();
    // Lives to the end of the function, so it spans both the port query and the read.
    TExchangeGuard guard(this);
    // When the query fails, the hint is shown and no read is tried; the bar keeps its position.
    if (!m_USBPort->QueryPort(g_strCurrentPort)) {
        ShowHint(this, g_GlobalString.PrinterNotFound, MessageBox::Icon::Error);
        return;
    }
    if (IsUSBPortName(g_strCurrentPort))
        ReadWithWaiting(this, [this] { return GetCurrentItemValueFromPrinterI(); });
}

TValueQuery THorizontal::ValueQuery() const
{
    // The closure holds the raw port pointer and a copy of the scale, so it must not be used after
    // the dialog, which owns the port, is gone.
    return [port = m_USBPort.get(), scale = m_Scale](int &value) { return Vertical::Read(*port, scale, value); };
}

bool THorizontal::GetItemValueFromUSBPrinterI(int &iPrinterItemValue)
{
    // Runs the same query that btnSetClick hands to ConfirmSet, so a plain read and a confirmation
    // ask the printer in the same way.
    return QueryValue(this, ValueQuery(), iPrinterItemValue);
}

bool THorizontal::GetCurrentItemValueFromPrinterI()
{
    // Supplies two callbacks: one reads the value from the printer, the other turns a printer
    // value into a bar position. The two numbers need not be equal, so a raw value must not go
    // straight to the bar.
    return ReadCurrentValue(
        this, *m_USBPort, TNotFoundBox::PrinterNameWarning,
        [this](int &value) { return GetItemValueFromUSBPrinterI(value); }, m_iPrinterItemValue,
        [this](int value) { ScaleBar()->setValue(Vertical::PositionOfValue(m_Scale, value)); });
}

void THorizontal::btnPrnClick()
{
    TExchangeGuard guard(this);
    // The pattern command takes no scale or bar position, so printing does not depend on what is
    // selected.
    PrintPattern(this, *m_USBPort, Vertical::PatternCommand());
}

void THorizontal::btnSetClick()
{
    TExchangeGuard guard(this);
    QByteArray command;
    // Each stage runs only if the one before it succeeded: check the printer, build the command,
    // send it. If SetCommand returns false, the status becomes Refused and nothing is sent.
    TFunctionStatus status = m_USBPort->CheckReady(true);
    if (status == TFunctionStatus::Ok)
        status = Vertical::SetCommand(m_Scale, ScaleBar()->value(), command)
                     ? RunExchange(this, TExchangeKind::Work, [&] { return m_USBPort->Send(command); })
                     : TFunctionStatus::Refused;
    if (status != TFunctionStatus::Ok) {
        ShowSendFailure(this, status);
        // After NotFound or Busy the dialog stays open, so the user can try again; any other
        // failure closes it once the message has been shown.
        if (status != TFunctionStatus::NotFound && status != TFunctionStatus::Busy)
            close();
        return;
    }
    // Sending alone does not count as success: without confirmation neither the bar nor the
    // success message is touched.
    if (!ConfirmSet(this, ValueQuery(), m_iPrinterItemValue))
        return;
    // The bar is set from m_iPrinterItemValue, the variable given to ConfirmSet, and not from the
    // position the user chose.
    ScaleBar()->setValue(Vertical::PositionOfValue(m_Scale, m_iPrinterItemValue));
    btnReturn->setText(g_GlobalString.ParametersBtnReturn);
    ShowHint(this, g_GlobalString.SetPrinterSuccessI, MessageBox::Icon::Information);
}

void THorizontal::btnReturnClick()
{
    close();
}

void THorizontal::trckbrpValueChange()
{
    // Nothing in this class disables the button again, so it stays usable after a set.
    btnSet->setEnabled(true);
}
