// SPDX-License-Identifier: Apache-2.0
// Reading a 1 MB INI file: loading (decoding and indexing) and the look-ups
// afterwards. Schemes, menus and the message table all go through it.

#include "bench/support/BenchData.h"

#include "platform/Codepage.h"
#include "platform/IniFile.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFileBytes = 1024 * 1024;

class TIniFiles
{
public:
    TIniFiles()
    {
        Codepage::SetLanguage(plEN);
        Ok = BenchData::WriteFile(Ansi, BenchData::LargeIni(kFileBytes, false))
             && BenchData::WriteFile(Utf16, BenchData::LargeIni(kFileBytes, true));
    }
    QTemporaryDir Dir;
    QString Ansi = Dir.filePath(QStringLiteral("ansi.ini"));
    QString Utf16 = Dir.filePath(QStringLiteral("utf16.ini"));
    bool Ok = false;
};

TIniFiles &Files()
{
    static TIniFiles files;
    return files;
}

// range(0): 0 = CP1252 file, 1 = UTF-16LE file.
void BM_IniLoad1MB(benchmark::State &state)
{
    if (!Files().Ok) {
        state.SkipWithError("cannot write the INI files");
        return;
    }
    const QString file = state.range(0) ? Files().Utf16 : Files().Ansi;
    state.SetLabel(state.range(0) ? "UTF-16LE" : "CP1252");
    qsizetype sections = 0;
    for (auto _ : state) {
        const TIniFile ini(file);
        sections = ini.ReadSections().size();
        benchmark::DoNotOptimize(sections);
    }
    state.counters["sections"] = double(sections);
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(file).size());
}
BENCHMARK(BM_IniLoad1MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One string and one integer look-up in the loaded file, names in another
// case than in the file (look-ups ignore case).
void BM_IniLookup(benchmark::State &state)
{
    if (!Files().Ok) {
        state.SkipWithError("cannot write the INI files");
        return;
    }
    const TIniFile ini(Files().Ansi);
    const int sectionCount = int(ini.ReadSections().size());
    int section = 0;
    for (auto _ : state) {
        const QString name = QStringLiteral("SECTION%1").arg(section, 5, 10, QLatin1Char('0'));
        benchmark::DoNotOptimize(ini.ReadString(name, QStringLiteral("key7"), QString()));
        benchmark::DoNotOptimize(ini.ReadInteger(name, QStringLiteral("KEY8"), 0));
        section = (section + 7919) % sectionCount;
    }
}
BENCHMARK(BM_IniLookup);

} // namespace
