// SPDX-License-Identifier: Apache-2.0
#include "ui/main/ExchangeGuard.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace {

struct TGuardedWindow
{
    int nDepth = 0;
    bool bCloseHeld = false;
};

bool IsInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// Escape without modifiers closes a dialog (QDialog rejects on it).
bool IsDialogEscape(const QWidget *window, const QKeyEvent *key)
{
    return qobject_cast<const QDialog *>(window) && key->key() == Qt::Key_Escape
           && key->modifiers() == Qt::NoModifier && !key->isAutoRepeat();
}

// The widget an event for `watched` belongs to: the object itself, or for
// shortcuts and actions (plain objects) the nearest widget above them.
QWidget *OwningWidget(QObject *watched)
{
    for (QObject *object = watched; object; object = object->parent()) {
        if (object->isWidgetType())
            return static_cast<QWidget *>(object);
    }
    return nullptr;
}

// One application-wide filter serves every guarded window.
class TGuardFilter : public QObject
{
public:
    QHash<const QWidget *, TGuardedWindow> windows;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (windows.isEmpty())
            return false;
        const QEvent::Type type = event->type();
        if (!IsInputEvent(type) && type != QEvent::Close)
            return false;
        if (type != QEvent::Shortcut && !watched->isWidgetType())
            return false;
        QWidget *widget = OwningWidget(watched);
        if (!widget)
            return false;
        const auto it = windows.find(widget->window());
        if (it == windows.end())
            return false;
        if (type == QEvent::Close) {
            if (widget != widget->window())
                return false;
            it->bCloseHeld = true;
            event->ignore();
            return true;
        }
        // An accepted override keeps the key from triggering a shortcut;
        // the key press that follows is dropped like any other input, but
        // Escape on a dialog is its close and is held like one.
        if (type == QEvent::ShortcutOverride)
            event->accept();
        if (type == QEvent::KeyPress && IsDialogEscape(widget->window(), static_cast<QKeyEvent *>(event)))
            it->bCloseHeld = true;
        return true;
    }
};

TGuardFilter *Filter()
{
    static TGuardFilter *filter = [] {
        auto *f = new TGuardFilter;
        qApp->installEventFilter(f);
        return f;
    }();
    return filter;
}

// Carries out a held close once the event loop runs again. A window that
// is busy again by then keeps the close held for its new exchange; one
// that the program has closed or hidden meanwhile is left alone.
void CloseFromEventLoop(QPointer<QWidget> window)
{
    QTimer::singleShot(0, qApp, [window] {
        if (!window || !window->isVisible())
            return;
        const auto it = Filter()->windows.find(window.data());
        if (it != Filter()->windows.end())
            it->bCloseHeld = true;
        else
            window->close();
    });
}

} // namespace

TExchangeGuard::TExchangeGuard(QWidget *widget)
    : m_Window(widget ? widget->window() : nullptr), m_pKey(m_Window.data())
{
    if (m_pKey && qApp)
        ++Filter()->windows[m_pKey].nDepth;
}

TExchangeGuard::~TExchangeGuard()
{
    if (!m_pKey || !qApp)
        return;
    auto &windows = Filter()->windows;
    const auto it = windows.find(m_pKey);
    if (it == windows.end() || --it->nDepth > 0)
        return;
    const bool closeHeld = it->bCloseHeld;
    windows.erase(it);
    if (closeHeld && m_Window)
        CloseFromEventLoop(m_Window);
}

bool TExchangeGuard::IsBusy(const QWidget *widget)
{
    return widget && qApp && Filter()->windows.contains(widget->window());
}

bool TExchangeGuard::AnyBusy()
{
    return qApp && !Filter()->windows.isEmpty();
}

bool TExchangeGuard::CloseHeld(const QWidget *widget)
{
    if (!widget || !qApp)
        return false;
    const auto it = Filter()->windows.constFind(widget->window());
    return it != Filter()->windows.constEnd() && it->bCloseHeld;
}
