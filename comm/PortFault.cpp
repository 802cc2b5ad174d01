// SPDX-License-Identifier: Apache-2.0
#include "comm/PortFault.h"

#include "base/ProgramTexts.h"
#include "comm/PortLibrary.h"

// Turns the port library's last recorded fault into a message. Denied and None both give an empty
// string, which PortFaultTextOr takes as the signal to use the caller's fallback.
QString PortFaultText()
{
    switch (PortLibrary::LastFault()) {
    case PortLibrary::TPortFault::Busy:
        return ProgramText(TProgramText::PortBusy);
    case PortLibrary::TPortFault::Gone:
        return ProgramText(TProgramText::PortGone);
    case PortLibrary::TPortFault::Denied:
    case PortLibrary::TPortFault::None:
        break;
    }
    return QString();
}

QString PortFaultTextOr(const QString &fallback)
{
    const QString cause = PortFaultText();
    return cause.isEmpty() ? fallback : cause;
}
