// SPDX-License-Identifier: Apache-2.0
#include "comm/PortLibrary.h"

#include "platform/InstallPaths.h"
#include "platform/Trace.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>

namespace PortLibrary {

namespace {

// Loads the port-access library on demand and wraps its C functions in Qt types. Each wrapper that
// calls the library gets its function table from Functions(), which searches the candidate paths
// once and remembers the outcome, and returns a neutral or failing result when there is none.
// Errors travel through errno: the wrappers clear it, call, and let NoteFailure turn it into the
// shared fault that LastFault reports. An exchange runs open, write or read, then close, and
// opening clears the previous fault.
constexpr const char *kLibraryName = "libzid_ir.so";

struct TFunctions
{
    int (*refresh)() = nullptr;
    int (*fileName)(int, char *, int *) = nullptr;
    int (*hwid)(int, char *, int, char *, int) = nullptr;
    int (*open)(int) = nullptr;
    int (*write)(int, const unsigned char *, int, int) = nullptr;
    int (*read)(int, unsigned char *, int, int) = nullptr;
    int (*close)(int) = nullptr;
    int (*portStatus)(const char *, unsigned char *) = nullptr;   // optional
};

// Guards g_tried, g_handle and g_functions while loading or resetting. The library calls
// themselves run outside this lock, and g_fault is atomic, so it is read without it.
QMutex g_mutex;
std::atomic<TPortFault> g_fault{TPortFault::None};
// Set even when nothing was found, so a failed search is not repeated on every call.
bool g_tried = false;
void *g_handle = nullptr;
TFunctions g_functions;

// PRINTER_SETTINGS_PORTLIB, then beside the executable, then the install
// lib dir (<libdir>/printer-settings, see InstallPaths): the first one that
// loads and has all seven functions.
QStringList Candidates()
{
    QStringList paths;
    const QString configured = qEnvironmentVariable("PRINTER_SETTINGS_PORTLIB");
    if (!configured.isEmpty())
        paths << configured;
    // applicationDirPath needs an application object, so this candidate is left out when none
    // exists yet.
    if (QCoreApplication::instance())
        paths << QCoreApplication::applicationDirPath() + "/" + kLibraryName;
    paths << InstallPaths::PrivateLibDir() + "/" + kLibraryName;
    return paths;
}

// Stores the symbol's address in `function`, null when the library does not export it. The pointer
// type comes from the TFunctions field and must match the library's real signature, which nothing
// here can check.
template <typename T>
bool Resolve(void *handle, const char *name, T &function)
{
    function = reinterpret_cast<T>(dlsym(handle, name));
    return function != nullptr;
}

bool TryLoad(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    // RTLD_NOW makes a library with unresolved functions fail here instead of at a later call;
    // RTLD_LOCAL keeps its symbols from satisfying libraries loaded afterwards.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    TFunctions f;
    // One missing required function rejects the library, and the search goes on with the next
    // candidate.
    if (!Resolve(handle, "USBPrintRefresh", f.refresh) || !Resolve(handle, "GetUSBPrintFileName", f.fileName)
        || !Resolve(handle, "GetUSBHWID", f.hwid) || !Resolve(handle, "OpenPrinterUSBPort", f.open)
        || !Resolve(handle, "WritePort", f.write) || !Resolve(handle, "ReadPort", f.read)
        || !Resolve(handle, "CloseUSBPort", f.close)) {
        dlclose(handle);
        return false;
    }
    // The result is ignored on purpose: a null pointer here is what GetUSBPortStatus reports as
    // not offered.
    Resolve(handle, "GetUSBPortStatus", f.portStatus);
    // The globals are set only once the table is complete, so a rejected candidate leaves no trace
    // in them.
    g_handle = handle;
    g_functions = f;
    return true;
}

// Loads the library at the first use; a missing library is reported once.
const TFunctions *Functions()
{
    // Held through the whole search, so a second thread waits for the outcome rather than seeing
    // g_tried set with no handle yet. The returned pointer is good until ResetForTests.
    QMutexLocker lock(&g_mutex);
    if (!g_tried) {
        g_tried = true;
        const QStringList candidates = Candidates();
        bool loaded = false;
        for (const QString &path : candidates) {
            if ((loaded = TryLoad(path))) {
                PS_TRACE() << "port-access library loaded from" << path;
                break;
            }
        }
        if (!loaded)
            PS_TRACE() << "port-access library libzid_ir.so not found (tried" << candidates
                       << "); no USB printers";
    }
    return g_handle ? &g_functions : nullptr;
}

// A failure is kept with its cause; a failure without a known cause (a
// time-out, an error of the transfer) does not hide one seen earlier in
// the same exchange.
void NoteFailure(int error)
{
    PS_TRACE("port library: %s", std::strerror(error));
    // If a write fails with ENODEV and a later read times out, the time-out maps to None and Gone
    // stays recorded.
    const TPortFault fault = FaultOfErrno(error);
    if (fault != TPortFault::None)
        g_fault.store(fault);
}

QString FromBuffer(const char *buffer)
{
    return QString::fromLocal8Bit(buffer);
}

} // namespace

bool Available()
{
    return Functions() != nullptr;
}

int USBPrintRefresh()
{
    const TFunctions *f = Functions();
    return f ? f->refresh() : 0;
}

void GetUSBPrintFileName(int index, QString &devicePath)
{
    devicePath.clear();
    const TFunctions *f = Functions();
    if (!f)
        return;
    // Zeroed so that a call that writes nothing gives an empty path; the last byte is set to zero
    // afterwards so that a full buffer still ends.
    char buffer[1024] = {};
    int size = sizeof buffer;
    f->fileName(index, buffer, &size);
    buffer[sizeof buffer - 1] = '\0';
    devicePath = FromBuffer(buffer);
}

void GetUSBHWID(int index, QString &portName, QString &deviceId)
{
    portName.clear();
    deviceId.clear();
    const TFunctions *f = Functions();
    if (!f)
        return;
    char port[1024] = {};
    char id[1024] = {};
    f->hwid(index, port, sizeof port, id, sizeof id);
    port[sizeof port - 1] = '\0';
    id[sizeof id - 1] = '\0';
    portName = FromBuffer(port);
    deviceId = FromBuffer(id);
}

// Groups errno values by what the user can be told. Zero and ETIMEDOUT fall to None, which
// NoteFailure does not store.
TPortFault FaultOfErrno(int error)
{
    switch (error) {
    case EBUSY:
        return TPortFault::Busy;
    case ENODEV:
    case ENOENT:
    case ENXIO:
    case ESHUTDOWN:
        return TPortFault::Gone;
    case EACCES:
    case EPERM:
        return TPortFault::Denied;
    default:
        return TPortFault::None;
    }
}

TPortFault LastFault()
{
    return g_fault.load();
}

int OpenPrinterUSBPort(int number)
{
    // Cleared before the library is looked up, so an open that fails because the library is
    // missing does not show an older fault.
    g_fault.store(TPortFault::None);
    const TFunctions *f = Functions();
    if (!f)
        return -1;
    // A successful call need not reset errno, so a stale value could otherwise be taken for this
    // call's cause.
    errno = 0;
    const int handle = f->open(number);
    if (handle == -1)
        NoteFailure(errno);
    return handle;
}

int WritePort(int handle, const unsigned char *data, int length, int timeoutMs)
{
    const TFunctions *f = Functions();
    if (!f)
        return -2;
    errno = 0;
    const int written = f->write(handle, data, length, timeoutMs);
    // A short count is also noted as a failure; if errno is still 0, the recorded fault does not
    // change.
    if (written != length)
        NoteFailure(errno);
    return written;
}

int ReadPort(int handle, unsigned char *buffer, int capacity, int timeoutMs, int &lastError)
{
    const TFunctions *f = Functions();
    if (!f) {
        // A missing library looks like a missing device to the caller, but no fault is recorded.
        lastError = ENOENT;
        return 0;
    }
    errno = 0;
    const int count = f->read(handle, buffer, capacity, timeoutMs);
    // Copied at once, because the tracing in NoteFailure may change errno. Failure is judged by
    // this value, not by the count, which is returned either way.
    const int error = errno;
    lastError = error == ETIMEDOUT ? kErrorTimeout : error;
    if (error != 0)
        NoteFailure(error);
    return count;
}

bool GetUSBPortStatus(const QString &devicePath, unsigned char &status, bool &offered)
{
    const TFunctions *f = Functions();
    offered = f && f->portStatus;
    if (!offered)
        return false;
    // Comes after the check for the function, so a query that cannot be made leaves the last
    // exchange's fault in place.
    g_fault.store(TPortFault::None);
    unsigned char value = 0;
    errno = 0;
    if (!f->portStatus(QFile::encodeName(devicePath).constData(), &value)) {
        NoteFailure(errno);
        return false;
    }
    // Written only on success; on failure the caller's status keeps its value.
    status = value;
    return true;
}

// Closing records no fault, so the cause of a failed write or read can still be asked for
// afterwards.
void CloseUSBPort(int handle)
{
    if (const TFunctions *f = Functions())
        f->close(handle);
}

void ResetForTests()
{
    // No other thread may be inside a library call here: the lock does not cover those calls, and
    // dlclose can unmap the code they run.
    QMutexLocker lock(&g_mutex);
    if (g_handle)
        dlclose(g_handle);
    g_handle = nullptr;
    g_functions = TFunctions();
    g_tried = false;
    g_fault.store(TPortFault::None);
}

} // namespace PortLibrary
