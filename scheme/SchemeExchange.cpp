// SPDX-License-Identifier: Apache-2.0
// The setting command exchanges of the scheme model: thin members over the
// protocol code in comm/, handing it the model's global settings (which the
// USB worker may switch to the short time-out).

#include "scheme/SchemeOptions2.h"

#include "comm/HexString.h"
#include "comm/ReplyDecoding.h"
#include "comm/UsbExchange.h"

// Gives the scheme model its conversion, search and printer exchange calls by forwarding each to
// the HexString, Reply or UsbExchange code. The first two are static and use no model state. The
// exchanges pass m_Sections along with the caller's arguments and hand back the result unchanged,
// so buffers and byte counts are filled in directly in the caller's variables.
QByteArray TSchemeOptions2::HexString2AnsiString(const QString &strHexString, bool bVisibleConv)
{
    return HexString::CompactToBytes(strHexString, bVisibleConv);
}

// The sizes follow the order of the pointers: size1 belongs to pSub, size2 to pMem. Both are plain
// ints, so a swapped pair would still compile.
int TSchemeOptions2::FindMem(const void *pSub, const void *pMem, int size1, int size2)
{
    return Reply::FindMem(pSub, pMem, size1, size2);
}

// Set nBuf before each call and not just once, since the same variable brings back the delivered
// count and a reused one would ask for that many bytes.
bool TSchemeOptions2::DoWriteAndReadPrinter(int iUSBPrinter, const QString &strHexString,
                                            QByteArray &pBuf, int nBufMax, int &nBuf,
                                            bool bReadData, bool bResetFirst, int iTimeOutAdd,
                                            bool bFromFrame)
{
    return UsbExchange::DoWriteAndReadPrinter(m_Sections, iUSBPrinter, strHexString, pBuf, nBufMax,
                                              nBuf, bReadData, bResetFirst, iTimeOutAdd, bFromFrame);
}

// Differs from the overload above only in its first argument: an int picks the printer by index, a
// QString by name.
bool TSchemeOptions2::DoWriteAndReadPrinter(const QString &strPrinterName,
                                            const QString &strHexString, QByteArray &pBuf,
                                            int nBufMax, int &nBuf, bool bReadData,
                                            bool bResetFirst, int iTimeOutAdd, bool bFromFrame)
{
    return UsbExchange::DoWriteAndReadPrinter(m_Sections, strPrinterName, strHexString, pBuf,
                                              nBufMax, nBuf, bReadData, bResetFirst, iTimeOutAdd,
                                              bFromFrame);
}

bool TSchemeOptions2::WritePrinter(const QByteArray &pBufWrite)
{
    return UsbExchange::WritePrinter(m_Sections, pBufWrite);
}

// Here nBufRead comes before nBufMax, the reverse of DoWriteAndReadPrinter; both are integers, so
// take care when changing a call from one to the other.
bool TSchemeOptions2::WriteAndReadPrinter(const QByteArray &pBufWrite, bool bFromFrame,
                                          QByteArray &pBufRead, int &nBufRead, int nBufMax)
{
    return UsbExchange::WriteAndReadPrinter(m_Sections, pBufWrite, bFromFrame, pBufRead, nBufRead,
                                            nBufMax);
}
