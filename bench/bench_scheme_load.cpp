// SPDX-License-Identifier: Apache-2.0
// Loading schemes: what start-up pays before the first window shows
// (LoadFromFile for the global settings, LoadPrinterMenu for the items).

#include "bench/support/BenchData.h"

#include "base/GlobalString.h"
#include "scheme/SchemeOptions2.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

int TotalItems(const TSchemeOptions2 &scheme)
{
    int total = 0;
    for (uint8_t page : {PageCode::Base, PageCode::Advance, PageCode::Maintenance,
                         PageCode::SubGroup1, PageCode::SubGroup2, PageCode::SubGroup64})
        total += scheme.GetItemLength(page);
    return total;
}

void LoadLoop(benchmark::State &state, const QString &schemeFile, const QString &menuFile)
{
    g_GlobalString.Language = plEN;
    int items = 0;
    for (auto _ : state) {
        auto scheme = std::make_unique<TSchemeOptions2>();
        scheme->LoadFromFile(schemeFile);
        scheme->LoadPrinterMenu(menuFile);
        items = TotalItems(*scheme);
        benchmark::DoNotOptimize(items);
    }
    if (items == 0)
        state.SkipWithError("the scheme has no items: wrong path?");
    state.counters["items"] = items;
}

// The shipped sample schemes. RV-300 has menu version 1: its items come
// from the menu file, as after a download from the printer.
void BM_LoadSampleScheme(benchmark::State &state, const char *scheme, const char *menu)
{
    LoadLoop(state, BenchData::SourcePath(QStringLiteral("resources/drivers/3/") + scheme),
             BenchData::SourcePath(QStringLiteral("resources/drivers/3/") + menu));
}
BENCHMARK_CAPTURE(BM_LoadSampleScheme, IJ700, "IJ-700_Settings.Dat", "IJ-700_Settings.Dat")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadSampleScheme, RV218, "RV-218_Settings.Dat", "RV-218_Settings.Dat")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadSampleScheme, RV300, "RV-300_Settings.Dat", "RV-300_Menu.Dat")
    ->Unit(benchmark::kMicrosecond);

// A generated scheme with range(0) items in each of the six lists, half of
// them ENUM rules of 16 values and half SERIAL rules of 256 values.
void BM_LoadSyntheticScheme(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Bench_Settings.Dat"));
    const QByteArray bytes = BenchData::SyntheticScheme(int(state.range(0)));
    if (!BenchData::WriteFile(file, bytes)) {
        state.SkipWithError("cannot write the synthetic scheme");
        return;
    }
    LoadLoop(state, file, file);
    state.counters["file_KiB"] = double(bytes.size()) / 1024;
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_LoadSyntheticScheme)->Arg(16)->Arg(64)->Arg(255)->Unit(benchmark::kMillisecond);

// Reading the same 6 x 255-item file whole, as the yardstick of "file speed".
void BM_ReadSyntheticScheme(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Bench_Settings.Dat"));
    const QByteArray bytes = BenchData::SyntheticScheme(255);
    if (!BenchData::WriteFile(file, bytes)) {
        state.SkipWithError("cannot write the synthetic scheme");
        return;
    }
    for (auto _ : state) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read the synthetic scheme");
        benchmark::DoNotOptimize(in.readAll());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadSyntheticScheme)->Unit(benchmark::kMillisecond);

} // namespace
