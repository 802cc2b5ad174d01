// SPDX-License-Identifier: Apache-2.0
// A preloaded double of the libusb calls the port library makes, playing
// USB printers whose firmware is printer-emulator processes, so that the
// library's libusb transport runs unchanged in the tests.
//
//   PS_FAKE_LIBUSB="BUS:ADDRESS:FLAGS:SERIAL:SOCKET;..."   one printer each
//   FLAGS: "k" a kernel driver (usblp) holds the printer interface; "-" none
//   SERIAL: the USB serial-number string; empty for none
//
// Each printer has the descriptors of a real one: one configuration with
// interface 0 as a one-way printer (protocol 1, bulk OUT 0x01) in alternate
// setting 0 and a bidirectional one (protocol 2, bulk OUT 0x01, bulk IN
// 0x82) in setting 1, and interface 1 for IPP over USB (protocol 4). As the
// kernel does: GET_DEVICE_ID is answered without a claim; GET_PORT_STATUS
// and bulk transfers need the interface claimed by the handle (stricter than
// usbfs, which would claim a free interface on the fly, so that a missing
// claim shows); a claim fails with BUSY while a kernel driver holds the
// interface or another handle or process has it (another process: an flock
// held on "SOCKET.claim"); once the printer went away (the emulator closed
// the connection) every transfer fails with NO_DEVICE.
#include "VusbLink.h"

#include <libusb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

struct libusb_context
{
    int unused = 0;
};

struct libusb_device
{
    int bus = 0;
    int address = 0;
    std::string socket;
    std::string serial;
    int references = 1;
};

struct libusb_device_handle
{
    libusb_device *device = nullptr;
    fakeusb::TVusbLink link;
    bool claimed = false;
    int alternate = 0;
    int claimLock = -1;
};

