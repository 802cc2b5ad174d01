#pragma once

// Holds a window still while it talks to the printer.
//
// Exchanges wait in loops that keep processing window messages (timers and
// painting go on), so without a guard the user could click another item,
// switch page, or close the window while a frame below on the stack still
// uses it. While a TExchangeGuard lives, the window it names (and every
// widget inside it) receives no mouse, key, wheel or shortcut input, and a
// close request (Close button, Escape, window manager, close()) is held.
// When the outermost guard of that window ends, a held close is carried out
// from the event loop, after the exchange's frames have returned.
//
//     TExchangeGuard guard(this);
//     bool ok = ReadPageValues(...);   // may pump messages
//
// Other top-level windows (message boxes, the waiting window) are not
// affected. Guards nest; only the outermost one releases the window.

#include <QObject>
#include <QPointer>

class QWidget;

class TExchangeGuard
{
public:
    explicit TExchangeGuard(QWidget *widget);
    ~TExchangeGuard();
    TExchangeGuard(const TExchangeGuard &) = delete;
    TExchangeGuard &operator=(const TExchangeGuard &) = delete;

    // True while an exchange of the window that holds `widget` runs.
    static bool IsBusy(const QWidget *widget);
    // True when a close of that window was requested during the exchange.
    static bool CloseHeld(const QWidget *widget);

private:
    QPointer<QWidget> m_Window;
    const QWidget *m_pKey = nullptr;   // the entry, even if the window died
};
