// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "device/Printer.h"
#include "device/TransferLog.h"

#include <csignal>
#include <deque>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace emu {

// The printer's transports: a Unix stream socket speaking the vusb protocol
// (one connection = one open handle) and, optionally, a raw TCP port where
// bytes go in and replies come out. One thread, one poll loop; a client that
// sends junk or vanishes only loses its own connection.
class TServer
{
public:
    TServer(TPrinter &printer, TTransferLog &log, const TFaults &faults);
    ~TServer();

    bool ListenVusb(const std::string &path, std::string &error);
    bool ListenTcp(const std::string &hostPort, std::string &error, int &port);
    void Run(const volatile sig_atomic_t &stop);

private:
    struct TConnection
    {
        int fd = -1;
        bool vusb = true;
        TSession session;
        TBytes in;
        TBytes out;
        bool readPending = false;
        uint32_t readMax = 0;
        TTime readDeadline;
        bool closeAfterFlush = false;
        bool dead = false;
    };

    void Accept(int listener, bool vusb);
    void ReceiveFrom(TConnection &c, TTime now);
    void SendTo(TConnection &c);
    void ProcessVusb(TConnection &c, TTime now);
    void HandleRequest(TConnection &c, uint8_t op, const TBytes &payload, TTime now);
    void Service(TConnection &c, TTime now);
    bool AnswerRead(TConnection &c, TTime now);
    void Respond(TConnection &c, uint8_t status, const TBytes &payload);
    int PollTimeout(TTime now) const;
    void CloseDead(TTime now);

    TPrinter &m_printer;
    TTransferLog &m_log;
    TFaults m_faults;
    int m_vusbFd = -1;
    int m_tcpFd = -1;
    std::string m_vusbPath;
    ino_t m_vusbInode = 0;
    std::vector<std::unique_ptr<TConnection>> m_connections;
    // Replies still in the printer's output buffer when a USB handle closed:
    // a USB printer keeps them for the next handle that reads, as the read
    // of a menu sent after its length relies on.
    std::deque<TChunk> m_unreadUsbReplies;
};

} // namespace emu
