// SPDX-License-Identifier: Apache-2.0
#include "ui/functions/AlignmentDialog.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "base/ProgramTexts.h"
#include "functions/Alignment.h"
#include "functions/ModelTables.h"
#include "platform/Trace.h"
#include "ui/functions/FunctionDialog.h"
#include "ui/functions/SliderScale.h"
#include "ui/main/ButtonFit.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/ExchangeGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QVBoxLayout>

using namespace FunctionDialog;

namespace {

// Builds the dialog that adjusts print head alignment one print mode at a time. The constructor
// creates the controls, then puts in the program's texts and opens the printer exchange; each
// non-spontaneous show arranges the controls for the model and reads the current value. The print
// mode and the last value read are shared state: the mode must be set before a read or a command,
// since both are built from it. The slider holds positions, not printer values, and Alignment
// converts between the two. Talks with the printer run under a TExchangeGuard.
QCheckBox *MakeCheck(QWidget *parent, const char *name, const QString &text, const QRect &place)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    return box;
}

} // namespace

TfrmInkSet::TfrmInkSet(QWidget *parent) : QDialog(parent)
{
    CreateControls();
    FormCreate();
}

TfrmInkSet::~TfrmInkSet() = default;

// The scheme's SettingCommand serves as the key for the layout, the commands and the value
// conversion. It is looked up at each call, so it follows the current settings.
QString TfrmInkSet::ModelCode() const
{
    return Settings().SettingCommand;
}

