// SPDX-License-Identifier: Apache-2.0
#include "ui/main/EndOnSignal.h"

#include "platform/TerminationSignal.h"
#include "platform/Trace.h"
#include "platform/widgets/WidgetsAvailable.h"
#include "ui/main/ExchangeGuard.h"
#include "ui/main/Waiting.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

bool g_bEnding = false;
constexpr int kCheckIntervalMs = 50;

// Every visible window but the waiting window, whose wait the program ends
// by itself.
void CloseWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        windows.append(window);
    for (const QPointer<QWidget> &window : windows) {
        if (window && window->isVisible() && !qobject_cast<TfrmWaiting *>(window.data()))
            window->close();
    }
}

} // namespace

bool ProgramEnding()
{
    return g_bEnding;
}

void EndProgram(int signal, std::function<void(int status)> quit)
{
    if (g_bEnding)
        return;
    g_bEnding = true;
    PS_TRACE("signal %d: the program ends", signal);
    CloseWindows();
    // A window busy with the printer closes when its exchange ends; a box
    // shown meanwhile is closed as well.
    auto *check = new QTimer(qApp);
    check->setInterval(kCheckIntervalMs);
    QObject::connect(check, &QTimer::timeout, check, [check, signal, quit = std::move(quit)] {
        if (TExchangeGuard::AnyBusy()) {
            CloseWindows();
            return;
        }
        check->deleteLater();
        check->stop();
        g_bEnding = false;
        quit(128 + signal);
    });
    check->start();
}

void InstallEndOnSignal()
{
    if (!WidgetsAvailable())
        return;
    TerminationSignal::Install([](int signal) { EndProgram(signal, QCoreApplication::exit); });
}
