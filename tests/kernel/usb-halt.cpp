// SPDX-License-Identifier: Apache-2.0
// usb-halt BUS ADDRESS: halts the bulk endpoints of the printer interface of
// USB device BUS/ADDRESS with SET_FEATURE(ENDPOINT_HALT), as a printer that
// stalls them would be; the kernel rig then checks that the port library
// clears the halt and goes on without the printer being plugged in again.
// The interface must be free (no usblp) or claimable by this process.
#include <libusb.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr uint8_t kToEndpoint = 0x02;   // host to device, standard request, to an endpoint
constexpr uint8_t kFromEndpoint = 0x82; // device to host, standard request, from an endpoint

// GET_STATUS of the endpoint: bit 0 is its halt feature.
bool Halted(libusb_device_handle *handle, uint8_t endpoint)
{
    unsigned char status[2] = {};
    return libusb_control_transfer(handle, kFromEndpoint, LIBUSB_REQUEST_GET_STATUS, 0, endpoint, status, 2, 2000) == 2
           && (status[0] & 1) != 0;
}

int HaltPrinterEndpoints(libusb_device_handle *handle, const libusb_config_descriptor *config)
{
    int halted = 0;
    for (int i = 0; i < config->bNumInterfaces; ++i) {
        const libusb_interface_descriptor &alt = config->interface[i].altsetting[0];
        if (alt.bInterfaceClass != LIBUSB_CLASS_PRINTER)
            continue;
        if (libusb_claim_interface(handle, alt.bInterfaceNumber) != 0) {
            std::fprintf(stderr, "usb-halt: cannot claim interface %d\n", alt.bInterfaceNumber);
            return -1;
        }
        // Counted only when the device reports the endpoint halted afterwards.
        for (int e = 0; e < alt.bNumEndpoints; ++e) {
            const uint8_t endpoint = alt.endpoint[e].bEndpointAddress;
            if (libusb_control_transfer(handle, kToEndpoint, LIBUSB_REQUEST_SET_FEATURE, 0, endpoint,
                                        nullptr, 0, 2000) == 0
                && Halted(handle, endpoint))
                ++halted;
            else
                std::fprintf(stderr, "usb-halt: endpoint 0x%02x not halted\n", endpoint);
        }
        libusb_release_interface(handle, alt.bInterfaceNumber);
    }
    return halted;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: usb-halt BUS ADDRESS\n");
        return 2;
    }
    const int bus = std::atoi(argv[1]);
    const int address = std::atoi(argv[2]);
    libusb_context *context = nullptr;
    if (libusb_init(&context) != 0)
        return 1;
    libusb_device **list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    int halted = -1;
    for (ssize_t i = 0; i < count; ++i) {
        if (libusb_get_bus_number(list[i]) != bus || libusb_get_device_address(list[i]) != address)
            continue;
        libusb_device_handle *handle = nullptr;
        libusb_config_descriptor *config = nullptr;
        if (libusb_open(list[i], &handle) == 0 && libusb_get_active_config_descriptor(list[i], &config) == 0)
            halted = HaltPrinterEndpoints(handle, config);
        if (config)
            libusb_free_config_descriptor(config);
        if (handle)
            libusb_close(handle);
    }
    if (count >= 0)
        libusb_free_device_list(list, 1);
    libusb_exit(context);
    std::printf("usb-halt: %d endpoints halted\n", halted);
    // Both bulk endpoints of a bidirectional printer, OUT and IN.
    return halted >= 2 ? 0 : 1;
}