namespace {

using namespace fakeusb;

constexpr uint8_t kOut = 0x01;
constexpr uint8_t kIn = 0x82;
constexpr uint16_t kPacketSize = 512;

// What the kernel knows of a printer across the handles of this process.
struct TPrinterState
{
    bool kernelDriver = false;
    libusb_device_handle *claimedBy = nullptr;
};

std::mutex g_mutex;
std::map<std::pair<int, int>, TPrinterState> g_states;

const libusb_endpoint_descriptor kEndpoints[] = {
    {7, LIBUSB_DT_ENDPOINT, kOut, LIBUSB_TRANSFER_TYPE_BULK, kPacketSize, 0, 0, 0, nullptr, 0},
    {7, LIBUSB_DT_ENDPOINT, kOut, LIBUSB_TRANSFER_TYPE_BULK, kPacketSize, 0, 0, 0, nullptr, 0},
    {7, LIBUSB_DT_ENDPOINT, kIn, LIBUSB_TRANSFER_TYPE_BULK, kPacketSize, 0, 0, 0, nullptr, 0},
    {7, LIBUSB_DT_ENDPOINT, 0x03, LIBUSB_TRANSFER_TYPE_BULK, kPacketSize, 0, 0, 0, nullptr, 0},
    {7, LIBUSB_DT_ENDPOINT, 0x84, LIBUSB_TRANSFER_TYPE_BULK, kPacketSize, 0, 0, 0, nullptr, 0},
};

const libusb_interface_descriptor kPrinterSettings[] = {
    {9, LIBUSB_DT_INTERFACE, 0, 0, 1, 7, 1, 1, 0, &kEndpoints[0], nullptr, 0},
    {9, LIBUSB_DT_INTERFACE, 0, 1, 2, 7, 1, 2, 0, &kEndpoints[1], nullptr, 0},
};
const libusb_interface_descriptor kIppSetting[] = {
    {9, LIBUSB_DT_INTERFACE, 1, 0, 2, 7, 1, 4, 0, &kEndpoints[3], nullptr, 0},
};
const libusb_interface kInterfaces[] = {{kPrinterSettings, 2}, {kIppSetting, 1}};
const libusb_config_descriptor kConfig = {9, LIBUSB_DT_CONFIG, 9 + 2 * 9 + 9 + 5 * 7, 2, 1, 0, 0xC0, 1,
                                          kInterfaces, nullptr, 0};

TPrinterState &StateOf(const libusb_device *d)
{
    return g_states[{d->bus, d->address}];
}

// The endpoints of the alternate setting in use on interface 0.
bool HasEndpoint(const libusb_device_handle *h, uint8_t endpoint)
{
    const libusb_interface_descriptor &alt = kPrinterSettings[h->alternate];
    for (int e = 0; e < alt.bNumEndpoints; ++e) {
        if (alt.endpoint[e].bEndpointAddress == endpoint)
            return true;
    }
    return false;
}

int Unplugged(libusb_device_handle *h)
{
    h->link.Close();
    return LIBUSB_ERROR_NO_DEVICE;
}

int TakeClaimLock(const libusb_device *d)
{
    const int fd = open((d->socket + ".claim").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

int DeviceIdRequest(libusb_device_handle *h, uint16_t value, uint16_t index, unsigned char *data, uint16_t length)
{
    const int number = index >> 8;
    const int alternate = index & 0xFF;
    const bool printerSetting = (number == 0 && alternate < 2) || (number == 1 && alternate == 0);
    if (value != 0 || !printerSetting)
        return LIBUSB_ERROR_PIPE;   // the printer stalls a request it cannot answer
    std::vector<uint8_t> reply;
    if (!h->link.DeviceId(reply))
        return Unplugged(h);
    const size_t n = std::min<size_t>(reply.size(), length);
    std::memcpy(data, reply.data(), n);
    return int(n);
}

int PortStatusRequest(libusb_device_handle *h, uint16_t value, uint16_t index, unsigned char *data,
                      uint16_t length)
{
    if (!h->claimed)
        return LIBUSB_ERROR_BUSY;
    if (value != 0 || index != 0 || length < 1)
        return LIBUSB_ERROR_PIPE;
    uint8_t status = 0;
    if (!h->link.Status(status))
        return Unplugged(h);
    data[0] = status;
    return 1;
}

int BulkOut(libusb_device_handle *h, unsigned char *data, int length, int *transferred)
{
    uint32_t accepted = 0;
    if (!h->link.Write(data, uint32_t(length), accepted))
        return Unplugged(h);
    *transferred = int(accepted);
    return 0;
}

int BulkIn(libusb_device_handle *h, unsigned char *data, int length, int *transferred, unsigned timeout)
{
    uint8_t status = 0;
    std::vector<uint8_t> bytes;
    if (!h->link.Read(uint32_t(length), int(timeout), status, bytes))
        return Unplugged(h);
    if (status != kOk)
        return LIBUSB_ERROR_TIMEOUT;
    const size_t n = std::min<size_t>(bytes.size(), size_t(length));
    std::memcpy(data, bytes.data(), n);
    *transferred = int(n);
    return 0;
}

std::string StringDescriptor(const libusb_device *d, uint8_t index)
{
    switch (index) {
    case 1: return "Quillory";
    case 2: return "Printer";
    case 3: return d->serial;
    default: return {};
    }
}

} // namespace

extern "C" {

int libusb_init(libusb_context **context)
{
    if (context)
        *context = new libusb_context;
    return 0;
}

void libusb_exit(libusb_context *context)
{
    delete context;
}

ssize_t libusb_get_device_list(libusb_context *, libusb_device ***list)
{
    std::vector<libusb_device *> devices;
    for (const auto &e : ParseEntries(getenv("PS_FAKE_LIBUSB"), 5)) {
        if (access(e[4].c_str(), F_OK) != 0)
            continue;   // unplugged: the emulator is gone
        auto *d = new libusb_device;
        d->bus = std::atoi(e[0].c_str());
        d->address = std::atoi(e[1].c_str());
        d->serial = e[3];
        d->socket = e[4];
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_states.count({d->bus, d->address}))
            StateOf(d).kernelDriver = e[2].find('k') != std::string::npos;
        devices.push_back(d);
    }
    *list = new libusb_device *[devices.size() + 1];
    std::copy(devices.begin(), devices.end(), *list);
    (*list)[devices.size()] = nullptr;
    return ssize_t(devices.size());
}

libusb_device *libusb_ref_device(libusb_device *d)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    ++d->references;
    return d;
}

void libusb_unref_device(libusb_device *d)
{
    if (!d)
        return;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (--d->references == 0)
        delete d;
}

void libusb_free_device_list(libusb_device **list, int unref)
{
    if (!list)
        return;
    for (libusb_device **d = list; unref && *d; ++d)
        libusb_unref_device(*d);
    delete[] list;
}

uint8_t libusb_get_bus_number(libusb_device *d)
{
    return uint8_t(d->bus);
}

uint8_t libusb_get_device_address(libusb_device *d)
{
    return uint8_t(d->address);
}

int libusb_get_device_descriptor(libusb_device *d, libusb_device_descriptor *desc)
{
    *desc = {18, LIBUSB_DT_DEVICE, 0x0200, 0, 0, 0, 64, 0x32F1, 0x0218, 0x0100, 1, 2,
             uint8_t(d->serial.empty() ? 0 : 3), 1};
    return 0;
}

int libusb_get_config_descriptor(libusb_device *, uint8_t index, libusb_config_descriptor **config)
{
    if (index != 0)
        return LIBUSB_ERROR_NOT_FOUND;
    *config = const_cast<libusb_config_descriptor *>(&kConfig);
    return 0;
}

int libusb_get_active_config_descriptor(libusb_device *d, libusb_config_descriptor **config)
{
    return libusb_get_config_descriptor(d, 0, config);
}

void libusb_free_config_descriptor(libusb_config_descriptor *)
{
}

int libusb_open(libusb_device *d, libusb_device_handle **handle)
{
    auto *h = new libusb_device_handle;
    if (!h->link.Connect(d->socket)) {
        delete h;
        return LIBUSB_ERROR_NO_DEVICE;
    }
    h->device = libusb_ref_device(d);
    *handle = h;
    return 0;
}

int libusb_release_interface(libusb_device_handle *h, int number)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (number != 0 || !h->claimed)
        return LIBUSB_ERROR_NOT_FOUND;
    h->claimed = false;
    h->alternate = 0;
    StateOf(h->device).claimedBy = nullptr;
    close(h->claimLock);
    h->claimLock = -1;
    return 0;
}

