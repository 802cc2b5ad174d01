// SPDX-License-Identifier: Apache-2.0
#include "bench/support/FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace FirstPaint {

namespace {

// Watches the events of the whole application through a filter on the application object and, at
// the first matching paint, removes itself and queues the exit.
class TFirstPaintWatcher : public QObject
{
public:
    TFirstPaintWatcher(const char *windowClass, QObject *parent)
        : QObject(parent), m_WindowClass(windowClass)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The widget test comes first because the cast below is valid only for widgets.
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        const QWidget *window = static_cast<QWidget *>(watched)->window();
        if (!m_WindowClass || window->inherits(m_WindowClass)) {
            // Let the paint finish, then end the loop as a closed window would.
            QCoreApplication::instance()->removeEventFilter(this);
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
                                      Qt::QueuedConnection);
        }
        // Not consumed, so the widget still paints.
        return false;
    }

private:
    // Only the pointer is kept: the string must outlive the watcher, as a literal does.
    const char *m_WindowClass;
};

} // namespace

void QuitOnFirstPaint(const char *windowClass)
{
    QCoreApplication *app = QCoreApplication::instance();
    // The application owns the watcher, so it must exist before this call.
    app->installEventFilter(new TFirstPaintWatcher(windowClass, app));
}

} // namespace FirstPaint
