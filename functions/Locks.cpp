// SPDX-License-Identifier: Apache-2.0
#include "functions/Locks.h"

namespace Locks {

// Each command is written as hex text and turned into bytes by CommandTextToBytes at the end.
QByteArray Command(TLockCommand command)
{
    QString text;
    switch (command) {
    case TLockCommand::ScreenUnlock:
        // "%.2X" pads to two digits, so the parameter 0x00 is written "00" and stays one whole
        // byte in the text.
        text = QString::asprintf("1B 1D 1E 10 38 02 05 %.2X 1B 1D 1F", unsigned(kScreenUnlockParameter));
        break;
    case TLockCommand::PaperUnlock:
        text = QStringLiteral("1B 1D 1E 10 38 01 04 1B 1D 1F");
        break;
    case TLockCommand::PaperLock:
        text = QStringLiteral("1B 1D 1E 10 38 01 03 1B 1D 1F");
        break;
    }
    QByteArray bytes;
    CommandTextToBytes(text, bytes);
    return bytes;
}

TFunctionStatus Send(const TFunctionExchange &exchange, TLockCommand command)
{
    return exchange.Send(Command(command));
}

} // namespace Locks
