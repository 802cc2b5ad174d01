// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// A client of the virtual USB printer written from the wire description
// alone (request: opcode, 4-byte little-endian length, payload; response:
// status, 4-byte little-endian length, payload). It shares no code with
// the program or the port library, so it checks the emulator independently.
class TVusbTestClient
{
public:
    enum TOp : uint8_t { kWrite = 1, kRead = 2, kStatus = 3, kDeviceId = 4 };
    enum TStatus : uint8_t { kOk = 0, kTimedOut = 1, kError = 2 };

    struct TResponse
    {
        bool received = false;   // false: the connection failed or closed
        uint8_t status = 0xFF;
        QByteArray payload;
    };

    ~TVusbTestClient();
    bool Connect(const QString &socketPath);
    void Disconnect();
    bool SendRaw(const QByteArray &bytes);

    TResponse Request(uint8_t op, const QByteArray &payload = {});
    // WRITE; the count the printer accepted, -1 on failure.
    int Write(const QByteArray &bytes);
    TResponse Read(uint32_t maxCount, uint32_t timeoutMs);
    int Status();   // the port status byte, -1 on failure
    QByteArray DeviceId();

private:
    bool ReceiveAll(char *data, size_t size);
    int m_fd = -1;
};

// "1B 1D 1E" -> bytes.
QByteArray Hex(const char *text);
