// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "device/Printer.h"
#include "device/TransferLog.h"

#include <csignal>
#include <string>

namespace emu {

// The printer on the device side of a USB printer gadget (the kernel's
// f_printer, /dev/g_printerN). Bytes the host writes to the bulk-OUT pipe
// are read from the node; replies are written to it and wait in the
// gadget's queue until the host reads the bulk-IN pipe. The port-status byte
// the host reads (GET_PORT_STATUS) is set with GADGET_SET_PRINTER_STATUS
// whenever the printer's status changes.
//
// The node is kept open for the emulator's whole life: closing it clears
// the SELECTED bit of the status the host sees. A node that cannot be
// opened yet (the host has not configured the gadget) is retried, as is one
// whose gadget was unplugged and plugged in again.
class TGadgetPort
{
public:
    TGadgetPort(TPrinter &printer, TTransferLog &log, const TFaults &faults);
    ~TGadgetPort();

    // The gadget's configfs UDC file: the drop fault unplugs the gadget
    // through it (and plugs it in again a second later).
    void SetUdcFile(const std::string &path) { m_udcFile = path; }
    bool Open(const std::string &path, std::string &error);
    void Run(const volatile sig_atomic_t &stop);

private:
    bool Reopen();
    void SetStatus(TTime now);
    void Receive(TTime now);
    void TakeReadyReplies(TTime now);
    void Send();
    void EndJobIfIdle(TTime now);
    void Unplug(TTime now);
    void Disconnected(TTime now);
    int PollTimeout(TTime now) const;

    TPrinter &m_printer;
    TTransferLog &m_log;
    TFaults m_faults;
    std::string m_path;
    std::string m_udcFile;
    std::string m_udcName;
    int m_fd = -1;
    int m_status = -1;          // the status byte last given to the gadget
    TSession m_session;
    TBytes m_out;               // one transfer being written
    TTime m_lastReceived;
    bool m_dropped = false;
    TTime m_replugAt;
};

} // namespace emu
