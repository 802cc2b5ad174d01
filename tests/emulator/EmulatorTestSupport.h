// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "EmulatorProcess.h"
#include "VusbTestClient.h"

#include <QByteArray>
#include <QMap>

#include <gtest/gtest.h>

// Records of a get reply: prefix 1B 1D 1E 05 03, count, then per record the
// id, the value length and the value bytes. Fails the test on a bad layout.
QMap<uint8_t, QByteArray> ParseGetReply(const QByteArray &reply);

// Polls the port status until it differs from `status`; -1 when it did not
// change within `boundMs` (a safety bound, not a timing assertion).
int StatusAfter(TVusbTestClient &client, int status, int boundMs = 15000);

// A started emulator for FX-100 (scheme and menu) and a connected client.
class EmulatorTest : public ::testing::Test
{
protected:
    void StartPrinter(const QStringList &extra = {});
    // Writes a frame and returns the reply of the next read (status must be 0).
    QByteArray Ask(const QByteArray &frame, uint32_t maxCount = 32768);

    TEmulatorProcess m_emulator;
    TVusbTestClient m_client;
};
