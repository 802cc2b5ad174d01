// SPDX-License-Identifier: Apache-2.0
// Faults, bad input, the transfer log and the TCP port.
#include "EmulatorTestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "tests/support/TestEnvironment.h"

namespace {

// Starts printer emulators with faults, bad input or odd options and checks what a client sees
// over the vusb socket, over TCP, in the state file and in the log. Most tests send kGet and
// compare the answer with kReply, which repeats the request and puts 01 02 before the closing 1B
// 1D 1F. The fault tests then look for the one way in which the answer differs: missing, late,
// preceded by junk, cut short or replaced by a closed connection. Status 0x18 serves as the sign
// that a printer still works normally.
const QByteArray kGet = Hex("1B 1D 1E 05 03 01 21 1B 1D 1F");
const QByteArray kReply = Hex("1B 1D 1E 05 03 01 21 01 02 1B 1D 1F");

TEST_F(EmulatorTest, BusyAndNoInkBoxFaultsSetTheStatus)
{
    // Each fault needs an emulator of its own, since it is given on the command line at the start.
    for (const auto &[fault, status] : {std::pair{"busy", 0x1F}, std::pair{"no-ink-box", 0x39}}) {
        TEmulatorProcess emulator;
        ASSERT_TRUE(emulator.Start({"--scheme", TEmulatorProcess::Fixture("FX-100_Settings.Dat"), "--fault", fault}));
        TVusbTestClient client;
        ASSERT_TRUE(client.Connect(emulator.SocketPath()));
        EXPECT_EQ(client.Status(), status) << fault;
    }
}

TEST_F(EmulatorTest, NoReplyFaultObeysButNeverAnswers)
{
    // The state file is the only witness here: with no reply to read, cleanings=1 shows that the
    // cleaning frame was carried out all the same.
    StartPrinter({"--fault", "no-reply", "--state", m_emulator.FilePath("state.ini")});
    ASSERT_EQ(m_client.Write(kGet), kGet.size());
    EXPECT_EQ(m_client.Read(64, 200).status, TVusbTestClient::kTimedOut);
    ASSERT_GT(m_client.Write(Hex("1B 1D 1E 10 01 1B 1D 1F")), 0);
    EXPECT_TRUE(ReadWholeFile(m_emulator.FilePath("state.ini")).contains("cleanings=1"));
}

TEST_F(EmulatorTest, DelayFaultHoldsTheReplyBack)
{
    StartPrinter({"--fault", "delay=400"});
    ASSERT_EQ(m_client.Write(kGet), kGet.size());
    // The first read gives up after 20 ms, well inside the 400 ms delay. The second has 10
    // seconds, so a slow machine does not fail the test.
    EXPECT_EQ(m_client.Read(64, 20).status, TVusbTestClient::kTimedOut);
    const auto r = m_client.Read(64, 10000);
    EXPECT_EQ(r.status, TVusbTestClient::kOk);
    EXPECT_EQ(r.payload, kReply);
}

TEST_F(EmulatorTest, GarbageFaultPutsJunkBeforeTheReply)
{
    StartPrinter({"--fault", "garbage"});
    const QByteArray reply = Ask(kGet);
    // Length and content of the junk are left open: the reply must stand whole at the end, with
    // something before it that does not look like the start of a frame.
    EXPECT_TRUE(reply.endsWith(kReply));
    EXPECT_GT(reply.size(), kReply.size());
    EXPECT_NE(reply.left(3), Hex("1B 1D 1E"));
}

TEST_F(EmulatorTest, TruncateFaultCutsTheReply)
{
    StartPrinter({"--fault", "truncate=4"});
    // Four bytes are left of the reply: 1B 1D 1E 05.
    EXPECT_EQ(Ask(kGet), kReply.left(4));
}

TEST_F(EmulatorTest, DropFaultClosesTheConnectionAfterTheRequest)
{
    StartPrinter({"--fault", "drop"});
    // The write itself is still acknowledged in full; the connection is gone when the read asks
    // for the reply.
    EXPECT_EQ(m_client.Write(kGet), kGet.size());
    EXPECT_FALSE(m_client.Read(64, 1000).received);
    TVusbTestClient again;   // the printer itself goes on
    ASSERT_TRUE(again.Connect(m_emulator.SocketPath()));
    EXPECT_EQ(again.Status(), 0x18);
}

TEST_F(EmulatorTest, BadInputNeverStopsThePrinter)
{
    StartPrinter();
    {
        TVusbTestClient junk;   // printer junk and half a frame, then gone
        ASSERT_TRUE(junk.Connect(m_emulator.SocketPath()));
        // The frame at the end lacks its closing 1B 1D 1F, so the connection ends while the
        // printer is still inside a frame.
        EXPECT_GT(junk.Write(QByteArray(3000, '\x1b') + Hex("1B 1D 1E 05 03 09 21")), 0);
    }
    {
        TVusbTestClient unknown;
        ASSERT_TRUE(unknown.Connect(m_emulator.SocketPath()));
        const auto r = unknown.Request(0x7F, "xyz");
        EXPECT_EQ(r.status, TVusbTestClient::kError);
        EXPECT_TRUE(r.payload.isEmpty());
        EXPECT_EQ(unknown.Status(), 0x18) << "an unknown opcode keeps the connection";
    }
    {
        TVusbTestClient malformed;   // a READ without its 8 bytes, a huge length
        ASSERT_TRUE(malformed.Connect(m_emulator.SocketPath()));
        // A malformed request gets no answer at all, unlike an unknown opcode, so each following
        // case connects afresh.
        EXPECT_FALSE(malformed.Request(TVusbTestClient::kRead, "ab").received);
        ASSERT_TRUE(malformed.Connect(m_emulator.SocketPath()));
        // Opcode 01 with the length FF FF FF FF, which is 4294967295, and a single payload byte.
        // The status request after it must find the connection dropped.
        EXPECT_TRUE(malformed.SendRaw(Hex("01 FF FF FF FF 00")));
        EXPECT_FALSE(malformed.Request(TVusbTestClient::kStatus).received);
        ASSERT_TRUE(malformed.Connect(m_emulator.SocketPath()));
        EXPECT_TRUE(malformed.SendRaw(Hex("02 08 00")));   // half a request, then gone
    }
    // Asked on the connection opened before all the bad ones, so it also shows that they did not
    // disturb a client already there.
    EXPECT_EQ(Ask(kGet), kReply);
}

TEST_F(EmulatorTest, LogHasOneLinePerTransfer)
{
    StartPrinter();
    EXPECT_EQ(Ask(kGet), kReply);
    EXPECT_EQ(m_client.Read(64, 10).status, TVusbTestClient::kTimedOut);   // nothing: no line
    const QList<QByteArray> lines = ReadWholeFile(m_emulator.FilePath("emulator.log")).split('\n');
    ASSERT_EQ(lines.size(), 3);   // two lines and the empty rest after the last newline
    // A number, the direction, then upper-case byte pairs with one space between them and none at
    // the end.
    const QRegularExpression line("^\\d+ ([WR]) ((?:[0-9A-F]{2} )*[0-9A-F]{2})$");
    const auto w = line.match(QString::fromLatin1(lines[0]));
    const auto r = line.match(QString::fromLatin1(lines[1]));
    ASSERT_TRUE(w.hasMatch() && r.hasMatch()) << lines[0].constData() << " / " << lines[1].constData();
    EXPECT_EQ(w.captured(1), "W");
    EXPECT_EQ(w.captured(2), "1B 1D 1E 05 03 01 21 1B 1D 1F");
    EXPECT_EQ(r.captured(1), "R");
    EXPECT_EQ(r.captured(2), "1B 1D 1E 05 03 01 21 01 02 1B 1D 1F");
}

TEST_F(EmulatorTest, RawTcpPortTakesBytesAndSendsReplies)
{
    // Port 0 lets the system choose a free port, which TcpPort then reports, so test runs cannot
    // collide.
    StartPrinter({"--tcp", "127.0.0.1:0"});
    ASSERT_GT(m_emulator.TcpPort(), 0);
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Without a receive timeout a missing reply would block recv for good; after 10 seconds it
    // fails and the comparison reports what came.
    timeval tv {10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(m_emulator.TcpPort()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    // Print data stands directly before the query, so the printer has to find the frame in the
    // middle of a stream and answer just that.
    const QByteArray bytes = QByteArray("print data ") + kGet;
    ASSERT_EQ(send(fd, bytes.constData(), size_t(bytes.size()), 0), bytes.size());
    QByteArray got;
    char buf[256];
    ssize_t n = 0;
    // TCP may deliver the reply in pieces, so it is collected until it has its full length or recv
    // fails.
    while (got.size() < kReply.size() && (n = recv(fd, buf, sizeof buf, 0)) > 0)
        got.append(buf, n);
    close(fd);
    EXPECT_EQ(got, kReply);
}

TEST(EmulatorSchemeTest, EmptyFramePartsInTheSchemeLeaveThoseFramesUnderstoodAsUnknown)
{
    QTemporaryDir folder;
    QFile scheme(folder.filePath("Empty_Settings.Dat"));
    ASSERT_TRUE(scheme.open(QIODevice::WriteOnly));
    // Two frame parts are empty and one, "zz", is not hex. The printer must still start and take
    // data.
    scheme.write("[GlobalSettings]\nEnterInstruction=\nSaveInstruction=zz\nGetInstructionClass=\n"
                 "[BaseSection]\nItemCount=1\n[BaseItem01]\nGetInstruction=21\nSetInstruction=\n");
    scheme.close();
    TEmulatorProcess emulator;
    ASSERT_TRUE(emulator.Start({"--scheme", scheme.fileName()}));
    TVusbTestClient client;
    ASSERT_TRUE(client.Connect(emulator.SocketPath()));
    // All 12 bytes must be taken, the 10 of kGet and a frame start that is never finished,
    // although this scheme gives no means to understand the query.
    EXPECT_EQ(client.Write(kGet + Hex("1B 1D")), kGet.size() + 2);
    EXPECT_EQ(client.Read(64, 50).status, TVusbTestClient::kTimedOut);
    EXPECT_EQ(client.Status(), 0x18);
}

TEST(EmulatorStartTest, RefusesASocketThatAnotherPrinterHolds)
{
    TEmulatorProcess first;
    ASSERT_TRUE(first.Start({"--scheme", TEmulatorProcess::Fixture("FX-100_Settings.Dat")}));
    QProcess second;
    second.start(testsupport::binPath("printer-emulator"),
                 {"--vusb", first.SocketPath(), "--scheme", TEmulatorProcess::Fixture("FX-100_Settings.Dat")});
    // A second emulator that came up would keep running and fail here. After the refusal the first
    // must still be reachable, so its socket file has to be left in place.
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_NE(second.exitCode(), 0);
    TVusbTestClient client;
    ASSERT_TRUE(client.Connect(first.SocketPath()));
    EXPECT_EQ(client.Status(), 0x18);
}

TEST(EmulatorStartTest, BadOptionsAreRefused)
{
    // In turn: no scheme, a scheme file that does not exist, an unknown fault name and a delay
    // that is not a number.
    for (const QStringList &args : {QStringList{"--vusb", "/tmp/x.sock"},
                                    QStringList{"--vusb", "/tmp/x.sock", "--scheme", "/nonexistent/file"},
                                    QStringList{"--vusb", "/tmp/x.sock", "--scheme", "a", "--fault", "melt"},
                                    QStringList{"--vusb", "/tmp/x.sock", "--scheme", "a", "--fault", "delay=x"}}) {
        QProcess p;
        p.start(testsupport::binPath("printer-emulator"), args);
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 2) << args.join(' ').toStdString();
    }
}

} // namespace
