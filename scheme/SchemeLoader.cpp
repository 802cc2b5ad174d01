// SPDX-License-Identifier: Apache-2.0
// Loading a scheme file ("GlobalSettings", "BaseItemME") and a menu file
// (page-switch entries and the six item lists) into the scheme model.

#include "scheme/SchemeOptions2.h"

#include "base/GlobalString.h"
#include "comm/HexString.h"
#include "platform/DateTimeValue.h"
#include "platform/IniFile.h"
#include "platform/Trace.h"
#include "scheme/ItemRules.h"

#include <QDateTime>
#include <QFile>

#include <sys/stat.h>

#include <utility>

namespace {

// "ItemCount" is honoured up to this many items (missing sections give
// default items); a larger count, which no menu has, is cut to it so that
// a small file cannot make billions of items.
constexpr int kMaxItemCount = 65535;

// Fills the scheme model from two INI files: global settings and one page-switch entry from the
// scheme file, two more entries and six item lists from the menu file. LoadFromFile keeps its
// parsed file together with a stamp, and LoadPrinterMenu uses it once if name, size and
// modification time still agree, otherwise parsing afresh. Both end in functions that take an open
// INI and first set the language suffix, on which the localized keys depend. Item lists are built
// section by section through ReadItem, which also parses each item's rule.
const QString kGlobal = QStringLiteral("GlobalSettings");

// One row of the table in LoadSettings: which member list to fill, the section holding its
// ItemCount, and the printf pattern for its item sections.
struct TListSource
{
    ArrSettingItems TSchemeOptions2::*Items;
    const char *Header;
    const char *ItemPattern;
    bool WithExplain;   // "Explain" is read for maintenance items only
};

} // namespace