void libusb_close(libusb_device_handle *h)
{
    if (!h)
        return;
    if (h->claimed)
        libusb_release_interface(h, 0);   // the kernel lets go of a closed handle's claims
    h->link.Close();
    libusb_unref_device(h->device);
    delete h;
}

int libusb_kernel_driver_active(libusb_device_handle *h, int number)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return number == 0 && StateOf(h->device).kernelDriver ? 1 : 0;
}

int libusb_detach_kernel_driver(libusb_device_handle *h, int number)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    TPrinterState &state = StateOf(h->device);
    if (number != 0 || !state.kernelDriver)
        return LIBUSB_ERROR_NOT_FOUND;
    state.kernelDriver = false;
    return 0;
}

int libusb_attach_kernel_driver(libusb_device_handle *h, int number)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    TPrinterState &state = StateOf(h->device);
    if (number != 0)
        return LIBUSB_ERROR_NOT_FOUND;
    if (state.kernelDriver || state.claimedBy)
        return LIBUSB_ERROR_BUSY;
    state.kernelDriver = true;
    return 0;
}

int libusb_claim_interface(libusb_device_handle *h, int number)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    TPrinterState &state = StateOf(h->device);
    if (number != 0)
        return LIBUSB_ERROR_NOT_FOUND;
    if (h->claimed)
        return 0;
    if (state.kernelDriver || state.claimedBy)
        return LIBUSB_ERROR_BUSY;
    h->claimLock = TakeClaimLock(h->device);
    if (h->claimLock < 0)
        return LIBUSB_ERROR_BUSY;   // another process has it (CUPS printing)
    h->claimed = true;
    state.claimedBy = h;
    return 0;
}

