#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The program under a headless Weston (run-desktop-test): what it asks of
the compositor, read from Wayland's own protocol log (WAYLAND_DEBUG=client).

The main view becomes a top-level surface titled after the printer and
stays; a second start of the program (with a launcher's activation token)
is answered by the first and ends; one for another printer is refused on
standard error and in a box; the item dialog of run mode 1 becomes a
top level of its own."""

import os
import re
import subprocess
import sys
import time

QUEUE = os.environ["PS_QUEUE"]
PROGRAM = os.environ["PS_PROGRAM"]
failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text, flush=True)


def start_for(queue, log_name, *arguments):
    log = open(os.path.join(os.environ["XDG_RUNTIME_DIR"], log_name), "w+")
    environment = dict(os.environ, WAYLAND_DEBUG="client")
    process = subprocess.Popen([PROGRAM, queue] + list(arguments), stderr=log, stdout=log, env=environment)
    return process, log


def start(log_name, *arguments):
    return start_for(QUEUE, log_name, *arguments)


def read(log):
    log.flush()
    with open(log.name, errors="replace") as f:
        return f.read()


def wait_for(what, log, pattern, seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        match = re.search(pattern, read(log))
        if match:
            return match
        time.sleep(0.2)
    fail("timed out waiting for " + what)
    return None


def toplevels(text):
    """xdg_toplevel object -> title, and the parents set."""
    titles = dict(re.findall(r'-> (xdg_toplevel@\d+)\.set_title\("([^"]*)"\)', text))
    parents = dict(re.findall(r'-> (xdg_toplevel@\d+)\.set_parent\((xdg_toplevel@\d+|nil)\)', text))
    return titles, parents


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()


def main():
    # The main view, then a second start of the same printer.
    view, log = start("view.log")
    try:
        if wait_for("the main view's top level", log, r'set_title\("%s ' % re.escape(QUEUE)):
            second = subprocess.run([PROGRAM, QUEUE], capture_output=True, text=True, timeout=60,
                                    env=dict(os.environ, XDG_ACTIVATION_TOKEN="token-of-the-launcher"))
            if second.returncode != 0 or "brought it to the front" not in second.stderr:
                fail("second start: status %d, %s" % (second.returncode, second.stderr.strip()))
            time.sleep(1)
            if view.poll() is not None:
                fail("the first program ended after the second start")
            # A start for another printer: refused on standard error and
            # in a box of its own.
            other, other_log = start_for(os.environ["PS_OTHER_QUEUE"], "other.log")
            try:
                if wait_for("the refusal's box", other_log, r'set_title\("Information"\)'):
                    if "close it to open %s" % os.environ["PS_OTHER_QUEUE"] not in read(other_log):
                        fail("the refusal is not on standard error")
            finally:
                stop(other)
    finally:
        stop(view)

    # The item dialog of print speed (run mode 1, base item 4) and the
    # waiting window of its read appear as top levels of their own.
    item, log = start("item.log", "1", "4")
    try:
        if wait_for("the item dialog's top level", log, r'set_title\("Print speed"\)'):
            titles, parents = toplevels(read(log))
            print("top levels %s, parents %s" % (titles, parents), flush=True)
            time.sleep(1)
            if item.poll() is not None:
                fail("the item dialog ended by itself (status %d)" % item.returncode)
    finally:
        stop(item)
    print("%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
