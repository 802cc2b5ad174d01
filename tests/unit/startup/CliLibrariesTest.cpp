// SPDX-License-Identifier: Apache-2.0
// A command of printer-settings-cli that talks to no printer loads Qt Core
// and nothing of the window system or the spooler: the libraries the
// dynamic loader reports (LD_DEBUG=libs) while it runs.

#include "tests/support/TestEnvironment.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

TEST(CliLibraries, MessageCommandLoadsNoWindowSystemAndNoSpooler)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_DEBUG", "libs");
    process.setProcessEnvironment(env);
    process.start(testsupport::binPath("printer-settings-cli"), {"message", "HintTitle"});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0);
    const QString loaderLog = QString::fromLocal8Bit(process.readAllStandardError());
    const auto qtLibrary = [](const char *module) {
        return QStringLiteral("libQt%1%2.so").arg(QT_VERSION_MAJOR).arg(QLatin1String(module));
    };
    ASSERT_TRUE(loaderLog.contains(qtLibrary("Core")))
        << "no loader report: " << qPrintable(loaderLog.left(400));
    for (const QString &library : {qtLibrary("Gui"), qtLibrary("Widgets"), qtLibrary("DBus"),
                                   QStringLiteral("libcups.so")})
        EXPECT_FALSE(loaderLog.contains(library)) << qPrintable(library);
}

} // namespace
