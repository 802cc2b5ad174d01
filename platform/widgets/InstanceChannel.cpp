// SPDX-License-Identifier: Apache-2.0
#include "platform/widgets/InstanceChannel.h"

#include "platform/WorkFolder.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace {

// Carries one request line and one reply line between two starts of the program. The running
// instance calls Listen; AnswerNextConnection then serves connections from the event loop, passing
// the queue to the raise handler and writing back its result. The second start calls the static
// AskToRaise, which uses plain system calls and needs no event loop. Both sides take their default
// path from SocketPath.
const char *const kSocketName = "TfrmMainView2.socket";
// A queue name is short; a longer line is not a request of ours.
constexpr qint64 kMaxLine = 4096;

// Stops at 0, because poll takes a negative time-out as no limit.
int MillisecondsLeft(std::chrono::steady_clock::time_point end)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

} // namespace

TInstanceChannel::TInstanceChannel(TRaise raise, QObject *parent)
    : QObject(parent), m_Raise(std::move(raise))
{
}

TInstanceChannel::~TInstanceChannel() = default;

QString TInstanceChannel::SocketPath(const QString &folder)
{
    QString base = folder;
    if (base.isEmpty() && !WorkFolder::PrivateBase(base))
        return QString();
    return base + "/" + kSocketName;
}

bool TInstanceChannel::Listen(const QString &path)
{
    const QString socketPath = path.isEmpty() ? SocketPath() : path;
    if (socketPath.isEmpty())
        return false;
    m_Server = new QLocalServer(this);
    m_Server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left at the path would make listen fail, so it is removed first.
    QLocalServer::removeServer(socketPath);
    if (!m_Server->listen(socketPath))
        return false;
    QObject::connect(m_Server, &QLocalServer::newConnection, this,
                     [this] { AnswerNextConnection(); });
    return true;
}

void TInstanceChannel::AnswerNextConnection()
{
    while (QLocalSocket *socket = m_Server->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > kMaxLine) {
                socket->abort();
                return;
            }
            // Part of a line stays in the socket's buffer until a later readyRead completes it.
            if (!socket->canReadLine())
                return;
            const QString line = QString::fromUtf8(socket->readLine(kMaxLine)).trimmed();
            // "Office", a tab and "abc" give queue "Office" and token "abc"; without a tab the
            // whole line is the queue.
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            const QString queue = tab < 0 ? line : line.left(tab);
            m_strActivationToken = tab < 0 ? QString() : line.mid(tab + 1).trimmed();
            // Raising may run a nested event loop; the socket may go meanwhile.
            QPointer<QLocalSocket> guard(socket);
            const QString shown = m_Raise ? m_Raise(queue) : QString();
            // Cleared before the guard check, so that the token goes even when the socket is gone.
            m_strActivationToken.clear();
            if (!guard)
                return;
            socket->write(shown.toUtf8() + '\n');
            socket->disconnectFromServer();
        });
    }
}

bool TInstanceChannel::AskToRaise(const QString &queue, QString &shownQueue, int timeoutMs,
                                  const QString &path, const QString &activationToken)
{
    const QByteArray socketPath = (path.isEmpty() ? SocketPath() : path).toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must be shorter than sun_path, so that the zeroed rest ends it with a NUL.
    if (socketPath.isEmpty() || size_t(socketPath.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    QByteArray request = queue.toUtf8();
    // Tabs are replaced before the token is added, so the first tab left is the separator;
    // newlines are replaced after it, so neither part can end the line early.
    request.replace('\t', ' ');
    if (!activationToken.isEmpty())
        request += '\t' + activationToken.toUtf8();
    request.replace('\n', ' ');
    request += '\n';
    bool answered = false;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0
        && ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size()) {
        QByteArray reply;
        pollfd wait{fd, POLLIN, 0};
        // The reply may come in pieces; the waits share one deadline, so a slow piece does not
        // extend it.
        while (!reply.contains('\n') && reply.size() < kMaxLine
               && ::poll(&wait, 1, MillisecondsLeft(end)) > 0) {
            char buffer[512];
            const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
            if (n <= 0)
                break;
            reply.append(buffer, qsizetype(n));
        }
        // An empty line still counts as an answer; a close or time-out before the newline does
        // not, and shownQueue then keeps its value.
        answered = reply.contains('\n');
        if (answered)
            shownQueue = QString::fromUtf8(reply.left(reply.indexOf('\n')));
    }
    ::close(fd);
    return answered;
}
