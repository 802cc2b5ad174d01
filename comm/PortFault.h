// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

// Why the last exchange with a USB printer failed, in the program's
// language ("in use by a print job (CUPS)", "unplugged or switched off"),
// from what the port library reported (PortLibrary::LastFault); empty when
// it gave no cause (a printer that stayed silent, a refused permission,
// which is told on its own).
QString PortFaultText();

// `fallback` unless the port library gave a cause: then that cause.
QString PortFaultTextOr(const QString &fallback);
