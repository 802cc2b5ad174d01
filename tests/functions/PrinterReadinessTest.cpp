// SPDX-License-Identifier: Apache-2.0
// The checks before a printer action: each refusal in its order, and the
// status byte of a real (emulated) USB printer.

#include "tests/integration/CommEmulator.h"
#include "tests/unit/comm/FakeSpooler.h"

#include "base/GlobalString.h"
#include "functions/PrinterReadiness.h"

#include <gtest/gtest.h>

namespace {

const QString kPrinter = QStringLiteral("Office");

class PrinterReadiness : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        qputenv("LC_ALL", "C");
        InitializeGlobalStrings();
    }

    // The spooler puts "Office" on the emulator's USB port.
    void UsePrinterOn(const TCommEmulator &emulator, bool offline = false)
    {
        ASSERT_TRUE(emulator.Error().isEmpty()) << qPrintable(emulator.Error());
        m_Spooler.AddPrinter(kPrinter, emulator.UsbPort(), "Quillory RV-218", offline);
    }

    TFakeSpooler m_Spooler;
};

struct TStatusCase
{
    const char *name;
    const char *fault;                 // emulator fault, "" for none
    TReadinessChecks checks;
    TReadiness expected;
    unsigned char status;
};

class PrinterReadinessStatus : public PrinterReadiness,
                               public ::testing::WithParamInterface<TStatusCase>
{
};

TEST_P(PrinterReadinessStatus, StatusByteOfTheUsbPrinterDecides)
{
    const TStatusCase &c = GetParam();
    TCommEmulator emulator(*c.fault ? QStringList{QString::fromLatin1(c.fault)} : QStringList{});
    UsePrinterOn(emulator);
    TUSBStatusReader status;
    const TPrinterReadiness r = CheckPrinterReady(kPrinter, status, c.checks);
    EXPECT_EQ(r.eResult, c.expected);
    EXPECT_EQ(r.PortName, emulator.UsbPort());
    EXPECT_TRUE(r.bUSBPort);
    EXPECT_TRUE(r.bStatusRead);
    EXPECT_EQ(r.byStatus, c.status);
    EXPECT_TRUE(emulator.Received().isEmpty()) << "a check sends nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterReadinessStatus,
    ::testing::Values(
        TStatusCase{"Idle", "", ReadinessChecks::Maintenance, TReadiness::Ready, 0x18},
        TStatusCase{"BusyForFunctions", "busy", ReadinessChecks::PortAndBusy, TReadiness::Busy, 0x1F},
        TStatusCase{"BusyForMaintenance", "busy", ReadinessChecks::Maintenance, TReadiness::Busy, 0x1F},
        TStatusCase{"NoInkBoxForMaintenance", "no-ink-box", ReadinessChecks::Maintenance, TReadiness::NoInkBox, 0x39},
        // Only the maintenance actions care about the ink box.
        TStatusCase{"NoInkBoxForFunctions", "no-ink-box", ReadinessChecks::PortAndBusy, TReadiness::Ready, 0x39}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrinterReadiness, StepsRefuseInTheirOrder)
{
    TCommEmulator emulator({QStringLiteral("busy")});
    UsePrinterOn(emulator);
    TUSBStatusReader status;

    // Queued jobs come before the port and the busy status.
    m_Spooler.m_activeJobs[kPrinter] = 2;
    EXPECT_EQ(CheckPrinterReady(kPrinter, status, ReadinessChecks::Maintenance).eResult,
              TReadiness::JobsQueued);
    // Without the job check the busy printer refuses.
    EXPECT_EQ(CheckPrinterReady(kPrinter, status, ReadinessChecks::PortAndBusy).eResult,
              TReadiness::Busy);

    // An unknown printer: not opened with the open step, else not found.
    EXPECT_EQ(CheckPrinterReady("Nobody", status, ReadinessChecks::Maintenance).eResult,
              TReadiness::NotOpened);
    EXPECT_EQ(CheckPrinterReady("Nobody", status, ReadinessChecks::PortAndBusy).eResult,
              TReadiness::NotFound);
    EXPECT_TRUE(emulator.Received().isEmpty());
}

TEST_F(PrinterReadiness, OffLinePrinterIsNotFound)
{
    TCommEmulator emulator;
    UsePrinterOn(emulator, /*offline=*/true);
    TUSBStatusReader status;
    const TPrinterReadiness r = CheckPrinterReady(kPrinter, status, ReadinessChecks::Maintenance);
    EXPECT_EQ(r.eResult, TReadiness::NotFound);
    EXPECT_FALSE(r.bStatusRead);
}

// A printer on a network port has no status byte: nothing refuses.
TEST_F(PrinterReadiness, PortWithoutStatusIsReady)
{
    m_Spooler.AddPrinter(kPrinter, "socket://127.0.0.1:9100");
    TUSBStatusReader status;
    const TPrinterReadiness r = CheckPrinterReady(kPrinter, status, ReadinessChecks::Maintenance);
    EXPECT_EQ(r.eResult, TReadiness::Ready);
    EXPECT_FALSE(r.bUSBPort);
    EXPECT_FALSE(r.bStatusRead);
}

TEST_F(PrinterReadiness, EachRefusalHasItsMessage)
{
    EXPECT_TRUE(ReadinessMessage(TReadiness::Ready).isEmpty());
    EXPECT_EQ(ReadinessMessage(TReadiness::NotOpened), g_GlobalString.PrinterNotFound);
    EXPECT_EQ(ReadinessMessage(TReadiness::NotFound), g_GlobalString.PrinterNotFound);
    EXPECT_EQ(ReadinessMessage(TReadiness::JobsQueued), g_GlobalString.mPrintQueue);
    EXPECT_EQ(ReadinessMessage(TReadiness::Busy), g_GlobalString.WaitingForPrinterWork);
    EXPECT_EQ(ReadinessMessage(TReadiness::NoInkBox), g_GlobalString.mNoInkBox);
    EXPECT_EQ(g_GlobalString.WaitingForPrinterWork, QStringLiteral("Printer is working, please wait."));
}

} // namespace