int libusb_set_interface_alt_setting(libusb_device_handle *h, int number, int alternate)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (number != 0 || !h->claimed)
        return LIBUSB_ERROR_NOT_FOUND;
    if (alternate < 0 || alternate > 1)
        return LIBUSB_ERROR_NOT_FOUND;
    h->alternate = alternate;
    return 0;
}

int libusb_control_transfer(libusb_device_handle *h, uint8_t requestType, uint8_t request, uint16_t value,
                            uint16_t index, unsigned char *data, uint16_t length, unsigned int)
{
    if (!h->link.Alive())
        return LIBUSB_ERROR_NO_DEVICE;
    if (requestType == 0xA1 && request == 0)
        return DeviceIdRequest(h, value, index, data, length);
    if (requestType == 0xA1 && request == 1)
        return PortStatusRequest(h, value, index, data, length);
    return LIBUSB_ERROR_PIPE;
}

int libusb_bulk_transfer(libusb_device_handle *h, unsigned char endpoint, unsigned char *data, int length,
                         int *transferred, unsigned int timeout)
{
    *transferred = 0;
    if (!h->link.Alive())
        return LIBUSB_ERROR_NO_DEVICE;
    if (!h->claimed)
        return LIBUSB_ERROR_BUSY;
    if (!HasEndpoint(h, endpoint))
        return LIBUSB_ERROR_NOT_FOUND;
    if (endpoint & LIBUSB_ENDPOINT_IN) {
        if (length % kPacketSize != 0)
            return LIBUSB_ERROR_INVALID_PARAM;   // a printer's packet could overflow it
        return BulkIn(h, data, length, transferred, timeout);
    }
    return BulkOut(h, data, length, transferred);
}

int libusb_get_string_descriptor_ascii(libusb_device_handle *h, uint8_t index, unsigned char *data, int length)
{
    const std::string text = StringDescriptor(h->device, index);
    if (text.empty())
        return LIBUSB_ERROR_PIPE;
    const int n = std::min(int(text.size()), length);
    std::memcpy(data, text.data(), size_t(n));
    return n;
}

// Also called by CUPS's own usb backend, which the tests run over this
// double to learn the device URI CUPS gives a printer.
int libusb_set_configuration(libusb_device_handle *h, int configuration)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (configuration != kConfig.bConfigurationValue)
        return LIBUSB_ERROR_NOT_FOUND;
    return h->claimed || StateOf(h->device).kernelDriver ? LIBUSB_ERROR_BUSY : 0;
}

libusb_device *libusb_get_device(libusb_device_handle *h)
{
    return h->device;
}

// The device is in its one configuration from the start, as the kernel
// leaves a printer with one configuration.
int libusb_get_configuration(libusb_device_handle *h, int *configuration)
{
    if (!h->link.Alive())
        return LIBUSB_ERROR_NO_DEVICE;
    *configuration = kConfig.bConfigurationValue;
    return 0;
}

// Endpoints of this double never stall; clearing a halt needs the claim,
// as usbfs asks for it.
int libusb_clear_halt(libusb_device_handle *h, unsigned char endpoint)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!h->claimed)
        return LIBUSB_ERROR_BUSY;
    return HasEndpoint(h, endpoint) ? 0 : LIBUSB_ERROR_NOT_FOUND;
}

int libusb_reset_device(libusb_device_handle *h)
{
    return h->link.Alive() ? 0 : LIBUSB_ERROR_NO_DEVICE;
}

const char *libusb_strerror(int code)
{
    return code == 0 ? "Success" : "Error (fake libusb)";
}

// For the tests: 1 while a kernel driver holds the printer's interface,
// 0 when not, -1 for a printer this process has not seen.
int ps_fake_libusb_kernel_driver(int bus, int address)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_states.find({bus, address});
    return it == g_states.end() ? -1 : (it->second.kernelDriver ? 1 : 0);
}

} // extern "C"
