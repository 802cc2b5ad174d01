// SPDX-License-Identifier: Apache-2.0
#pragma once

// Every icon name a scheme may use for an item or a page entry, in upper
// case (schemes may write them in any case).

#include <QStringList>

inline const QStringList &SchemeIconNames()
{
    static const QStringList names = {
        "00_ADVANCE", "01_LINE_SPACING", "02_FORM_LENGTH", "03_FORM_LOCK", "04_HEAD_BLANK",
        "05_BACK_HEADBLANK", "06_PEELING_POS", "07_COMPRESS", "08_PAGE_SKIP", "09_PRT_SPEED",
        "10_PRT_DIRECTION", "11_LOAD_PAPER", "12_QUIET_MODE", "13_AUTO_LF", "14_COPY_MODE",
        "15_HIGH_QUALITY", "16_EMULATION", "17_CHAR_MODE", "18_FONT", "19_ENG_PITCH", "20_CHI_PITCH",
        "21_SLASH_ZERO", "22_INTL_CHAR", "23_CHAR_SET", "24_BAUD_RATE", "25_PARITY", "26_DATA_BIT",
        "27_STOP_BIT", "28_PROTOCOL", "29_HEAD_PIN", "30_PIN_SWITCH", "31_PAPER_SIGN", "32_LEFT_SPACE",
        "33_GRADIENT", "34_BLACK_SIGN", "35_LANGUAGE", "36_BLACK_SIGN_POS", "37_EJECTDIR",
        "40_CUT_POS_FEED", "41_COVER_DETECT", "42_FORM_WIDTH", "43_CUTTER_SET", "44_ERROR_BEEP",
        "45_CODE_PAGE", "46_SELF_CHECK_FONT", "47_INVOICE_TYPE", "99_MAINTENANCE", "100_SETTINGS",
        "INK_ADJUST", "INK_BEARING_CLEAN", "INK_BOTTOM_CLEAN", "INK_CHANGEBOX", "INK_CHANGEHEAD",
        "INK_CLEAN", "INK_DEEPCLEAN", "INK_DRY", "INK_HOLECHECK", "INK_HORIZONTAL", "INK_SELFTEST",
        "INK_TIMER"};
    return names;
}
