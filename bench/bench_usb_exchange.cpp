// SPDX-License-Identifier: Apache-2.0
// One USB exchange against a real printer-emulator process on a virtual
// USB device, through libzid_ir.so. Compares the bare port-library round
// trip with the same exchange through a TRWPrinter worker thread and its
// creator's wait (UsbExchange::DoWriteAndReadPrinter): the difference is
// what the worker and the wait add to every exchange.

#include "bench/support/BenchData.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "comm/Frames.h"
#include "comm/HexString.h"
#include "comm/PortLibrary.h"
#include "comm/UsbExchange.h"
#include "platform/QtCompat.h"
#include "scheme/SchemeOptions2.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <memory>

#include <csignal>
#include <sys/prctl.h>

namespace {

constexpr int kItemBufferSize = 1024;

// The emulator plays an RV-218 on a virtual device in a private folder,
// which the port library then finds as USB printer 0.
class TEmulatedPrinter
{
public:
    TEmulatedPrinter()
    {
        const QString vusbDir = m_Dir.filePath(QStringLiteral("vusb"));
        QDir().mkpath(vusbDir);
        qputenv("PRINTER_SETTINGS_VUSB_DIR", vusbDir.toLocal8Bit());
        qputenv("PRINTER_SETTINGS_PORTLIB", (BenchData::BinDir() + "/libzid_ir.so").toLocal8Bit());
        const QString scheme = BenchData::SourcePath("resources/drivers/3/RV-218_Settings.Dat");
        m_Process.setStandardOutputFile(QProcess::nullDevice());
        // The emulator ends with the benchmark, also when the benchmark is
        // interrupted before its clean-up runs.
        m_Process.SetChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_Process.start(BenchData::BinDir() + "/printer-emulator",
                        {"--vusb", vusbDir + "/printer0", "--scheme", scheme, "--model", "RV-218",
                         "--state", m_Dir.filePath("state.ini")});
        if (!m_Process.waitForStarted(5000)) {
            Error = "printer-emulator did not start: " + m_Process.errorString().toStdString();
            return;
        }
        if (!WaitForDevice()) {
            Error = "printer-emulator offered no virtual device";
            return;
        }
        g_GlobalString.Language = plEN;
        Scheme.LoadFromFile(scheme);
        Scheme.LoadPrinterMenu(scheme);
        Scheme.GetItem(PageCode::Base, 1, Item);   // FormLength: id 51, two value bytes
        if (Item.GetInstruction != QLatin1String("51"))
            Error = "the RV-218 scheme has no item 51";
    }

    // The per-printer INI that receives the read statistics of every
    // exchange; none when `withStatistics` is false.
    void UseStatistics(bool withStatistics)
    {
        g_strPrinterIni = withStatistics ? m_Dir.filePath("printer.ini") : QString();
    }

    ~TEmulatedPrinter()
    {
        g_strPrinterIni.clear();
        if (m_Process.state() == QProcess::NotRunning)
            return;
        m_Process.terminate();
        if (!m_Process.waitForFinished(3000))
            m_Process.kill();
        m_Process.waitForFinished(1000);
    }

    std::string Error;
    TSchemeOptions2 Scheme;
    TSettingItem Item;

private:
    bool WaitForDevice()
    {
        for (int attempt = 0; attempt < 250; ++attempt) {
            if (PortLibrary::USBPrintRefresh() > 0)
                return true;
            if (m_Process.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(20);
        }
        return false;
    }

    QTemporaryDir m_Dir;
    QtCompat::TProcess m_Process;
};

// The user-interface thread of the program has an application object; the
// creator's wait runs its event loop. Created once, before the emulator.
TEmulatedPrinter &Printer()
{
    static int argc = 1;
    static char name[] = "bench_usb_exchange";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static TEmulatedPrinter printer;
    return printer;
}

bool Ready(benchmark::State &state)
{
    if (Printer().Error.empty())
        return true;
    state.SkipWithError(Printer().Error.c_str());
    return false;
}

// Open, write the get frame, read the reply, close: the port library alone.
void BM_PortLibraryExchange(benchmark::State &state)
{
    if (!Ready(state))
        return;
    const TTagSections settings = Printer().Scheme.GlobalInfos();
    const QByteArray frame = HexString::CompactToBytes(Frames::GetItemFrame(settings, Printer().Item));
    unsigned char reply[kItemBufferSize];
    for (auto _ : state) {
        const int handle = PortLibrary::OpenPrinterUSBPort(1);
        int lastError = 0;
        const bool ok = handle != -1
            && PortLibrary::WritePort(handle, reinterpret_cast<const unsigned char *>(frame.constData()),
                                      int(frame.size()), 2000) == frame.size()
            && PortLibrary::ReadPort(handle, reply, kItemBufferSize, settings.TimeOutPage, lastError) > 0;
        if (handle != -1)
            PortLibrary::CloseUSBPort(handle);
        if (!ok) {
            state.SkipWithError("the port-library exchange failed");
            return;
        }
    }
}
BENCHMARK(BM_PortLibraryExchange)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same exchange as the program makes it: worker thread, the creator's
// wait, read statistics. range(0) is SleepBeforeRead: 0 isolates the cost
// of the worker and the wait; 30 is the sample schemes' own pause.
// range(1) is 1 when the statistics go to a per-printer INI (as in the
// program), 0 without one.
void BM_TRWPrinterExchange(benchmark::State &state)
{
    if (!Ready(state))
        return;
    TTagSections settings = Printer().Scheme.GlobalInfos();
    settings.SleepBeforeRead = uint32_t(state.range(0));
    Printer().UseStatistics(state.range(1) != 0);
    const QString frame = Frames::GetItemFrame(settings, Printer().Item);
    QByteArray reply;
    for (auto _ : state) {
        int n = kItemBufferSize;
        if (!UsbExchange::DoWriteAndReadPrinter(settings, 0, frame, reply, kItemBufferSize - 1, n,
                                                true, false, 0, true)
            || n <= 0) {
            state.SkipWithError("the exchange through TRWPrinter failed");
            return;
        }
    }
}
BENCHMARK(BM_TRWPrinterExchange)
    ->ArgNames({"sleep_ms", "stats"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({30, 1})
    ->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
