// SPDX-License-Identifier: Apache-2.0
#include "platform/Locale.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Name is a locale name as found in the environment, and Id the Windows language identifier
// expected for it.
struct TLocaleCase
{
    const char *Name;
    uint16_t Id;
};

class LocaleNames : public ::testing::TestWithParam<TLocaleCase>
{
};

TEST_P(LocaleNames, MapToLanguageIdentifiers)
{
    EXPECT_EQ(Locale::LanguageIdFromLocaleName(GetParam().Name), GetParam().Id)
        << GetParam().Name;
}

// The encoding after the dot and the modifier after "@" do not matter, and a hyphen works like an
// underscore. Chinese needs its region: "zh" alone falls back to 0x0409, as do other languages and
// the empty name. "jam_JM" shows that the whole language part is compared, since a test for the
// prefix "ja" would take it for Japanese.
INSTANTIATE_TEST_SUITE_P(
    Table, LocaleNames,
    ::testing::Values(TLocaleCase{"zh_TW.UTF-8", 0x0404}, TLocaleCase{"zh_HK.UTF-8", 0x0C04},
                      TLocaleCase{"zh_MO", 0x1404}, TLocaleCase{"ja_JP.UTF-8", 0x0411},
                      TLocaleCase{"ja", 0x0411}, TLocaleCase{"zh_CN.GB18030", 0x0804},
                      TLocaleCase{"zh_SG.UTF-8", 0x1004}, TLocaleCase{"zh_TW@radical", 0x0404},
                      TLocaleCase{"zh-HK", 0x0C04}, TLocaleCase{"en_US.UTF-8", 0x0409},
                      TLocaleCase{"de_DE.UTF-8", 0x0409}, TLocaleCase{"zh", 0x0409},
                      TLocaleCase{"C", 0x0409}, TLocaleCase{"POSIX", 0x0409},
                      TLocaleCase{"", 0x0409}, TLocaleCase{"jam_JM", 0x0409}),
    [](const ::testing::TestParamInfo<TLocaleCase> &info) {
        // Test names must not be empty and may hold only letters, digits and underscores, so
        // "zh_TW.UTF-8" becomes "zh_TW_UTF_8". Rows must still differ after this replacement.
        std::string name = info.param.Name[0] ? info.param.Name : "Empty";
        for (char &c : name) {
            // The cast is needed because isalnum is undefined for negative char values.
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    });

struct TIdCase
{
    uint16_t Id;
    TProgramLanguage Language;
    const char *Code;
};

class LanguageChoice : public ::testing::TestWithParam<TIdCase>
{
};

// The code is derived from the language that the first call returns, so a wrong language fails
// both checks.
TEST_P(LanguageChoice, ByIdentifier)
{
    EXPECT_EQ(Locale::LanguageFromId(GetParam().Id), GetParam().Language);
    EXPECT_EQ(Locale::LanguageCode(Locale::LanguageFromId(GetParam().Id)), GetParam().Code);
}

// Several identifiers share a language, and those without an entry of their own, such as 0x0407 or
// zero, give English.
INSTANTIATE_TEST_SUITE_P(Table, LanguageChoice,
                         ::testing::Values(TIdCase{0x0404, plCHT, "CHT"}, TIdCase{0x0C04, plCHT, "CHT"},
                                           TIdCase{0x1404, plCHT, "CHT"}, TIdCase{0x0411, plJP, "JP"},
                                           TIdCase{0x0804, plCN, "CN"}, TIdCase{0x1004, plCN, "CN"},
                                           TIdCase{0x0409, plEN, "EN"}, TIdCase{0x0407, plEN, "EN"},
                                           TIdCase{0x0000, plEN, "EN"}),
                         [](const ::testing::TestParamInfo<TIdCase> &info) {
                             // The number is printed in decimal, so 0x0404 appears as Id1028.
                             return "Id" + std::to_string(info.param.Id);
                         });

// Saves LC_ALL, LC_MESSAGES and LANG and puts them back afterwards.
class SystemLanguage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *name : kNames) {
            // The value is copied into a string before unsetenv, because the pointer from getenv
            // refers to the environment itself.
            if (const char *value = std::getenv(name))
                m_saved[name] = value;
            unsetenv(name);
        }
    }
    void TearDown() override
    {
        for (const char *name : kNames) {
            const auto it = m_saved.find(name);
            // A name absent from the map had no value before the test, so it is removed again
            // rather than set to an empty string.
            if (it != m_saved.end())
                setenv(name, it->second.c_str(), 1);
            else
                unsetenv(name);
        }
    }
    static constexpr const char *kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::map<std::string, std::string> m_saved;
};

// Each step sets a variable of higher rank while the lower ones keep their values, so a changed
// result proves precedence. With all three unset the answer is English.
TEST_F(SystemLanguage, LcAllThenLcMessagesThenLang)
{
    EXPECT_EQ(Locale::SystemLanguageId(), 0x0409);
    setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(Locale::SystemLanguageId(), 0x0411);
    setenv("LC_MESSAGES", "zh_TW.UTF-8", 1);
    EXPECT_EQ(Locale::SystemLanguageId(), 0x0404);
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    EXPECT_EQ(Locale::SystemLanguageId(), 0x0804);
    // LC_MESSAGES still holds zh_TW, so skipping the empty LC_ALL leads to 0x0404.
    setenv("LC_ALL", "", 1);   // empty means not set
    EXPECT_EQ(Locale::SystemLanguageId(), 0x0404);
}

} // namespace
