// SPDX-License-Identifier: Apache-2.0
#pragma once

// The program's own texts in its four languages: captions and messages of
// windows the message table (GlobalString.h) has no key for. Each text is
// given in the language of g_GlobalString.

#include "platform/Locale.h"
#include "platform/MessageBox.h"

#include <QString>

enum class TProgramText {
    LockCaption,          // the screen and paper lock window
    ScreenUnlock,
    PaperUnlock,
    PaperLock,
    HorizontalFine,       // alignment modes of the resolution list
    VerticalFine,
    ClockNote,            // what the clock window does
    MenuVersionUnknown,   // %1: the menu version of the scheme
    RedPagesNotCounted,   // a red box page figure the printer does not keep
    ButtonYes,
    ButtonNo,
    // The printer chooser.
    ChooserHint,
    ChooserPrinterColumn,
    ChooserModelColumn,
    ChooserStateColumn,
    ChooserInkColumn,
    ChooserNoScheme,
    ChooserNoQueues,
    ChooserOpen,
    ChooserRefresh,
    ChooserAdd,
    ChooserAttached,      // an attached printer without a queue
    ChooserSerial,        // %1: the printer's serial number
    ChooserAttachedHint,  // how such a printer gets its queue
    ChooserUsePpd,        // a queue without our PPD; %1: the PPD to give it
    // A queue's state and state reasons.
    QueueIdle,
    QueuePrinting,
    QueueStopped,
    QueueNotAccepting,
    ReasonOffLine,
    ReasonBusy,
    ReasonInkLow,
    ReasonInkEmpty,
    InkBlack,
    InkRed,
    // Setting up a queue for an attached printer.
    AddDone,              // %1: queue, %2: make and model
    AddNotAllowed,        // %1: make and model, %2: CUPS's words
    AddRefused,           // %1: make and model, %2: CUPS's words
    AddUnreachable,       // %1: make and model, %2: CUPS's words
    AddNoDriver,          // %1: make and model
    AddNotListed,         // %1: queue, %2: make and model
    // Why a USB printer could not be reached.
    PortBusy,             // another program (CUPS printing) has it
    PortGone,             // it went away during the exchange
};

QString ProgramText(TProgramText text);
QString ProgramText(TProgramText text, TProgramLanguage language);

// The caption of a message box button in the program's language: OK and
// Cancel from the message table (ParametersBtnOK, ParametersBtnCancel), Yes
// and No from this table; empty for the others (the toolkit's caption).
QString BoxButtonCaption(MessageBox::Button button);
