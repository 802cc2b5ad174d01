// SPDX-License-Identifier: Apache-2.0
#pragma once

// The scheme model: the global settings of one printer model, the three
// page-switch entries and the six item lists, loaded from a scheme file and
// a menu file. Windows and dialogs get items only as copies; the model's own
// operations are the only way to change it after loading.

#include "base/SchemeTypes.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class TIniFile;

class TSchemeOptions2
{
public:
    // Special entries addressed by number: 0 "BaseItem00", 99 "BaseItem99",
    // 100 "BaseItemME"; the others stay empty.
    static constexpr int kIndexItemCount = 192;

    TSchemeOptions2() = default;   // every field zero, menu version 0

    // --- Loading (SchemeLoader.cpp) -------------------------------------
    // The item texts are read in the language of g_GlobalString.
    // LoadPrinterMenu and LoadSettings throw TSchemeLoadError when an item's
    // SERIAL rule cannot be built (see SchemeLoadError.h); callers catch it
    // and end with its message.

    // "GlobalSettings" and "BaseItemME" of the scheme file; nothing when the
    // file does not exist.
    void LoadFromFile(const QString &fileName);
    // "BaseItem00", "BaseItem99" and the six item lists of the menu file;
    // nothing when the file does not exist.
    void LoadPrinterMenu(const QString &fileName);
    // The same on an open INI file; nothing for a null one.
    void LoadDriverSettings(const TIniFile *ini);
    void LoadSettings(const TIniFile *ini);

    // --- Item access (SchemeOptions2.cpp) -------------------------------
    // Copies the item at `index` of the page's list into `item`; an index
    // out of range or a page code without a list leaves `item` unchanged.
    void GetItem(uint8_t page, int32_t index, TSettingItem &item) const;
    // Length of the page's list; 0 for a page code without a list.
    int32_t GetItemLength(uint8_t page) const;
    // Copies special entry `entry` (0 to 191); above 191 `item` stays.
    void GetIndexItem(uint8_t entry, TSettingItem &item) const;
    // Sets ValueCurrent of one item; out of range: nothing happens.
    void SetItem_ValueCurrent(uint8_t page, int32_t index, int32_t value);
    void SetAffirmReadDisableStatus(bool affirmReadDisable);
    // The global settings (a copy).
    TTagSections GlobalInfos() const { return m_Sections; }
    // The display title of `value` for an item (ItemRules::TitleFromValue).
    QString GetTitleFromValue(uint8_t page, int32_t index, int32_t value) const;

    // --- Printer exchanges ----------------------------------------------
    // Frames, page reads and writes, the values export and the menu
    // download are declared here and defined in their own files
    // (comm/, scheme/); they reach the settings through m_Sections and the
    // lists through ItemList().

    // --- Setting command exchanges (SchemeExchange.cpp; logic in comm/) ---
    // Compact conversion of a hex instruction string; with bVisibleConv
    // bytes below 32 or above 126 become '.'.
    static QByteArray HexString2AnsiString(const QString &strHexString, bool bVisibleConv);
    // Offset of the size1 bytes at pSub within the size2 bytes at pMem, or -1.
    static int FindMem(const void *pSub, const void *pMem, int size1, int size2);
    // USB exchange with printer iUSBPrinter (0-based) on a worker thread.
    // nBufMax: reply buffer size minus one; nBuf: in, bytes to read; out,
    // bytes delivered. See comm/UsbExchange.h.
    bool DoWriteAndReadPrinter(int iUSBPrinter, const QString &strHexString, QByteArray &pBuf,
                               int nBufMax, int &nBuf, bool bReadData, bool bResetFirst,
                               int iTimeOutAdd, bool bFromFrame);
    // The same for a printer name: only an on-line printer on a USB port.
    bool DoWriteAndReadPrinter(const QString &strPrinterName, const QString &strHexString,
                               QByteArray &pBuf, int nBufMax, int &nBuf, bool bReadData,
                               bool bResetFirst, int iTimeOutAdd, bool bFromFrame);
    // Raw bytes to g_strPrinterName, write only (PrinterNotFound box when
    // the printer is missing or off-line).
    bool WritePrinter(const QByteArray &pBufWrite);
    // Bytes to g_strPrinterName and the reply back.
    bool WriteAndReadPrinter(const QByteArray &pBufWrite, bool bFromFrame, QByteArray &pBufRead,
                             int &nBufRead, int nBufMax);
    // --- end of setting command exchanges --------------------------------

