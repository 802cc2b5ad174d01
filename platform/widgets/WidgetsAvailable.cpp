#include "platform/widgets/WidgetsAvailable.h"

#include <QApplication>

bool WidgetsAvailable()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}
