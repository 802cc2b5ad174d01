// SPDX-License-Identifier: Apache-2.0
// Model and menu replies of the menu download, and the unpacking of the
// menu file block.

#include "scheme/MenuDownload.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <zlib.h>

using namespace MenuDownload;

namespace {

// Lowest byte first: 70000 is 0x00011170 and becomes 70 11 01 00. The length is given because the
// bytes may contain zeros.
QByteArray Le32(uint32_t value)
{
    char bytes[4];
    qToLittleEndian<quint32>(value, bytes);
    return QByteArray(bytes, 4);
}

// Lays out a model reply: 5 header bytes, 4 of CRC, 2 zero bytes, the length byte, the name from
// offset 12 and a 3-byte tail. The length byte is passed apart from the name so that tests can
// make the two disagree.
QByteArray ModelReply(const QByteArray &name, int lengthByte)
{
    return QByteArray("\x1B\x1D\x1E\x04\x0F", 5) + Le32(ChallengeCrc32()) + QByteArray("\x00\x00", 2)
           + char(lengthByte) + name + QByteArray("\x1B\x1D\x1F", 3);
}

QByteArray Zlib(const QByteArray &data)
{
    // Holds the room available before compress and the bytes really used after it, which is why
    // the array is cut to it at the end.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray packed(qsizetype(size), '\0');
    compress(reinterpret_cast<Bytef *>(packed.data()), &size,
             reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()));
    packed.truncate(qsizetype(size));
    return packed;
}

// Marker, unpacked size and 8 filler bytes make a header of 16 bytes before the stream. The size
// is free to differ from what the stream yields.
QByteArray FileBlock(uint32_t size, const QByteArray &stream)
{
    return QByteArray("\x4A\x5A\x01\x00", 4) + Le32(size) + QByteArray(8, '\x11') + stream;
}

} // namespace

TEST(MenuQueries, Texts)
{
    // An ASSERT, because the CRC below reads exactly 8 bytes, the same 8 the query announces
    // before the challenge.
    ASSERT_EQ(Challenge().size(), 8);
    const QString challenge = QString::fromLatin1(Challenge().toHex(' ').toUpper());
    EXPECT_EQ(ModelQueryHex(), "1B 1D 1E 04 0F 08 " + challenge + " 1B 1D 1F");
    EXPECT_EQ(MenuQueryHex(), QStringLiteral("1B 1D 1E 06 03 1B 1D 1F"));
    EXPECT_EQ(ChallengeCrc32(), uint32_t(crc32(0, reinterpret_cast<const Bytef *>(Challenge().constData()), 8)));
}

TEST(ModelReply, NameAfterTheChallengeCrc)
{
    QString name;
    // The leading junk shows that the reply is searched for and need not start the data.
    ASSERT_TRUE(FindModelName(QByteArray("junk") + ModelReply("RV-300", 6), name));
    EXPECT_EQ(name, QStringLiteral("RV-300"));
}

TEST(ModelReply, NameCases)
{
    struct Case
    {
        const char *what;
        QByteArray reply;
        const char *expected;
    };
    const QByteArray forty(40, 'M');
    // The left() in the third row keeps 14 bytes, which end right after "XY" although the length
    // byte says 200. In the fourth, 9 bytes end with the CRC, which still counts as found, with an
    // empty name.
    const Case cases[] = {
        {"40 bytes cut to 32", ModelReply(forty, 40), "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"},
        {"up to the first zero byte", ModelReply(QByteArray("AB\0CD", 5), 5), "AB"},
        {"length byte beyond the reply", ModelReply("XY", 200).left(5 + 4 + 2 + 1 + 2), "XY"},
        {"reply ends at the CRC", ModelReply("XY", 2).left(9), ""},
        {"zero length", ModelReply("XY", 0), ""},
    };
    for (const Case &c : cases) {
        // Set to "old" each time, so a row that expects an empty name proves it was really
        // overwritten.
        QString name = QStringLiteral("old");
        EXPECT_TRUE(FindModelName(c.reply, name)) << c.what;
        EXPECT_EQ(name, QString::fromLatin1(c.expected)) << c.what;
    }
}

TEST(ModelReply, WithoutTheCrcNoName)
{
    QString name = QStringLiteral("old");
    QByteArray reply = ModelReply("RV-300", 6);
    std::reverse(reply.begin() + 5, reply.begin() + 9);   // CRC big-endian
    EXPECT_FALSE(FindModelName(reply, name));
    EXPECT_FALSE(FindModelName(QByteArray(), name));
    // A failed search leaves the name as it was.
    EXPECT_EQ(name, QStringLiteral("old"));
}

