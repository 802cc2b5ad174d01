// SPDX-License-Identifier: Apache-2.0
// libFuzzer target: any bytes as an INI file. Every section and key is read
// back in every form; then one value is written into the text with the
// writer's own rules and must read back exactly, whatever the text around
// it (the writer must never lose a value or break the file's structure).

#include "platform/Codepage.h"
#include "platform/IniFile.h"
#include "platform/IniText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void ReadEverything(const TIniFile &ini)
{
    for (const QString &section : ini.ReadSections()) {
        ini.SectionExists(section);
        for (const QString &key : ini.ReadSection(section)) {
            if (!ini.ValueExists(section, key))
                std::abort();   // a listed key must be found
            const QString value = ini.ReadString(section, key, QString());
            if (value.size() > IniText::kMaxValueLength)
                std::abort();
            ini.ReadInteger(section, key, -1);
            ini.ReadBool(section, key, false);
            ini.ReadDateTime(section, key, 0.0);
        }
    }
}

// The steps of TIniFile::WriteString on a file holding `data`, then the
// file read again.
void CheckWrittenValueReadsBack(const QByteArray &data)
{
    IniText::TEncoding encoding = IniText::DetectEncoding(data);
    const QString written = IniText::WithValue(Codepage::DecodeText(data), QStringLiteral("Fuzz"),
                                               QStringLiteral("Key"), QStringLiteral("written value"));
    QByteArray output;
    if (!IniText::Encode(written, encoding, output))
        return;
    const TIniFile ini = TIniFile::FromBytes(output);
    if (ini.ReadString(QStringLiteral("fuzz"), QStringLiteral("KEY"), QString())
        != QLatin1String("written value"))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Codepage::SetLanguage(plCN);   // GBK: a multi-byte code page
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ReadEverything(TIniFile::FromBytes(bytes));
    CheckWrittenValueReadsBack(bytes);
    return 0;
}
