// SPDX-License-Identifier: Apache-2.0
#include "device/SchemeInfo.h"

#include "device/IniFile.h"

#include <algorithm>
#include <cstdio>

namespace emu {

namespace {

// Reads scheme files into one set of global settings and one list of items. AddFile takes the
// globals only while none have been found, then goes through kItemLists: each header section gives
// an ItemCount, and the pattern yields the names of the sections to read. Items of later files are
// appended behind those of earlier ones.
struct TItemList
{
    const char *header;
    const char *itemPattern;
};

// The order here is the order of items within a file. Numbers have at least two digits: 3 gives
// BaseItem03 and 100 gives BaseItem100.
const TItemList kItemLists[] = {
    {"BaseSection", "BaseItem%.2d"},
    {"AdvanceSection", "AdvanceItem%.2d"},
    {"MaintenanceSection", "MaintenanceItem%.2d"},
    {"SubGroup01", "SubGroup01Item%.2d"},
    {"SubGroup02", "SubGroup02Item%.2d"},
    {"SubGroup64", "SubGroup64Item%.2d"},
};

TBytes HexKey(const TIniFile &ini, const char *section, const char *key, const TBytes &fallback)
{
    // The default is a marker that tells a missing key from one that is present, so only a missing
    // key takes the fallback.
    const std::string text = ini.ReadString(section, key, "\x01");
    return text == "\x01" ? fallback : HexToBytes(text);
}

TSchemeGlobals ReadGlobals(const TIniFile &ini)
{
    const char *s = "GlobalSettings";
    TSchemeGlobals g;
    g.enterInstruction = HexKey(ini, s, "EnterInstruction", g.enterInstruction);
    g.saveInstruction = HexKey(ini, s, "SaveInstruction", g.saveInstruction);
    g.instructionTail = HexKey(ini, s, "InstructionTail", g.instructionTail);
    g.getInstructionClass = HexKey(ini, s, "GetInstructionClass", g.getInstructionClass);
    g.returnPrefix = HexKey(ini, s, "ReturnPrefix", g.returnPrefix);
    g.printerName = ini.ReadString(s, "PrinterName", g.printerName);
    g.settingCommand = ini.ReadString(s, "SettingCommand", g.settingCommand);
    g.printerType = ini.ReadString(s, "PrinterType", g.printerType);
    return g;
}

TSchemeItem ReadItem(const TIniFile &ini, const std::string &section)
{
    const char *s = section.c_str();
    TSchemeItem item;
    item.section = section;
    item.name = ini.ReadString(s, "Name", "");
    item.icon = ini.ReadString(s, "Icon", "");
    item.getInstruction = HexToBytes(ini.ReadString(s, "GetInstruction", ""));
    item.setInstruction = HexToBytes(ini.ReadString(s, "SetInstruction", ""));
    // Clamped before the narrowing to int: 0 becomes 1 and 9 becomes 3. StoreSchemeSet relies on
    // this count for the frame length.
    item.parameterCount = int(std::clamp<long long>(ini.ReadInteger(s, "ParameterCount", 1), 1, 3));
    item.defaultValue = int(ini.ReadInteger(s, "Default", 0));
    return item;
}

} // namespace

bool TSchemeInfo::AddFile(const std::string &path, std::string &error)
{
    TIniFile ini;
    if (!ini.Load(path)) {
        error = "cannot read scheme " + path;
        return false;
    }
    if (!m_haveGlobals && ini.HasSection("GlobalSettings")) {
        m_globals = ReadGlobals(ini);
        m_haveGlobals = true;
    }
    for (const TItemList &list : kItemLists) {
        const long long count = ini.ReadInteger(list.header, "ItemCount", 0);
        // Sections count from 1, and a gap in the numbering is skipped. The cap bounds the loop
        // when ItemCount is huge.
        for (long long n = 1; n <= count && n <= 10000; ++n) {
            char section[64];
            std::snprintf(section, sizeof section, list.itemPattern, int(n));
            if (ini.HasSection(section))
                m_items.push_back(ReadItem(ini, section));
        }
    }
    return true;
}

} // namespace emu
