// SPDX-License-Identifier: Apache-2.0
#include "FakeSpooler.h"

#include "comm/PortNames.h"
#include "comm/PrinterDiscovery.h"
#include "comm/RawSend.h"
#include "platform/CommaText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Follows a printer port from its discovery to the raw bytes written to it: device ID fields, port
// commands, port names, the queue's port and settings file, then output to a path or the spooler.
// Tables of cases drive the pure string functions through parameterised fixtures. Tests that need
// a queue create a TFakeSpooler first, because it installs itself as the spooler only while it
// lives. Files are written into a temporary folder that disappears with its object.
struct DeviceIdCase
{
    const char *id;
    const char *key;
    bool found;
    const char *value;
};

class DeviceIdValue : public ::testing::TestWithParam<DeviceIdCase> {};

TEST_P(DeviceIdValue, TakesTheFieldUpToItsSemicolon)
{
    const DeviceIdCase &c = GetParam();
    // The marker tells two outcomes apart: a missing key leaves the caller's string alone, while a
    // key found without a semicolon in reach empties it and still returns true.
    QString value("unchanged");
    EXPECT_EQ(GetDeviceIdValue(c.id, c.key, value), c.found) << c.id;
    EXPECT_EQ(value, QString(c.value)) << c.id;
}

// The last two cases sit on either side of the limit. With 50 digits the semicolon is character 51
// after the key and goes unseen, so the value is empty; with 49 digits it is character 50 and
// still ends the field.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceIdValue,
    ::testing::Values(
        DeviceIdCase{"MFG:Quillory;MDL:RV-218;CLS:PRINTER;", "MDL:", true, "RV-218"},
        DeviceIdCase{"MFG:Quillory;MDL:RV-218;", "MFG:", true, "Quillory"},
        // The model is the last field and has no closing semicolon.
        DeviceIdCase{"MFG:Quillory;MDL:RV-218", "MDL:", true, ""},
        DeviceIdCase{"MFG:Quillory;", "MDL:", false, "unchanged"},
        // Keys are case-sensitive.
        DeviceIdCase{"mdl:X;", "MDL:", false, "unchanged"},
        // Only 50 characters after the key are looked at.
        DeviceIdCase{"MDL:01234567890123456789012345678901234567890123456789;", "MDL:", true, ""},
        DeviceIdCase{"MDL:0123456789012345678901234567890123456789012345678;", "MDL:", true,
                     "0123456789012345678901234567890123456789012345678"}));

TEST(CommaText, SplitsAtCommasAndBlanksWithQuotes)
{
    EXPECT_EQ(SplitCommaText("LPT1: _USB FILE:"), QStringList({"LPT1:", "_USB", "FILE:"}));
    // Blanks around a comma belong to that one separator, so they add no empty entries.
    EXPECT_EQ(SplitCommaText(" a , b,c "), QStringList({"a", "b", "c"}));
    EXPECT_EQ(SplitCommaText("\"C:\\my port\",x"), QStringList({"C:\\my port", "x"}));
    // Inside quotes a doubled quote stands for one quote character and does not end the entry.
    EXPECT_EQ(SplitCommaText("\"say \"\"hi\"\"\""), QStringList({"say \"hi\""}));
    EXPECT_EQ(SplitCommaText("a,,b"), QStringList({"a", "", "b"}));
    // A comma at the end opens one more, empty entry, so two commas alone make three. A blank
    // after the last comma, as in "a, ", takes that entry away again.
    EXPECT_EQ(SplitCommaText("LPT1:,"), QStringList({"LPT1:", ""}));
    EXPECT_EQ(SplitCommaText(",,"), QStringList({"", "", ""}));
    EXPECT_EQ(SplitCommaText("a, "), QStringList({"a"}));
    // Empty text gives no entry at all, not one empty entry.
    EXPECT_EQ(SplitCommaText(""), QStringList());
}

