// SPDX-License-Identifier: Apache-2.0
// USB printers reached through libusb, the way CUPS's usb backend reaches
// them: for systems without usblp, or where CUPS or ipp-usb took the printer
// away from it. The printer interface is claimed only while a handle is open
// (one exchange), so printing through CUPS goes on between our exchanges; a
// kernel driver that holds the interface is detached for that time and given
// back afterwards. The tests run this code over a double of the libusb calls
// (tests/doubles) backed by the printer emulator.
#include "Transport.h"

#include "DeviceUri.h"

#include <libusb.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zid::libusb {

namespace {

constexpr uint8_t kPrinterClass = 7;
constexpr uint8_t kPrinterSubclass = 1;
constexpr uint8_t kUnidirectional = 1;
constexpr uint8_t kBidirectional = 2;
constexpr uint8_t kClassInterfaceIn = 0xA1;   // device-to-host, class, interface
constexpr uint8_t kGetDeviceId = 0;
constexpr uint8_t kGetPortStatus = 1;
constexpr int kControlTimeoutMs = 5000;
constexpr int kIdBufferSize = 1024;
constexpr const char *kPathFormat = "/dev/bus/usb/%03d/%03d";

// The printer interface chosen on a device, as CUPS chooses it.
struct TInterface
{
    int configIndex = -1;
    int number = 0;
    int alternate = 0;
    int protocol = 0;
    uint8_t endpointOut = 0;
    uint8_t endpointIn = 0;   // 0: a one-way printer
    int packetSizeIn = 64;
};

// An open handle: the claimed interface and the bytes of a bulk-IN
// transfer that did not fit the caller's buffer.
struct TSession
{
    libusb_device_handle *handle = nullptr;
    TInterface printer;
    bool detached = false;
    ino_t token = 0;
    std::vector<unsigned char> pending;
};

// One libusb context for the life of the library: libusb_exit runs when the
// library is unloaded.
class TContext
{
public:
    ~TContext()
    {
        if (m_context)
            libusb_exit(m_context);
    }
    libusb_context *Get()
    {
        std::call_once(m_once, [this] {
            if (libusb_init(&m_context) != 0)
                m_context = nullptr;
        });
        return m_context;
    }

private:
    libusb_context *m_context = nullptr;
    std::once_flag m_once;
};

// Guards the table of open handles only: control and bulk transfers (up to
// 5 s each) run without it, so one slow printer holds up no other.
std::mutex g_mutex;
TContext g_context;
std::map<int, std::unique_ptr<TSession>> g_sessions;

int ErrnoOf(int libusbError)
{
    switch (libusbError) {
    case LIBUSB_ERROR_BUSY: return EBUSY;
    case LIBUSB_ERROR_NO_DEVICE: return ENODEV;
    case LIBUSB_ERROR_ACCESS: return EACCES;
    case LIBUSB_ERROR_NOT_FOUND: return ENOENT;
    case LIBUSB_ERROR_TIMEOUT: return ETIMEDOUT;
    default: return EIO;
    }
}

void ReadEndpoints(const libusb_interface_descriptor &alt, TInterface &found)
{
    for (int e = 0; e < alt.bNumEndpoints; ++e) {
        const libusb_endpoint_descriptor &ep = alt.endpoint[e];
        if ((ep.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK)
            continue;
        if (ep.bEndpointAddress & LIBUSB_ENDPOINT_IN) {
            if (!found.endpointIn) {
                found.endpointIn = ep.bEndpointAddress;
                found.packetSizeIn = std::max<int>(ep.wMaxPacketSize & 0x7FF, 1);
            }
        } else if (!found.endpointOut) {
            found.endpointOut = ep.bEndpointAddress;
        }
    }
}

// A printer alternate setting that can take our exchanges: protocol 2 with
// bulk OUT and IN, or protocol 1 with bulk OUT (IPP-over-USB, protocol 4,
// belongs to ipp-usb and is never used).
bool Usable(const libusb_interface_descriptor &alt, TInterface &found)
{
    if (alt.bInterfaceClass != kPrinterClass || alt.bInterfaceSubClass != kPrinterSubclass
        || (alt.bInterfaceProtocol != kUnidirectional && alt.bInterfaceProtocol != kBidirectional))
        return false;
    found.number = alt.bInterfaceNumber;
    found.alternate = alt.bAlternateSetting;
    found.protocol = alt.bInterfaceProtocol;
    ReadEndpoints(alt, found);
    if (found.protocol == kUnidirectional)
        found.endpointIn = 0;
    return found.endpointOut && (found.protocol == kUnidirectional || found.endpointIn);
}

// The first usable bidirectional setting, else the first usable one-way
// one; with `onlyNumber` 0 or more, of that interface only.
bool FindPrinterInterface(libusb_device *device, TInterface &chosen, int onlyNumber = -1)
{
    libusb_device_descriptor dd {};
    if (libusb_get_device_descriptor(device, &dd) != 0)
        return false;
    bool found = false;
    for (int c = 0; c < dd.bNumConfigurations; ++c) {
        libusb_config_descriptor *config = nullptr;
        if (libusb_get_config_descriptor(device, uint8_t(c), &config) != 0)
            continue;
        for (int i = 0; i < config->bNumInterfaces; ++i) {
            const libusb_interface &itf = config->interface[i];
            for (int a = 0; a < itf.num_altsetting; ++a) {
                TInterface candidate;
                candidate.configIndex = c;
                if (!Usable(itf.altsetting[a], candidate) || (onlyNumber >= 0 && candidate.number != onlyNumber))
                    continue;
                if (!found || (chosen.protocol != kBidirectional && candidate.protocol == kBidirectional))
                    chosen = candidate;
                found = true;
            }
        }
        libusb_free_config_descriptor(config);
    }
    return found;
}

std::string DevicePath(libusb_device *device)
{
    char path[32];
    std::snprintf(path, sizeof path, kPathFormat, libusb_get_bus_number(device),
                  libusb_get_device_address(device));
    return path;
}

// GET_DEVICE_ID needs no claim: the kernel lets it through to a printer
// interface whoever holds it.
bool ReadDeviceId(libusb_device_handle *handle, const TInterface &printer, std::string &deviceId)
{
    unsigned char buffer[kIdBufferSize] = {};
    const int n = libusb_control_transfer(handle, kClassInterfaceIn, kGetDeviceId, uint16_t(printer.configIndex),
                                          uint16_t(printer.number << 8 | printer.alternate), buffer,
                                          sizeof buffer, kControlTimeoutMs);
    if (n < 2)
        return false;
    deviceId = DeviceIdFromReply(buffer, size_t(n));
    return true;
}

std::string StringOf(libusb_device_handle *handle, uint8_t index)
{
    unsigned char text[256] = {};
    const int n = index ? libusb_get_string_descriptor_ascii(handle, index, text, sizeof text - 1) : 0;
    // A string padded with NULs ends at the first, as CUPS and sysfs end it.
    return n > 0 ? std::string(reinterpret_cast<char *>(text), strnlen(reinterpret_cast<char *>(text), size_t(n)))
                 : std::string();
}

TUsbStrings UsbStrings(libusb_device *device, libusb_device_handle *handle)
{
    TUsbStrings strings;
    libusb_device_descriptor dd {};
    if (libusb_get_device_descriptor(device, &dd) != 0)
        return strings;
    strings.known = true;
    strings.manufacturer = StringOf(handle, dd.iManufacturer);
    strings.product = StringOf(handle, dd.iProduct);
    strings.serial = StringOf(handle, dd.iSerialNumber);
    return strings;
}

// A printer we can open; one we may not open (no access right) is left out.
bool Describe(libusb_device *device, const TInterface &printer, TDevice &d)
{
    libusb_device_handle *handle = nullptr;
    if (libusb_open(device, &handle) != 0)
        return false;
    d.path = DevicePath(device);
    d.bus = libusb_get_bus_number(device);
    d.address = libusb_get_device_address(device);
    d.driverHeld = libusb_kernel_driver_active(handle, printer.number) == 1;
    if (ReadDeviceId(handle, printer, d.deviceId))
        d.port = BuildDeviceUri("usb", d.deviceId, UsbStrings(device, handle), printer.number);
    libusb_close(handle);
    return true;
}

bool ParsePath(const std::string &path, int &bus, int &address)
{
    char tail = 0;
    return std::sscanf(path.c_str(), "/dev/bus/usb/%d/%d%c", &bus, &address, &tail) == 2;
}

// The configuration of the printer interface made active when another one
// is, as CUPS's open_device does (the kernel refuses while a driver holds
// an interface of the current one).
int SelectConfiguration(TSession &session)
{
    libusb_config_descriptor *config = nullptr;
    libusb_device *device = libusb_get_device(session.handle);
    if (libusb_get_config_descriptor(device, uint8_t(session.printer.configIndex), &config) != 0)
        return LIBUSB_ERROR_NOT_FOUND;
    const int wanted = config->bConfigurationValue;
    libusb_free_config_descriptor(config);
    int current = 0;
    if (libusb_get_configuration(session.handle, &current) != 0)
        current = 0;   // taken as not configured
    return current == wanted ? 0 : libusb_set_configuration(session.handle, wanted);
}

// Opens the printer at bus/address and claims its interface.
int Claim(libusb_context *context, int bus, int address, TSession &session)
{
    libusb_device **list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    if (count < 0)
        return LIBUSB_ERROR_NO_DEVICE;
    int result = LIBUSB_ERROR_NO_DEVICE;
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device *device = list[i];
        if (libusb_get_bus_number(device) != bus || libusb_get_device_address(device) != address)
            continue;
        if (!FindPrinterInterface(device, session.printer)) {
            result = LIBUSB_ERROR_NOT_FOUND;
            break;
        }
        result = libusb_open(device, &session.handle);
        break;
    }
    libusb_free_device_list(list, 1);
    if (result != 0)
        return result;
    const int number = session.printer.number;
    result = SelectConfiguration(session);
    if (result != 0)
        return result;
    if (libusb_kernel_driver_active(session.handle, number) == 1) {
        result = libusb_detach_kernel_driver(session.handle, number);
        session.detached = result == 0;
        if (result == LIBUSB_ERROR_NOT_FOUND)
            result = 0;   // the driver let go meanwhile
    }
    if (result == 0)
        result = libusb_claim_interface(session.handle, number);
    if (result == 0 && session.printer.alternate != 0)
        result = libusb_set_interface_alt_setting(session.handle, number, session.printer.alternate);
    return result;
}

void Release(TSession &session)
{
    if (!session.handle)
        return;
    libusb_release_interface(session.handle, session.printer.number);
    if (session.detached)
        libusb_attach_kernel_driver(session.handle, session.printer.number);
    libusb_close(session.handle);
    session.handle = nullptr;
}

ino_t InodeOf(int fd)
{
    struct stat st {};
    return fstat(fd, &st) == 0 ? st.st_ino : 0;
}

// The session of a handle; null for descriptors that are not ours. The
// inode guards against a number that was closed behind our back and reused.
TSession *SessionOf(int fd)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_sessions.find(fd);
    if (it == g_sessions.end() || it->second->token != InodeOf(fd))
        return nullptr;
    return it->second.get();
}

