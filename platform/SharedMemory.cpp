// SPDX-License-Identifier: Apache-2.0
#include "platform/SharedMemory.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Maps a named POSIX shared-memory object into the process. Create and Open first drop any mapping
// the object already has, then obtain a descriptor and pass it to MapOwned, which either keeps it
// with the new mapping or closes it. The members are set only after mmap succeeds, so a failed
// call leaves the block closed, and Close can run in any state.
QByteArray ObjectName(const QString &name)
{
    return QFile::encodeName(name);
}

} // namespace

TSharedMemoryBlock::~TSharedMemoryBlock()
{
    Close();
}

bool TSharedMemoryBlock::Create(const QString &name, size_t size)
{
    Close();
    const int fd = ::shm_open(ObjectName(name).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                              S_IRUSR | S_IWUSR);
    return fd >= 0 && MapOwned(fd, size, true);
}

bool TSharedMemoryBlock::Open(const QString &name, size_t size)
{
    Close();
    const int fd = ::shm_open(ObjectName(name).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0);
    return fd >= 0 && MapOwned(fd, size, false);
}

bool TSharedMemoryBlock::MapOwned(int fd, size_t size, bool grow)
{
    struct stat st {};
    const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
                      && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
    // With size 4096, an existing 1024-byte block is grown for Create but refused for Open; a
    // larger one keeps its length and has 4096 bytes mapped.
    bool sized = ours && st.st_size >= off_t(size);
    if (ours && !sized && grow)
        sized = ::ftruncate(fd, off_t(size)) == 0;
    void *data = sized ? ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    if (data == MAP_FAILED) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_data = static_cast<unsigned char *>(data);
    m_size = size;
    return true;
}

void TSharedMemoryBlock::Close()
{
    if (m_data)
        ::munmap(m_data, m_size);
    if (m_fd >= 0)
        ::close(m_fd);
    m_data = nullptr;
    m_size = 0;
    m_fd = -1;
}

bool TSharedMemoryBlock::Remove(const QString &name)
{
    return ::shm_unlink(ObjectName(name).constData()) == 0;
}
