// SPDX-License-Identifier: Apache-2.0
#pragma once

// The printer's screen lock and paper compartment lock: three fixed
// commands, nothing read back.
//
// The screen-unlock command carries a one-byte parameter after its
// sub-command 05. We always send kScreenUnlockParameter = 0x00, the
// "release" value of the lock family (the paper lock's own sub-commands are
// 04 release and 03 lock); the emulated printer releases its screen lock
// only for this byte.

#include "functions/FunctionExchange.h"

#include <QByteArray>

#include <cstdint>

namespace Locks {

enum class TLockCommand { ScreenUnlock, PaperUnlock, PaperLock };

constexpr uint8_t kScreenUnlockParameter = 0x00;

QByteArray Command(TLockCommand command);
TFunctionStatus Send(const TFunctionExchange &exchange, TLockCommand command);

} // namespace Locks
