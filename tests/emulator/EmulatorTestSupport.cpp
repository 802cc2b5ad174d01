// SPDX-License-Identifier: Apache-2.0
#include "EmulatorTestSupport.h"

#include <QDeadlineTimer>
#include <QThread>

// Shared steps of the emulator tests: start a printer, exchange a frame, take a get reply apart
// and wait for a status change. StartPrinter has to come first, as it connects the client that Ask
// writes to and reads from. Replies from Ask can go straight into ParseGetReply, which reports
// layout errors as test failures and still returns what it could read.
QMap<uint8_t, QByteArray> ParseGetReply(const QByteArray &reply)
{
    QMap<uint8_t, QByteArray> records;
    EXPECT_TRUE(reply.startsWith(Hex("1B 1D 1E 05 03"))) << reply.toHex(' ').constData();
    EXPECT_TRUE(reply.endsWith(Hex("1B 1D 1F"))) << reply.toHex(' ').constData();
    // Prefix, count and tail alone take 5 + 1 + 3 = 9 bytes.
    if (reply.size() < 9)
        return records;
    const int count = uint8_t(reply[5]);
    int pos = 6;
    for (int i = 0; i < count && pos + 2 <= reply.size(); ++i) {
        const uint8_t id = uint8_t(reply[pos]);
        const int length = uint8_t(reply[pos + 1]);
        records[id] = reply.mid(pos + 2, length);
        // Steps over id, length and value: the record 22 02 05 80 moves pos from 6 to 10.
        pos += 2 + length;
    }
    // Also catches a cut-off value, because mid returns fewer bytes without complaint while pos
    // moves on by the full length.
    EXPECT_EQ(pos + 3, reply.size()) << "records do not end at the tail";
    return records;
}

int StatusAfter(TVusbTestClient &client, int status, int boundMs)
{
    QDeadlineTimer bound(boundMs);
    while (!bound.hasExpired()) {
        const int now = client.Status();
        if (now != status)
            return now;
        QThread::msleep(20);
    }
    return -1;
}

void EmulatorTest::StartPrinter(const QStringList &extra)
{
    // The extra arguments follow the defaults, so a test can add a fault or a model name.
    const QStringList args = QStringList{"--scheme", TEmulatorProcess::Fixture("FX-100_Settings.Dat"),
                                         "--menu", TEmulatorProcess::Fixture("FX-100_Menu.Dat"),
                                         "--log", m_emulator.FilePath("emulator.log")}
                             + extra;
    ASSERT_TRUE(m_emulator.Start(args)) << m_emulator.ErrorOutput().toStdString();
    ASSERT_TRUE(m_client.Connect(m_emulator.SocketPath()));
}

QByteArray EmulatorTest::Ask(const QByteArray &frame, uint32_t maxCount)
{
    EXPECT_EQ(m_client.Write(frame), frame.size());
    const auto r = m_client.Read(maxCount, 5000);
    EXPECT_TRUE(r.received);
    EXPECT_EQ(r.status, TVusbTestClient::kOk);
    return r.payload;
}
