// SPDX-License-Identifier: Apache-2.0
// The message resource as the program carries it: encoding, which texts
// exist in which language, and that translations keep their placeholders.

#include "base/GlobalString.h"
#include "platform/Codepage.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

// The endings of the resource keys: a message has one key for each language, such as
// "btnInkCancel.JP".
const QStringList kLanguages = {"CN", "CHT", "EN", "JP"};

// Messages the resource has in no language.
const QSet<QString> kNoText = {"CanSelectMultiItem"};

// Gives an empty array when the resource can't be opened; the first test below turns that into a
// clear message.
QByteArray ResourceBytes()
{
    QFile file(":/RESSTRING");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Expected(const QString &key)
{
    return !kNoText.contains(key);
}

// Placeholders in order and the number of line-break markers.
QString Shape(const QString &text)
{
    // "Wait.\r\nAbout %s minutes", with the marker as visible characters, gives "%s 1"; a text
    // with neither gives "0". Real line breaks are not counted, so the texts must be passed in
    // unexpanded.
    QStringList parts;
    const QRegularExpression placeholder("%[-0-9.]*[sdxfu]");
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        parts.append(it.next().captured());
    parts.append(QString::number(text.count(QStringLiteral("\\r\\n"))));
    return parts.join(u' ');
}

// One kana (U+3040 to U+30FF) or one common ideograph (U+4E00 to U+9FFF) is enough. Full-width
// punctuation such as "：" lies outside both ranges and doesn't count.
bool HasCjk(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF))
            return true;
    }
    return false;
}

TEST(MessageResource, IsUtf16WithByteOrderMarkAndOneSection)
{
    const QByteArray bytes = ResourceBytes();
    // Stops here when there are no bytes, as the checks below would only repeat the failure less
    // clearly.
    ASSERT_FALSE(bytes.isEmpty()) << "resource :/RESSTRING is not linked in";
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_EQ(TIniFile::FromBytes(bytes).ReadSections(), QStringList({"Infos"}));
}

TEST(MessageResource, EveryMessageInEveryLanguageExceptTheKnownGaps)
{
    const TIniFile ini = TIniFile::FromBytes(ResourceBytes());
    for (const TMessageKey &message : MessageKeys()) {
        for (const QString &language : kLanguages) {
            const QString key = QString::fromLatin1(message.Key) + u'.' + language;
            // Works both ways: a missing text fails, and so does a text for a message listed in
            // kNoText. Whoever adds that translation must also take the message off the list.
            EXPECT_EQ(ini.ValueExists("Infos", key), Expected(message.Key)) << qPrintable(key);
            // An absent key and an empty text both read as "", so existence is asked first and an
            // empty entry is reported by itself.
            if (ini.ValueExists("Infos", key))
                EXPECT_FALSE(ini.ReadString("Infos", key, "").isEmpty()) << qPrintable(key);
        }
    }
    // Nothing else: every key of the resource names a message and a language.
    for (const QString &key : ini.ReadSection("Infos")) {
        // Splits at the last dot: "HintTitle.CN" gives "HintTitle" and "CN". A key without a dot
        // fails the language check, because the whole key is then taken as the language.
        const qsizetype dot = key.lastIndexOf(u'.');
        EXPECT_TRUE(FindMessageKey(key.left(dot)) != nullptr) << qPrintable(key);
        EXPECT_TRUE(kLanguages.contains(key.mid(dot + 1))) << qPrintable(key);
    }
}

TEST(MessageResource, CancelOfTheGuideHasItsJapaneseText)
{
    const TIniFile ini = TIniFile::FromBytes(ResourceBytes());
    EXPECT_EQ(ini.ReadString("Infos", "btnInkCancel.EN", ""), "Cancel");
    EXPECT_EQ(ini.ReadString("Infos", "btnInkCancel.JP", ""), QStringLiteral("キャンセル"));
}

// The built-in text is the pattern for every language. Placeholders must keep their order as well
// as their number, since arguments are filled in by position.
TEST(MessageResource, TranslationsKeepPlaceholdersAndLineBreaks)
{
    const TIniFile ini = TIniFile::FromBytes(ResourceBytes());
    for (const TMessageKey &message : MessageKeys()) {
        const QString shape = Shape(QString::fromUtf8(message.DefaultText));
        for (const QString &language : kLanguages) {
            const QString key = QString::fromLatin1(message.Key) + u'.' + language;
            if (ini.ValueExists("Infos", key))
                EXPECT_EQ(Shape(ini.ReadString("Infos", key, "")), shape) << qPrintable(key);
        }
    }
}

TEST(MessageResource, ChineseAndJapaneseTextsAreTranslated)
{
    const TIniFile ini = TIniFile::FromBytes(ResourceBytes());
    // Texts that stay in Latin letters by intent; an entry is a full key with its language, so the
    // other languages of that message are still checked.
    const QSet<QString> latinOnPurpose = {"ParametersBtnOK.JP"};
    for (const TMessageKey &message : MessageKeys()) {
        for (const QString &language : {QStringLiteral("CN"), QStringLiteral("CHT"), QStringLiteral("JP")}) {
            const QString key = QString::fromLatin1(message.Key) + u'.' + language;
            if (!ini.ValueExists("Infos", key) || latinOnPurpose.contains(key))
                continue;
            EXPECT_TRUE(HasCjk(ini.ReadString("Infos", key, ""))) << qPrintable(key);
        }
        // The reverse check: a Chinese or Japanese text placed under the English key would show up
        // here.
        const QString english = QString::fromLatin1(message.Key) + ".EN";
        if (ini.ValueExists("Infos", english))
            EXPECT_FALSE(HasCjk(ini.ReadString("Infos", english, ""))) << qPrintable(english);
    }
}

} // namespace
