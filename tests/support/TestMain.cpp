// SPDX-License-Identifier: Apache-2.0
// Shared main() of every test executable: an own session, a private home and runtime folder
// (0700) so tests never touch the user's files, then a QApplication so that
// widget tests and event-loop based code both work (offscreen platform).
#include <gtest/gtest.h>

#include "platform/widgets/MessageBoxDialog.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <unistd.h>

int main(int argc, char **argv)
{
    // The driver data channel names its shared block after the session and
    // runs one exchange per session at a time; CTest starts test processes
    // in parallel within one session, so each takes a session of its own
    // (harmless failure when the process already leads a group).
    ::setsid();

    QTemporaryDir home(QDir::tempPath() + "/ps-test-XXXXXX");
    if (!home.isValid())
        return 2;
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray base = home.path().toLocal8Bit();
    for (const char *sub : {"runtime", "config", "state", "cache", "data"})
        QDir(home.path()).mkpath(sub);
    QFile::setPermissions(home.path() + "/runtime",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("HOME", base.constData(), 1);
    setenv("XDG_RUNTIME_DIR", (base + "/runtime").constData(), 1);
    setenv("XDG_CONFIG_HOME", (base + "/config").constData(), 1);
    setenv("XDG_STATE_HOME", (base + "/state").constData(), 1);
    setenv("XDG_CACHE_HOME", (base + "/cache").constData(), 1);
    setenv("XDG_DATA_HOME", (base + "/data").constData(), 1);
    // The printer locks of the test's own programs, away from the machine's.
    if (!getenv("PRINTER_SETTINGS_LOCK_DIR"))
        setenv("PRINTER_SETTINGS_LOCK_DIR", (base + "/locks").constData(), 1);
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    MessageBoxDialog::Install();
    return RUN_ALL_TESTS();
}
