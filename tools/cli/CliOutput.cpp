// SPDX-License-Identifier: Apache-2.0
#include "tools/cli/CliOutput.h"

#include "platform/WholeFile.h"

#include <QFileInfo>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Sends output to standard output or to a file and turns failures into error texts.
// TCliStandardOutput fills closed descriptors 0 to 2, then puts its text stream on a
// TDescriptorDevice, whose byte count and errno Finish evaluates. Finish closes descriptor 1, so
// it has to come after the last output. WriteFile chooses between the stream's device, a direct
// write and WholeFile.
bool DescriptorOpen(int fd)
{
    return fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

// /dev/null on a closed descriptor 0, 1 or 2.
void HoldPlace(int fd)
{
    // open takes the lowest free descriptor, which need not be fd; dup2 then moves it there and
    // the surplus one is closed.
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY | O_CLOEXEC);
    if (opened >= 0 && opened != fd) {
        ::dup2(opened, fd);
        ::close(opened);
    }
}

QString SystemError()
{
    // Reads errno, so it has to be called before anything else can change it.
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

qint64 TDescriptorDevice::writeData(const char *data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        // write may take fewer bytes than asked: after 60 of 100, the next round starts at data +
        // 60 with 40 left.
        const ssize_t n = ::write(m_Fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 sets no errno and would repeat forever, so it is treated as an I/O error.
        if (n <= 0) {
            m_Errno = n < 0 ? errno : EIO;
            return -1;
        }
        done += n;
    }
    m_Written += done;
    return done;
}

TCliStandardOutput::TCliStandardOutput() : m_Device(STDOUT_FILENO)
{
    // The lowest free descriptor is taken first: fill 0 and 2 as well.
    for (int fd : {0, 1, 2}) {
        // The closed state has to be noted before HoldPlace, because afterwards the descriptor
        // looks open.
        if (!DescriptorOpen(fd)) {
            if (fd == 1)
                m_ClosedAtStart = true;
            HoldPlace(fd);
        }
    }
    m_Device.open(QIODevice::WriteOnly);
    m_Stream.setDevice(&m_Device);
}

bool TCliStandardOutput::Finish(QString &error)
{
    // Text may still sit in the stream's buffer; only after this flush are the device's error and
    // byte count final.
    m_Stream.flush();
    if (m_Device.Error() != 0 || m_Stream.status() != QTextStream::Ok) {
        error = QString::fromLocal8Bit(std::strerror(m_Device.Error() ? m_Device.Error() : EIO));
        return false;
    }
    // Writes to /dev/null succeed, so the byte count is the only sign of lost output. A run that
    // printed nothing still ends well.
    if (m_ClosedAtStart && m_Device.Written() > 0) {
        error = QStringLiteral("standard output is closed");
        return false;
    }
    // Some write errors are reported only by close. The /dev/null placeholder is left open, since
    // nothing written to it can be saved.
    if (!m_ClosedAtStart && ::close(STDOUT_FILENO) != 0 && errno != EINTR) {
        error = SystemError();
        return false;
    }
    return true;
}

namespace CliOutput {

namespace {

bool WriteDirectly(const QString &path, const QByteArray &bytes, QString &error)
{
    QFile file(path);
    // QFile buffers, so a full count from write does not yet mean the bytes were delivered; flush
    // brings such errors out.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool WriteWhole(const QString &path, const QByteArray &bytes, QString &error)
{
    QString reason;
    if (!WholeFile::Write(path, bytes, reason)) {
        error = QStringLiteral("cannot write %1: %2").arg(path, reason);
        return false;
    }
    return true;
}

} // namespace

bool WriteFile(const QString &path, const QByteArray &bytes, QTextStream &out, QString &error)
{
    if (path == QLatin1String("-")) {
        // The bytes go to the device beneath the stream, so text already buffered has to leave
        // first to keep the order.
        out.flush();
        QIODevice *device = out.device();
        if (!device || device->write(bytes) != bytes.size()) {
            error = QStringLiteral("cannot write standard output");
            return false;
        }
        return true;
    }
    const QFileInfo info(path);
    // A FIFO or device is written in place. A directory goes to WriteWhole together with regular
    // files and paths that do not exist yet.
    if (info.exists() && !info.isFile() && !info.isDir())
        return WriteDirectly(path, bytes, error);
    return WriteWhole(path, bytes, error);
}

QString Field(const QString &text)
{
    QString field = text;
    for (QChar &c : field) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    // Also trims both ends: "a<TAB><TAB>b " becomes "a b".
    return field.simplified();
}

} // namespace CliOutput
