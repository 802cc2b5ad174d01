// SPDX-License-Identifier: Apache-2.0
#include "comm/UsbExchange.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "comm/ExchangeHold.h"
#include "comm/HexString.h"
#include "comm/PortNames.h"
#include "comm/PrinterDiscovery.h"
#include "comm/ReplyRule.h"
#include "comm/ThreadRWPrinter.h"
#include "platform/MessageBox.h"
#include "platform/Trace.h"

#include <memory>

namespace UsbExchange {
namespace {

// Runs one command exchange with a USB printer on a worker thread and decides whether the reply
// may be used. The raw-byte calls check the printer named in g_strPrinterName, turn the bytes into
// hex and use the by-name form, which resolves the name to a port and then to an index for the USB
// form. There the port's hold is entered before the worker starts, and a requested reply is kept
// only if it answers the command. nBuf carries the asked count in and the delivered count out.
constexpr int kShortTimeoutMs = 1500;
constexpr int kWriteOnlyBufferMax = 1023;
constexpr int kWriteAndReadTimeoutAdd = 10;

// The printer named on the command line is there and on line; otherwise
// tells the user so.
bool CurrentPrinterReachable()
{
    QString port;
    bool onLine = false;
    // An on-line printer on a port that is not USB passes here; the by-name form then turns it
    // away without a box.
    if (GetPrinterPort(g_strPrinterName, port, onLine) && onLine)
        return true;
    MessageBox::Show(g_GlobalString.HintTitle, g_GlobalString.PrinterNotFound,
                     MessageBox::Icon::Error);
    return false;
}

// A reply counts only when it answers the command sent (ReplyRule.h); bytes
// before the answer are left out, so a caller that reads at fixed places
// from the first byte reads the answer's.
bool KeepAnswer(const QString &strHexString, QByteArray &pBuf, int &nBuf)
{
    const QByteArray command = HexString::CompactToBytes(strHexString, false, HexString::InvalidPair::Zero);
    const ReplyRule::TRule rule = ReplyRule::RuleFor(command);
    // Nothing delivered (a reply longer than the buffer): nothing to decode.
    if (nBuf <= 0 || command.isEmpty() || rule.Kind == ReplyRule::TKind::Unchecked)
        return true;
    const QByteArray delivered = pBuf.left(nBuf);
    const ReplyRule::TAnswer answer = ReplyRule::FindAnswer(rule, delivered, 0);
    if (!answer.Complete) {
        PS_TRACE("DoWriteAndReadPrinter: the %d bytes read do not answer %s", nBuf,
                 qUtf8Printable(strHexString));
        // pBuf still holds the refused bytes, so callers must go by nBuf.
        nBuf = 0;
        return false;
    }
    // With 20 bytes delivered and the answer starting at 3, pBuf and nBuf shrink to 17. Menu
    // replies keep their leading bytes.
    if (answer.Start > 0 && rule.Kind != ReplyRule::TKind::Menu) {
        PS_TRACE("DoWriteAndReadPrinter: %d bytes before the answer left out", int(answer.Start));
        pBuf = delivered.mid(answer.Start);
        nBuf = int(pBuf.size());
    }
    return true;
}

} // namespace

int ReadTimeout(const TTagSections &settings, int iTimeOutAdd)
{
    return settings.AffirmReadDisable ? kShortTimeoutMs : settings.TimeOutPage + iTimeOutAdd;
}

bool DoWriteAndReadPrinter(TTagSections &settings, int iUSBPrinter, const QString &strHexString,
                           QByteArray &pBuf, int nBufMax, int &nBuf, bool bReadData,
                           bool bResetFirst, int iTimeOutAdd, bool bFromFrame)
{
    // Worked out before the run, because the worker may switch AffirmReadDisable on; ReplyMissed
    // must get the time-out this exchange used.
    const int timeout = ReadTimeout(settings, iTimeOutAdd);
    // Lives until the function returns, so it spans both the worker's run and the check of its
    // reply.
    TExchangeHold hold;
    if (!hold.Enter(USBPortNameOfIndex(iUSBPrinter))) {
        if (bReadData)
            nBuf = 0;
        return false;
    }
    auto worker = std::make_unique<TRWPrinter>(settings);
    // A negative nBuf is passed as 0; converted directly, -1 would ask for 4294967295 bytes.
    worker->SetParameters(iUSBPrinter, strHexString, bReadData, timeout, 0, bResetFirst,
                          settings.SleepBeforeRead, uint32_t(std::max(nBuf, 0)));
    worker->RunAndWait();

    bool result = worker->m_bResult;
    if (bReadData) {
        // When no bytes were asked for, a successful run still returns true, with nBuf 0.
        if (result && nBuf > 0) {
            worker->GetData(pBuf, nBufMax, bFromFrame, nBuf);
            // A reply too long for the buffer leaves nBuf at 0 and the result true, so success
            // alone does not mean there are bytes to read.
            result = KeepAnswer(strHexString, pBuf, nBuf);
        } else {
            nBuf = 0;   // nothing was delivered; never leave the asked count behind
        }
        if (!result)
            hold.ReplyMissed(timeout);
    }
    return result;
}

bool DoWriteAndReadPrinter(TTagSections &settings, const QString &printerName,
                           const QString &strHexString, QByteArray &pBuf, int nBufMax, int &nBuf,
                           bool bReadData, bool bResetFirst, int iTimeOutAdd, bool bFromFrame)
{
    QString port;
    bool onLine = false;
    if (!GetPrinterPort(printerName, port, onLine) || !onLine || !IsUSBPortName(port)) {
        PS_TRACE("DoWriteAndReadPrinter: %s is not an on-line USB printer", qUtf8Printable(printerName));
        if (bReadData)
            nBuf = 0;
        return false;
    }
    const int index = FindUSBPrinterIndexByPort(port);
    return DoWriteAndReadPrinter(settings, index, strHexString, pBuf, nBufMax, nBuf, bReadData,
                                 bResetFirst, iTimeOutAdd, bFromFrame);
}

bool WritePrinter(TTagSections &settings, const QByteArray &pBufWrite)
{
    if (!CurrentPrinterReachable())
        return false;
    QByteArray reply;
    // Only handed on to the worker: with bReadData false, neither the count nor the reply is
    // filled in.
    int count = kWriteOnlyBufferMax + 1;
    return DoWriteAndReadPrinter(settings, g_strPrinterName, HexString::FromBytes(pBufWrite, QString()),
                                 reply, kWriteOnlyBufferMax, count, false, false, 0, true);
}

bool WriteAndReadPrinter(TTagSections &settings, const QByteArray &pBufWrite, bool bFromFrame,
                         QByteArray &pBufRead, int &nBufRead, int nBufMax)
{
    if (!CurrentPrinterReachable())
        return false;
    return DoWriteAndReadPrinter(settings, g_strPrinterName, HexString::FromBytes(pBufWrite, QString()),
                                 pBufRead, nBufMax, nBufRead, true, false, kWriteAndReadTimeoutAdd,
                                 bFromFrame);
}

} // namespace UsbExchange
