// SPDX-License-Identifier: Apache-2.0
#pragma once

// Pure rules of the item setting dialog: which layout an item gets, how high
// the dialog is, how mask rows map to bits and which rule value a printer
// value selects. Kept free of widgets so that they can be tested alone.

#include <QList>
#include <QString>
#include <QUrl>
#include <QVector>

#include <cstdint>

namespace SetItemRules {

// m_iShowMode values.
enum TShowMode : int32_t { smRadio = 0, smList = 1, smPicture = 2 };

// "Nothing chosen" in m_iValueIndex.
constexpr int32_t kNoChoice = INT32_MIN;
constexpr int kMaskBits = 24;

// 2 or 3 titles: radio group; 1: picture; 0 or 4 and more: list.
TShowMode ShowModeForTitleCount(int titleCount);

// Outer dialog height of a layout before the growth rules.
int RadioHeight(int titleCount);
constexpr int kPictureHeight = 390;
int ListHeight(int titleCount, bool maskItem);

// Minimum heights of the value panel; the dialog grows by the shortfall.
constexpr int kMinRadioPanel = 78;
constexpr int kMinListPanel = 100;

// Mask items: row r of the list stands for bit 23 - r.
int32_t MaskFromRows(const QList<int> &rows);
QList<int> RowsFromMask(int32_t mask, int rowCount);

// Name without its first four characters (the "Ink_" of maintenance items).
QString ShortName(const QString &name);

// Short names of the step-by-step change guides of print head and ink box.
bool IsChangeGuide(const QString &shortName);

// The web address of a scheme as a URL to open: only http and https with a
// host; an address without a scheme ("www.example.com") is taken as http.
// False for anything else, so a scheme's text never launches a program or
// opens a local file.
bool WebUrl(const QString &address, QUrl &url);

} // namespace SetItemRules
