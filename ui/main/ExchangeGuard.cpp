#include "ui/main/ExchangeGuard.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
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

// One application-wide filter serves every guarded window.
class TGuardFilter : public QObject
{
public:
    QHash<const QWidget *, TGuardedWindow> windows;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (windows.isEmpty() || !watched->isWidgetType())
            return false;
        const QEvent::Type type = event->type();
        const bool input = IsInputEvent(type);
        if (!input && type != QEvent::Close)
            return false;
        auto *widget = static_cast<QWidget *>(watched);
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
    if (closeHeld && m_Window) {
        QPointer<QWidget> window = m_Window;
        QTimer::singleShot(0, qApp, [window] {
            if (window && !TExchangeGuard::IsBusy(window))
                window->close();
        });
    }
}

bool TExchangeGuard::IsBusy(const QWidget *widget)
{
    return widget && qApp && Filter()->windows.contains(widget->window());
}

bool TExchangeGuard::CloseHeld(const QWidget *widget)
{
    if (!widget || !qApp)
        return false;
    const auto it = Filter()->windows.constFind(widget->window());
    return it != Filter()->windows.constEnd() && it->bCloseHeld;
}
