// SPDX-License-Identifier: Apache-2.0
#pragma once

// An exclusive lock between processes of the user: flock() on a file in a
// private folder. The kernel releases it when the holder ends, however it
// ends, so a crashed process never leaves it taken.

#include <QString>

// Opens (creating it 0600) a lock file of this user: a symbolic link, a
// file that is not regular or one of another user is refused (-1).
int OpenOwnLockFile(const QString &path);

class TFileLock
{
public:
    TFileLock() = default;
    ~TFileLock();
    TFileLock(const TFileLock &) = delete;
    TFileLock &operator=(const TFileLock &) = delete;

    // Takes the lock on `path` (created 0600 when missing; a symbolic link
    // or a file of another user is refused), waiting up to `timeoutMs`
    // milliseconds of real time while another holder has it. False when it
    // could not be taken in time or the file cannot be used.
    bool Acquire(const QString &path, int timeoutMs);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
