"""The colour panel names from one list everywhere a reader hears a name.

Run by run-panel-under-atspi.sh with TINTARO_ATSPI_NAME_LIST=xkcd, beside
a panel started on #ff8000: the page, the swatch, the page's well, the
contrast row's well and the announcement of a typed name all name from
the xkcd survey's list, which the settings choose, and never from the
bundle's own table. Prints one line per check and exits 1 when any
failed."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import panelatspi  # noqa: E402
import pyatspi  # noqa: E402
from panelatspi import Events, check, failures, keys, name_of, objects, panel_window  # noqa: E402



def main():
    app = panelatspi.find_panel(int(os.environ["TINTARO_PANEL_PID"]))
    if app is None:
        print("FAIL  the panel appears on the accessibility bus")
        return 1
    panelatspi.pump(30, lambda: name_of(app, "label", "Nearest colour name") is not None)

    said = {description: name_of(app, role, description) for role, description in (
        ("label", "Nearest colour name"), ("image", "Panel colour"), ("image", "Nearest named colour"),
        ("image", "Colour to contrast against"))}
    check("the page names from the list chosen", said["Nearest colour name"] == "pumpkin orange", repr(said))
    check("the swatch names from the list chosen", said["Panel colour"] == "#ff8000, pumpkin orange", repr(said))
    check("the page's well names from the list chosen", said["Nearest named colour"] == "#fb7d07, pumpkin orange",
          repr(said))
    check("the contrast row's well names from the list chosen", said["Colour to contrast against"] == "#ffffff, white",
          repr(said))

    events = Events()
    window = panel_window()
    check("the panel's window is on the screen", window is not None)
    if window is None:
        return 1
    keys("windowfocus", window)
    entry = next(node for node in objects(app) if node.getRoleName() == "text" and node.name == "Colour name entry")
    entry.queryComponent().grabFocus()
    panelatspi.pump(10, lambda: entry.getState().contains(pyatspi.STATE_FOCUSED))
    events.clear()
    # A name of the list chosen: the bundle's table has no "teal" at #029386.
    keys("type", "--delay", "30", "teal")
    keys("key", "Escape", "Return")
    panelatspi.pump(15, lambda: events.announced())
    check("a typed name is announced with the list's name", events.announced() == ["teal: vivid bluish green, green family"],
          repr(events.seen))

    print("%d checks failed" % len(failures) if failures else "every check passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
