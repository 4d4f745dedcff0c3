"""What the accessibility tests and the dump share: finding the panel on
the accessibility bus, walking its tree, saying an object as a screen
reader reads it, typing into the panel's window and following the events
a reader follows."""

import os
import subprocess
import time

import pyatspi
from gi.repository import GLib


def pump(seconds, until=None):
    """Runs the main loop for `seconds`, or until `until()` holds; says
    whether it held."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        if until is not None and until():
            return True
        time.sleep(0.02)
    return until is not None and until()


def settle():
    pump(0.5)


def find_panel(pid, seconds=30):
    """The panel's application object once its window is on the bus."""
    found = []

    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            try:
                if app is not None and app.get_process_id() == pid and app.childCount > 0:
                    found.append(app)
                    return True
            except Exception:  # an application that went away meanwhile
                continue
        return False

    pump(seconds, look)
    return found[0] if found else None


def walk(node, depth=0):
    yield depth, node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child, depth + 1)


def value_of(node):
    try:
        return node.queryValue().currentValue
    except NotImplementedError:
        return None


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return None


def describe(node):
    """One line: role, name, description, value, text and key states."""
    parts = [node.getRoleName(), repr(node.name)]
    if node.description:
        parts.append("description=" + repr(node.description))
    value = value_of(node)
    if value is not None:
        parts.append("value=%g" % value)
    text = text_of(node)
    if text:
        parts.append("text=" + repr(text))
    states = node.getState()
    flags = [name for state, name in ((pyatspi.STATE_FOCUSABLE, "focusable"), (pyatspi.STATE_FOCUSED, "focused"),
                                       (pyatspi.STATE_SHOWING, "showing"), (pyatspi.STATE_SENSITIVE, "sensitive"))
             if states.contains(state)]
    if flags:
        parts.append("[" + " ".join(flags) + "]")
    return " ".join(parts)


def objects(app):
    return [node for _, node in walk(app)]


def by_description(app, role, description):
    for node in objects(app):
        if node.getRoleName() == role and node.description == description:
            return node
    return None


def name_of(app, role, description):
    node = by_description(app, role, description)
    return node.name if node is not None else None


def keys(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def panel_window(seconds=20):
    """The X window of the panel, once it is mapped (polled: xdotool's own
    wait can miss a window that a window manager is still framing)."""
    found = []

    def look():
        for way in (["--pid", os.environ["TINTARO_PANEL_PID"]], ["--name", "^Colours$"]):
            listed = subprocess.run(["xdotool", "search", "--onlyvisible", *way], capture_output=True, text=True,
                                    timeout=10)
            found[:] = listed.stdout.split()
            if found:
                return True
        return False

    pump(seconds, look)
    return found[0] if found else None


class Events:
    """The events a reader follows, as they come."""

    kinds = ("object:property-change:accessible-name", "object:state-changed:showing")

    def __init__(self):
        self.seen = []
        pyatspi.Registry.registerEventListener(self.take, *self.kinds)

    def take(self, event):
        try:
            self.seen.append((event.type, event.source.getRoleName(), event.source.description,
                              event.source.name, event.detail1))
        except Exception:  # a source that went away
            pass

    def clear(self):
        self.seen.clear()

    def announced(self):
        """The names the notification was shown with."""
        return [name for kind, role, _, name, shown in self.seen
                if role == "notification" and kind.startswith("object:state-changed:showing") and shown == 1]

    def renamed(self, description):
        return [name for kind, role, about, name, _ in self.seen
                if kind.startswith("object:property-change:accessible-name") and about == description]


# What the checks found wanting, in order; a test ends failing if any.
failures = []


def check(what, holds, detail=""):
    print(("ok    " if holds else "FAIL  ") + what + (": " + detail if detail and not holds else ""))
    if not holds:
        failures.append(what)
