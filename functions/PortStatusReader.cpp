// SPDX-License-Identifier: Apache-2.0
#include "functions/PortStatusReader.h"

#include "comm/USBPrinterPort.h"

// Forwards status requests to a USB port object, either owned or borrowed; m_pPort points at the
// one in use. m_Owned is declared first because m_pPort is initialized from it.
TUSBStatusReader::TUSBStatusReader()
    : m_Owned(std::make_unique<TUSBPrinterPort>(true)), m_pPort(m_Owned.get())
{
}

TUSBStatusReader::TUSBStatusReader(const TUSBPrinterPort &port) : m_pPort(&port) {}

// Defined here, where TUSBPrinterPort is a complete type, as unique_ptr needs to delete it.
TUSBStatusReader::~TUSBStatusReader() = default;

bool TUSBStatusReader::ReadStatus(const QString &portName, unsigned char &byStatus)
{
    return m_pPort->GetPrinterStatusByte(portName, byStatus);
}
