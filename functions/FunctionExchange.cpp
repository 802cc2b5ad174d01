// SPDX-License-Identifier: Apache-2.0
#include "functions/FunctionExchange.h"

#include "base/GlobalString.h"
#include "comm/DriverChannel.h"
#include "comm/HexString.h"
#include "functions/PrinterReadiness.h"
#include "platform/Trace.h"

// Runs one printer command from readiness check to reply and turns the outcome into message text
// and caption. Exchange calls CheckReady first and touches the driver channel only when that
// returns Ok; Send is the same path with no reply expected. The printer name and the USB status
// reader are set up once per object and shared by all its calls.
QString FunctionStatusText(TFunctionStatus status)
{
    switch (status) {
    case TFunctionStatus::Ok:
        return QString();
    case TFunctionStatus::NotFound:
        return ReadinessMessage(TReadiness::NotFound);
    case TFunctionStatus::Busy:
        return ReadinessMessage(TReadiness::Busy);
    case TFunctionStatus::ReadFailed:
        return g_GlobalString.PrinterStatusError;
    case TFunctionStatus::Refused:
    case TFunctionStatus::Failed:
        break;
    }
    // Refused and Failed share this text, as would a status without a case of its own.
    return g_GlobalString.SetPrinterFail;
}

QString FunctionStatusCaption(TFunctionStatus status)
{
    return status == TFunctionStatus::ReadFailed ? g_GlobalString.ErrorTitle : g_GlobalString.HintTitle;
}

bool ReportsFunctionStatus(TFunctionStatus status, bool affirmReadDisable)
{
    if (status == TFunctionStatus::Ok)
        return false;
    return !(status == TFunctionStatus::ReadFailed && affirmReadDisable);
}

TFunctionExchange::TFunctionExchange(const QString &printerName)
    : m_strPrinterName(printerName), m_USBPort(std::make_unique<TUSBStatusReader>())
{
}

// Defined here because the header only forward-declares TUSBStatusReader, and unique_ptr needs the
// complete type to delete it.
TFunctionExchange::~TFunctionExchange() = default;

bool TFunctionExchange::QueryPort(QString &port) const
{
    return PrinterCheck::PortOnLine(m_strPrinterName, port);
}

bool TFunctionExchange::StatusByte(const QString &port, uint8_t &status) const
{
    // Reading into a local leaves the caller's status unchanged when the read fails.
    unsigned char byte = 0;
    if (!m_USBPort->ReadStatus(port, byte))
        return false;
    status = byte;
    return true;
}

TFunctionStatus TFunctionExchange::CheckReady(bool busyCheck, QString *port) const
{
    QString portName;
    // Without the busy check only the port query runs, so a working printer still passes.
    if (!busyCheck) {
        if (!QueryPort(portName))
            return TFunctionStatus::NotFound;
    } else {
        TReadinessChecks checks = ReadinessChecks::PortAndBusy;
        checks.bMaintenanceStates = true;   // no function command into a cleaning or change
        const TPrinterReadiness ready = CheckPrinterReady(m_strPrinterName, *m_USBPort, checks);
        // Cleaning and both change states are reported as Busy too; every other state that is not
        // ready becomes NotFound below.
        if (ready.eResult == TReadiness::Busy || ready.eResult == TReadiness::Cleaning ||
            ready.eResult == TReadiness::HeadChange || ready.eResult == TReadiness::BoxChange)
            return TFunctionStatus::Busy;
        if (!ready.Ready())
            return TFunctionStatus::NotFound;
        portName = ready.PortName;
    }
    if (port)
        *port = portName;
    return TFunctionStatus::Ok;
}

TFunctionStatus TFunctionExchange::Exchange(QByteArray &buffer, int replyLength, int neededReply,
                                            bool busyCheck) const
{
    const TFunctionStatus ready = CheckReady(busyCheck);
    if (ready != TFunctionStatus::Ok)
        return ready;
    // The kind of failure depends on whether a reply was expected: ReadFailed for a query, which
    // AffirmReadDisable can silence, and Failed for a plain command, which is reported regardless.
    const TFunctionStatus failed = replyLength > 0 ? TFunctionStatus::ReadFailed : TFunctionStatus::Failed;
    int length = replyLength;
    if (!DriverExchange(m_strPrinterName, buffer, length, buffer)) {
        PS_TRACE("function exchange failed: %s", qUtf8Printable(HexString::FromBytes(buffer)));
        return failed;
    }
    // With a capacity of 10 and 7 bytes needed, a reply of 5 is refused here although the transfer
    // succeeded.
    if (length < neededReply) {
        PS_TRACE("function reply of %d bytes, %d needed", length, neededReply);
        return failed;
    }
    return TFunctionStatus::Ok;
}

TFunctionStatus TFunctionExchange::Send(const QByteArray &command) const
{
    // Exchange uses its buffer for the reply as well, so the caller's const command is copied
    // first.
    QByteArray buffer = command;
    return Exchange(buffer, 0);
}

// The stride rule reads only the digit pairs; a text whose separators are
// not single blanks (a doubled blank, a missing one) would shift every pair
// after it, so such a text is refused rather than read askew.
bool CommandTextToBytes(const QString &text, QByteArray &bytes)
{
    for (qsizetype i = 2; i < text.size(); i += 3)
        if (text.at(i) != QLatin1Char(' '))
            return false;
    // n pairs with single blanks between them take 3n - 1 characters, so the remainder must be 2:
    // "1B 1D" has 5 and passes this test, while an empty text, a trailing blank or a lone last
    // digit fails it.
    return text.size() % 3 == 2 && HexString::StrideToBytes(text, bytes);
}
