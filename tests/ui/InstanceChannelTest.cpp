// SPDX-License-Identifier: Apache-2.0
// The single-instance channel: a second start's request reaches the
// running view's handler and its answer comes back; nobody listening, a
// listener that never answers and an over-long request all end in time.

#include "platform/widgets/InstanceChannel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <future>

namespace {

class InstanceChannelTest : public ::testing::Test
{
protected:
    QTemporaryDir m_Dir{QStringLiteral("/tmp/ps-channel-XXXXXX")};
    QString Path() const { return TInstanceChannel::SocketPath(m_Dir.path()); }

    // Runs `ask` on another thread while this thread's event loop serves.
    template <typename F>
    auto WhileServing(F ask)
    {
        auto result = std::async(std::launch::async, ask);
        QElapsedTimer timer;
        timer.start();
        while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready
               && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return result.get();
    }
};

} // namespace

TEST_F(InstanceChannelTest, RequestReachesTheHandlerAndTheAnswerComesBack)
{
    ASSERT_TRUE(m_Dir.isValid());
    QStringList asked;
    TInstanceChannel channel([&asked](const QString &queue) {
        asked << queue;
        return QStringLiteral("Office-%1").arg(asked.size());
    });
    ASSERT_TRUE(channel.Listen(Path()));
    for (const QString &queue : {QStringLiteral("Office"), QStringLiteral("Kassen drucker 2 äö")}) {
        QString shown;
        EXPECT_TRUE(WhileServing([&] { return TInstanceChannel::AskToRaise(queue, shown, 3000, Path()); }));
        EXPECT_EQ(asked.last(), queue);
        EXPECT_EQ(shown, QStringLiteral("Office-%1").arg(asked.size()));
    }
    // A line break in the name cannot end the request early.
    QString shown;
    EXPECT_TRUE(WhileServing([&] { return TInstanceChannel::AskToRaise("a\nb", shown, 3000, Path()); }));
    EXPECT_EQ(asked.last(), QStringLiteral("a b"));
}

TEST_F(InstanceChannelTest, ActivationTokenReachesTheHandlerWithTheQueue)
{
    ASSERT_TRUE(m_Dir.isValid());
    QStringList seen;
    TInstanceChannel *self = nullptr;
    TInstanceChannel channel([&seen, &self](const QString &queue) {
        seen << queue + QLatin1Char('|') + self->ActivationToken();
        return queue;
    });
    self = &channel;
    ASSERT_TRUE(channel.Listen(Path()));
    const struct
    {
        QString Queue, Token, Seen;
    } cases[] = {
        {"Office", "kwin-12345_TIME678", "Office|kwin-12345_TIME678"},
        {"Office", "", "Office|"},
        // A tab in the queue's name cannot pass for a token.
        {"Off\tice", "", "Off ice|"},
    };
    for (const auto &c : cases) {
        QString shown;
        EXPECT_TRUE(WhileServing([&] { return TInstanceChannel::AskToRaise(c.Queue, shown, 3000, Path(), c.Token); }));
        EXPECT_EQ(seen.last(), c.Seen);
    }
    EXPECT_TRUE(channel.ActivationToken().isEmpty());   // only while the handler runs
}

TEST_F(InstanceChannelTest, SocketLeftByADeadViewIsReplaced)
{
    ASSERT_TRUE(m_Dir.isValid());
    {
        TInstanceChannel first([](const QString &) { return QStringLiteral("first"); });
        ASSERT_TRUE(first.Listen(Path()));
    }
    // A socket file nobody listens on, as a killed process leaves it.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = Path().toLocal8Bit();
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ::unlink(path.constData());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    close(fd);
    QString shown;
    EXPECT_FALSE(TInstanceChannel::AskToRaise("Office", shown, 1000, Path()));

    TInstanceChannel second([](const QString &) { return QStringLiteral("second"); });
    ASSERT_TRUE(second.Listen(Path()));
    EXPECT_TRUE(WhileServing([&] { return TInstanceChannel::AskToRaise("Office", shown, 3000, Path()); }));
    EXPECT_EQ(shown, QStringLiteral("second"));
}

TEST_F(InstanceChannelTest, SilentOrMissingPeerEndsInTime)
{
    ASSERT_TRUE(m_Dir.isValid());
    QString shown;
    EXPECT_FALSE(TInstanceChannel::AskToRaise("Office", shown, 1000, Path()));   // nobody there
    // A listener whose event loop is stuck: accepted by the kernel, never answered.
    QLocalServer stuck;
    ASSERT_TRUE(stuck.listen(Path()));
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(TInstanceChannel::AskToRaise("Office", shown, 300, Path()));
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(InstanceChannelTest, OverlongRequestIsDroppedWithoutAnswer)
{
    ASSERT_TRUE(m_Dir.isValid());
    int calls = 0;
    TInstanceChannel channel([&calls](const QString &) {
        ++calls;
        return QStringLiteral("x");
    });
    ASSERT_TRUE(channel.Listen(Path()));
    QString shown;
    const QString huge(20000, QLatin1Char('q'));
    EXPECT_FALSE(WhileServing([&] { return TInstanceChannel::AskToRaise(huge, shown, 2000, Path()); }));
    EXPECT_EQ(calls, 0);
}
