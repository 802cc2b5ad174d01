// SPDX-License-Identifier: Apache-2.0
// Command frames and page answers: the work around each printer exchange
// that does not wait for the printer. The lists come from a generated
// scheme with 255 items per list (the most one page get can name).

#include "bench/support/BenchData.h"

#include "base/GlobalString.h"
#include "comm/Frames.h"
#include "comm/HexString.h"
#include "scheme/PageValues.h"
#include "scheme/SchemeOptions2.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kItems = Frames::kMaxPageItems;

// Loaded once: the benchmarks below measure frames and answers only.
class TBenchScheme
{
public:
    TBenchScheme()
    {
        g_GlobalString.Language = plEN;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Bench_Settings.Dat"));
        if (BenchData::WriteFile(file, BenchData::SyntheticScheme(kItems))) {
            Scheme.LoadFromFile(file);
            Scheme.LoadPrinterMenu(file);
        }
        for (int32_t i = 0; i < Scheme.GetItemLength(PageCode::Base); ++i) {
            TSettingItem item;
            Scheme.GetItem(PageCode::Base, i, item);
            Items.append(item);
        }
    }
    TSchemeOptions2 Scheme;
    ArrSettingItems Items;
};

TBenchScheme &Bench()
{
    static TBenchScheme bench;
    return bench;
}

bool Ready(benchmark::State &state)
{
    if (Bench().Items.size() == kItems)
        return true;
    state.SkipWithError("the synthetic scheme did not load");
    return false;
}

void BM_GetPageFrame(benchmark::State &state)
{
    if (!Ready(state))
        return;
    const TTagSections settings = Bench().Scheme.GlobalInfos();
    QString frame;
    for (auto _ : state) {
        Frames::GetPageFrame(settings, Bench().Items, frame);
        benchmark::DoNotOptimize(frame);
    }
    state.counters["frame_chars"] = frame.size();
}
BENCHMARK(BM_GetPageFrame)->Unit(benchmark::kMicrosecond);

// The USB path turns every frame into bytes with the compact conversion.
void BM_PageFrameToBytes(benchmark::State &state)
{
    if (!Ready(state))
        return;
    QString frame;
    Frames::GetPageFrame(Bench().Scheme.GlobalInfos(), Bench().Items, frame);
    for (auto _ : state)
        benchmark::DoNotOptimize(HexString::CompactToBytes(frame, false, HexString::InvalidPair::Zero));
}
BENCHMARK(BM_PageFrameToBytes)->Unit(benchmark::kMicrosecond);

// One get frame and one set frame of a single item, the driver path's
// stride conversion included.
void BM_ItemFrames(benchmark::State &state)
{
    if (!Ready(state))
        return;
    const TTagSections settings = Bench().Scheme.GlobalInfos();
    const TSettingItem &item = Bench().Items.at(1);   // two value bytes
    QByteArray request;
    for (auto _ : state) {
        HexString::StrideToBytes(Frames::GetItemFrame(settings, item), request);
        benchmark::DoNotOptimize(request);
        HexString::StrideToBytes(Frames::SetItemFrame(settings, item, 200), request);
        benchmark::DoNotOptimize(request);
    }
}
BENCHMARK(BM_ItemFrames)->Unit(benchmark::kMicrosecond);

// Storing a 255-record page answer: parse the records and match each item
// by id (what a page read does once the bytes have arrived).
void BM_StorePageAnswer(benchmark::State &state)
{
    if (!Ready(state))
        return;
    const QByteArray answer = BenchData::PageAnswer(Bench().Items);
    TSchemeOptions2 &scheme = Bench().Scheme;
    for (auto _ : state)
        scheme.SetAllCurrentValues_ForPage(answer, PageValues::kPageReplyBufferMax, PageCode::Base,
                                           int(answer.size()));
    TSettingItem last;
    scheme.GetItem(PageCode::Base, kItems - 1, last);
    if (last.ValueCurrent == kNotReadMarker)
        state.SkipWithError("the last record was not stored");
    state.counters["answer_bytes"] = answer.size();
}
BENCHMARK(BM_StorePageAnswer)->Unit(benchmark::kMicrosecond);

// The parsing alone, without matching records to items.
void BM_ParsePageAnswer(benchmark::State &state)
{
    if (!Ready(state))
        return;
    const QByteArray answer = BenchData::PageAnswer(Bench().Items);
    int records = 0;
    for (auto _ : state) {
        const auto answers = PageValues::ParsePageAnswer(answer, int(answer.size()), Bench().Items);
        records = int(answers.size());
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = records;
}
BENCHMARK(BM_ParsePageAnswer)->Unit(benchmark::kMicrosecond);

} // namespace
