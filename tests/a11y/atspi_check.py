#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""What a screen reader learns from the program over AT-SPI, checked the
way Orca reads it: the main view (base and maintenance pages) and the item
dialog of an emulated printer, driven by keys only (xdotool).

For each window: exactly one node with a window role (frame, dialog,
window), named and active while the window has the focus; every focusable
control shown has a role and a name; Tab visits the controls as they are
drawn, top to bottom and left to right; each focus event comes from a
control whose nearest window-role ancestor is that active window (Orca
drops the others); the item buttons' focus events carry their name and
value; the item dialog's first focus is the checked value; the link is a
link named by its address. Runs inside a private D-Bus session
(run-desktop-test)."""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

QUEUE = os.environ["PS_QUEUE"]
PROGRAM = os.environ["PS_PROGRAM"]
WINDOW_ROLES = {pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT, pyatspi.ROLE_WINDOW}
failures = []
focus_events = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text, flush=True)


def pump(seconds):
    """Lets AT-SPI events arrive for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def on_focus(event):
    if event.detail1 != 1:
        return
    source = event.source
    try:
        focus_events.append({
            "role": source.getRole(), "name": source.name or "",
            "description": source.description or "", "source": source,
            "window": nearest_window(source)})
    except Exception as error:   # a control gone meanwhile
        print("focus event unreadable: %s" % error)


