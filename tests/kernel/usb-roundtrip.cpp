// SPDX-License-Identifier: Apache-2.0
// usb-roundtrip COUNT: the time of one exchange with the first USB printer
// the port library lists, as the program makes it (open, write a dry-time
// query, read its reply, close), COUNT times; prints the median and the
// path. For bench/README.md's real-kernel rows (scripts/kernel-usb-test
// bench), over whichever path (usblp or libusb) lists the printer.
#include "Transport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 50;
    const std::vector<zid::TDevice> devices = zid::EnumerateDevices();
    const auto printer = std::find_if(devices.begin(), devices.end(),
                                      [](const zid::TDevice &d) { return d.port.rfind("usb:", 0) == 0; });
    if (printer == devices.end() || count < 1) {
        std::fprintf(stderr, "usb-roundtrip: no USB printer\n");
        return 1;
    }
    static const unsigned char kQuery[] = {0x1B, 0x1D, 0x1E, 0x12, 0x09, 0x1B, 0x1D, 0x1F};
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const int64_t start = zid::NowMs();
        unsigned char reply[512];
        const int fd = zid::OpenDevice(printer->path);
        const bool ok = fd >= 0 && zid::WriteDevice(fd, kQuery, int(sizeof kQuery), 5000) == int(sizeof kQuery)
                        && zid::ReadDevice(fd, reply, int(sizeof reply), 5000) > 0;
        if (fd >= 0)
            zid::CloseDevice(fd);
        if (!ok) {
            std::fprintf(stderr, "usb-roundtrip: exchange %d failed\n", i + 1);
            return 1;
        }
        times.push_back(double(zid::NowMs() - start));
    }
    std::sort(times.begin(), times.end());
    std::printf("%s %s median %.0f ms of %d (min %.0f, max %.0f)\n", printer->path.c_str(), printer->port.c_str(),
                times[times.size() / 2], count, times.front(), times.back());
    return 0;
}
