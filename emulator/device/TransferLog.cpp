// SPDX-License-Identifier: Apache-2.0
#include "device/TransferLog.h"

#include "device/Bytes.h"

namespace emu {

// Writes the transfer log line by line, each stamped with the milliseconds since the start time
// given to the constructor. Until Open succeeds the file pointer stays null and both writers
// return at once, so callers need not know whether logging is on.
TTransferLog::~TTransferLog()
{
    if (m_file)
        std::fclose(m_file);
}

bool TTransferLog::Open(const std::string &path)
{
    m_file = std::fopen(path.c_str(), "w");
    return m_file != nullptr;
}

void TTransferLog::Write(char direction, const uint8_t *data, size_t size, TTime now)
{
    // An empty transfer leaves no line at all.
    if (!m_file || size == 0)
        return;
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_start).count();
    std::fprintf(m_file, "%lld %c %s\n", ms, direction, BytesToHex(data, size).c_str());
    std::fflush(m_file);
}

void TTransferLog::Note(const std::string &text, TTime now)
{
    if (!m_file)
        return;
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_start).count();
    std::fprintf(m_file, "%lld %s\n", ms, text.c_str());
    std::fflush(m_file);
}

} // namespace emu
