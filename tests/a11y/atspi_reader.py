#!/usr/bin/python3
"""Reads brickcalc's window over AT-SPI as a screen reader does.

Run with Debian's Python (python3-pyatspi) on the display and the D-Bus
session the program runs on, with the expectations file that
tst_a11y_atspi writes from the form's tables:

    /usr/bin/python3 atspi_reader.py expected.json

It finds the application, walks the window's tree and compares every
control's role, name, description, text and enabled state with the table;
follows the focus through the Tab order with the keyboard (xdotool), picking
the next brick with an arrow key on the way; sets a count through the value
interface; presses "Расчитать" and the site link by their actions; and reads
the pane. It prints what it met and exits 0 when all of it was as expected,
1 with the first difference otherwise.
"""

import json
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

TIMEOUT = 30.0
CONTAINERS = ("filler", "panel")


class Mismatch(Exception):
    pass


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, condition, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        pump()
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Mismatch("timed out waiting for " + what)
        time.sleep(0.02)


def settle(seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        pump()
        time.sleep(0.02)


def say(*parts):
    print(*parts, flush=True)


def describe(acc):
    return "[%s] %r" % (acc.getRoleName(), acc.name)


def text_of(acc):
    text = acc.queryText()
    return text.getText(0, text.characterCount)


def enabled(acc):
    return acc.getState().contains(pyatspi.STATE_ENABLED)


def press(acc, action):
    actions = acc.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) == action:
            actions.doAction(i)
            return
    raise Mismatch("%s has no action %s" % (describe(acc), action))


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


class Events:
    """Every event of the kinds a reader listens to, in arrival order."""

    KINDS = (
        "object:state-changed:focused",
        "object:state-changed:enabled",
        "object:property-change:accessible-name",
        "object:property-change:accessible-value",
        "object:text-changed:insert",
        "object:text-changed:delete",
        "object:state-changed:showing",
    )

    def __init__(self):
        self.seen = []
        for kind in self.KINDS:
            pyatspi.Registry.registerEventListener(self.seen.append, kind)

    def mark(self):
        return len(self.seen)

    def since(self, mark, kind, source=None):
        return [
            e for e in self.seen[mark:]
            if e.type == kind and (source is None or e.source == source)
        ]


def find_application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "brickcalc":
            return app
    return None


