// SPDX-License-Identifier: Apache-2.0
// The CUPS spooler's checks that need no server, and its behaviour when the
// server cannot be reached.
#include "platform/CupsSpooler.h"
#include "platform/InstallPaths.h"
#include "tests/unit/platform/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cups/cups.h>

namespace {

TEST(CupsQueueName, OnlyNamesCupsCouldGiveAQueueAreAsked)
{
    const struct
    {
        QString Name;
        bool Valid;
    } cases[] = {
        {"Quillory_RV-218", true},
        {"RV218@office", true},
        {QString::fromUtf8("票据打印机"), true},
        {QString(127, u'x'), true},
        {QString(128, u'x'), false},
        {QString(43, QChar(0x7968)), false},   // 129 bytes of UTF-8
        {"", false},
        {"a b", false},
        {"a\tb", false},
        {"a/b", false},
        {"..", true},
        {"../x", false},
        {"a\\b", false},
        {"a?b", false},
        {"a#b", false},
        {"a'b", false},
        {"a\"b", false},
        {QString::fromUtf8("a\0b", 3), false},
        {QString("a") + QChar(0x7F), false},
        {QString("a") + QChar(0xDC00), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        EXPECT_EQ(TCupsSpooler::IsValidQueueName(c.Name), c.Valid);
    }
}

TEST(CupsSpooler, DriverDirectoryFromEnvironmentElseInstallPrefix)
{
    TCupsSpooler spooler;
    {
        TScopedEnvironment dir("PRINTER_SETTINGS_DRIVER_DIR", "/opt/drivers");
        EXPECT_EQ(spooler.DriverDirectory().toStdString(), "/opt/drivers");
    }
    {
        TScopedEnvironment dir("PRINTER_SETTINGS_DRIVER_DIR", QByteArray());
        EXPECT_EQ(spooler.DriverDirectory(), InstallPaths::DataDir() + "/drivers");
    }
}

// Nothing listens on port 1: every question fails cleanly and at once.
TEST(CupsSpooler, UnreachableServerGivesFailures)
{
    cupsSetServer("127.0.0.1:1");
    TCupsSpooler spooler;
    TPrinterInfo info{"untouched", "untouched", false};
    EXPECT_FALSE(spooler.PrinterExists("any"));
    EXPECT_FALSE(spooler.GetPrinterInfo("any", info));
    EXPECT_EQ(info.PortName.toStdString(), "untouched");
    EXPECT_EQ(spooler.ActiveJobCount("any"), -1);
    EXPECT_FALSE(spooler.SendRawJob("any", "job", "bytes"));
    EXPECT_FALSE(spooler.SendRawJob("any", "job", QByteArray()));
    cupsSetServer(nullptr);
}

} // namespace
