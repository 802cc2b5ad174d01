// SPDX-License-Identifier: Apache-2.0
#pragma once

// Helpers shared by the scheme model tests.

#include "base/GlobalString.h"
#include "platform/MessageBox.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace schemetest {

// Records every message box while alive (answering OK) instead of showing it.
class TNoticeRecorder
{
public:
    TNoticeRecorder()
    {
        MessageBox::SetInterceptor([this](const MessageBox::Request &request) {
            Requests.append(request);
            return int(MessageBox::Ok);
        });
    }
    ~TNoticeRecorder() { MessageBox::SetInterceptor({}); }
    TNoticeRecorder(const TNoticeRecorder &) = delete;
    TNoticeRecorder &operator=(const TNoticeRecorder &) = delete;

    QStringList Texts() const
    {
        QStringList texts;
        for (const MessageBox::Request &request : Requests)
            texts.append(request.Text);
        return texts;
    }

    QVector<MessageBox::Request> Requests;
};

// Runs a test in one program language and restores the previous one.
class TLanguageGuard
{
public:
    explicit TLanguageGuard(TProgramLanguage language) : m_previous(g_GlobalString.Language)
    {
        g_GlobalString.Language = language;
    }
    ~TLanguageGuard() { g_GlobalString.Language = m_previous; }
    TLanguageGuard(const TLanguageGuard &) = delete;
    TLanguageGuard &operator=(const TLanguageGuard &) = delete;

private:
    TProgramLanguage m_previous;
};

// A scratch folder for files written by a test.
class TScratch
{
public:
    // Writes `bytes` to a file of that name in the folder; returns its path.
    QString Write(const QString &name, const QByteArray &bytes);
    // UTF-8 text with a byte-order mark and CR LF line ends.
    QString WriteText(const QString &name, const QString &text);

private:
    QTemporaryDir m_dir;
};

} // namespace schemetest
