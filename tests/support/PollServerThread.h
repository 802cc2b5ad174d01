// SPDX-License-Identifier: Apache-2.0
#pragma once

// The thread of a test peer (a scripted printer, a TCP port) that serves
// in poll() and must end when the test is done with the peer: Stop() makes
// the stop descriptor readable, waits for the thread and closes the pipe.

#include <functional>
#include <thread>
#include <unistd.h>

class TPollServerThread
{
public:
    TPollServerThread()
    {
        if (::pipe(m_pipe) != 0)
            m_pipe[0] = m_pipe[1] = -1;
    }
    ~TPollServerThread()
    {
        Stop();
        for (int fd : m_pipe) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    TPollServerThread(const TPollServerThread &) = delete;
    TPollServerThread &operator=(const TPollServerThread &) = delete;

    bool HasPipe() const { return m_pipe[0] >= 0; }
    // Readable once Stop() was called: the serving loop polls it and ends.
    int StopFd() const { return m_pipe[0]; }

    void Start(std::function<void()> serve) { m_thread = std::thread(std::move(serve)); }

    void Stop()
    {
        if (!m_thread.joinable())
            return;
        const char stop = 1;
        [[maybe_unused]] ssize_t n = ::write(m_pipe[1], &stop, 1);
        m_thread.join();
    }

private:
    int m_pipe[2] = {-1, -1};
    std::thread m_thread;
};
