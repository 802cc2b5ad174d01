// SPDX-License-Identifier: Apache-2.0
// The CUPS backend `vusb`, run by hand the way cupsd runs it.
#include "EmulatorTestSupport.h"

#include "tests/support/TestEnvironment.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

namespace {

// Runs the vusb backend as a child process against one emulated printer and checks its output, its
// exit code and what the printer received. RunBackend supplies the arguments, DEVICE_URI and
// standard input; without arguments the backend lists printers, otherwise it sends a job from the
// named file or from standard input. LogShows then looks for the job's bytes in the emulator's
// log.
class VusbBackendTest : public EmulatorTest
{
protected:
    void SetUp() override { StartPrinter(); }

    int RunBackend(const QStringList &args, const QString &uri, QByteArray &out, const QByteArray &input = {})
    {
        QProcess backend;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PRINTER_SETTINGS_VUSB_DIR", m_emulator.VusbFolder());
        if (!uri.isEmpty())
            env.insert("DEVICE_URI", uri);
        backend.setProcessEnvironment(env);
        backend.start(testsupport::binPath("vusb"), args);
        EXPECT_TRUE(backend.waitForStarted(5000));
        backend.write(input);
        // Ends standard input, so a backend that reads its job from there sees the end of it.
        backend.closeWriteChannel();
        EXPECT_TRUE(backend.waitForFinished(30000));
        out = backend.readAllStandardOutput();
        // A crash gives -1, so it cannot pass for one of the expected exit codes.
        return backend.exitStatus() == QProcess::NormalExit ? backend.exitCode() : -1;
    }

    // Polls the transfer log for a line with these bytes.
    bool LogShows(const QByteArray &bytes)
    {
        const QByteArray hex = bytes.toHex(' ').toUpper();
        // The log may lag behind the backend's exit, so it is read up to 500 times, 20 ms apart,
        // about 10 seconds in all.
        for (int i = 0; i < 500; ++i) {
            // The marker before and the line end after make the bytes match a whole transfer, not
            // a part of one.
            if (ReadWholeFile(m_emulator.FilePath("emulator.log")).contains(" W " + hex + "\n"))
                return true;
            QThread::msleep(20);
        }
        return false;
    }
};

TEST_F(VusbBackendTest, ListsTheVirtualPrintersInDeviceListingFormat)
{
    QByteArray out;
    EXPECT_EQ(RunBackend({}, {}, out), 0);
    EXPECT_EQ(out, QByteArray("direct vusb://Quillory/FX-100?serial=printer \"Quillory FX-100\" \"Quillory FX-100\" "
                              "\"MFG:Quillory;MDL:FX-100;CMD:ESC/P;CLS:PRINTER;SN:printer;\" \"\"\n"));
}

TEST_F(VusbBackendTest, SendsTheJobFileToThePrinterOfTheDeviceUri)
{
    QTemporaryDir folder;
    const QString job = folder.filePath("job.prn");
    // The length 11 takes in the literal's closing null after its ten characters, so the job also
    // carries a zero byte.
    const QByteArray bytes = QByteArray("\x1b@raw job\x0c", 11);
    QFile file(job);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QByteArray out;
    // The arguments are job number, user, title, copies, options and file; the next test leaves
    // out the file.
    EXPECT_EQ(RunBackend({"7", "user", "title", "1", "", job}, "vusb://Quillory/FX-100?serial=printer", out), 0);
    EXPECT_TRUE(LogShows(bytes));
}

TEST_F(VusbBackendTest, SendsStandardInputWithoutAFile)
{
    const QByteArray bytes = "from standard input";
    QByteArray out;
    EXPECT_EQ(RunBackend({"8", "user", "title", "1", ""}, "vusb://Quillory/FX-100?serial=printer", out, bytes), 0);
    EXPECT_TRUE(LogShows(bytes));
}

TEST_F(VusbBackendTest, APrinterThatIsNotThereMeansRetryLater)
{
    QByteArray out;
    // No printer has the serial "other", so the job cannot be delivered, and the exit code asks
    // CUPS to try again.
    EXPECT_EQ(RunBackend({"9", "user", "title", "1", ""}, "vusb://Quillory/FX-100?serial=other", out, "x"),
              6);   // CUPS_BACKEND_RETRY
}

} // namespace