namespace {

// Size and modification time in nanoseconds: a file changed in between is
// parsed again.
bool FileStamp(const QString &fileName, qint64 &size, qint64 &modifiedNs)
{
    struct stat info;
    // Only a regular file passes; a directory or a missing path returns false and leaves the
    // outputs as they were.
    if (::stat(QFile::encodeName(fileName).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    size = qint64(info.st_size);
    // The seconds are widened to 64 bits before the multiplication; 2 s and 500000000 ns give
    // 2500000000, already more than 32 signed bits hold.
    modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}

} // namespace

void TSchemeOptions2::LoadFromFile(const QString &fileName)
{
    // Dropped first, so that a missing file leaves no earlier parse behind for LoadPrinterMenu.
    // The settings already in the model stay as they are in that case.
    m_ParsedScheme = TParsedScheme();
    TParsedScheme parsed;
    // The stamp is taken before parsing. If the file changes while it is being read, the later
    // stamp differs and the menu is parsed anew; a stamp taken afterwards could vouch for old
    // content.
    if (!FileStamp(fileName, parsed.Size, parsed.ModifiedNs))
        return;
    parsed.FileName = fileName;
    parsed.Ini = std::make_shared<const TIniFile>(fileName);
    LoadDriverSettings(parsed.Ini.get());
    m_ParsedScheme = std::move(parsed);
}

void TSchemeOptions2::LoadPrinterMenu(const QString &fileName)
{
    // Moves the kept parse out of the member, so it serves one call at most and is released on
    // every way out, including an exception from LoadSettings. The local copy keeps the INI alive
    // while LoadSettings uses the bare pointer.
    const TParsedScheme kept = std::exchange(m_ParsedScheme, TParsedScheme());
    qint64 size = -1;
    qint64 modifiedNs = -1;
    if (!FileStamp(fileName, size, modifiedNs))
        return;
    if (kept.Ini && kept.FileName == fileName && kept.Size == size && kept.ModifiedNs == modifiedNs) {
        LoadSettings(kept.Ini.get());
        return;
    }
    const TIniFile ini(fileName);
    LoadSettings(&ini);
}

void TSchemeOptions2::LoadDriverSettings(const TIniFile *ini)
{
    if (!ini)
        return;
    // Has to precede ReadPageEntry, which appends the suffix to the Title and Note keys.
    m_strLangStrTail = LanguageSuffix(QStringLiteral("."));
    ReadGlobalSettings(*ini);
    ReadPageEntry(*ini, QStringLiteral("BaseItemME"), 100);
}

// The three lambdas fix the section and pass the key with its default to the INI reader. Each
// field listed here is assigned on every load, so a value from an earlier scheme does not survive
// where the new file lacks the key.
void TSchemeOptions2::ReadGlobalSettings(const TIniFile &ini)
{
    TTagSections &s = m_Sections;
    auto str = [&](const char *key, const char *def) {
        return ini.ReadString(kGlobal, QLatin1String(key), QString::fromUtf8(def));
    };
    auto num = [&](const char *key, int def) { return ini.ReadInteger(kGlobal, QLatin1String(key), def); };
    auto flag = [&](const char *key, bool def) { return ini.ReadBool(kGlobal, QLatin1String(key), def); };

    s.PrinterName = str("PrinterName", "Quillory Printer");
    s.MenuVersion = num("MenuVersion", 0);
    s.nSectionCount = uint32_t(num("SectionCount", 0));
    s.EnterInstruction = str("EnterInstruction", "1B 1D 1E 05 01 1B 1D 1F");
    s.SaveInstruction = str("SaveInstruction", "1B 1D 1E 05 02 1B 1D 1F");
    s.InstructionTail = str("InstructionTail", "1B 1D 1F");
    s.InstructionGetValueClass = str("GetInstructionClass", "1B 1D 1E 05 03");
    s.AffirmReadDisable = flag("AffirmReadDisable", false);
    s.ReadOnLastFail = num("ReadOnLastFail", 1);
    s.TimeOutItem = num("TimeOutItem", 3000);
    s.TimeOutPage = num("TimeOutPage", 3500);
    // Stored as bytes, unlike the instructions above, which stay hex text. The default has five
    // bytes, in line with the page-answer parser, which takes the record count from fixed offset
    // 5.
    s.ReturnPrefix = HexString::CompactToBytes(str("ReturnPrefix", "1B 1D 1E 05 03"));
    s.WriteReadDelay = uint32_t(num("WriteReadDelay", 0));
    s.ReadMenuDelay = uint32_t(num("ReadMenuDelay", 1000));
    s.SleepBeforeRead = uint32_t(num("SleepBeforeRead", 30));
    s.ClearBeforeReadMenu = flag("ClearBeforeReadMenu", true);
    s.MultiReadRetry = flag("MultiReadRetry", false);
    s.CleanSleeptime = uint32_t(num("CleanSleeptime", 150));
    s.DeepcleanSleeptime = uint32_t(num("DeepcleanSleeptime", 400));
    s.RollercleanTime = uint32_t(num("RollercleanTime", 150));
    s.ChangeHeadTime = uint32_t(num("ChangeHeadTime", 1200));
    s.ChangeBoxTime = uint32_t(num("ChangeBoxTime", 500));
    s.DeepcleanIntervaltime = uint32_t(num("DeepcleanIntervaltime", 12));
    // Without the key, the time of loading stands in as the last deep clean.
    s.LastDeepcleantime = ini.ReadDateTime(kGlobal, QStringLiteral("LastDeepcleantime"),
                                           DateTimeValue::FromDateTime(QDateTime::currentDateTime()));
    s.NewPrinterSleeptime = uint32_t(num("NewPrinterSleeptime", 200));
    s.DriverVersion = str("DriverVersion", "1.0.0.1");
    s.WebAddress = str("WebAddress", "https://shop.quillory.example/");
    s.SettingCommand = str("SettingCommand", "K1A1");
    s.PrinterType = str("PrinterType", "4");
    s.LenBM = num("LenBM", 0);
    s.LenLock = num("LenLock", 279);
    num("IconScheme", 2);   // read and discarded
}

// Page-switch entries overwrite only their four fields.
void TSchemeOptions2::ReadPageEntry(const TIniFile &ini, const QString &section, int entry)
{
    // The index is not checked here: entry must lie within 0 to kIndexItemCount - 1. The callers
    // pass 0, 99 and 100.
    TSettingItem &item = m_IndexItems[entry];
    item.Name = ini.ReadString(section, QStringLiteral("Name"), QString());
    item.Icon = ini.ReadString(section, QStringLiteral("Icon"), QString());
    item.Title = ini.ReadString(section, QStringLiteral("Title") + m_strLangStrTail, QString());
    item.Note = ini.ReadString(section, QStringLiteral("Note") + m_strLangStrTail, QString());
}

void TSchemeOptions2::LoadSettings(const TIniFile *ini)
{
    if (!ini)
        return;
    // Set again here because the menu can be loaded without a prior LoadDriverSettings, and the
    // item texts need the suffix too.
    m_strLangStrTail = LanguageSuffix(QStringLiteral("."));
    ReadPageEntry(*ini, QStringLiteral("BaseItem00"), 0);
    ReadPageEntry(*ini, QStringLiteral("BaseItem99"), 99);

    static const TListSource kLists[] = {
        {&TSchemeOptions2::m_BaseItems, "BaseSection", "BaseItem%.2d", false},
        {&TSchemeOptions2::m_AdvanceItems, "AdvanceSection", "AdvanceItem%.2d", false},
        {&TSchemeOptions2::m_Maintenance, "MaintenanceSection", "MaintenanceItem%.2d", true},
        {&TSchemeOptions2::m_CustomItems, "SubGroup01", "SubGroup01Item%.2d", false},
        {&TSchemeOptions2::m_CustomItems2, "SubGroup02", "SubGroup02Item%.2d", false},
        {&TSchemeOptions2::m_CustomItems64, "SubGroup64", "SubGroup64Item%.2d", false},
    };
    // A list is replaced only once it has been read completely. When a rule throws, the lists
    // earlier in the table are already new, while the failing one and those after it keep their
    // former content.
    for (const TListSource &list : kLists)
        this->*list.Items = ReadItemList(*ini, QLatin1String(list.Header),
                                         QLatin1String(list.ItemPattern), list.WithExplain);
}

// Section numbers start at 1 and list indexes at 0, so section n becomes index n - 1. A missing
// section still takes its place: with ItemCount 3 and no BaseItem02, a default item sits at index
// 1 and BaseItem03 stays at index 2.
ArrSettingItems TSchemeOptions2::ReadItemList(const TIniFile &ini, const QString &headerSection,
                                              const QString &itemPattern, bool withExplain) const
{
    const int declared = ini.ReadInteger(headerSection, QStringLiteral("ItemCount"), 0);
    if (declared <= 0)
        return {};
    const int count = qMin(declared, kMaxItemCount);
    if (count < declared)
        PS_TRACE("%s: ItemCount %d cut to %d", qPrintable(headerSection), declared, count);
    const QByteArray pattern = itemPattern.toLatin1();
    // An item without a section of its own is the item of an empty section;
    // the list keeps it once, however many such items it declares.
    ArrSettingItems items;
    // Static, so the empty INI is built once and shared by all lists. Reading the default item
    // through ReadItem gives it the same fallbacks as a real section with no keys, such as a
    // ParameterCount of 1.
    static const TIniFile kNoSections = TIniFile::FromBytes(QByteArray());
    items.SetDefaultItem(ReadItem(kNoSections, QStringLiteral("Item"), withExplain));
    for (int n = 1; n <= count; ++n) {
        // The precision pads to two digits without cutting longer numbers: 7 gives BaseItem07, 123
        // gives BaseItem123.
        const QString section = QString::asprintf(pattern.constData(), n);
        if (ini.SectionExists(section))
            items.append(ReadItem(ini, section, withExplain));
        else
            items.AppendDefault(1);
    }
    return items;
}

TSettingItem TSchemeOptions2::ReadItem(const TIniFile &ini, const QString &section,
                                       bool withExplain) const
{
    // Keys are literals (no string built per look-up); localized keys get
    // the language suffix.
    auto str = [&](const QString &key) { return ini.ReadString(section, key, QString()); };
    // Appends the language suffix to the key; with a suffix of ".xx", Title is looked up as
    // "Title.xx". There is no second look-up under the plain key here.
    auto text = [&](const QString &key) {
        return ini.ReadString(section, key + m_strLangStrTail, QString());
    };
    auto num = [&](const QString &key, int def) { return ini.ReadInteger(section, key, def); };

    TSettingItem item;
    item.TaskIndex = num(QStringLiteral("TaskIndex"), 0);
    item.Name = str(QStringLiteral("Name"));
    item.Icon = str(QStringLiteral("Icon"));
    item.Title = text(QStringLiteral("Title"));
    item.Note = text(QStringLiteral("Note"));
    if (withExplain)
        item.Explain = text(QStringLiteral("Explain"));
    item.GetInstruction = str(QStringLiteral("GetInstruction"));
    item.SetInstruction = str(QStringLiteral("SetInstruction"));
    item.nParameterByte = uint32_t(num(QStringLiteral("ParameterCount"), 1));
    item.RuleType = str(QStringLiteral("RuleType"));
    // The rule text is localized while RuleType is not, so each language needs its own Rule key
    // but shares one type.
    item.RuleString = text(QStringLiteral("Rule"));
    item.ValueDefault = num(QStringLiteral("Default"), 0);
    item.iSubGroup = num(QStringLiteral("SubGroup"), 0);
    // Until a printer read or an edit replaces it, the current value equals the default.
    item.ValueCurrent = item.ValueDefault;
    // Comes last because the parser gets nothing but the item and so relies on the fields filled
    // above. An exception from it passes through ReadItemList and ends the load.
    ItemRules::ParseItemRule(item);
    return item;
}
