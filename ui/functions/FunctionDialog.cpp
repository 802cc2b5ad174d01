// SPDX-License-Identifier: Apache-2.0
#include "ui/functions/FunctionDialog.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "platform/Trace.h"
#include "scheme/SchemeOptions2.h"
#include "ui/functions/SliderScale.h"
#include "ui/main/ExchangeGuard.h"
#include "ui/main/PaintingWait.h"
#include "ui/main/Waiting.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSlider>
#include <QTimer>

#include <memory>

namespace FunctionDialog {

// Gives the function dialogs one way to talk to the printer: an exchange runs while the dialog
// keeps painting, comes back as a status, and the status becomes at most one message box.
// QueryValue, ConfirmSet, RunWork and PrintPattern all go through RunExchange and differ in
// whether and how they tell a failure. ReadWithWaiting shows a waiting window of its own and
// raises g_bWaitingShown, so that exchanges nested in its read do not open a second one. The
// current item and the settings are fetched from g_SchemeOptions on each call, and are empty
// records while it is null.
TSettingItem CurrentItem()
{
    TSettingItem item;
    if (g_SchemeOptions)
        g_SchemeOptions->GetItem(g_byPage, g_iItemIndex, item);
    return item;
}

TTagSections Settings()
{
    return g_SchemeOptions ? g_SchemeOptions->GlobalInfos() : TTagSections();
}

void ShowStatus(QWidget *owner, TFunctionStatus status, MessageBox::Icon icon)
{
    if (status != TFunctionStatus::Ok)
        ShowHint(owner, FunctionStatusText(status), icon);
}

void ShowHint(QWidget *owner, const QString &text, MessageBox::Icon icon)
{
    MessageBox::Show(g_GlobalString.HintTitle, text, icon, MessageBox::Ok, owner);
}

namespace {

// A waiting window of the dialogs is up (the show step's read).
bool g_bWaitingShown = false;

// Exchanges that end sooner show no waiting window.
constexpr int kWaitingWindowAfterMs = 200;

} // namespace

// Unlike RunExchange this shows the window at once, and events are processed before `read` starts
// so that the window gets a chance to be drawn.
bool ReadWithWaiting(QWidget *owner, const std::function<bool()> &read)
{
    TfrmWaiting waiting(owner);
    waiting.show();
    // Goes back to the previous value on leaving, not simply to false, so a nested call cannot
    // clear the flag of an outer one.
    const QScopedValueRollback shown(g_bWaitingShown, true);
    QCoreApplication::processEvents();
    const bool ok = read();
    if (ok) {
        // The guard covers just the pause. A failed read skips the pause, so the window goes away
        // before the caller's message appears.
        TExchangeGuard guard(owner);
        PauseAfterRead();
    }
    waiting.hide();
    return ok;
}

TFunctionStatus RunExchange(QWidget *owner, TExchangeKind kind,
                            const std::function<TFunctionStatus()> &exchange)
{
    // Filled by the timer's handler through a reference, and still null when the exchange ends
    // within 200 ms or another waiting window is already up.
    std::unique_ptr<TfrmWaiting> waiting;
    QTimer late;
    late.setSingleShot(true);
    QObject::connect(&late, &QTimer::timeout, [&] {
        if (g_bWaitingShown)
            return;
        waiting = std::make_unique<TfrmWaiting>(owner);
        waiting->ShowAction(kind == TExchangeKind::Read ? TfrmWaiting::TAction::Reading
                                                        : TfrmWaiting::TAction::Working);
        waiting->show();
    });
    late.start(kWaitingWindowAfterMs);
    // Counts as a failure unless the exchange itself reports something else.
    TFunctionStatus status = TFunctionStatus::Failed;
    // The timer fires only while events are processed, which happens inside this call. The
    // exchange writes `status` by reference, so the value is valid once the call has returned.
    RunWhilePainting(owner, [&] { status = exchange(); });
    late.stop();
    if (waiting)
        waiting->hide();
    return status;
}

// The result travels in `ok`. The status is there only to fit RunExchange, and its return value is
// dropped, so telling a failure is left to the caller.
bool RunWork(QWidget *owner, TExchangeKind kind, const std::function<bool()> &work)
{
    bool ok = false;
    RunExchange(owner, kind, [&] {
        ok = work();
        return ok ? TFunctionStatus::Ok : TFunctionStatus::Failed;
    });
    return ok;
}

void ShowReadFailure(QWidget *owner, TFunctionStatus status)
{
    if (status == TFunctionStatus::Ok)
        return;
    // These two are told even when the scheme sets AffirmReadDisable, which silences just the
    // remaining failures.
    if (status == TFunctionStatus::NotFound || status == TFunctionStatus::Busy) {
        ShowStatus(owner, status);
        return;
    }
    if (!Settings().AffirmReadDisable)
        MessageBox::Show(g_GlobalString.ErrorTitle, g_GlobalString.PrinterStatusError,
                         MessageBox::Icon::Warning, MessageBox::Ok, owner);
}

void ShowUnconfirmedSet(QWidget *owner)
{
    ShowHint(owner, g_GlobalString.SetPrinterCantAffirm, MessageBox::Icon::Warning);
}

bool QueryValue(QWidget *owner, const TValueQuery &query, int &value)
{
    // Read into a local first, so a query that fails halfway leaves the caller's value alone.
    int read = 0;
    const TFunctionStatus status = RunExchange(owner, TExchangeKind::Read, [&] { return query(read); });
    ShowReadFailure(owner, status);
    if (status != TFunctionStatus::Ok)
        return false;
    value = read;
    return true;
}

bool ConfirmSet(QWidget *owner, const TValueQuery &query, int &value)
{
    int read = 0;
    const TFunctionStatus status = RunExchange(owner, TExchangeKind::Read, [&] { return query(read); });
    if (status == TFunctionStatus::Ok) {
        value = read;
        return true;
    }
    // Here the function returns true with `value` unchanged: the caller keeps the number it sent,
    // not one read back.
    if (Settings().AffirmReadDisable)
        return true;
    ShowUnconfirmedSet(owner);
    return false;
}

TScaleBar MakeScaleBar(QWidget *parent, const char *barName, const char *scaleName, const QRect &place,
                       int minimum, int maximum, std::function<QString(int)> label)
{
    TScaleBar scaleBar;
    scaleBar.Bar = new QSlider(Qt::Horizontal, parent);
    scaleBar.Bar->setObjectName(QString::fromLatin1(barName));
    scaleBar.Bar->setGeometry(place);
    scaleBar.Bar->setRange(minimum, maximum);
    // One click beside the handle moves one step; Qt's default page of 10 would jump across a
    // short scale.
    scaleBar.Bar->setPageStep(1);
    scaleBar.Bar->setTickPosition(QSlider::TicksBelow);
    scaleBar.Scale = new TSliderScale(scaleBar.Bar, std::move(label), parent);
    scaleBar.Scale->setObjectName(QString::fromLatin1(scaleName));
    // Needs the bar's final geometry, so it comes after setGeometry.
    scaleBar.Scale->PlaceUnder();
    return scaleBar;
}

void PrintPattern(QWidget *owner, const TFunctionExchange &exchange, const QByteArray &command)
{
    // Checked before the question, so the user is not asked to confirm a pattern that cannot be
    // printed now.
    const TFunctionStatus ready = exchange.CheckReady(true);
    if (ready != TFunctionStatus::Ok) {
        ShowStatus(owner, ready);
        return;
    }
    if (MessageBox::Show(g_GlobalString.HintTitle, g_GlobalString.Adjust, MessageBox::Icon::Question,
                         MessageBox::Ok | MessageBox::Cancel, owner)
        != MessageBox::Ok)
        return;
    ShowSendFailure(owner, RunExchange(owner, TExchangeKind::Work, [&] { return exchange.Send(command); }));
}

// Ok passes through silently, because ShowStatus ignores it; callers can hand over any status
// without testing it.
void ShowSendFailure(QWidget *owner, TFunctionStatus status)
{
    ShowStatus(owner, status,
               status == TFunctionStatus::Failed ? MessageBox::Icon::Warning : MessageBox::Icon::Error);
}

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &text, const QRect &place)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    return button;
}

bool ReadCurrentValue(QWidget *owner, const TFunctionExchange &exchange, TNotFoundBox notFound,
                      const std::function<bool(int &)> &read, int &value,
                      const std::function<void(int)> &show)
{
    QString port;
    // Only tells whether the printer is there; the port text is not used further.
    if (!exchange.QueryPort(port)) {
        if (notFound == TNotFoundBox::HintError)
            ShowHint(owner, g_GlobalString.PrinterNotFound, MessageBox::Icon::Error);
        else
            MessageBox::Show(g_strPrinterName, g_GlobalString.PrinterNotFound, MessageBox::Icon::Warning,
                             MessageBox::Ok, owner);
        return false;
    }
    if (!read(value))
        return false;
    PS_TRACE("參數返回值: 【%s】返回值 = %d", qUtf8Printable(CurrentItem().Title), value);
    // Reached after a successful read only, so a failure leaves the dialog showing what it showed
    // before.
    show(value);
    return true;
}

} // namespace FunctionDialog