def nearest_window(node):
    """The nearest ancestor with a window role: where Orca looks for the
    active window of a focus event."""
    up = node.parent
    while up is not None:
        if up.getRole() in WINDOW_ROLES:
            return up
        if up.getRole() == pyatspi.ROLE_APPLICATION:
            return None
        up = up.parent
    return None


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "60"] + list(keys), check=True)
    pump(0.4)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def wait_for(what, test, seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        result = test()
        if result:
            return result
        pump(0.2)
    fail("timed out waiting for " + what)
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def showing_windows(app):
    return [w for w in app if w is not None and w.getState().contains(pyatspi.STATE_SHOWING)]


def active_window(app):
    for window in showing_windows(app):
        if window.getState().contains(pyatspi.STATE_ACTIVE):
            return window
    return None


def describe(node):
    return "%s '%s'" % (node.getRoleName(), node.name)


def check_window(app, label):
    """One window-role node per window, named, active; every focusable
    control named. Returns the active window."""
    window = wait_for(label + ": an active window", lambda: active_window(app))
    if window is None:
        roles = [describe(w) + " " + str(w.getState().getStates()) for w in app]
        fail(label + ": no window of the program is active; its top levels: %s" % roles)
        return None
    if window.getRole() not in WINDOW_ROLES:
        fail("%s: the window is a %s, not a frame or dialog" % (label, window.getRoleName()))
    if not window.name:
        fail(label + ": the window has no name")
    inner = [describe(n) for n in walk(window) if n is not window and n.getRole() in WINDOW_ROLES]
    if inner:
        fail("%s: controls inside the window claim a window role: %s" % (label, inner))
    for node in walk(window):
        state = node.getState()
        if not (state.contains(pyatspi.STATE_FOCUSABLE) and state.contains(pyatspi.STATE_SHOWING)):
            continue
        # The cells of a list or table are read with their column, not as
        # controls of their own (an empty cell is empty).
        if node.getRole() in (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM):
            continue
        if node.getRole() in (pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_FILLER, pyatspi.ROLE_INVALID):
            fail("%s: focusable control without a role: %s" % (label, describe(node)))
        if not (node.name or "").strip():
            fail("%s: focusable control without a name: %s" % (label, describe(node)))
    print("%s: %s, active" % (label, describe(window)), flush=True)
    return window


def focused(window):
    for node in walk(window):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node
    return None


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def follows(a, b):
    """True when b comes after a in reading order: a row further down, or
    the same row further right (rows: vertical overlap)."""
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    overlap = min(ay + ah, by + bh) - max(ay, by)
    if overlap >= min(ah, bh) / 2:
        return bx > ax
    return by > ay


def tab_cycle(window, label, limit=40):
    """Tabs once around the window; checks the reading order and that each
    focus event came from inside the active window. Returns the stops."""
    first = focused(window)
    if first is None:
        fail(label + ": nothing has the focus")
        return []
    stops = [first]
    del focus_events[:]
    for _ in range(limit):
        key("Tab")
        now = focused(window)
        if now is None:
            fail(label + ": Tab left the window")
            break
        if now == first:
            break
        stops.append(now)
    # The cycle read from its first stop on the screen (the top left).
    boxes = [extents(s) for s in stops]
    start = min(range(len(stops)), key=lambda i: (boxes[i][1], boxes[i][0]))
    stops = stops[start:] + stops[:start]
    for a, b in zip(stops, stops[1:]):
        if not follows(extents(a), extents(b)):
            fail("%s: Tab goes from %s %s back to %s %s" % (label, describe(a), extents(a),
                                                             describe(b), extents(b)))
    print("%s: Tab order %s" % (label, [describe(s) for s in stops]), flush=True)
    for event in focus_events:
        home = event["window"]
        if home is None or home != window:
            fail("%s: focus event of %s '%s' belongs to %s, not the window" % (
                label, event["role"], event["name"], describe(home) if home else "no window"))
        elif not home.getState().contains(pyatspi.STATE_ACTIVE):
            fail("%s: focus event of '%s' in a window that is not active" % (label, event["name"]))
    return stops


def item_buttons(window):
    """The push buttons of the item grid: those with a description (the
    value or what the item does) and an icon only."""
    return [n for n in walk(window) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON
            and n.getState().contains(pyatspi.STATE_SHOWING) and n.description]


def check_main_view(app, label):
    window = check_window(app, label)
    if window is None:
        return None
    if QUEUE not in window.name:
        fail("%s: the window is named '%s', not after the printer" % (label, window.name))
    tab_cycle(window, label)
    events = {e["name"]: e for e in focus_events if e["role"] == pyatspi.ROLE_PUSH_BUTTON}
    buttons = item_buttons(window)
    if len(buttons) < 5:
        fail("%s: only %d item buttons found" % (label, len(buttons)))
    for button in buttons:
        event = events.get(button.name)
        if event is None:
            fail("%s: no focus event from the item button '%s'" % (label, button.name))
        elif not event["description"]:
            fail("%s: the focus event of '%s' has no value" % (label, button.name))
    return window


def start(*arguments):
    process = subprocess.Popen([PROGRAM, QUEUE] + list(arguments))
    app = wait_for("the program on the accessibility bus", lambda: application(process.pid))
    return process, app


def main():
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    process, app = start()
    if app is None:
        process.kill()
        return 1
    if app.name != "Printer Settings":
        fail("the program calls itself '%s'" % app.name)
    try:
        window = check_main_view(app, "main view, base page")
        if window is not None:
            # The page switch, reached by Tab, pressed with Space.
            switch = [n for n in walk(window) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON
                      and n.getState().contains(pyatspi.STATE_SHOWING) and ":" in (n.name or "")]
            for _ in range(30):
                node = focused(window)
                if node is not None and switch and node == switch[0]:
                    break
                key("Tab")
            key("space")
            pump(3)
            check_main_view(app, "main view, maintenance page")
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
    check_item_dialog()
    check_chooser()
    print("%d failed" % len(failures))
    return 1 if failures else 0


def focus_item(window, name):
    """Tabs to the item button named `name`."""
    for _ in range(40):
        node = focused(window)
        if node is not None and node.name == name:
            return True
        key("Tab")
    fail("Tab never reached the item '%s'" % name)
    return False


def check_item_dialog():
    """The item dialog of a radio item (print speed: three values), opened
    from the main view by keys; a value set with Enter; the success box
    closed with Enter and an Escape pressed at once: the view stays; a
    later Escape closes it."""
    process, app = start()
    if app is None:
        process.kill()
        return
    try:
        view = wait_for("the main view", lambda: active_window(app))
        if view is None or not focus_item(view, "Print speed"):
            return
        key("space")
        dialog = wait_for("the item dialog", lambda: (lambda w: w if w is not None and w != view else None)(
            active_window(app)))
        if dialog is None:
            return
        pump(1.5)   # the value is read from the printer
        check_window(app, "item dialog")
        if dialog.getRole() != pyatspi.ROLE_DIALOG:
            fail("item dialog: role %s" % dialog.getRoleName())
        first = focused(dialog)
        if first is None or first.getRole() != pyatspi.ROLE_RADIO_BUTTON \
                or not first.getState().contains(pyatspi.STATE_CHECKED):
            fail("item dialog: the first focus is %s, not the checked value" % (
                describe(first) if first else "nothing"))
        tab_cycle(dialog, "item dialog")
        links = [n for n in walk(dialog) if n.getRole() == pyatspi.ROLE_LINK]
        texts = [describe(n) for n in walk(dialog) if "://" in (n.name or "")]
        if len(links) != 1 or not links[0].name.startswith("https://"):
            fail("item dialog: links %s; nodes naming an address: %s" % (
                [describe(n) for n in links], texts))
        # Back on the checked value, the next value down, set with Enter.
        for _ in range(10):
            node = focused(dialog)
            if node is not None and node.getState().contains(pyatspi.STATE_CHECKED):
                break
            key("Tab")
        key("Down", "Return")
        box = wait_for("the success box", lambda: (lambda w: w if w is not None and w not in (view, dialog)
                                                   else None)(active_window(app)))
        if box is None:
            return
        check_window(app, "success box")
        # The box's Enter closes the dialog too; the Escape right after was
        # meant for them.
        key("Return", "Escape")
        pump(1.5)
        if process.poll() is not None:
            fail("an Escape just after the item dialog closed itself ended the program")
            return
        if wait_for("the main view active again", lambda: active_window(app) == view and view) is None:
            return
        key("Escape")
        try:
            process.wait(15)
        except subprocess.TimeoutExpired:
            fail("Escape in the main view did not close it")
    finally:
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()


def check_chooser():
    """The printer chooser (no printer named): a window of its own, and the
    program tells one name for itself there as everywhere."""
    process = subprocess.Popen([PROGRAM])
    try:
        app = wait_for("the chooser on the accessibility bus", lambda: application(process.pid))
        if app is None:
            return
        if app.name != "Printer Settings":
            fail("the program calls itself '%s' in the chooser" % app.name)
        check_window(app, "printer chooser")
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()


if __name__ == "__main__":
    sys.exit(main())
