// SPDX-License-Identifier: Apache-2.0
// The values export against the printer emulator: the file's lines, the
// printer conditions that leave no file, and the deletion of an earlier
// file. The spooler is a test double that puts the printer on the
// emulator's virtual USB port (or elsewhere); the USB exchange is real.

#include "tests/integration/CommEmulator.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "comm/Frames.h"
#include "platform/IniFile.h"
#include "platform/Spooler.h"
#include "scheme/SchemeOptions2.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// One printer, "Office", on a port the test chooses.
class TOfficeSpooler : public ISpooler
{
public:
    TOfficeSpooler() { SetSpooler(this); }
    ~TOfficeSpooler() override { SetSpooler(nullptr); }
    bool PrinterExists(const QString &name) override { return name == QLatin1String("Office"); }
    bool GetPrinterInfo(const QString &name, TPrinterInfo &info) override
    {
        info = Info;
        return PrinterExists(name);
    }
    int ActiveJobCount(const QString &, int) override { return 0; }
    bool SendRawJob(const QString &, const QString &, const QByteArray &) override { return false; }
    QString DriverDirectory() override { return QString(); }

    TPrinterInfo Info;
};

// Two OFF/ON items the emulated RV-218 knows (52 and 5B) and one it does
// not (7F).
const char kScheme[] = "[GlobalSettings]\r\n"
                       "TimeOutPage=1000\r\nWriteReadDelay=0\r\nSleepBeforeRead=0\r\n"
                       "[BaseSection]\r\nItemCount=3\r\n"
                       "[BaseItem01]\r\nGetInstruction=52\r\nSetInstruction=1B 1D 1E 03 52\r\n"
                       "RuleType=ENUM\r\nRule.EN=0=OFF\\r1=ON\r\n"
                       "[BaseItem02]\r\nGetInstruction=5B\r\nSetInstruction=1B 1D 1E 03 5B\r\n"
                       "RuleType=ENUM\r\nRule.EN=0=OFF\\r1=ON\r\n"
                       "[BaseItem03]\r\nGetInstruction=7F\r\nSetInstruction=1B 1D 1E 03 7F\r\n"
                       "RuleType=ENUM\r\nRule.EN=0=OFF\\r1=ON\r\n";

class ValuesExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Emulator.Error().isEmpty()) << qPrintable(m_Emulator.Error());
        qputenv("LC_ALL", "C");   // English texts
        InitializeGlobalStrings();
        ResetAppState();
        g_strPrinterName = QStringLiteral("Office");
        g_strPrinterFileBase = QDir(m_Dir.path()).filePath("Office");
        g_strPrinterIni = g_strPrinterFileBase + ".ini";
        m_Spooler.Info.PortName = m_Emulator.UsbPort();

        // The scheme is its own menu.
        const QString scheme = QDir(m_Dir.path()).filePath("scheme.Dat");
        QFile file(scheme);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kScheme);
        file.close();
        m_Scheme.LoadFromFile(scheme);
        m_Scheme.LoadPrinterMenu(scheme);
    }
    void TearDown() override { ResetAppState(); }

    // Sets item `index` of the base page on the emulated printer.
    void SetOnPrinter(int index, int value)
    {
        TSettingItem item;
        m_Scheme.GetItem(PageCode::Base, index, item);
        QByteArray none;
        int count = 0;
        ASSERT_TRUE(m_Scheme.DoWriteAndReadPrinter(
            0, Frames::SetItemFrame(m_Scheme.GlobalInfos(), item, value), none, 1023, count, false,
            false, 0, true));
    }

    QByteArray ExportFile() const
    {
        QFile file(g_strPrinterFileBase);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TCommEmulator m_Emulator;
    TOfficeSpooler m_Spooler;
    QTemporaryDir m_Dir;
    TSchemeOptions2 m_Scheme;
};

} // namespace

TEST_F(ValuesExport, LinesForOffOnAndAMissingItem)
{
    SetOnPrinter(1, 1);
    m_Scheme.CreatePrinterValuesIni_ForPage(PageCode::BaseExport);
    const QList<QByteArray> lines = ExportFile().split('\n');
    ASSERT_EQ(lines.size(), 6) << ExportFile().constData();
    EXPECT_EQ(lines[0], QByteArray("[CurrentValues]\r"));
    EXPECT_TRUE(lines[1].startsWith("Time = ")) << lines[1].constData();
    EXPECT_TRUE(lines[1].endsWith('\r'));
    EXPECT_EQ(lines[2], QByteArray("0 = Current :OFF\r"));
    EXPECT_EQ(lines[3], QByteArray("1 = Current :ON\r"));
    EXPECT_EQ(lines[4], QByteArray("2 = \r"));
    EXPECT_EQ(lines[5], QByteArray());
    // The page read refreshed the model.
    TSettingItem missing;
    m_Scheme.GetItem(PageCode::Base, 2, missing);
    EXPECT_EQ(missing.ValueCurrent, kNotReadMarker);
}

TEST_F(ValuesExport, PrinterThatCannotBeReadLeavesNoFile)
{
    struct Case
    {
        const char *what;
        QString port;
        bool offline;
        QString printer;
    };
    const Case cases[] = {
        {"set to work off-line", m_Emulator.UsbPort(), true, "Office"},
        {"not on a USB port", "socket://127.0.0.1:9100", false, "Office"},
        {"USB port without a printer", "vusb://Quillory/None?serial=0", false, "Office"},
        {"unknown printer", m_Emulator.UsbPort(), false, "Elsewhere"},
    };
    for (const Case &c : cases) {
        QFile old(g_strPrinterFileBase);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("from an earlier run");
        old.close();
        m_Spooler.Info.PortName = c.port;
        m_Spooler.Info.WorkOffline = c.offline;
        g_strPrinterName = c.printer;
        g_strPrinterFileBase = QDir(m_Dir.path()).filePath("Office");
        m_Scheme.CreatePrinterValuesIni_ForPage(PageCode::BaseExport);
        EXPECT_FALSE(QFile::exists(g_strPrinterFileBase)) << c.what;
    }
}

TEST_F(ValuesExport, SilentPrinterLeavesNoFile)
{
    TCommEmulator silent({QStringLiteral("no-reply")});
    ASSERT_TRUE(silent.Error().isEmpty());
    m_Spooler.Info.PortName = silent.UsbPort();
    // Only the silent printer is attached now: its own port is found.
    m_Scheme.CreatePrinterValuesIni_ForPage(PageCode::BaseExport);
    EXPECT_FALSE(QFile::exists(g_strPrinterFileBase));
}
