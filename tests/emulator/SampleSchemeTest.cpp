// SPDX-License-Identifier: Apache-2.0
// The emulator on the sample schemes shipped in resources/drivers/3.
#include "EmulatorTestSupport.h"

#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QRegularExpression>

#include <zlib.h>

namespace {

// Asks an emulator running a sample scheme for its base items and checks the values it returns
// against the defaults in the scheme file. BaseItems parses the file into TItem records and
// Encoded turns a default into the bytes expected in the reply; ParseGetReply splits the real
// reply, and the two sides are matched by item id. The last test fetches a menu instead, unpacks
// it with zlib and compares it with the file on disk.
struct TItem
{
    uint8_t id = 0;
    int count = 1;
    long long defaultValue = 0;
};

QString SamplePath(const QString &name)
{
    return testsupport::sourcePath("resources/drivers/3/" + name);
}

// The base items of a scheme file, read with a few lines of our own.
QList<TItem> BaseItems(const QString &path)
{
    const QByteArray bytes = ReadWholeFile(path);
    // FF FE marks UTF-16 text. The mark is skipped and the length counted in 16-bit units without
    // it: 10 bytes give 10 / 2 - 1 = 4 units. Other files are read as Latin-1.
    const QString text = bytes.startsWith("\xff\xfe") ? QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), int(bytes.size() / 2 - 1))
                                                      : QString::fromLatin1(bytes);
    QMap<QString, QMap<QString, QString>> sections;
    QString current;
    for (const QString &raw : text.split(QRegularExpression("[\r\n]+"))) {
        const QString line = raw.trimmed();
        // "[BaseItem01]" has its bracket at 11, so 10 characters are taken and lowered to
        // "baseitem01". Keys are lowered too, which makes lookups ignore case. Of a repeated key
        // the first value stays, and a value may itself contain '='.
        if (line.startsWith('['))
            current = line.mid(1, line.indexOf(']') - 1).toLower();
        else if (line.contains('=') && !sections[current].contains(line.section('=', 0, 0).trimmed().toLower()))
            sections[current][line.section('=', 0, 0).trimmed().toLower()] = line.section('=', 1).trimmed();
    }
    QList<TItem> items;
    // A missing section or key counts as 0 and gives an empty list, which the size check in the
    // test rejects.
    const int n = sections["basesection"]["itemcount"].toInt();
    for (int i = 1; i <= n; ++i) {
        const auto s = sections[QString("baseitem%1").arg(i, 2, 10, QChar('0'))];
        // An item without a get instruction has no id to ask for.
        if (s["getinstruction"].isEmpty())
            continue;
        TItem item;
        // The id is read as hexadecimal, so "21" means 0x21. The default below uses base 0, where
        // the prefix decides: "16" and "0x10" are the same.
        item.id = uint8_t(s["getinstruction"].toUInt(nullptr, 16));
        item.count = s.value("parametercount", "1").toInt();
        item.defaultValue = s["default"].toLongLong(nullptr, 0);
        items << item;
    }
    return items;
}

// Two-byte values go low byte first, with 0x8000 added to the magnitude of a negative one: -5
// becomes 0x8005, sent as 05 80. Three-byte values go high byte first. Other counts send one byte.
QByteArray Encoded(long long v, int count)
{
    if (count == 2) {
        const uint32_t w = v < 0 ? uint32_t(-v) + 0x8000 : uint32_t(v);
        const char bytes[2] = {char(w), char(w >> 8)};
        return QByteArray(bytes, 2);
    }
    if (count == 3)
    {
        const char bytes[3] = {char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 3);
    }
    return QByteArray(1, char(v));
}

struct TSample
{
    const char *model;
    const char *itemFile;   // where the base items are
    bool menu;
};

class SampleSchemeTest : public ::testing::TestWithParam<TSample> {};

