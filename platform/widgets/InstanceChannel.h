// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

// The single-instance channel: the process that shows the main view
// listens on a Unix socket beside its single-instance lock (in the private
// per-user base, so only the user's own processes reach it). A second start
// of the program sends the queue it was asked to open and, after a tab, the
// activation token its launcher gave it (XDG_ACTIVATION_TOKEN; a Wayland
// compositor raises a window only with one), one line of UTF-8; the main
// view brings itself to the front and answers with the queue it shows.
class TInstanceChannel : public QObject
{
public:
    // Called with the queue a second start asked for; returns the queue of
    // the window it raised.
    using TRaise = std::function<QString(const QString &requestedQueue)>;

    explicit TInstanceChannel(TRaise raise, QObject *parent = nullptr);
    ~TInstanceChannel() override;

    // Listens at `path` (the default: SocketPath()). Call only while the
    // single-instance lock is held: a socket file left at the path by a
    // process that died is then stale and replaced.
    bool Listen(const QString &path = QString());

    static QString SocketPath(const QString &folder = QString());

    // The second start's side, without an application object: sends
    // `queue` and waits up to `timeoutMs` for the answer. False when nobody
    // listens or answers in time.
    static bool AskToRaise(const QString &queue, QString &shownQueue, int timeoutMs = 3000,
                           const QString &path = QString(), const QString &activationToken = QString());

    // The activation token of the request being answered (empty when the
    // second start had none); valid while the raise handler runs.
    QString ActivationToken() const { return m_strActivationToken; }

private:
    void AnswerNextConnection();

    TRaise m_Raise;
    QLocalServer *m_Server = nullptr;
    QString m_strActivationToken;
};
