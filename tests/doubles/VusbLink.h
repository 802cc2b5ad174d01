// SPDX-License-Identifier: Apache-2.0
#pragma once

// The test doubles' side of a virtual USB printer: one connection to the
// printer emulator's socket, one request at a time (opcode, 4-byte
// little-endian length, payload; the answer: status, length, payload).
// Written for the doubles alone, so that they check the port library's own
// vusb client instead of sharing its faults.

#include <cstdint>
#include <string>
#include <vector>

namespace fakeusb {

enum TVusbOp : uint8_t { kWrite = 1, kRead = 2, kStatus = 3, kDeviceId = 4 };
enum TVusbStatus : uint8_t { kOk = 0, kTimedOut = 1 };

class TVusbLink
{
public:
    TVusbLink() = default;
    ~TVusbLink();
    TVusbLink(const TVusbLink &) = delete;
    TVusbLink &operator=(const TVusbLink &) = delete;

    bool Connect(const std::string &socketPath);
    void Close();
    // False once the printer closed the connection (unplugged).
    bool Alive() const { return m_fd >= 0; }
    // One request; false (and the link closed) when it could not be done.
    bool Request(uint8_t op, const std::vector<uint8_t> &payload, int timeoutMs, uint8_t &status,
                 std::vector<uint8_t> &answer);

    // Requests of the four kinds. Read: the bytes that came within the
    // time-out (none: status kTimedOut).
    bool Write(const uint8_t *data, uint32_t size, uint32_t &accepted);
    bool Read(uint32_t maxCount, int timeoutMs, uint8_t &status, std::vector<uint8_t> &bytes);
    bool Status(uint8_t &status);
    bool DeviceId(std::vector<uint8_t> &reply);   // with its length prefix

private:
    int m_fd = -1;
};

// The fields of a list "A:B:C;D:E:F" (entries split at ';', fields at ':';
// the last field takes the rest, so it may hold ':').
std::vector<std::vector<std::string>> ParseEntries(const char *text, size_t fields);

} // namespace fakeusb
