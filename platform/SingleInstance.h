// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

#include <memory>

class QLockFile;

// The per-user lock "TfrmMainView2", held while a main view lives, so that
// a second start of the program can see that a main view already runs.
// The lock file lies in the private per-user base (WorkFolder::PrivateBase)
// unless a folder is given.
class TSingleInstance
{
public:
    explicit TSingleInstance(const QString &folder = QString());
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance &) = delete;
    TSingleInstance &operator=(const TSingleInstance &) = delete;

    // Takes the lock; false when a live process holds it already or the
    // folder is not usable. A lock left by a dead process is taken over.
    bool Acquire();
    void Release();
    bool IsHeld() const;

    // True when another live process holds the lock. Only reads the lock
    // file: asking never takes the lock, even for a moment.
    static bool AnotherMainViewRuns(const QString &folder = QString());

    static QString LockFilePath(const QString &folder = QString());

private:
    std::unique_ptr<QLockFile> m_Lock;
};