class Reader:
    def __init__(self, expected):
        self.expected = expected
        self.rows = {c["id"]: c for c in expected["controls"]}
        self.found = {}

    # --- The tree ---------------------------------------------------------

    def children_of(self, parent):
        return [c for c in self.expected["controls"] if c["parent"] == parent]

    def compare(self, row, acc):
        where = "%s (%s)" % (row["id"], describe(acc))
        if acc.getRoleName() != row["role"]:
            raise Mismatch("%s: role %r, expected %r" % (where, acc.getRoleName(), row["role"]))
        if acc.name != row["name"]:
            raise Mismatch("%s: name %r, expected %r" % (where, acc.name, row["name"]))
        if acc.description != row["description"]:
            raise Mismatch("%s: description %r, expected %r"
                           % (where, acc.description, row["description"]))
        if "text" in row and text_of(acc) != row["text"]:
            raise Mismatch("%s: text %r, expected %r" % (where, text_of(acc), row["text"]))
        if "text" in row and row["text"]:
            # A reader speaks a line from its attribute runs: one run, the
            # whole line, as the line at the start is.
            text = acc.queryText()
            length = len(row["text"])
            run = tuple(text.getAttributeRun(0, False)[1:])
            line = text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)
            if run != (0, length) or line[0] != row["text"]:
                raise Mismatch("%s: attribute run %s, line %r, expected (0, %d), %r"
                               % (where, run, line[0], length, row["text"]))
        if row["role"] == "combo box" and acc.getState().contains(pyatspi.STATE_EDITABLE):
            raise Mismatch("%s: a pick-only list is editable" % where)
        if "enabled" in row and enabled(acc) != row["enabled"]:
            raise Mismatch("%s: enabled %s, expected %s" % (where, enabled(acc), row["enabled"]))

    def walk(self, parent_id, acc):
        # Scroll bars are the boxes' own, not controls of the form.
        shown = [acc.getChildAtIndex(i) for i in range(acc.childCount)]
        shown = [c for c in shown if c.getRoleName() != "scroll bar"]
        rows = self.children_of(parent_id)
        if len(shown) != len(rows):
            raise Mismatch("%s holds %s, expected %s"
                           % (parent_id or "the window", [describe(c) for c in shown],
                              [r["id"] for r in rows]))
        for row, child in zip(rows, shown):
            self.compare(row, child)
            self.found[row["id"]] = child
            if row["role"] in CONTAINERS:
                self.walk(row["id"], child)

    def read_tree(self, app):
        frames = [app.getChildAtIndex(i) for i in range(app.childCount)]
        windows = [w for w in frames if w.name == self.expected["caption"]]
        if len(windows) != 1:
            raise Mismatch("windows %s, expected one %r"
                           % ([describe(w) for w in frames], self.expected["caption"]))
        window = windows[0]
        if window.getRoleName() != "frame":
            raise Mismatch("the window is a %s, not a frame" % window.getRoleName())
        self.walk("", window)
        say("tree: %d controls as the table has them" % len(self.found))
        # A spin button keeps its editor and arrows to itself.
        for row in self.expected["controls"]:
            if row["role"] == "spin button" and self.found[row["id"]].childCount != 0:
                raise Mismatch("%s shows its parts as children" % row["id"])

    # --- The focus ----------------------------------------------------------

    def same(self, acc, row_id):
        row = self.rows[row_id]
        return acc.getRoleName() == row["role"] and acc.name == row["name"]

    def focus_walk(self, events):
        order = self.expected["tabOrder"]
        if not self.found[order[0]].getState().contains(pyatspi.STATE_FOCUSED):
            raise Mismatch("the focus is not in %s at the start" % order[0])
        brick = self.expected["brick"]
        for target in order[1:]:
            mark = events.mark()
            key("Tab")
            gained = wait_for(
                "the focus to reach %s" % target,
                lambda: [e.source for e in events.since(mark, "object:state-changed:focused")
                         if e.detail1 == 1])
            landed = gained[-1]
            if not self.same(landed, target):
                raise Mismatch("Tab went to %s, expected %s" % (describe(landed), target))
            # The object the focus event names is the one in the tree.
            index = landed.getIndexInParent()
            if index < 0 or landed.parent.getChildAtIndex(index) != landed:
                raise Mismatch("%s is not at its index %d in %s"
                               % (describe(landed), index, describe(landed.parent)))
            if landed.getRoleName() == "spin button":
                # The object the focus names is a spin button with a value.
                landed.queryValue()
            say("focus: %s" % describe(landed))
            if target == brick["list"]:
                self.pick_brick(events, landed)

    def pick_brick(self, events, landed):
        brick = self.expected["brick"]
        image = self.found[brick["image"]]
        mark = events.mark()
        key("Down")
        wait_for("the picture's new name",
                 lambda: [e for e in events.since(mark, "object:property-change:accessible-name",
                                                  image) if e.source.name == brick["imageName"]])
        if text_of(landed) != brick["item"]:
            raise Mismatch("the list shows %r, expected %r" % (text_of(landed), brick["item"]))
        edit = self.found[brick["edit"]]
        wait_for("the preset in %s" % brick["edit"], lambda: text_of(edit) == brick["editText"])
        say("picked: %r, picture %r" % (brick["item"], image.name))

    # --- Value, actions, the pane ------------------------------------------------

    def set_count(self, events):
        count = self.expected["count"]
        spin = self.found[count["id"]]
        opens = self.found[count["opens"]]
        if enabled(opens):
            raise Mismatch("%s is enabled before the count is set" % count["opens"])
        value = spin.queryValue()
        if (value.minimumValue, value.maximumValue) != (0.0, 9999.0):
            raise Mismatch("%s ranges %s..%s" % (count["id"], value.minimumValue,
                                                 value.maximumValue))
        mark = events.mark()
        value.currentValue = float(count["value"])
        wait_for("the count's value change",
                 lambda: events.since(mark, "object:property-change:accessible-value", spin))
        wait_for("%s to be enabled" % count["opens"], lambda: enabled(opens))
        if text_of(spin) != str(count["value"]) or value.currentValue != count["value"]:
            raise Mismatch("%s holds %r" % (count["id"], text_of(spin)))
        say("count: %s = %s, %s enabled" % (spin.name, text_of(spin), opens.name))

    def calculate(self, events):
        pane = next(acc for row_id, acc in self.found.items()
                    if self.rows[row_id]["role"] == "text"
                    and acc.getState().contains(pyatspi.STATE_MULTI_LINE))
        state = pane.getState()
        if not state.contains(pyatspi.STATE_READ_ONLY) or state.contains(pyatspi.STATE_EDITABLE):
            raise Mismatch("the pane is not read-only")
        mark = events.mark()
        press(self.found[self.expected["calculate"]], "Press")
        inserted = wait_for("the pane to announce its text",
                            lambda: events.since(mark, "object:text-changed:insert", pane))
        report = self.expected["report"]
        # The report is told by a notification, named after the pane, with
        # its first line.
        notices = wait_for("the report's notice",
                           lambda: [e.source for e in events.since(mark,
                                                                   "object:state-changed:showing")
                                    if e.detail1 == 1 and e.source.getRoleName() == "notification"])
        first = report.split("\n")[0]
        if (notices[-1].name, notices[-1].description) != (pane.name, first):
            raise Mismatch("the notice says %r, %r, expected %r, %r"
                           % (notices[-1].name, notices[-1].description, pane.name, first))
        announced = inserted[-1].any_data.replace("\u2029", "\n")
        if announced != report:
            raise Mismatch("the pane announced %r, expected %r" % (announced, report))
        if text_of(pane) != report:
            raise Mismatch("the pane reads %r, expected %r" % (text_of(pane), report))
        say("pane: %d lines, as the engine reports them" % len(report.split("\n")))

    def open_link(self):
        link = self.found[self.expected["link"]]
        press(link, "Press")
        address = self.expected["siteLink"]

        def opened():
            try:
                with open(self.expected["opened"], encoding="utf-8") as f:
                    return f.read().splitlines()
            except FileNotFoundError:
                return None

        lines = wait_for("the site link to be opened", opened)
        if lines != [address]:
            raise Mismatch("the link opened %r, expected %r" % (lines, address))
        say("link: %s opened %s" % (describe(link), address))


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        expected = json.load(f)
    reader = Reader(expected)
    try:
        app = wait_for("the application on the AT-SPI bus", find_application, 60.0)
        # Every answer straight from the program, none from a cache.
        app.set_cache_mask(Atspi.Cache.NONE)
        reader.read_tree(app)
        events = Events()
        settle(1.0)  # the program hears of the listeners before anything happens
        reader.focus_walk(events)
        reader.set_count(events)
        reader.calculate(events)
        reader.open_link()
    except Mismatch as e:
        say("MISMATCH: %s" % e)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
