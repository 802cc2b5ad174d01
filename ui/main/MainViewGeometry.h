// SPDX-License-Identifier: Apache-2.0
#pragma once

// Pure rules of the main view: the page-switch cycle, where each item slot
// goes, how high the window becomes and how a value title is captioned.
// Kept free of widgets so that they can be tested on their own.

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace MainViewGeometry {

constexpr int kSlotCount = 15;
constexpr int kButtonMargin = 6;          // button = glyph + 6 in both directions
constexpr int kRowGap = 13;
constexpr int kFirstRowTop = 15;
constexpr int kLeftColumn = 12;
constexpr int kRightColumn = 210;
constexpr int kNarrowGlyph = 60;          // glyphs narrower than this allow two columns
constexpr int kSwitchGroupLeft = 205;
constexpr int kOuterWidth = 440;
constexpr int kHeightExtra = 110;
constexpr int kDesignedOuterHeight = 578;   // designed client height 539 and the frame
constexpr int kValueHeight = 50;             // most a value caption may take
constexpr int kValueWidth = 130;

// Page-switch cycle 100 -> 99 -> 0 -> 100; false for any other page code.
bool NextPage(uint8_t page, uint8_t &next);

// Place of one item button inside grp1.
struct TSlotPlace
{
    QRect Button;
    bool MovesSwitchGroup = false;   // odd slot in the right column: grp2 moves to 205
};

// Slot i (0-based) of a page with n items, for a glyph of the given size.
TSlotPlace SlotPlace(int slot, int itemCount, uint8_t page, QSize glyph);

// Title label and value label beside a button (title is auto-sized: its
// height comes from the caller). The value label is as high as its text
// needs, at most kValueHeight.
QRect TitlePlace(const QRect &button, QSize titleSize);
QRect ValuePlace(const QRect &title, int textHeight = kValueHeight);

// Outer window height of a page: 99 and 0 by their item count, every other
// page the designed height. `pitch` = top of btn03 - top of btn01.
int PageOuterHeight(uint8_t page, int itemCount, int pitch);

// How much higher the window must be so that the page switch, which keeps
// its distance to the bottom, covers none of the item slots (each slot:
// button, title and value caption) and starts inside the group (top >= 0):
// 0 when it does, else whole rows of `pitch`.
int SwitchClearance(const QRect &switchBox, const QList<QRect> &itemPlaces, int pitch);

// Value caption for a title: cut at the first " (" (the blank stays),
// prefixed by `currentValue`; empty title -> empty caption.
QString ValueCaption(const QString &title, const QString &currentValue);

// Maintenance icons ("Ink..." prefix, case-sensitive) mark items without values.
bool IsInkIcon(const QString &icon);

// Display entry of a local port in the port choice. A USB printer listed
// as "maker model - port" is shown by its port when that is a short
// Windows-style name ("USB001", the 6 characters after " - "), and by the
// model and serial number of its device URI ("RV-218 (SN A1)"; the model
// alone when the URI has no serial) when the port is a device URI, which
// would not fit the list. Other entries are shown unchanged.
QString ShortPortEntry(const QString &entry);

// Makes equal display entries unique: the second and later of a kind get
// " #2", " #3", ... appended.
void MakeEntriesUnique(QStringList &entries);

} // namespace MainViewGeometry
