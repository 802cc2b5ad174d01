// SPDX-License-Identifier: Apache-2.0
#pragma once

// What a person is told about the per-printer lock, in the program's four
// languages (the language of g_GlobalString): who holds the printer, said
// as a person would ("a head cleaning started from the command line"),
// and the refusal built from it. Also the lock's action code of each
// maintenance item.

#include "platform/PrinterLock.h"

#include <QString>

namespace LockTexts {

// The lock's action code of a maintenance item's icon ("Ink_Clean" ->
// "clean"); "maintenance" for an icon without its own.
QString ActionOfIcon(const QString &icon);

// "a head cleaning started from the command line (user alice, process
// 4711)"; the action and origin words in the user's language.
QString Holder(const TLockHolder &holder);

// The whole refusal: the printer is in use by Holder(holder), nothing was
// sent, try again once it has ended. A lock that could not be used at all
// is said as such.
QString Refusal(const TLockHolder &holder);

} // namespace LockTexts
