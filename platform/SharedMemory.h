// SPDX-License-Identifier: Apache-2.0
#pragma once

// A named POSIX shared-memory block (/dev/shm) of a fixed size, private to
// the user: created with mode 0600, and a block that exists under the name
// but belongs to someone else, or is not a plain shared-memory object, is
// refused. The mapping and descriptor are released by Close() or the
// destructor; the name stays until Remove().

#include <QString>

#include <cstddef>

class TSharedMemoryBlock
{
public:
    TSharedMemoryBlock() = default;
    ~TSharedMemoryBlock();
    TSharedMemoryBlock(const TSharedMemoryBlock &) = delete;
    TSharedMemoryBlock &operator=(const TSharedMemoryBlock &) = delete;

    // Creates the block, or opens the user's existing one, and maps `size`
    // bytes read/write (a smaller existing block is grown).
    bool Create(const QString &name, size_t size);
    // Opens an existing block of the user; false when it is missing or
    // smaller than `size`.
    bool Open(const QString &name, size_t size);
    void Close();

    unsigned char *Data() const { return m_data; }
    size_t Size() const { return m_size; }
    bool IsOpen() const { return m_data != nullptr; }

    // Removes the name; blocks still open stay usable until closed.
    static bool Remove(const QString &name);

private:
    bool MapOwned(int fd, size_t size, bool grow);

    unsigned char *m_data = nullptr;
    size_t m_size = 0;
    int m_fd = -1;
};
