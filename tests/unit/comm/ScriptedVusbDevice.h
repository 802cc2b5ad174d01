// SPDX-License-Identifier: Apache-2.0
#pragma once

// A virtual USB printer for tests that plays a script: it speaks the vusb
// protocol on a Unix socket, records every byte written to it, hands out
// queued reply chunks on READ (one chunk, or part of it, per READ) and
// answers a READ with nothing queued at once with the time-out status, so
// time-outs cost no real time. It can accept fewer bytes than written.

#include "tests/support/PollServerThread.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

class TScriptedVusbDevice
{
public:
    // Listens on `socketPath` (its folder must exist).
    TScriptedVusbDevice(const QString &socketPath, const QByteArray &deviceId);
    ~TScriptedVusbDevice();

    bool IsListening() const { return m_listenFd >= 0; }

    void QueueReply(const QByteArray &chunk);
    // A chunk that becomes readable only once a WRITE has arrived (the
    // printer's answer to the command, as opposed to stale data).
    void QueueReplyAfterWrite(const QByteArray &chunk);
    // Every READ waits this long before answering (real time).
    void SetReadDelayMs(int milliseconds) { m_readDelayMs = milliseconds; }
    // Every READ returns `chunk` again (for endless senders); empty stops.
    void SetEndlessReply(const QByteArray &chunk);
    // WRITE accepts at most this many bytes (-1: all).
    void SetWriteLimit(int limit) { m_writeLimit = limit; }
    void SetStatus(unsigned char status) { m_status = status; }

    QByteArray Written() const;
    QList<uint8_t> Opcodes() const;   // every request, in order
    int ReadRequests() const;
    QList<uint32_t> ReadMaxCounts() const;

private:
    void Serve();
    bool ServeConnection(int fd);
    bool Answer(int fd, uint8_t opcode, const QByteArray &payload);

    QString m_path;
    QByteArray m_deviceId;
    int m_listenFd = -1;
    TPollServerThread m_server;

    mutable std::mutex m_mutex;
    std::deque<QByteArray> m_replies;
    std::deque<QByteArray> m_afterWrite;
    QByteArray m_endless;
    QByteArray m_written;
    QList<uint8_t> m_opcodes;
    QList<uint32_t> m_readMax;
    std::atomic<int> m_writeLimit{-1};
    std::atomic<int> m_readDelayMs{0};
    std::atomic<unsigned char> m_status{0x18};
};