// errno of a failed bulk transfer. At an unplug the host controller ends
// the transfer with an I/O error before the device is known to be gone:
// the device node is given a moment to go away, and then the failure is
// told as ENODEV.
int TransferErrno(TSession &session, int libusbError)
{
    if (libusbError != LIBUSB_ERROR_IO && libusbError != LIBUSB_ERROR_OTHER)
        return ErrnoOf(libusbError);
    const std::string node = DevicePath(libusb_get_device(session.handle));
    const int64_t deadline = NowMs() + 500;
    while (NowMs() < deadline) {
        if (access(node.c_str(), F_OK) != 0)
            return ENODEV;
        usleep(20000);
    }
    return EIO;
}

int TimeoutOf(int timeoutMs)
{
    return std::max(timeoutMs, 1);   // 0 would mean "wait for ever" to libusb
}

int TakePending(TSession &session, unsigned char *buffer, int capacity)
{
    const int n = std::min(capacity, int(session.pending.size()));
    std::memcpy(buffer, session.pending.data(), size_t(n));
    session.pending.erase(session.pending.begin(), session.pending.begin() + n);
    errno = 0;
    return n;
}

} // namespace

std::vector<TDevice> ListPrinters()
{
    std::vector<TDevice> printers;
    libusb_context *context = g_context.Get();
    libusb_device **list = nullptr;
    const ssize_t count = context ? libusb_get_device_list(context, &list) : -1;
    for (ssize_t i = 0; i < count; ++i) {
        TInterface printer;
        TDevice d;
        if (FindPrinterInterface(list[i], printer) && Describe(list[i], printer, d))
            printers.push_back(d);
    }
    if (count >= 0)
        libusb_free_device_list(list, 1);
    std::sort(printers.begin(), printers.end(), [](const TDevice &a, const TDevice &b) {
        return a.bus != b.bus ? a.bus < b.bus : a.address < b.address;
    });
    return printers;
}

