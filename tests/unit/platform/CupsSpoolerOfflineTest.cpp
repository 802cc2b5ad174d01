// SPDX-License-Identifier: Apache-2.0
// The CUPS spooler's checks that need no server, and its behaviour when the
// server cannot be reached.
#include "platform/CupsIpp.h"
#include "platform/CupsSpooler.h"
#include "platform/InstallPaths.h"
#include "tests/unit/platform/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cups/cups.h>

namespace {

// Covers the parts of the CUPS spooler that can be judged without a server: which queue names are
// accepted, where drivers are looked for, what each question answers when the connection fails,
// and how an IPP status becomes a TSpoolerAnswer. The name check comes first in AddQueue, so a bad
// name is Refused even where a good one would be Unreachable.
TEST(CupsQueueName, OnlyNamesCupsCouldGiveAQueueAreAsked)
{
    // The limit is 127 bytes of UTF-8, not characters: 43 times U+7968 at three bytes each is
    // already 129. Two dots alone pass, since it is the slash that is refused. The name with a
    // zero byte needs its explicit length to keep what follows the zero, and the last one ends in
    // half a surrogate pair, which has no valid UTF-8 form.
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
    // One spooler serves both blocks, so the directory must be looked up on each call and not
    // remembered from the first.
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
    // This setting outlives the spooler object. It is reset at the end, or later tests on this
    // thread would ask the same dead port.
    cupsSetServer("127.0.0.1:1");
    TCupsSpooler spooler;
    // Filled in beforehand to show that a failed query leaves the caller's data as it was.
    TPrinterInfo info{"untouched", "untouched", false};
    EXPECT_FALSE(spooler.PrinterExists("any"));
    EXPECT_FALSE(spooler.GetPrinterInfo("any", info));
    EXPECT_EQ(info.PortName.toStdString(), "untouched");
    // A count of 0 would look like an idle queue, so failure has a value of its own.
    EXPECT_EQ(spooler.ActiveJobCount("any"), -1);
    EXPECT_FALSE(spooler.SendRawJob("any", "job", "bytes"));
    EXPECT_FALSE(spooler.SendRawJob("any", "job", QByteArray()));
    EXPECT_TRUE(spooler.ListPrinters().isEmpty());
    EXPECT_EQ(spooler.DriverForModel("Quillory RV-218"), "");
    const TSpoolerResult added = spooler.AddQueue({"Q1", "vusb://Quillory/RV-218?serial=1", "quillory-rv-218.ppd", ""});
    EXPECT_EQ(added.Answer, TSpoolerAnswer::Unreachable);
    // A name CUPS could not give a queue is refused before anything is sent.
    EXPECT_EQ(spooler.AddQueue({"a/b", "vusb://x", "y.ppd", ""}).Answer, TSpoolerAnswer::Refused);
    cupsSetServer(nullptr);
}

// What an IPP status means for a queue change: the user's rights, the
// server's refusal, or no answer at all.
TEST(CupsIpp, StatusOfAQueueChange)
{
    // Cancelling the password prompt counts as missing rights, not as a refusal. Service
    // unavailable and internal error stand for no answer, because the CUPS library also reports
    // them itself when a connection fails. A success that ignored or replaced some attributes is
    // still Done.
    const struct
    {
        ipp_status_t Status;
        TSpoolerAnswer Answer;
    } cases[] = {
        {IPP_STATUS_OK, TSpoolerAnswer::Done},
        {IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED, TSpoolerAnswer::Done},
        {IPP_STATUS_ERROR_FORBIDDEN, TSpoolerAnswer::NotAllowed},
        {IPP_STATUS_ERROR_NOT_AUTHENTICATED, TSpoolerAnswer::NotAllowed},
        {IPP_STATUS_ERROR_NOT_AUTHORIZED, TSpoolerAnswer::NotAllowed},
        {IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED, TSpoolerAnswer::NotAllowed},
        {IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, TSpoolerAnswer::Unreachable},
        {IPP_STATUS_ERROR_INTERNAL, TSpoolerAnswer::Unreachable},
        {IPP_STATUS_ERROR_BAD_REQUEST, TSpoolerAnswer::Refused},
        {IPP_STATUS_ERROR_NOT_POSSIBLE, TSpoolerAnswer::Refused},
        {IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES, TSpoolerAnswer::Refused},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CupsIpp::AnswerOf(c.Status), c.Answer) << ippErrorString(c.Status);
}

} // namespace
