// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A scheme that cannot be loaded at all: a SERIAL rule whose value list
// cannot be built (a missing or non-integer "Min", "Max", "Step" or
// "DisplayAdd", a Step of 0, a range too large to list).
//
// LoadPrinterMenu / LoadSettings let it through to their caller. Start-up
// catches it, shows Message() as an error and ends the program; every other
// caller that loads a scheme (the main view's local scheme, the CLI) must
// catch it too.
class TSchemeLoadError : public std::exception
{
public:
    explicit TSchemeLoadError(const QString &message)
        : m_strMessage(message), m_utf8(message.toUtf8())
    {
    }

    QString Message() const { return m_strMessage; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_strMessage;
    QByteArray m_utf8;
};