bool ReadDeviceIdAt(int bus, int address, int interfaceNumber, std::string &deviceId)
{
    libusb_context *context = g_context.Get();
    libusb_device **list = nullptr;
    const ssize_t count = context ? libusb_get_device_list(context, &list) : -1;
    bool answered = false;
    for (ssize_t i = 0; i < count && !answered; ++i) {
        if (libusb_get_bus_number(list[i]) != bus || libusb_get_device_address(list[i]) != address)
            continue;
        TInterface printer;
        libusb_device_handle *handle = nullptr;
        if (FindPrinterInterface(list[i], printer, interfaceNumber) && libusb_open(list[i], &handle) == 0) {
            answered = ReadDeviceId(handle, printer, deviceId);
            libusb_close(handle);
        }
        break;
    }
    if (count >= 0)
        libusb_free_device_list(list, 1);
    return answered;
}

bool IsDevicePath(const std::string &path)
{
    int bus = 0;
    int address = 0;
    return ParsePath(path, bus, address);
}

int Open(const std::string &path)
{
    int bus = 0;
    int address = 0;
    if (!ParsePath(path, bus, address)) {
        errno = ENOENT;
        return -1;
    }
    libusb_context *context = g_context.Get();
    if (!context) {
        errno = ENODEV;
        return -1;
    }
    auto session = std::make_unique<TSession>();
    const int result = Claim(context, bus, address, *session);
    const int fd = result == 0 ? eventfd(0, EFD_CLOEXEC) : -1;
    if (fd < 0) {
        const int error = result != 0 ? ErrnoOf(result) : errno;
        Release(*session);
        errno = error;
        return -1;
    }
    session->token = InodeOf(fd);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_sessions[fd] = std::move(session);
    return fd;
}

