// SPDX-License-Identifier: Apache-2.0
#include "platform/MessageBox.h"
#include "platform/MessageBoxPresenter.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <array>
#include <cstdio>
#include <utility>

namespace MessageBox {
namespace {

Interceptor g_Interceptor;
Presenter g_Presenter;

// In the order a box offers them (OK, Yes, Abort, Retry first).
constexpr std::array<Button, 7> kButtons{Ok, Yes, Abort, Retry, Ignore, No, Cancel};

int ValidButtons(int buttons)
{
    int valid = 0;
    for (Button button : kButtons)
        valid |= buttons & button;
    return valid ? valid : Ok;
}

ButtonCaptions &Captions()
{
    static ButtonCaptions captions;   // made on first use: installed from static set-up
    return captions;
}

// No screen to show it on: the text goes to standard error.
int ReportOnStandardError(const Request &request)
{
    QString text = request.Text;
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(request.Caption), qUtf8Printable(text));
    std::fflush(stderr);
    return CloseAnswer(request.Buttons);
}

// A box asked for on a worker thread (a lower layer that reports a missing
// printer during an exchange run off the user-interface thread) is shown
// by the user-interface thread, which keeps its event loop running while
// such an exchange lasts; the worker waits for the answer.
bool OffTheWindowThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() != app->thread() && (g_Presenter || g_Interceptor);
}

} // namespace

int CloseAnswer(int buttons)
{
    if (buttons & Cancel)
        return Cancel;
    if (buttons & No)
        return No;
    for (Button button : kButtons)
        if (buttons & button)
            return button;
    return Ok;
}

int Show(const Request &request)
{
    if (OffTheWindowThread()) {
        int answer = CloseAnswer(request.Buttons);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { answer = Show(request); }, Qt::BlockingQueuedConnection);
        return answer;
    }
    Request checked = request;
    checked.Buttons = ValidButtons(request.Buttons);
    if (Captions()) {
        for (Button button : kButtons) {
            const QString text = checked.Buttons & button ? Captions()(button) : QString();
            if (!text.isEmpty() && !checked.ButtonTexts.contains(button))
                checked.ButtonTexts.insert(button, text);
        }
    }
    if (g_Interceptor)
        return g_Interceptor(checked);
    if (g_Presenter)
        return g_Presenter(checked);
    return ReportOnStandardError(checked);
}

int Show(const QString &caption, const QString &text, Icon icon, int buttons, QWidget *owner)
{
    return Show(Request{caption, text, icon, buttons, owner});
}

void SetButtonCaptions(ButtonCaptions captions) { Captions() = std::move(captions); }

void SetInterceptor(Interceptor interceptor) { g_Interceptor = std::move(interceptor); }

void SetPresenter(Presenter presenter) { g_Presenter = std::move(presenter); }

} // namespace MessageBox
