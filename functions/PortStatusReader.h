// SPDX-License-Identifier: Apache-2.0
#pragma once

// The one-byte port status of a printer, asked by the printer's port name.
// Only USB printers have one; on every other port the status is unknown.
// Actions and waits take the reader as an interface so that tests can play
// a printer whose status changes over (fake) time.

#include <QString>

#include <memory>

class TUSBPrinterPort;

class IPortStatusReader
{
public:
    virtual ~IPortStatusReader() = default;
    // False when the port has no status (not a USB port, no attached USB
    // printer on it) or it cannot be read.
    virtual bool ReadStatus(const QString &portName, unsigned char &byStatus) = 0;
};

// The production reader: GetPrinterStatusByte of a TUSBPrinterPort, whose
// list of attached USB printers is taken once, when it is made.
class TUSBStatusReader : public IPortStatusReader
{
public:
    // Lists the attached USB printers now and keeps the list.
    TUSBStatusReader();
    // Uses a list owned elsewhere (a dialog's m_USBPort); it must outlive
    // the reader.
    explicit TUSBStatusReader(const TUSBPrinterPort &port);
    ~TUSBStatusReader() override;

    bool ReadStatus(const QString &portName, unsigned char &byStatus) override;

private:
    std::unique_ptr<TUSBPrinterPort> m_Owned;
    const TUSBPrinterPort *m_pPort = nullptr;
};

// Status bytes the printer functions act on.
namespace PortStatus {
constexpr unsigned char Ready = 0x18;          // on line, no error: an action ended well
constexpr unsigned char Busy = 0x1F;           // printer working: no action starts
constexpr unsigned char BlackInkOut = 0x1A;    // black ink box empty
constexpr unsigned char RedInkOut = 0x4A;      // red ink box empty
constexpr unsigned char PaperOut = 0x20;       // the paper-empty bit of the port status
constexpr unsigned char NoInkBox = 0x39;       // ink box missing
constexpr unsigned char Cleaning = 0x2A;       // head, deep or bearing cleaning
constexpr unsigned char HeadChange = 0x2C;     // print-head change
constexpr unsigned char BoxChange = 0x2E;      // ink-box change
} // namespace PortStatus