TEST_P(SampleSchemeTest, PageGetReturnsOneRecordPerBaseItemWithItsDefault)
{
    const TSample s = GetParam();
    QStringList args = {"--scheme", SamplePath(QString(s.model) + "_Settings.Dat"), "--model", s.model};
    // Here the base items are in the menu file, so it is loaded as a further scheme as well as the
    // menu.
    if (s.menu)
        args << "--scheme" << SamplePath(s.itemFile) << "--menu" << SamplePath(s.itemFile);
    TEmulatorProcess emulator;
    ASSERT_TRUE(emulator.Start(args)) << emulator.ErrorOutput().toStdString();
    TVusbTestClient client;
    ASSERT_TRUE(client.Connect(emulator.SocketPath()));

    const QList<TItem> items = BaseItems(SamplePath(s.itemFile));
    // Guards against a parse that finds next to nothing, since the loop below would then pass
    // without comparing anything.
    ASSERT_GE(items.size(), 5);
    QByteArray get = Hex("1B 1D 1E 05 03");
    // The count takes one byte and the ids follow it, so five items make a frame of 5 + 1 + 5 + 3
    // = 14 bytes.
    get.append(char(items.size()));
    for (const TItem &item : items)
        get.append(char(item.id));
    get += Hex("1B 1D 1F");
    ASSERT_EQ(client.Write(get), get.size());
    const auto records = ParseGetReply(client.Read(4096, 5000).payload);
    EXPECT_EQ(records.size(), items.size());
    for (const TItem &item : items)
        EXPECT_EQ(records.value(item.id), Encoded(item.defaultValue, item.count)) << int(item.id);
}

// GoogleTest does not accept '-' in a parameter name, so "RV-218" becomes "RV218".
INSTANTIATE_TEST_SUITE_P(Samples, SampleSchemeTest,
    ::testing::Values(TSample{"RV-218", "RV-218_Settings.Dat", false},
                      TSample{"IJ-700", "IJ-700_Settings.Dat", false},
                      TSample{"IJ-820", "IJ-820_Settings.Dat", false},
                      TSample{"IJ-520", "IJ-520_Settings.Dat", false},
                      TSample{"IJ-930", "IJ-930_Settings.Dat", false},
                      TSample{"RV-300", "RV-300_Menu.Dat", true}),
    [](const auto &info) { return QString(info.param.model).remove('-').toStdString(); });

TEST(SampleMenuTest, TheRv300MenuUnpacksToItsFileByteForByte)
{
    const QString menu = SamplePath("RV-300_Menu.Dat");
    TEmulatorProcess emulator;
    ASSERT_TRUE(emulator.Start({"--scheme", SamplePath("RV-300_Settings.Dat"), "--scheme", menu, "--menu", menu}));
    TVusbTestClient client;
    ASSERT_TRUE(client.Connect(emulator.SocketPath()));
    ASSERT_GT(client.Write(Hex("1B 1D 1E 06 03 1B 1D 1F")), 0);
    const QByteArray reply = client.Read(32768, 5000).payload;
    const int block = reply.indexOf(Hex("4A 5A 01 00"));
    ASSERT_EQ(block, 11);
    // The unpacked size is stored low byte first: 34 12 00 00 is 0x1234, or 4660. The top byte is
    // widened before the shift so that it cannot run into the sign bit of an int.
    uLongf size = uint8_t(reply[block + 4]) | uint8_t(reply[block + 5]) << 8 | uint8_t(reply[block + 6]) << 16
                  | uLongf(uint8_t(reply[block + 7])) << 24;
    QByteArray file(qsizetype(size), '\0');
    // The packed data starts 16 bytes into the block, and the reply's last byte is not part of it:
    // a 128-byte reply with the block at 11 leaves 100 bytes.
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef *>(file.data()), &size,
                         reinterpret_cast<const Bytef *>(reply.constData() + block + 16),
                         uLong(reply.size() - block - 17)),
              Z_OK);
    EXPECT_EQ(file, ReadWholeFile(menu));
}

} // namespace
