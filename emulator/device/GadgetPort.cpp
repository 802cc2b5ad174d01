// SPDX-License-Identifier: Apache-2.0
#include "device/GadgetPort.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <linux/usb/g_printer.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace emu {

namespace {

// A host that has sent nothing for this long has ended its job: what is
// left is print data, as when a vusb handle closes.
constexpr auto kJobIdle = std::chrono::seconds(2);
constexpr auto kReplugDelay = std::chrono::seconds(1);
constexpr auto kRetry = std::chrono::milliseconds(50);

std::string ReadLine(const std::string &path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

bool WriteText(const std::string &path, const std::string &text)
{
    std::ofstream out(path);
    out << text << '\n';
    out.flush();
    return bool(out);
}

} // namespace

TGadgetPort::TGadgetPort(TPrinter &printer, TTransferLog &log, const TFaults &faults)
    : m_printer(printer), m_log(log), m_faults(faults)
{
}

TGadgetPort::~TGadgetPort()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool TGadgetPort::Open(const std::string &path, std::string &error)
{
    m_path = path;
    if (access(path.c_str(), R_OK | W_OK) != 0) {
        error = "cannot use " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!m_udcFile.empty()) {
        m_udcName = ReadLine(m_udcFile);
        if (m_udcName.empty()) {
            error = m_udcFile + " names no UDC: the gadget is not plugged in";
            return false;
        }
    }
    Reopen();   // ENODEV until the host has configured the gadget: retried
    return true;
}

bool TGadgetPort::Reopen()
{
    if (m_fd >= 0)
        return true;
    m_fd = open(m_path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    m_status = -1;
    return m_fd >= 0;
}

void TGadgetPort::Run(const volatile sig_atomic_t &stop)
{
    m_lastReceived = TClock::now();
    while (!stop) {
        TTime now = TClock::now();
        if (m_dropped && now >= m_replugAt) {
            WriteText(m_udcFile, m_udcName);
            m_dropped = false;
        }
        if (m_fd < 0 && !Reopen()) {
            std::this_thread::sleep_for(kRetry);
            continue;
        }
        SetStatus(now);
        TakeReadyReplies(now);
        EndJobIfIdle(now);

        pollfd p{m_fd, short(POLLIN | (m_out.empty() ? 0 : POLLOUT)), 0};
        const int n = poll(&p, 1, PollTimeout(now));
        if (n < 0 && errno != EINTR)
            break;
        if (n <= 0)
            continue;
        now = TClock::now();
        if (p.revents & (POLLERR | POLLHUP)) {
            // No host has the gadget configured (unplugged): what was queued
            // is gone. An unbound gadget gets a new node when it is bound
            // again, so the node is opened anew.
            Disconnected(now);
            continue;
        }
        if (p.revents & POLLIN)
            Receive(now);
        if (p.revents & POLLOUT)
            Send();
    }
}

// The gadget takes the status byte by value; SELECTED (0x10) is part of
// the printer's own status bytes.
void TGadgetPort::SetStatus(TTime now)
{
    const int status = m_printer.PortStatus(now);
    if (status == m_status)
        return;
    if (ioctl(m_fd, GADGET_SET_PRINTER_STATUS, static_cast<unsigned long>(status)) < 0) {
        std::fprintf(stderr, "printer-emulator: cannot set the port status: %s\n", std::strerror(errno));
        return;
    }
    m_status = status;
}

void TGadgetPort::Receive(TTime now)
{
    uint8_t buf[65536];
    const ssize_t n = read(m_fd, buf, sizeof buf);
    if (n <= 0)
        return;   // EAGAIN, or ENODEV while the host resets the interface
    m_lastReceived = now;
    m_log.Write('W', buf, size_t(n), now);
    const int before = m_session.requests;
    m_printer.Receive(m_session, buf, size_t(n), now);
    if (m_faults.drop && m_session.requests > before)
        Unplug(now);
}

// Replies that are ready go out as one transfer, up to a reply that must
// be a transfer of its own.
void TGadgetPort::TakeReadyReplies(TTime now)
{
    while (m_out.empty() && m_session.HasReady(now)) {
        bool first = true;
        while (m_session.HasReady(now) && (first || !m_session.out.front().ownTransfer)) {
            Append(m_out, m_session.out.front().bytes);
            m_session.out.pop_front();
            first = false;
        }
        if (m_out.empty())
            continue;   // an empty reply (truncate=0): nothing to send
        m_log.Write('R', m_out.data(), m_out.size(), now);
        Send();
    }
}

void TGadgetPort::Send()
{
    while (!m_out.empty()) {
        const ssize_t n = write(m_fd, m_out.data(), m_out.size());
        if (n <= 0)
            return;   // the gadget's queue is full: POLLOUT says when to go on
        m_out.erase(m_out.begin(), m_out.begin() + n);
    }
}

void TGadgetPort::EndJobIfIdle(TTime now)
{
    if ((m_session.jobData || !m_session.pending.empty()) && now - m_lastReceived >= kJobIdle)
        m_printer.Close(m_session, now);
}

// The drop fault: the printer takes the request and falls off the bus
// before it answers; it is back a second later with nothing queued.
void TGadgetPort::Unplug(TTime now)
{
    m_session.out.clear();
    m_out.clear();
    if (m_udcFile.empty())
        return;   // without the UDC file it only never answers
    WriteText(m_udcFile, "");
    Disconnected(now);
    m_dropped = true;
    m_replugAt = now + kReplugDelay;
}

void TGadgetPort::Disconnected(TTime now)
{
    m_printer.Close(m_session, now);
    m_session.out.clear();
    m_out.clear();
    close(m_fd);
    m_fd = -1;
}

int TGadgetPort::PollTimeout(TTime now) const
{
    TTime next = now + std::chrono::seconds(1);
    if (!m_session.out.empty())
        next = std::min(next, m_session.out.front().readyAt);
    if (auto event = m_printer.NextEvent())
        next = std::min(next, *event);
    if (m_session.jobData || !m_session.pending.empty())
        next = std::min(next, m_lastReceived + kJobIdle);
    if (m_dropped)
        next = std::min(next, m_replugAt);
    if (next <= now)
        return 0;
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(next - now).count();
    return int((us + 999) / 1000);
}

} // namespace emu
