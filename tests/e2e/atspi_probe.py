#!/usr/bin/python3
"""Reads one text of brickcalc's window over AT-SPI, on any window platform.

A Wayland client is out of reach of the X tools, but the accessibility bus
sees it as it sees an X11 one. Run with Debian's Python (python3-pyatspi) on
the D-Bus session the program runs on:

    /usr/bin/python3 atspi_probe.py NAME EXPECTED [SECONDS]

NAME is a control's accessible name, or "pane" for the read-only multi-line
result pane. The probe waits until the program is on the bus and the
control's text is EXPECTED (a "\\n" in EXPECTED is a line break), then prints
the text and exits 0; after SECONDS (30 unless given) it prints the text it
last read and exits 1. Exit 2 means the program or the control was not found.
"""

import os
import sys
import time

# The screen reader check's module finds the program and reads a text as
# this probe does; it is imported from the source tree, which stays free of
# compiled files.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "a11y"))
from atspi_reader import find_application, pump, text_of  # noqa: E402
import pyatspi  # noqa: E402


def matches(acc, name):
    if name == "pane":
        return (acc.getRoleName() == "text"
                and acc.getState().contains(pyatspi.STATE_MULTI_LINE))
    return acc.name == name


def find(acc, name):
    # The main window's tree only: the error box has controls of its own.
    if matches(acc, name):
        return acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            found = find(child, name)
            if found is not None:
                return found
    return None


def main():
    name = sys.argv[1]
    expected = sys.argv[2].replace("\\n", "\n")
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 30.0
    deadline = time.monotonic() + seconds
    control = None
    last = None
    while True:
        pump()
        try:
            if control is None:
                app = find_application()
                control = find(app, name) if app is not None else None
            if control is not None:
                last = text_of(control)
                if last == expected:
                    print(last)
                    return 0
        except Exception:  # the tree changes while the window is rebuilt
            control = None
        if time.monotonic() > deadline:
            if control is None:
                print("no control named %r on the bus" % name)
                return 2
            print(last if last is not None else "")
            return 1
        time.sleep(0.05)


if __name__ == "__main__":
    sys.exit(main())
