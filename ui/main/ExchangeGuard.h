// SPDX-License-Identifier: Apache-2.0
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
// from the event loop, after the exchange's frames have returned; should
// another exchange of that window have started by then, the close waits for
// that one too.
//
//     bool closeAfterwards = false;
//     {
//         TExchangeGuard guard(this);
//         bool ok = ReadPageValues(...);   // may pump messages
//         ...                              // message boxes are fine here
//     }
//     if (closeAfterwards)
//         accept();                        // the window's own close: outside
//
// Guard the whole handler that uses the window after a pumping wait, not
// only the wait: a close carried out while the handler still runs would
// delete the window under it. A close the program itself asks for inside
// the guard (accept(), reject(), close()) is held like the user's, so call
// it after the guard's scope.
//
// Other top-level windows (message boxes, the waiting window, dialogs the
// window opens) are not affected. Guards nest; only the outermost one
// releases the window.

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
    // True while any window's exchange runs.
    static bool AnyBusy();
    // True when a close of that window was requested during the exchange.
    static bool CloseHeld(const QWidget *widget);

private:
    QPointer<QWidget> m_Window;
    const QWidget *m_pKey = nullptr;   // the entry, even if the window died
};