bool Owns(int fd)
{
    return SessionOf(fd) != nullptr;
}

int Write(int fd, const unsigned char *data, int length, int timeoutMs)
{
    TSession *session = SessionOf(fd);
    if (!session)
        return -2;
    if (length == 0)
        return 0;
    const uint8_t endpoint = session->printer.endpointOut;
    int done = 0;
    int r = libusb_bulk_transfer(session->handle, endpoint, const_cast<unsigned char *>(data), length, &done,
                                 TimeoutOf(timeoutMs));
    if (r == LIBUSB_ERROR_PIPE && done < length && libusb_clear_halt(session->handle, endpoint) == 0) {
        int more = 0;   // a stalled endpoint, cleared: the rest once more
        r = libusb_bulk_transfer(session->handle, endpoint, const_cast<unsigned char *>(data) + done,
                                 length - done, &more, TimeoutOf(timeoutMs));
        done += more;
    }
    if (r != 0)
        errno = TransferErrno(*session, r);
    return done > 0 ? done : -2;
}

// Bulk-IN transfers are asked in whole packets, so that a printer that sends
// more than the caller wants is not cut off mid-packet (an overflow error);
// what does not fit waits for the next read. Zero-length packets carry no
// reply and are read past until the time-out.
int Read(int fd, unsigned char *buffer, int capacity, int timeoutMs)
{
    TSession *session = SessionOf(fd);
    if (!session) {
        errno = EBADF;
        return 0;
    }
    if (!session->pending.empty())
        return TakePending(*session, buffer, capacity);
    if (!session->printer.endpointIn) {
        errno = EINVAL;   // a one-way printer, as usblp reports it
        return 0;
    }
    const int packet = session->printer.packetSizeIn;
    std::vector<unsigned char> transfer(size_t((capacity + packet - 1) / packet * packet));
    const int64_t deadline = NowMs() + std::max(timeoutMs, 0);
    bool cleared = false;
    for (;;) {
        int done = 0;
        const int left = int(std::max<int64_t>(deadline - NowMs(), 1));
        const int r = libusb_bulk_transfer(session->handle, session->printer.endpointIn, transfer.data(),
                                           int(transfer.size()), &done, left);
        if (done > 0) {
            session->pending.assign(transfer.begin(), transfer.begin() + done);
            return TakePending(*session, buffer, capacity);
        }
        if (r == LIBUSB_ERROR_PIPE && !cleared) {
            // A stalled endpoint: cleared, and read once more.
            cleared = libusb_clear_halt(session->handle, session->printer.endpointIn) == 0;
            if (cleared)
                continue;
        }
        if (r != 0 || NowMs() >= deadline) {
            errno = r == 0 ? ETIMEDOUT : TransferErrno(*session, r);
            return 0;
        }
    }
}

bool Close(int fd)
{
    std::unique_ptr<TSession> session;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        const auto it = g_sessions.find(fd);
        if (it == g_sessions.end())
            return false;
        session = std::move(it->second);
        g_sessions.erase(it);
    }
    Release(*session);
    if (session->token != InodeOf(fd))
        return false;   // the number was closed behind our back and is someone else's now
    close(fd);
    return true;
}

// GET_PORT_STATUS needs the interface: it is claimed for this one request.
bool QueryStatus(const std::string &path, unsigned char &status)
{
    const int fd = Open(path);
    TSession *session = fd < 0 ? nullptr : SessionOf(fd);
    if (!session)
        return false;
    unsigned char value = 0;
    const int n = libusb_control_transfer(session->handle, kClassInterfaceIn, kGetPortStatus, 0,
                                          uint16_t(session->printer.number), &value, 1, kControlTimeoutMs);
    Close(fd);
    if (n != 1) {
        errno = n < 0 ? ErrnoOf(n) : EIO;
        return false;
    }
    status = value;
    return true;
}

} // namespace zid::libusb
