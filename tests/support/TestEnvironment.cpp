// SPDX-License-Identifier: Apache-2.0
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>

namespace testsupport {

// A variable that is set but empty counts as unset, since qgetenv() returns an empty array for
// both.
static QString envOr(const char *name, const QString &fallback)
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? fallback : QString::fromLocal8Bit(v);
}

// HOME is read on each call, so the result follows the private home that the shared main() sets.
QString testHome() { return envOr("HOME", QDir::tempPath()); }

QString binPath(const QString &name)
{
    // The environment variable wins over the folder compiled in.
    return envOr("PS_TEST_BIN_DIR", QStringLiteral(PS_TEST_BIN_DIR_DEFAULT)) + "/" + name;
}

QString sourcePath(const QString &relative)
{
    return envOr("PS_SOURCE_DIR", QStringLiteral(PS_SOURCE_DIR_DEFAULT)) + "/" + relative;
}

QString fixturePath(const QString &relative) { return sourcePath("tests/fixtures/" + relative); }

} // namespace testsupport
