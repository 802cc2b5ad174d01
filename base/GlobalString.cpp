// SPDX-License-Identifier: Apache-2.0
#include "base/GlobalString.h"

#include "base/ProgramTexts.h"
#include "platform/Codepage.h"
#include "platform/IniFile.h"
#include "platform/Trace.h"

#include <QResource>

namespace {

// Builds the message table in two stages. The built-in texts fill g_GlobalString during static
// initialization, and InitializeGlobalStrings later replaces the whole table with one read for the
// system's language. Both stages walk MessageKeys() and write through its member pointers, so a
// new message needs no change here.
const char kMessageSection[] = "Infos";
const char kMessageResource[] = "RESSTRING";

// Language keeps the struct's initial value, plEN, until a resource is loaded.
TGlobalString DefaultGlobalStrings()
{
    TGlobalString table;
    for (const TMessageKey &message : MessageKeys())
        table.*message.Field = ExpandLineBreaks(QString::fromUtf8(message.DefaultText));
    return table;
}

// Takes the language as a parameter, unlike LanguageSuffix, because the table being built is not
// yet in g_GlobalString.
QString Suffix(TProgramLanguage language) { return u'.' + Locale::LanguageCode(language); }

} // namespace

// Initialized before main, so MessageKeys() must already work then.
TGlobalString g_GlobalString = DefaultGlobalStrings();

namespace {
// Box buttons say what the texts of the boxes tell the user to press.
[[maybe_unused]] const bool kBoxButtonsInstalled = (MessageBox::SetButtonCaptions(BoxButtonCaption), true);
} // namespace

const TMessageKey *FindMessageKey(const QString &key)
{
    for (const TMessageKey &message : MessageKeys()) {
        if (key.compare(QLatin1String(message.Key), Qt::CaseInsensitive) == 0)
            return &message;
    }
    return nullptr;
}

QString LanguageSuffix(const QString &prefix)
{
    return prefix + Locale::LanguageCode(g_GlobalString.Language);
}

QString ExpandLineBreaks(const QString &text)
{
    QString result = text;
    result.replace(QLatin1String("\\r\\n"), QLatin1String("\r\n"));
    return result;
}

TGlobalString BuildGlobalStrings(TProgramLanguage language, const QByteArray &resource)
{
    const TIniFile ini = TIniFile::FromBytes(resource);
    const QString section = QString::fromLatin1(kMessageSection);
    const QString suffix = Suffix(language);
    TGlobalString table;
    table.Language = language;
    for (const TMessageKey &message : MessageKeys()) {
        // For the key Back in English this looks up "Back.EN"; a key absent for the language
        // yields the built-in text, not another language's entry.
        const QString text = ini.ReadString(section, message.Key + suffix,
                                            QString::fromUtf8(message.DefaultText));
        table.*message.Field = ExpandLineBreaks(text);
    }
    return table;
}

// The resource is parsed in memory, straight from the program's data when
// it is stored uncompressed; a missing resource leaves every message at its
// built-in text.
void LoadGlobalStrings(const QString &resourceName)
{
    const QResource resource(QLatin1String(":/") + resourceName);
    QByteArray bytes;
    if (!resource.isValid())
        PS_TRACE("message resource %s not found", qUtf8Printable(resourceName));
    else if (resource.compressionAlgorithm() == QResource::NoCompression)
        bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                        qsizetype(resource.size()));
    else
        bytes = resource.uncompressedData();
    // In the uncompressed case bytes only points into the resource's data without owning a copy,
    // so parsing must finish while that data is there.
    g_GlobalString = BuildGlobalStrings(Locale::LanguageFromId(Locale::SystemLanguageId()), bytes);
}

void InitializeGlobalStrings()
{
    // LoadGlobalStrings derives the language from the same system setting, so code page and
    // messages agree.
    Codepage::SetLanguage(Locale::LanguageFromId(Locale::SystemLanguageId()));
    LoadGlobalStrings(QString::fromLatin1(kMessageResource));
}
