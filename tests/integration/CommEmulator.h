// SPDX-License-Identifier: Apache-2.0
#pragma once

// One printer-emulator process playing a USB printer (a virtual device in a
// private folder, which the port library finds as USB printer 0) and,
// optionally, a raw TCP port; with its transfer log. The process is stopped
// when the object goes away.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TCommEmulator
{
public:
    // `faults`: --fault values such as "no-reply" or "truncate=8";
    // `extraArgs`: more emulator options such as "--clean-seconds", "0".
    explicit TCommEmulator(const QStringList &faults = {}, bool withTcp = false,
                           const QStringList &extraArgs = {});
    // Another sample model ("IJ-700": resources/drivers/3/IJ-700_Settings.Dat)
    // with more emulator options ("--ink-black", "80", ...).
    TCommEmulator(const QString &model, const QStringList &options);
    ~TCommEmulator();

    // Empty when the emulator runs; else why it does not.
    QString Error() const { return m_error; }
    // The port name (device URI) the port library gives the printer.
    QString UsbPort() const { return m_usbPort; }
    // socket://127.0.0.1:PORT when started with TCP.
    QString SocketUri() const { return m_socketUri; }

    // Hex pairs of every transfer the printer received ("W" lines).
    QStringList Received() const;

    // The emulator's state file (--state).
    QString StatePath() const { return m_dir.filePath("state.ini"); }

private:
    void Start(const QString &model, const QStringList &options);
    bool WaitUntilReady();

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_error;
    QString m_usbPort;
    QString m_socketUri;
    QString m_log;
};

// The sample schemes of the source tree as the printer-driver directory.
void UseSampleDriverDirectory();