// A queue's URI against a listed port name, as CUPS's usb backend matches.
TEST(UsbPortNames, MatchAsCupsDoesWhereOnlyOneSideHasAPart)
{
    struct TCase { const char *queue; const char *port; bool match; };
    // Serial and interface count against a match only when both names carry them: interface 1
    // differs from 2 but matches a name without one. The part before the question mark must be
    // equal as a whole, so M does not match MX.
    const TCase cases[] = {
        {"usb://Q/M?serial=S", "usb://Q/M?serial=S", true},
        {"usb://Q/M?serial=S", "usb://Q/M?serial=T", false},
        {"usb://Q/M?serial=S", "usb://Q/M?serial=S&interface=1", true},   // made from usblp before
        {"usb://Q/M?serial=S&interface=1", "usb://Q/M?serial=S", true},
        {"usb://Q/M?serial=S&interface=1", "usb://Q/M?serial=S&interface=2", false},
        {"usb://Q/M", "usb://Q/M?serial=S", true},                         // a queue without serial
        {"usb://Q/M?serial=S", "usb://Q/M", true},
        {"usb://Q/M?serial=?", "usb://Q/M", true},                         // "?" stands for none
        {"usb://Q/M?interface=1", "usb://Q/M?serial=S&interface=1", true},
        {"usb://Q/M", "usb://Q/N", false},
        {"usb://Q/M?serial=S", "usb://Q/MX?serial=S", false},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(UsbPortNamesMatch(QString::fromUtf8(c.queue), QString::fromUtf8(c.port)), c.match)
            << c.queue << " / " << c.port;
}

TEST(LocalPortList, MissingListGivesMinusOne)
{
    QStringList list;
    // Both lists are required. -1 keeps a missing list apart from 0, which is the answer when no
    // port was found.
    EXPECT_EQ(BuildLocalPortList("LPT1:", nullptr, &list), -1);
    EXPECT_EQ(BuildLocalPortList("LPT1:", &list, nullptr), -1);
}

TEST(LocalPortList, UnknownCommandsGiveEmptyLists)
{
    // The old entries show that the call clears both lists before filling them, even when it finds
    // nothing to add.
    QStringList display{"old"};
    QStringList files{"old"};
    EXPECT_EQ(BuildLocalPortList("_NET", &display, &files), 0);
    EXPECT_TRUE(display.isEmpty());
    EXPECT_TRUE(files.isEmpty());
}

TEST(LocalPortList, PlainTokensGoToBothLists)
{
    QStringList display;
    QStringList files;
    // "_usb" is a command other than "_USB" (exact): ignored.
    EXPECT_EQ(BuildLocalPortList("/dev/null,/tmp/out.prn _usb", &display, &files), 2);
    // The return value is the number of ports listed, 2 here, and both lists keep the order of the
    // command.
    EXPECT_EQ(display, QStringList({"/dev/null", "/tmp/out.prn"}));
    EXPECT_EQ(files, display);
}

TEST(LocalPortList, PortsThisMachineLacksAreNotOffered)
{
    QStringList display;
    QStringList files;
    // No /dev/lp98 nor /dev/ttyS98; "FILE:" is a name no raw write takes.
    EXPECT_EQ(BuildLocalPortList("LPT99: COM99 FILE: /dev/no-such-port /dev/null", &display, &files), 1);
    // Port numbers run one ahead of device numbers, so LPT99: is looked up as /dev/lp98. Of five
    // tokens only /dev/null is left, provided the machine running the test has neither of the two
    // high-numbered devices.
    EXPECT_EQ(display, QStringList({"/dev/null"}));
    EXPECT_EQ(files, display);
}

struct PortNameCase
{
    const char *name;
    bool usb;
};

class UsbPortName : public ::testing::TestWithParam<PortNameCase> {};

TEST_P(UsbPortName, Recognised)
{
    EXPECT_EQ(IsUSBPortName(GetParam().name), GetParam().usb) << GetParam().name;
}

// The vusb scheme is taken in upper and lower case, but the USB001 form is case-sensitive, so
// "usb001" is refused. The letters "usb" further along in another scheme's path do not count.
INSTANTIATE_TEST_SUITE_P(Cases, UsbPortName,
                         ::testing::Values(PortNameCase{"USB001", true},
                                           PortNameCase{"usb://Quillory/RV-218?serial=1", true},
                                           PortNameCase{"vusb://Quillory/RV-218", true},
                                           PortNameCase{"VUSB://X/Y", true},
                                           PortNameCase{"socket://10.0.0.5:9100", false},
                                           PortNameCase{"LPT1:", false},
                                           PortNameCase{"usb001", false},
                                           PortNameCase{"file:///tmp/usb", false},
                                           PortNameCase{"", false}));

TEST(SchemeFile, ModelAfterTheFirstBlankInTheThreeFolder)
{
    TFakeSpooler spooler;
    spooler.AddPrinter("A", "vusb://x", "Quillory RV-218");
    spooler.AddPrinter("B", "vusb://x", "IJ-700");
    spooler.AddPrinter("C", "vusb://x", "Quillory ../../etc/evil");
    QString file;
    // "Quillory RV-218" loses its first word, while "IJ-700" has no blank and is used whole. The
    // folder in front of "3" is the fake spooler's m_driverDirectory.
    ASSERT_TRUE(GetSchemeFileFromDriver("A", file));
    EXPECT_EQ(file, QString("/opt/drivers/3/RV-218_Settings.Dat"));
    ASSERT_TRUE(GetSchemeFileFromDriver("B", file));
    EXPECT_EQ(file, QString("/opt/drivers/3/IJ-700_Settings.Dat"));
    // A model text cannot lead the path out of the driver folder.
    ASSERT_TRUE(GetSchemeFileFromDriver("C", file));
    // Each slash of the model text turns into an underscore, so the dots that remain are part of a
    // single file name.
    EXPECT_EQ(file, QString("/opt/drivers/3/.._.._etc_evil_Settings.Dat"));
    file = "unchanged";
    EXPECT_FALSE(GetSchemeFileFromDriver("missing", file));
    EXPECT_EQ(file, QString("unchanged"));
}

TEST(PrinterPort, OfflinePrinterIsQueriedButNotOnLine)
{
    TFakeSpooler spooler;
    spooler.AddPrinter("On", "vusb://Quillory/RV-218?serial=1");
    spooler.AddPrinter("Off", "usb://Quillory/RV-218", "Quillory RV-218", true);
    QString port;
    bool onLine = false;
    ASSERT_TRUE(GetPrinterPort("On", port, onLine));
    EXPECT_EQ(port, QString("vusb://Quillory/RV-218?serial=1"));
    EXPECT_TRUE(onLine);
    // The result says whether the printer was found, and onLine whether it can be used. An offline
    // queue therefore still returns true and gives its port.
    ASSERT_TRUE(GetPrinterPort("Off", port, onLine));
    EXPECT_FALSE(onLine);
    port = "kept";
    // Set to true so that a call which cleared the flag for a missing printer would be noticed.
    onLine = true;
    EXPECT_FALSE(GetPrinterPort("missing", port, onLine));
    EXPECT_EQ(port, QString("kept"));
    EXPECT_TRUE(onLine);
}

TEST(HexToAnsiConversion, ReplacesUnprintablesOnlyWhenAsked)
{
    QByteArray bytes("old");
    // 0D is a control character and 7F is DEL, so both turn into dots. The result replaces "old"
    // instead of being appended to it.
    HexToAnsi("41 0D 7F", true, bytes);
    EXPECT_EQ(bytes, QByteArray("A.."));
    HexToAnsi("41 0D 7F", false, bytes);
    EXPECT_EQ(bytes, QByteArray("\x41\x0D\x7F"));
    // X and Y are not hex digits and are skipped like the blanks. The single 4 at the end has no
    // second digit and gives no byte, which leaves 41 and 42.
    HexToAnsi("41\tXY 42 4", false, bytes);
    EXPECT_EQ(bytes, QByteArray("AB"));
}

struct PortPathCase
{
    const char *target;
    const char *path;
};

class RawPortTarget : public ::testing::TestWithParam<PortPathCase> {};

TEST_P(RawPortTarget, MapsToItsPath)
{
    EXPECT_EQ(RawPortPath(GetParam().target), QString(GetParam().path)) << GetParam().target;
}

// LPT and COM count from 1 and the devices from 0, so LPT1 is lp0 and COM0 has no device. One
// closing colon is optional, a second makes the name invalid. An empty path means the target is
// refused, as relative names and drive-letter paths are.
INSTANTIATE_TEST_SUITE_P(Cases, RawPortTarget,
                         ::testing::Values(PortPathCase{"LPT1", "/dev/lp0"},
                                           PortPathCase{"LPT1:", "/dev/lp0"},
                                           PortPathCase{"lpt3:", "/dev/lp2"},
                                           PortPathCase{"COM2", "/dev/ttyS1"},
                                           PortPathCase{"COM0", ""},
                                           PortPathCase{"LPT1::", ""},
                                           PortPathCase{"/tmp/a/../out.prn", "/tmp/out.prn"},
                                           PortPathCase{"/dev/usb/lp0", "/dev/usb/lp0"},
                                           PortPathCase{"C:\\out.prn", ""},
                                           PortPathCase{"out.prn", ""},
                                           PortPathCase{"FILE:", ""},
                                           PortPathCase{"\\\\?\\LPT1", ""},
                                           PortPathCase{"", ""}));

TEST(RawPortWrite, FileIsCreatedThenOverwrittenWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.prn");
    ASSERT_TRUE(WriteRawToPort("first job", 9, path));
    // The second job is shorter on purpose: without truncation the file would read "secondjob".
    ASSERT_TRUE(WriteRawToPort("second", 6, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("second"));
    // No helper file may stay behind next to the output.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"out.prn"}));
}

TEST(RawPortWrite, WritesOnlyTheGivenLength)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.prn");
    ASSERT_TRUE(WriteRawToPort("abcdef", 3, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("abc"));
    // A length beyond the three characters given, or a negative one, is refused.
    EXPECT_FALSE(WriteRawToPort("abc", 4, dir.filePath("x")));
    EXPECT_FALSE(WriteRawToPort("abc", -1, dir.filePath("x")));
}

TEST(RawPortWrite, DevicesAreNeverCreatedAndOtherNamesRefused)
{
    // A plain file path is created on demand, but a path below /dev must exist already; otherwise
    // a mistyped port would leave an ordinary file there and the job would seem printed.
    EXPECT_FALSE(WriteRawToPort("x", 1, "/dev/ps-test-no-such-device"));
    EXPECT_FALSE(QFile::exists("/dev/ps-test-no-such-device"));
    EXPECT_FALSE(WriteRawToPort("x", 1, "relative.prn"));
    EXPECT_FALSE(QFile::exists("relative.prn"));
    // An existing device is written to.
    EXPECT_TRUE(WriteRawToPort("x", 1, "/dev/null"));
}

TEST(RawPortWrite, AnExistingFifoIsWrittenNotReplaced)
{
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath("port"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // The reading end has to be open before the write, since opening a FIFO for writing blocks, or
    // fails in non-blocking mode, while nobody reads. O_NONBLOCK lets this open return without
    // waiting for a writer.
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(WriteRawToPort("job", 3, dir.filePath("port")));
    char received[8] = {};
    EXPECT_EQ(::read(reader, received, sizeof received), 3);
    EXPECT_EQ(QByteArray(received, 3), QByteArray("job"));
    ::close(reader);
    struct stat st {};
    ASSERT_EQ(::stat(fifo.constData(), &st), 0);
    // Writing a new file and renaming it over the port would leave a regular file here.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(RawSpoolerJob, NeedsAnExistingPrinter)
{
    TFakeSpooler spooler;
    spooler.AddPrinter("P", "vusb://x");
    EXPECT_TRUE(SendRawToPrinter("P", "\x1B@", "Printer setting job"));
    // The fake records the data as hex: ESC is 1b and "@" is 40.
    EXPECT_EQ(spooler.m_jobs, QStringList({"P|Printer setting job|1b40"}));
    // The fake's SendRawJob accepts a job for any name, so this refusal must come from a check
    // made before the job is handed over.
    EXPECT_FALSE(SendRawToPrinter("missing", "x", "Printer setting job"));
    spooler.m_acceptJobs = false;
    EXPECT_FALSE(SendRawToPrinter("P", "x", "Printer setting job"));
}

} // namespace
