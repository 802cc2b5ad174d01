// SPDX-License-Identifier: Apache-2.0
#include "platform/widgets/WidgetsAvailable.h"

#include <QApplication>

// The cast gives null for a plain QCoreApplication or no application.
bool WidgetsAvailable()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}
