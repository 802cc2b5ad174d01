// SPDX-License-Identifier: Apache-2.0
// libFuzzer target: any bytes as the printer's answer to a page get, stored
// into every page of a loaded sample scheme the way a page read does it:
// the reply located by ReturnPrefix, then stored with the page buffer's
// size; and the raw bytes stored with a length claim beyond the buffer.
// Every item must end with a decodable value or the not-read marker.

#include "base/GlobalString.h"
#include "comm/ReplyDecoding.h"
#include "scheme/PageValues.h"
#include "scheme/SchemeOptions2.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const uint8_t kPages[] = {PageCode::Advance, PageCode::BaseSingle, PageCode::Maintenance,
                          PageCode::Base, PageCode::BaseExport, PageCode::SubGroup1,
                          PageCode::SubGroup2, PageCode::SubGroup64, 7 /* no list */};

TSchemeOptions2 *g_Scheme = nullptr;

void CheckPage(uint8_t page)
{
    for (int32_t i = 0; i < g_Scheme->GetItemLength(page); ++i) {
        TSettingItem item;
        g_Scheme->GetItem(page, i, item);
        const int32_t v = item.ValueCurrent;
        if (v != kNotReadMarker && (v < -32767 || v > 0xFFFFFF))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_GlobalString.Language = plEN;
    g_Scheme = new TSchemeOptions2;
    const QString file = QStringLiteral(PS_SOURCE_DIR "/resources/drivers/3/RV-218_Settings.Dat");
    g_Scheme->LoadFromFile(file);
    g_Scheme->LoadPrinterMenu(file);
    if (g_Scheme->GetItemLength(PageCode::Base) == 0)
        std::abort();   // the sample scheme must load, or nothing is tested
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray delivered(reinterpret_cast<const char *>(data), qsizetype(size));
    QByteArray reply;
    const bool located = Reply::LocateGetReply(g_Scheme->GlobalInfos().ReturnPrefix, delivered, reply);
    for (uint8_t page : kPages) {
        if (located) {
            g_Scheme->SetAllCurrentValues_ForPage(reply, PageValues::kPageReplyBufferMax, page,
                                                  int(reply.size()));
            CheckPage(page);
        }
        g_Scheme->SetAllCurrentValues_ForPage(delivered, PageValues::kPageReplyBufferMax, page,
                                              PageValues::kPageReplyBufferSize);
        CheckPage(page);
    }
    return 0;
}
