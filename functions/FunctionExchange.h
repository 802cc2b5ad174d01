// SPDX-License-Identifier: Apache-2.0
#pragma once

// The printer conversation every function dialog shares: the checks before
// an action (port query and on-line state, busy status 1F on USB ports;
// PrinterReadiness.h), then one short command through the driver data
// channel and its reply. The dialogs and the shell commands both use it;
// neither talks to the channel directly.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class TUSBStatusReader;

// How a function exchange ended. Each value but Ok has its own message
// (FunctionStatusText); the callers choose caption and icon.
enum class TFunctionStatus {
    Ok,
    NotFound,   // the printer is missing or set to work off-line: nothing sent
    Busy,       // the USB port status is 0x1F: nothing sent
    Refused,    // the command cannot be formed (value out of range): nothing sent
    Failed,     // a command without reply was not carried through the driver data channel
    ReadFailed, // a query got no reply that answers it (none, late, short, foreign)
};

// The message-table text that tells the user about `status` (empty for Ok):
// PrinterNotFound, WaitingForPrinterWork, SetPrinterFail, or for a failed
// read PrinterStatusError.
QString FunctionStatusText(TFunctionStatus status);
// The caption of its box: ErrorTitle for a failed read, HintTitle otherwise.
QString FunctionStatusCaption(TFunctionStatus status);
// Whether the user is told about `status`: every failure, except a failed
// read while the scheme sets AffirmReadDisable (which suppresses read
// failure messages).
bool ReportsFunctionStatus(TFunctionStatus status, bool affirmReadDisable);

class TFunctionExchange
{
public:
    // Takes the list of attached USB printers once, as the dialogs do when
    // they are created; it is not refreshed later.
    explicit TFunctionExchange(const QString &printerName);
    ~TFunctionExchange();
    TFunctionExchange(const TFunctionExchange &) = delete;
    TFunctionExchange &operator=(const TFunctionExchange &) = delete;

    QString PrinterName() const { return m_strPrinterName; }

    // Port query: true when the printer exists and is not off-line.
    bool QueryPort(QString &port) const;
    // The one-byte status of the printer's USB port; false on other ports
    // and when no attached USB printer has that port.
    bool StatusByte(const QString &port, uint8_t &status) const;

    // Port query and, with `busyCheck`, the busy refusal. `port` receives
    // the port name when the printer is on line.
    TFunctionStatus CheckReady(bool busyCheck, QString *port = nullptr) const;

    // The whole exchange: CheckReady, then `command` through the driver
    // data channel with reply capacity `replyLength` (0: nothing is read).
    // The command buffer is the reply buffer: on Ok `buffer` holds the
    // reply. A query whose reply does not come, does not answer it
    // (ReplyRule.h) or is shorter than `neededReply` bytes is ReadFailed, so
    // no caller decodes bytes the printer never sent for it.
    TFunctionStatus Exchange(QByteArray &buffer, int replyLength, int neededReply = 0,
                             bool busyCheck = true) const;

    // The whole exchange for a command without reply.
    TFunctionStatus Send(const QByteArray &command) const;

private:
    QString m_strPrinterName;
    std::unique_ptr<TUSBStatusReader> m_USBPort;
};

// Command text ("1B 1D 1E ...": two hex digits per byte, one blank
// between) to bytes by the stride rule: byte i is the pair at 3i. False
// for a text that does not have exactly that form.
bool CommandTextToBytes(const QString &text, QByteArray &bytes);
