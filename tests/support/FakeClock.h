// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "platform/Clock.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// A clock for tests: time moves only when someone sleeps or the test calls
// Advance(), so waits of minutes run instantly. Sleep() also yields the
// thread, so a real worker thread still gets processor time while another
// thread "waits" in a loop.
class TFakeClock : public IClock
{
public:
    explicit TFakeClock(uint64_t start = 1000000) : m_Now(start) {}

    uint64_t TickCount() override { return m_Now.load(); }

    void Sleep(uint32_t milliseconds) override
    {
        m_SleepCount.fetch_add(1);
        m_TotalSlept.fetch_add(milliseconds);
        Advance(milliseconds);
        std::this_thread::yield();
    }

    // Moves time forward and then calls the hook (if any) with the new time,
    // e.g. to let a simulated device change its state after N seconds.
    void Advance(uint64_t milliseconds)
    {
        const uint64_t now = m_Now.fetch_add(milliseconds) + milliseconds;
        std::function<void(uint64_t)> hook;
        {
            std::lock_guard<std::mutex> guard(m_HookMutex);
            hook = m_OnAdvance;
        }
        if (hook)
            hook(now);
    }

    void SetOnAdvance(std::function<void(uint64_t now)> hook)
    {
        std::lock_guard<std::mutex> guard(m_HookMutex);
        m_OnAdvance = std::move(hook);
    }

    uint64_t SleepCount() const { return m_SleepCount.load(); }
    uint64_t TotalSlept() const { return m_TotalSlept.load(); }

private:
    std::atomic<uint64_t> m_Now;
    std::atomic<uint64_t> m_SleepCount{0};
    std::atomic<uint64_t> m_TotalSlept{0};
    std::mutex m_HookMutex;
    std::function<void(uint64_t)> m_OnAdvance;
};

// Installs a fake clock for the lifetime of the scope, then restores the
// system clock.
class TFakeClockScope
{
public:
    explicit TFakeClockScope(uint64_t start = 1000000) : m_Clock(start)
    {
        Clock::SetClock(&m_Clock);
    }
    ~TFakeClockScope() { Clock::SetClock(nullptr); }
    TFakeClockScope(const TFakeClockScope &) = delete;
    TFakeClockScope &operator=(const TFakeClockScope &) = delete;

    TFakeClock &clock() { return m_Clock; }

private:
    TFakeClock m_Clock;
};