    // --- Item values, values export, menu download ----------------------
    // (PageValues.cpp, ValuesExport.cpp, MenuDownload.cpp)
    // Page read over USB printer `iUSBPrinter` (0-based): one get frame for
    // all items of the page; on success every item of the page has a new
    // ValueCurrent (the not-read marker for items the printer left out).
    // Every item of the page is marked not read before the exchange, so a
    // read that fails leaves them all marked. False when the exchange fails,
    // the reply lacks ReturnPrefix or reports no item of the page.
    bool GetPrinterValues_ForPage(int iUSBPrinter, uint8_t byPage);
    // Stores a page answer of `nLen` bytes (from a buffer whose highest
    // index is `nBufMax`): items matched by id, first answer wins.
    void SetAllCurrentValues_ForPage(const QByteArray &buf, int nBufMax, uint8_t byPage, int nLen);
    // Single-item read of the current item (g_byPage, g_iItemIndex) of
    // g_strPrinterName through the driver data channel. False when the
    // channel fails; true with iPrinterItemValue unchanged when the value
    // length is not 1..3.
    bool GetItemValueFromPrinter(int32_t &iPrinterItemValue);
    // The same read; bValueRead tells whether the reply carried the current
    // item's value (its record: the item's id, when that is one byte, and a
    // value length of 1..3). Only such a reply shows or confirms a value.
    bool GetItemValueFromPrinter(int32_t &iPrinterItemValue, bool &bValueRead);
    // Reads the page on USB printer 0 and writes the export file
    // g_strPrinterFileBase (see ValuesExport.h); an earlier file is deleted
    // first, and no file is left when the printer cannot be read.
    bool CreatePrinterValuesIni_ForPage(uint8_t byPage);   // true: export written
    // Downloads the printer's menu into g_strPrinterFileBase + ".DAT" and
    // its model name into the per-printer INI; true when the file was saved.
    // A menu whose zlib stream cannot be unpacked throws TSchemeLoadError.
    bool GetPrinterMenuResources();
    // --- end of item values, values export, menu download ---------------

protected:
    // The item list a page code selects, or nullptr:
    // 0 advanced, 1/100/101 base, 99 maintenance, 128/129/191 sub-groups.
    ArrSettingItems *ItemList(uint8_t page);
    const ArrSettingItems *ItemList(uint8_t page) const;

    TTagSections m_Sections;
    QString m_strLangStrTail;   // "." + language code: suffix of localized keys
    std::array<TSettingItem, kIndexItemCount> m_IndexItems{};
    ArrSettingItems m_BaseItems;
    ArrSettingItems m_AdvanceItems;
    ArrSettingItems m_Maintenance;
    ArrSettingItems m_CustomItems;     // sub-group 1
    ArrSettingItems m_CustomItems2;    // sub-group 2
    ArrSettingItems m_CustomItems64;   // sub-group 64

private:
    // The scheme file parsed by LoadFromFile, kept until the next
    // LoadPrinterMenu: with menu version 0 that reads the same file, which
    // is then not parsed a second time.
    struct TParsedScheme
    {
        QString FileName;
        qint64 Size = -1;
        qint64 ModifiedNs = -1;
        std::shared_ptr<const TIniFile> Ini;
    };
    TParsedScheme m_ParsedScheme;

    void ReadGlobalSettings(const TIniFile &ini);
    void ReadPageEntry(const TIniFile &ini, const QString &section, int entry);
    ArrSettingItems ReadItemList(const TIniFile &ini, const QString &headerSection,
                                 const QString &itemPattern, bool withExplain) const;
    TSettingItem ReadItem(const TIniFile &ini, const QString &section, bool withExplain) const;
};

// The one scheme model of the process, created by start-up (and replaced by
// the main view's local scheme in run mode 100). Empty until then.
extern std::unique_ptr<TSchemeOptions2> g_SchemeOptions;