void TfrmInkSet::CreateControls()
{
    // The captions set here are placeholders that FormCreate replaces; the object names and places
    // stay.
    setObjectName(QStringLiteral("frmInkSet"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    DesktopLook::SetUpDialog(this);
    setWindowTitle(QStringLiteral("成列度调整"));
    setFixedSize(385, 251);
    lbl1 = new QLabel(QStringLiteral("参数选项："), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setGeometry(8, 8, 200, 16);
    // Positions 0 to 20 stand for -10 to 10 until the model says otherwise.
    const TScaleBar adjust = MakeScaleBar(this, "trckbrAdjust", "lblAdjust", QRect(7, 26, 371, 32), 0, 20,
                                          [](int position) {
                                              return QString::number(position - Alignment::kPositionOffset);
                                          });
    trckbrAdjust = adjust.Bar;
    lblAdjust = adjust.Scale;
    chkDraft = MakeCheck(this, "chkDraft", QStringLiteral("经济"), QRect(40, 80, 100, 20));
    chkNormal = MakeCheck(this, "chkNormal", QStringLiteral("标准"), QRect(150, 80, 100, 20));
    // Matches the initial m_iPrintMode of 2, the mode chkNormalClick chooses.
    chkNormal->setChecked(true);
    chkQuality = MakeCheck(this, "chkQuality", QStringLiteral("优质"), QRect(260, 80, 100, 20));
    cbbDPI = new QComboBox(this);
    cbbDPI->setObjectName(QStringLiteral("cbbDPI"));
    // The order matters: FormCreate renames entries 5 and 6 by index, and cbbDPIChange picks the
    // range and the mode by index.
    cbbDPI->addItems({QStringLiteral("300DPI"), QStringLiteral("600DPI"), QStringLiteral("1200DPI"),
                      QStringLiteral("2400DPI"), QStringLiteral("4800DPI"), QStringLiteral("水平微调"),
                      QStringLiteral("垂直微调")});
    cbbDPI->setCurrentIndex(1);
    cbbDPI->setGeometry(40, 78, 120, 22);
    // The list lies over the same strip as the three check boxes, so it stays hidden until
    // ArrangeForModel hides them.
    cbbDPI->hide();
    grp1 = new QGroupBox(QStringLiteral("说明："), this);
    grp1->setObjectName(QStringLiteral("grp1"));
    grp1->setGeometry(8, 106, 369, 100);
    lblInfo = new QLabel(grp1);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    DesktopLook::FitNote(lblInfo);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DesktopLook::NoteLayout(grp1)->addWidget(lblInfo);
    btnPrn = MakeButton(this, "btnPrn", QStringLiteral("打印"), QRect(8, 216, 70, 27));
    btnResult = MakeButton(this, "btnResult", QStringLiteral("调整结果"), QRect(82, 216, 70, 27));
    btnResult->hide();
    btnSet = MakeButton(this, "btnSet", QStringLiteral("设置"), QRect(156, 216, 70, 27));
    // Nothing can be sent until a slider change finds a position that has a value.
    btnSet->setEnabled(false);
    btnDefault = MakeButton(this, "btnDefault", QStringLiteral("默认值"), QRect(230, 216, 70, 27));
    btnClose = MakeButton(this, "btnClose", QStringLiteral("取消"), QRect(307, 216, 70, 27));
    connect(btnPrn, &QPushButton::clicked, this, &TfrmInkSet::btnPrnClick);
    connect(btnSet, &QPushButton::clicked, this, &TfrmInkSet::btnSetClick);
    connect(btnResult, &QPushButton::clicked, this, &TfrmInkSet::btnResultClick);
    connect(btnDefault, &QPushButton::clicked, this, &TfrmInkSet::btnDefaultClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmInkSet::btnCloseClick);
    // The boxes use clicked, which setChecked does not emit, so ChooseMode can untick the others
    // without starting further reads.
    connect(chkDraft, &QCheckBox::clicked, this, &TfrmInkSet::chkDraftClick);
    connect(chkNormal, &QCheckBox::clicked, this, &TfrmInkSet::chkNormalClick);
    connect(chkQuality, &QCheckBox::clicked, this, &TfrmInkSet::chkQualityClick);
    // Activated comes from a user's choice and not from setCurrentIndex, so setting the list up in
    // code leaves mode and range alone.
    connect(cbbDPI, qOverload<int>(&QComboBox::activated), this, &TfrmInkSet::cbbDPIChange);
    connect(trckbrAdjust, &QSlider::valueChanged, this, &TfrmInkSet::trckbrAdjustChange);
}

void TfrmInkSet::FormCreate()
{
    setWindowTitle(g_GlobalString.ParametersCaption);
    lbl1->setText(g_GlobalString.ParametersTitle);
    grp1->setTitle(g_GlobalString.ParametersNoteTitle);
    chkDraft->setText(g_GlobalString.DraftPrint);
    chkNormal->setText(g_GlobalString.NormalPrint2);
    chkQuality->setText(g_GlobalString.QualityPrint);
    btnPrn->setText(g_GlobalString.btnInkPrn);
    btnSet->setText(g_GlobalString.ParametersBtnSet);
    btnClose->setText(g_GlobalString.ParametersBtnReturn);
    btnDefault->setText(g_GlobalString.ParametersBtnDefault);
    btnResult->setText(g_GlobalString.PrintResult);
    cbbDPI->setItemText(5, ProgramText(TProgramText::HorizontalFine));
    cbbDPI->setItemText(6, ProgramText(TProgramText::VerticalFine));
    // The exchange is made for the printer named at construction and must exist before the first
    // show, which queries its port.
    m_USBPort = std::make_unique<TFunctionExchange>(g_strPrinterName);
}

void TfrmInkSet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; they must not start another exchange with the printer.
    if (!event->spontaneous())
        FormShow();
}

// Shows the mode controls that fit the model and sets the slider's range. It must run before the
// value is read, because QSlider clamps setValue to the range in force.
void TfrmInkSet::ArrangeForModel()
{
    using L = ModelTables::TAlignmentLayout;
    switch (ModelTables::Find(ModelCode()).Layout) {
    case L::ThreeModes:
        chkNormal->setText(g_GlobalString.NormalPrint2);
        chkQuality->show();
        btnResult->hide();
        break;
    case L::TwoModes:
        chkNormal->setText(g_GlobalString.NormalPrint);
        chkQuality->hide();
        btnResult->hide();
        break;
    case L::ResolutionList:
        cbbDPI->move(5, cbbDPI->y());
        cbbDPI->show();
        chkDraft->hide();
        chkNormal->hide();
        chkQuality->hide();
        btnResult->show();
        // The list layout labels plain positions: position 3 reads "3" here, where the default
        // labels give "-7".
        lblAdjust->SetLabel([](int position) { return QString::number(position); });
        trckbrAdjust->setMaximum(12);
        break;
    // Keeps the controls as CreateControls left them.
    case L::Designed:
        break;
    }
    // Fitted last, when the captions and the choice of shown buttons are settled.
    ButtonFit::FitRow({btnPrn, btnResult, btnSet, btnDefault, btnClose}, 4, width() - 8);
}

void TfrmInkSet::FormShow()
{
    const TSettingItem item = CurrentItem();
    lblInfo->setText(item.Explain);
    setWindowTitle(item.Title);
    ArrangeForModel();
    lblAdjust->raise();
    // Set before ReadAtShow, because ValueQuery copies the mode when it is built.
    m_iPrintMode = Alignment::kDefaultPrintMode;
    ReadAtShow();
}

// Port query into the current port, then the value of the current print
// mode with the waiting window.
void TfrmInkSet::ReadAtShow()
{
    TExchangeGuard guard(this);
    // Without a port there is nothing to ask: the user gets the hint and the slider stays where it
    // is.
    if (!m_USBPort->QueryPort(g_strCurrentPort)) {
        ShowHint(this, g_GlobalString.PrinterNotFound, MessageBox::Icon::Error);
        return;
    }
    ReadWithWaiting(this, [this] { return GetCurrentItemValueFromPrinterI(); });
}

// The query of the current print mode; it runs off the user-interface
// thread, so it takes what it needs from the dialog now.
TValueQuery TfrmInkSet::ValueQuery() const
{
    // Model and mode are copied, but the port is a plain pointer into m_USBPort, so the query must
    // not outlive the dialog.
    return [port = m_USBPort.get(), model = ModelCode(), mode = m_iPrintMode](int &value) {
        return Alignment::Read(*port, model, mode, value);
    };
}

bool TfrmInkSet::GetItemValueFromUSBPrinterI(int &iPrinterItemValue)
{
    return QueryValue(this, ValueQuery(), iPrinterItemValue);
}

// Supplies ReadCurrentValue with the query, the member that keeps the value and the step that
// moves the slider. The printer's value is turned into a position for this model first; the two
// scales need not agree.
bool TfrmInkSet::GetCurrentItemValueFromPrinterI()
{
    return ReadCurrentValue(
        this, *m_USBPort, TNotFoundBox::PrinterNameWarning,
        [this](int &value) { return GetItemValueFromUSBPrinterI(value); }, m_iPrinterItemValue,
        [this](int value) { trckbrAdjust->setValue(Alignment::PositionOfValue(ModelCode(), value)); });
}

void TfrmInkSet::PrintPattern(const QByteArray &command)
{
    TExchangeGuard guard(this);
    FunctionDialog::PrintPattern(this, *m_USBPort, command);
}

void TfrmInkSet::btnPrnClick()
{
    PrintPattern(Alignment::PatternCommand(ModelCode(), m_iPrintMode));
}

void TfrmInkSet::btnResultClick()
{
    PrintPattern(Alignment::ResultCommand(m_iPrintMode));
}

// Sends the chosen position in steps: check that the printer is ready, build the command, send it,
// read the value back. Success is reported only after ConfirmSet agrees. A printer that is not
// ready or a position without a command leaves the dialog open, while a failed send closes it.
void TfrmInkSet::btnSetClick()
{
    TExchangeGuard guard(this);
    const TFunctionStatus ready = m_USBPort->CheckReady(true);
    if (ready != TFunctionStatus::Ok) {
        ShowStatus(this, ready);
        return;
    }
    const TTagSections settings = Settings();
    QByteArray command;
    if (!Alignment::SetCommand(settings.SettingCommand, m_iPrintMode, CurrentItem(),
                               settings.InstructionTail, trckbrAdjust->value(), command)) {
        // Nothing was sent: the dialog stays for another choice.
        ShowHint(this, g_GlobalString.SetPrinterFail, MessageBox::Icon::Warning);
        return;
    }
    const TFunctionStatus status =
        RunExchange(this, TExchangeKind::Work, [&] { return m_USBPort->Send(command); });
    if (status != TFunctionStatus::Ok) {
        ShowSendFailure(this, status);
        close();
        return;
    }
    if (!ConfirmSet(this, ValueQuery(), m_iPrinterItemValue))
        return;
    // The slider follows the value ConfirmSet left in m_iPrinterItemValue, not the position that
    // was asked for.
    trckbrAdjust->setValue(Alignment::PositionOfValue(ModelCode(), m_iPrinterItemValue));
    btnClose->setText(g_GlobalString.ParametersBtnReturn);
    ShowHint(this, g_GlobalString.SetPrinterSuccessI, MessageBox::Icon::Information);
}

void TfrmInkSet::btnDefaultClick()
{
    // The item's default is a signed value, so it is shifted to a position: with the offset of 10,
    // a default of -2 gives position 8.
    trckbrAdjust->setValue(CurrentItem().ValueDefault + Alignment::kPositionOffset);
    // QSlider emits valueChanged only on a real change. The direct call updates the Set button
    // even when the slider already stood at the default.
    trckbrAdjustChange();
}

void TfrmInkSet::btnCloseClick()
{
    close();
}

void TfrmInkSet::ChooseMode(QCheckBox *ticked, int printMode)
{
    // A click that unticks the box changes nothing else: the mode stays as it was, even with no
    // box ticked.
    if (!ticked->isChecked())
        return;
    for (QCheckBox *box : {chkDraft, chkNormal, chkQuality})
        if (box != ticked)
            box->setChecked(false);
    // The mode must change before the read, or the slider would show the value of the former mode.
    // Ticking Draft while Normal is ticked gives mode 1, unticks Normal and reads mode 1.
    m_iPrintMode = printMode;
    ReadAtShow();
}

void TfrmInkSet::chkDraftClick()
{
    ChooseMode(chkDraft, 1);
}

void TfrmInkSet::chkNormalClick()
{
    ChooseMode(chkNormal, 2);
}

void TfrmInkSet::chkQualityClick()
{
    ChooseMode(chkQuality, 3);
}

void TfrmInkSet::cbbDPIChange(int index)
{
    const bool wide = index == 4 || index == 5;
    // Lowering the maximum also pulls the slider down: from position 15, a change to a range of 12
    // leaves it at 12, and valueChanged then checks the Set button again.
    trckbrAdjust->setMaximum(wide ? 16 : 12);
    m_iPrintMode = Alignment::PrintModeOfListEntry(index, m_iPrintMode);
}

// A position for which the item's rule has no value cannot be sent.
void TfrmInkSet::trckbrAdjustChange()
{
    int value = 0;
    // Only the result of the conversion counts here; the value itself is worked out again when the
    // command is built.
    btnSet->setEnabled(Alignment::ValueAtPosition(ModelCode(), CurrentItem(), trckbrAdjust->value(), value));
}
