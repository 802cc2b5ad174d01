// SPDX-License-Identifier: Apache-2.0
#include "ui/main/PaintingWait.h"

#include "comm/ExchangeWait.h"
#include "platform/Clock.h"
#include "platform/widgets/WidgetsAvailable.h"
#include "ui/main/ExchangeGuard.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <memory>
#include <thread>

namespace {

// Shorter sleeps are the pauses of loops that process messages themselves.
constexpr uint32_t kShortestPaintingSleepMs = 50;

// Without an application object this is false, so Sleep and RunWhilePainting then block directly
// instead of starting an event loop.
bool OnUserInterfaceThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

class TPaintingClock : public IClock
{
public:
    uint64_t TickCount() override
    {
        const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
        return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
    }

    void Sleep(uint32_t milliseconds) override
    {
        if (milliseconds < kShortestPaintingSleepMs || !OnUserInterfaceThread()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            return;
        }
        // Taken before the loop starts and, as locals end in reverse order, released only after
        // the loop is gone.
        const std::unique_ptr<ExchangeWait::IScope> held = ExchangeWait::Begin();
        QEventLoop loop;
        // The loop is the timer's context object, so quit runs in its thread and cannot reach a
        // destroyed loop.
        QTimer::singleShot(int(milliseconds), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

} // namespace

void RunWhilePainting(QWidget *owner, const std::function<void()> &work)
{
    if (!OnUserInterfaceThread()) {
        work();
        return;
    }
    const TExchangeGuard guard(owner);
    const std::unique_ptr<ExchangeWait::IScope> held = ExchangeWait::Begin();
    QEventLoop loop;
    const std::unique_ptr<QThread> worker(QThread::create(work));
    // finished is emitted in the worker thread. Queuing delivers quit once exec is running; a
    // direct quit from work that ends at once would come before exec and be lost, leaving exec
    // waiting.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    loop.exec();
    // finished comes slightly before the thread really ends, and destroying a QThread that still
    // runs aborts the program.
    worker->wait();
}

void InstallPaintingSleep()
{
    if (!WidgetsAvailable())
        return;   // no windows to paint
    // SetClock gets a bare pointer, so the clock is static; a second call installs the same object
    // again.
    static TPaintingClock clock;
    Clock::SetClock(&clock);
}
