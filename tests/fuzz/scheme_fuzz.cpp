// SPDX-License-Identifier: Apache-2.0
// libFuzzer target: any bytes as a scheme file, loaded as scheme and menu in
// every language. Rule notices are answered silently; load errors are the
// expected way out of a broken SERIAL rule. Nothing else may happen, and
// the parsed file and the loaded scheme together may hold at most ten times
// the file's size (plus the fixed cost of an empty scheme): a small file
// must never expand into a large model.

#include "base/GlobalString.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "scheme/SchemeLoadError.h"
#include "scheme/SchemeOptions2.h"

#include <sanitizer/allocator_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    MessageBox::SetInterceptor([](const MessageBox::Request &) { return int(MessageBox::Ok); });
    return 0;
}

namespace {

// What an empty scheme and its parsed file cost on their own.
constexpr size_t kFixedCost = 512 * 1024;

void CheckMemory(size_t before, size_t size)
{
    const size_t used = __sanitizer_get_current_allocated_bytes() - before;
    if (used > 10 * size + kFixedCost) {
        std::fprintf(stderr, "scheme_fuzz: a %zu-byte file holds %zu bytes once loaded\n", size, used);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const size_t before = __sanitizer_get_current_allocated_bytes();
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
        CheckMemory(before, size);
        for (uint8_t page : {PageCode::Base, PageCode::Advance, PageCode::SubGroup64}) {
            for (int32_t i = 0; i < scheme.GetItemLength(page) && i < 16; ++i)
                scheme.GetTitleFromValue(page, i, int32_t(size * 2654435761u));
        }
    }
    return 0;
}
