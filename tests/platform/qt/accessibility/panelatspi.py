"""What the accessibility tests and the dump share: finding the panel on
the accessibility bus, walking its tree, and saying an object as a screen
reader reads it."""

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
