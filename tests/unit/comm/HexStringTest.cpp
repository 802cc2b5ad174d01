// SPDX-License-Identifier: Apache-2.0
#include "comm/HexString.h"
#include "tests/support/TestBytes.h"

#include <gtest/gtest.h>

namespace {

struct CompactCase
{
    const char *text;
    bool visible;
    QByteArray expected;
};

class CompactConversion : public ::testing::TestWithParam<CompactCase> {};

TEST_P(CompactConversion, GivesTheExpectedBytes)
{
    const CompactCase &c = GetParam();
    EXPECT_EQ(HexString::CompactToBytes(QString::fromLatin1(c.text), c.visible), c.expected)
        << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompactConversion,
    ::testing::Values(
        CompactCase{"1B 1D 1E 05 01 1B 1D 1F", false, Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x01, 0x1B, 0x1D, 0x1F})},
        CompactCase{"1B1D1E05011B1D1F", false, Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x01, 0x1B, 0x1D, 0x1F})},
        CompactCase{"1b\t1d 1e", false, Bytes({0x1B, 0x1D, 0x1E})},
        // The invalid third pair is dropped, not turned into a byte.
        CompactCase{"1B 1D 1G 05", false, Bytes({0x1B, 0x1D, 0x05})},
        // A trailing odd character is ignored.
        CompactCase{"41 4", false, Bytes({0x41})},
        CompactCase{"", false, QByteArray()},
        CompactCase{"1B 41 7F", true, QByteArray(".A.")},
        CompactCase{"1F 20 7E 80", true, QByteArray(". ~.")}));

TEST(CompactConversion, WorkerModeTurnsAnInvalidPairIntoZero)
{
    EXPECT_EQ(HexString::CompactToBytes("1B ZZ 05", false, HexString::InvalidPair::Zero),
              Bytes({0x1B, 0x00, 0x05}));
}

TEST(CompactConversion, PairsAreTakenAfterRemovingBlanksNotPerWord)
{
    // "1 B1 D" becomes "1B1D": separators inside a pair do not matter.
    EXPECT_EQ(HexString::CompactToBytes("1 B1 D"), Bytes({0x1B, 0x1D}));
}

struct StrideCase
{
    const char *text;
    bool ok;
    QByteArray expected;
};

class StrideConversion : public ::testing::TestWithParam<StrideCase> {};

TEST_P(StrideConversion, ConvertsOrFailsWhole)
{
    const StrideCase &c = GetParam();
    QByteArray bytes("untouched");
    EXPECT_EQ(HexString::StrideToBytes(QString::fromLatin1(c.text), bytes), c.ok) << c.text;
    EXPECT_EQ(bytes, c.ok ? c.expected : QByteArray("untouched")) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrideConversion,
    ::testing::Values(
        StrideCase{"1B 1D 1E 10 01 1B 1D 1F", true, Bytes({0x1B, 0x1D, 0x1E, 0x10, 0x01, 0x1B, 0x1D, 0x1F})},
        // Any one separator character works; a trailing one adds nothing.
        StrideCase{"1b-1d,1e ", true, Bytes({0x1B, 0x1D, 0x1E})},
        StrideCase{"05", true, Bytes({0x05})},
        StrideCase{"1B 1G", false, {}},
        // Without separators the pairs are misread: "1B1D" -> "1B", "D" + end.
        StrideCase{"1B1D", false, {}},
        // A leading blank shifts every pair.
        StrideCase{" 1B 1D", false, {}},
        // Two blanks between pairs shift the rest.
        StrideCase{"1B  1D", false, {}},
        StrideCase{"1B 1", false, {}},
        StrideCase{"", false, {}}));

TEST(HexFromBytes, UpperCasePairsWithSeparator)
{
    EXPECT_EQ(HexString::FromBytes(Bytes({0x1B, 0xab, 0x00})), QString("1B AB 00"));
    EXPECT_EQ(HexString::FromBytes(Bytes({0x1B, 0xab}), QString()), QString("1BAB"));
    EXPECT_EQ(HexString::FromBytes(QByteArray()), QString());
}

} // namespace
