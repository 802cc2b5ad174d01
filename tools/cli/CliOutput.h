// SPDX-License-Identifier: Apache-2.0
#pragma once

// Where a command's output goes, and the proof that it got there: standard
// output is checked when the command ends (a write, flush or close error, or
// output to a closed standard output, makes the run fail with a message),
// and "-o FILE" writes a regular file whole (temporary file, then rename)
// but writes a FIFO, a device or "-" (standard output) directly, never
// replacing it.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QTextStream>

// File descriptor 1 as an unbuffered device that remembers what it wrote
// and the first error.
class TDescriptorDevice : public QIODevice
{
public:
    explicit TDescriptorDevice(int fd) : m_Fd(fd) {}
    bool isSequential() const override { return true; }
    qint64 Written() const { return m_Written; }
    int Error() const { return m_Errno; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    int m_Fd;
    qint64 m_Written = 0;
    int m_Errno = 0;
};

class TCliStandardOutput
{
public:
    // Takes file descriptor 1. When it is closed, /dev/null holds its place
    // (so that no file opened later becomes standard output) and any output
    // written counts as lost.
    TCliStandardOutput();
    QTextStream &Stream() { return m_Stream; }
    // Flushes and closes standard output; false with the reason.
    bool Finish(QString &error);

private:
    bool m_ClosedAtStart = false;
    TDescriptorDevice m_Device;
    QTextStream m_Stream;
};

namespace CliOutput {

// Writes `bytes` to `path` as described above ("-": to `out`). False with
// a message naming the path.
bool WriteFile(const QString &path, const QByteArray &bytes, QTextStream &out, QString &error);

// A tab-separated field: tabs, line breaks and runs of blanks become one
// blank, so that a field never splits a line or a column.
QString Field(const QString &text);

} // namespace CliOutput