TEST(MenuReply, HeaderAndTotalLength)
{
    int header = -1;
    uint32_t length = 0;
    // Two bytes of junk put the header at offset 2, with the length in the four bytes after it.
    const QByteArray reply = QByteArray("ab") + QByteArray("\x1B\x1D\x1E\x06\x03", 5) + Le32(70000) + "xy";
    ASSERT_TRUE(FindMenuHeader(reply, header, length));
    EXPECT_EQ(header, 2);
    EXPECT_EQ(length, 70000u);
    // The header without its whole length field does not count.
    EXPECT_FALSE(FindMenuHeader(reply.left(2 + 5 + 3), header, length));
    // Only the last header byte differs, 04 in place of 03. The length 9 is written out because
    // the text holds zero bytes.
    EXPECT_FALSE(FindMenuHeader(QByteArray("\x1B\x1D\x1E\x06\x04\0\0\0\0", 9), header, length));
}

TEST(MenuReply, WholeReplyRangeLeavesOutTheLastByte)
{
    const QByteArray reply = QByteArray("zz") + QByteArray("\x1B\x1D\x1E\x06\x03", 5) + Le32(9)
                             + "uu" + "BLOCK" + "T";
    // The block starts two bytes behind the length field, here at 2 + 5 + 4 + 2 = 13, and stops
    // before the final "T".
    EXPECT_EQ(WholeReplyBlockRange(reply, 2), QByteArray("BLOCK"));
    // 14 bytes leave only the "B" after that start, and as the last byte it is left out, so the
    // range is empty.
    EXPECT_EQ(WholeReplyBlockRange(reply.left(2 + 12), 2), QByteArray());
}

TEST(MenuReply, FileBlockFoundBySearch)
{
    QByteArray block;
    // The near match in front, with 02 as its third byte, must be passed over.
    ASSERT_TRUE(FindFileBlock(QByteArray("\x4A\x5A\x02") + FileBlock(3, "abc"), block));
    EXPECT_TRUE(block.startsWith(QByteArray("\x4A\x5A\x01\x00", 4)));
    // The block runs from its marker to the end of the data.
    EXPECT_TRUE(block.endsWith("abc"));
    EXPECT_FALSE(FindFileBlock(QByteArray("\x4A\x5A\x01\x01 no block", 13), block));
}

TEST(MenuUnpack, ExactSize)
{
    const QByteArray menu = "[GlobalSettings]\r\nMenuVersion=0\r\n";
    QByteArray file;
    QString error;
    ASSERT_EQ(UnpackFileBlock(FileBlock(uint32_t(menu.size()), Zlib(menu)), file, error),
              TUnpackResult::Ok);
    EXPECT_EQ(file, menu);
}

TEST(MenuUnpack, SizeDecidesTheFileLength)
{
    const QByteArray menu = "0123456789";
    QByteArray file;
    QString error;
    // Larger than the stream yields: zero bytes at the end.
    ASSERT_EQ(UnpackFileBlock(FileBlock(14, Zlib(menu)), file, error), TUnpackResult::Ok);
    // The stream gives 10 bytes and the header asks for 14, so 4 zero bytes fill the rest.
    EXPECT_EQ(file, menu + QByteArray(4, '\0'));
    // A stream cut short behaves the same way.
    const QByteArray big(5000, 'a');
    const QByteArray packed = Zlib(big);
    // A stream that ends early is no error: the result is still Ok and has the full size from the
    // header.
    ASSERT_EQ(UnpackFileBlock(FileBlock(5000, packed.left(packed.size() / 2)), file, error),
              TUnpackResult::Ok);
    EXPECT_EQ(file.size(), 5000);
    // Smaller: cut at the size.
    ASSERT_EQ(UnpackFileBlock(FileBlock(4, Zlib(menu)), file, error), TUnpackResult::Ok);
    EXPECT_EQ(file, QByteArray("0123"));
}

TEST(MenuUnpack, Failures)
{
    // Recognisable content, checked at the end to show that none of the failures writes to the
    // output.
    QByteArray file = "untouched";
    QString error;
    EXPECT_EQ(UnpackFileBlock(FileBlock(10, "not a zlib stream"), file, error),
              TUnpackResult::ZlibError);
    EXPECT_FALSE(error.isEmpty());
    QByteArray corrupt = Zlib(QByteArray(300, 'q'));
    corrupt[2] = char(0xFF);   // first deflate block of the reserved type
    EXPECT_EQ(UnpackFileBlock(FileBlock(300, corrupt), file, error), TUnpackResult::ZlibError);
    // The stream itself is good and tiny; the size in the header alone decides the refusal.
    EXPECT_EQ(UnpackFileBlock(FileBlock(kMaxUnpackedSize + 1, Zlib("x")), file, error),
              TUnpackResult::TooLarge);
    // The largest 32-bit size would be -1 as a signed number and must still count as too large.
    EXPECT_EQ(UnpackFileBlock(FileBlock(0xFFFFFFFFu, Zlib("x")), file, error),
              TUnpackResult::TooLarge);
    // One byte short of the 16-byte header.
    EXPECT_EQ(UnpackFileBlock(FileBlock(1, "").left(15), file, error), TUnpackResult::ShortBlock);
    EXPECT_EQ(file, QByteArray("untouched"));
}
