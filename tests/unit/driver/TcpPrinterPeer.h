// SPDX-License-Identifier: Apache-2.0
#pragma once

// A raw TCP printer port for tests (the socket:// device of a queue): it
// accepts one connection, collects the request (the number of bytes the
// test expects), sends the scripted reply and keeps the connection open
// until it is destroyed.

#include "tests/support/PollServerThread.h"

#include <QByteArray>

#include <mutex>

class TTcpPrinterPeer
{
public:
    TTcpPrinterPeer(int expectedRequestBytes, const QByteArray &reply);
    ~TTcpPrinterPeer();

    int Port() const { return m_port; }
    QByteArray Received() const;

private:
    void Serve(int expected, QByteArray reply);

    int m_listenFd = -1;
    int m_port = 0;
    TPollServerThread m_server;
    mutable std::mutex m_mutex;
    QByteArray m_received;
};
