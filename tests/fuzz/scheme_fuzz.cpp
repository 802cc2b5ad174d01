// libFuzzer target: any bytes as a scheme file, loaded as scheme and menu in
// every language. Rule notices are answered silently; load errors are the
// expected way out of a broken SERIAL rule. Nothing else may happen.

#include "base/GlobalString.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "scheme/SchemeLoadError.h"
#include "scheme/SchemeOptions2.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    MessageBox::SetInterceptor([](const MessageBox::Request &) { return int(MessageBox::Ok); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TIniFile ini = TIniFile::FromBytes(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (TProgramLanguage language : {plCN, plEN}) {
        g_GlobalString.Language = language;
        TSchemeOptions2 scheme;
        try {
            scheme.LoadDriverSettings(&ini);
            scheme.LoadSettings(&ini);
        } catch (const TSchemeLoadError &) {
            continue;
        }
        for (uint8_t page : {PageCode::Base, PageCode::Advance, PageCode::SubGroup64}) {
            for (int32_t i = 0; i < scheme.GetItemLength(page) && i < 16; ++i)
                scheme.GetTitleFromValue(page, i, int32_t(size * 2654435761u));
        }
    }
    return 0;
}
