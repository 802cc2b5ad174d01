// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "device/Session.h"

#include <cstdio>
#include <string>

namespace emu {

// --log: one line per transfer, "<ms since start> W <hex>" for bytes the
// printer received and "<ms> R <hex>" for bytes it sent, flushed at once.
class TTransferLog
{
public:
    explicit TTransferLog(TTime start) : m_start(start) {}
    ~TTransferLog();
    bool Open(const std::string &path);
    void Write(char direction, const uint8_t *data, size_t size, TTime now);
    // "<ms> <text>": what the printer did with print data (pages, skipped escapes).
    void Note(const std::string &text, TTime now);

private:
    TTime m_start;
    FILE *m_file = nullptr;
};

} // namespace emu
