// SPDX-License-Identifier: Apache-2.0
// Built instead of Libusb.cpp when libusb-1.0 is missing at build time: the
// library then reaches usblp devices and virtual printers only.
#include "Transport.h"

#include <cerrno>

namespace zid::libusb {

std::vector<TDevice> ListPrinters()
{
    return {};
}

bool ReadDeviceIdAt(int, int, int, std::string &)
{
    return false;
}

bool IsDevicePath(const std::string &)
{
    return false;
}

int Open(const std::string &)
{
    errno = ENODEV;
    return -1;
}

bool Owns(int)
{
    return false;
}

int Write(int, const unsigned char *, int, int)
{
    return -2;
}

int Read(int, unsigned char *, int, int)
{
    errno = EBADF;
    return 0;
}

bool Close(int)
{
    return false;
}

bool QueryStatus(const std::string &, unsigned char &)
{
    return false;
}

} // namespace zid::libusb
