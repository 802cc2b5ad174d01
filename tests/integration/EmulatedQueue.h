// SPDX-License-Identifier: Apache-2.0
#pragma once

// An emulated printer with its CUPS queue, started with
// scripts/emulated-printer on the private server (CUPS_SERVER), and the
// program run against it. Everything lives in a private folder of the test:
// the virtual-device folder and the runtime folder that holds the work
// folder "Quillory Printer/". The queue and the emulator are stopped when
// the object goes away.

#include <QByteArray>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

struct TProgramRun
{
    int ExitCode = -1;
    bool Finished = false;
    QString StandardOutput;
    QString StandardError;
};

// How the program reaches the emulated printers: as virtual USB printers
// (vusb:// queues), or as real USB printers through the preloaded double of
// usblp or of libusb (tests/doubles), on queues with the usb:// device URI
// that CUPS's usb backend gives them.
enum class TUsbPath { Virtual, Usblp, Libusb };

class TEmulatedQueues
{
public:
    explicit TEmulatedQueues(TUsbPath path = TUsbPath::Virtual);
    ~TEmulatedQueues();
    TEmulatedQueues(const TEmulatedQueues &) = delete;
    TEmulatedQueues &operator=(const TEmulatedQueues &) = delete;

    // Empty when the private CUPS server answers (and the double of the path
    // is built); else why the test cannot run.
    static QString Unavailable(TUsbPath path = TUsbPath::Virtual);

    // Starts an emulated printer of the sample model and its queue; returns
    // the queue name (tag + a suffix unique to this run), empty on failure.
    QString Start(const QString &tag, const QString &model, const QStringList &emulatorOptions = {});
    void Stop(const QString &name);

    // The printer of that queue vanishes at once (its emulator is killed,
    // as a printer is unplugged); the queue stays. False when it was not
    // running.
    bool Unplug(const QString &name);

    // The file whose flock the USB double takes for "another program has
    // the printer" (usblp: the node open; libusb: the interface claimed),
    // as CUPS's backend has it while it prints. Real USB paths only.
    QString UsbHolderLockFile(const QString &name) const;

    // Transfers the printer of that queue received (hex pairs).
    QStringList Received(const QString &name) const;
    int CountReceived(const QString &name, const QString &hexPairs) const;
    // The emulator's saved state of that queue ("key=value" lines).
    QMap<QString, QString> State(const QString &name) const;

    // The environment of the program: private runtime folder, the queue's
    // server, devices and driver folder; no display.
    QProcessEnvironment ProgramEnvironment() const;
    // Runs printer-settings with the arguments and waits for its end.
    TProgramRun RunProgram(const QStringList &arguments, int timeoutMs = 60000) const;
    // The same for another executable of the build (printer-settings-cli).
    TProgramRun RunTool(const QString &executable, const QStringList &arguments,
                        int timeoutMs = 60000) const;

    // Printers started from now on put their virtual device in the folder
    // the CUPS server was started with (PRINTER_SETTINGS_VUSB_DIR), so that
    // print jobs sent to the queue reach them; by default the devices live
    // in the test's private folder, which the server's backend cannot see.
    // Only for virtual USB printers.
    void UseServerDeviceFolder();

    // Lets processes of other users reach the virtual printers (the test's
    // folder and its device sockets open to all), for tests that run the
    // program as another user.
    void OpenToAllUsers();

    QString WorkFolder() const;   // ends with "/"
    QByteArray ReadWorkFile(const QString &fileName) const;
    QString LastError() const { return m_Error; }

private:
    bool RunScript(const QStringList &arguments, QString &output);
    QString DeviceFolder() const;
    bool PlugIntoUsbDouble(const QString &name, const QString &model);

    TUsbPath m_Path;
    QStringList m_UsbDevices;   // entries of the double's configuration
    QTemporaryDir m_Dir;
    QStringList m_Names;
    QMap<QString, QString> m_Logs;   // queue name -> emulator log
    QString m_Error;
    QString m_ServerDeviceFolder;
};

// Fixture of the tests that run the program against emulated queues: they
// are skipped when the private CUPS server does not answer, and the program
// (LC_ALL=C) and the expectations use the English message texts.
class TEmulatedQueuesTest : public ::testing::Test
{
protected:
    void SetUp() override;
    // The queues' printers where the server's vusb backend sees them too;
    // the test is skipped (IsSkipped()) when the server's folder is not known.
    void UseServerPrinters();

    TEmulatedQueues m_Queues;
};
