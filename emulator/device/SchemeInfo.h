// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "device/Bytes.h"

#include <string>
#include <vector>

namespace emu {

// What the printer needs to know of one setting item of a scheme.
struct TSchemeItem
{
    std::string section;        // e.g. "BaseItem03"
    std::string name;
    std::string icon;
    TBytes getInstruction;      // the item's id byte(s) in get frames
    TBytes setInstruction;      // opening bytes of its set frame
    int parameterCount = 1;     // value bytes, 1 to 3
    int defaultValue = 0;
};

// The frame parts of the scheme's global settings, with their defaults.
struct TSchemeGlobals
{
    TBytes enterInstruction = HexToBytes("1B 1D 1E 05 01 1B 1D 1F");
    TBytes saveInstruction = HexToBytes("1B 1D 1E 05 02 1B 1D 1F");
    TBytes instructionTail = HexToBytes("1B 1D 1F");
    TBytes getInstructionClass = HexToBytes("1B 1D 1E 05 03");
    TBytes returnPrefix = HexToBytes("1B 1D 1E 05 03");
    std::string printerName = "Quillory Printer";
    std::string settingCommand = "K1A1";
    std::string printerType = "4";
};

// The items and global settings of one or more scheme files. The global
// settings come from the first file that has them; the items of all files
// are kept in file order.
class TSchemeInfo
{
public:
    bool AddFile(const std::string &path, std::string &error);

    const TSchemeGlobals &Globals() const { return m_globals; }
    const std::vector<TSchemeItem> &Items() const { return m_items; }

private:
    TSchemeGlobals m_globals;
    bool m_haveGlobals = false;
    std::vector<TSchemeItem> m_items;
};

} // namespace emu
