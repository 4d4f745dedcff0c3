"""The colour panel as a screen reader meets it, through AT-SPI.

Run by run-panel-under-atspi.sh, beside a panel started on #ff8000. It
reads the panel's tree as a reader does (the values of the labels, wells,
sliders and fields, a name for every control one can reach), then sets the
colour by a typed name, a slider step, Select and a paste, and checks the
events a reader follows: the announcement of the new name at a typed name,
Select and a paste, none at a slider step. Prints one line per check and
exits 1 when any failed."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import panelatspi  # noqa: E402
from panelatspi import Events, check, failures, keys, name_of, objects, panel_window  # noqa: E402
import pyatspi  # noqa: E402



def main():
    app = panelatspi.find_panel(int(os.environ["TINTARO_PANEL_PID"]))
    if app is None:
        print("FAIL  the panel appears on the accessibility bus")
        return 1
    # The page is provided once the window is up.
    panelatspi.pump(30, lambda: name_of(app, "label", "Nearest colour name") is not None)

    # What a reader hears of each value.
    check("the nearest name is read", name_of(app, "label", "Nearest colour name") == "DarkOrange",
          repr(name_of(app, "label", "Nearest colour name")))
    check("the named colour's text is read", name_of(app, "label", "Nearest colour text") == "#ff8c00",
          repr(name_of(app, "label", "Nearest colour text")))
    check("the closeness is read in words", name_of(app, "label", "Closeness") == "99 percent",
          repr(name_of(app, "label", "Closeness")))
    check("the panel's colour text is read", name_of(app, "label", "Panel colour text") == "#ff8000",
          repr(name_of(app, "label", "Panel colour text")))
    check("the panel's swatch reads its colour and name", name_of(app, "image", "Panel colour") == "#ff8000, DarkOrange",
          repr(name_of(app, "image", "Panel colour")))
    check("the named colour's well reads its colour and name",
          name_of(app, "image", "Nearest named colour") == "#ff8c00, DarkOrange",
          repr(name_of(app, "image", "Nearest named colour")))
    check("the contrast row's well reads its colour and name",
          name_of(app, "image", "Colour to contrast against") == "#ffffff, White",
          repr(name_of(app, "image", "Colour to contrast against")))
    check("the description is read", name_of(app, "label", "Colour description") == "vivid orange, orange family",
          repr(name_of(app, "label", "Colour description")))
    sliders = {node.name: panelatspi.value_of(node) for node in objects(app) if node.getRoleName() == "slider"}
    check("the sliders give their values", sliders == {"Red slider": 255, "Green slider": 128, "Blue slider": 0},
          repr(sliders))
    texts = {node.name: panelatspi.text_of(node) for node in objects(app) if node.getRoleName() == "text"}
    check("the fields give their texts", texts.get("Red value") == "255" and texts.get("Colour text") == "#ff8000",
          repr(texts))
    unnamed = [panelatspi.describe(node) for node in objects(app)
               if node.getState().contains(pyatspi.STATE_FOCUSABLE) and node.getState().contains(pyatspi.STATE_SHOWING)
               and not node.name]
    check("every control one can reach has a name", not unnamed, repr(unnamed))

    events = Events()
    window = panel_window()
    check("the panel's window is on the screen", window is not None)
    if window is None:
        return 1
    keys("windowfocus", window)

    # A typed name.
    entry = next(node for node in objects(app) if node.getRoleName() == "text" and node.name == "Colour name entry")
    entry.queryComponent().grabFocus()
    panelatspi.pump(10, lambda: entry.getState().contains(pyatspi.STATE_FOCUSED))
    events.clear()
    keys("type", "--delay", "30", "Teal")
    keys("key", "Escape", "Return")
    panelatspi.pump(15, lambda: events.announced())
    check("a typed name is announced", events.announced() == ["Teal: strong bluish green, green family"],
          repr(events.seen))
    check("the name label tells its new name", "Teal" in events.renamed("Nearest colour name"), repr(events.seen))
    check("the closeness tells its new value", "100 percent" in events.renamed("Closeness"), repr(events.seen))
    check("the description tells its new text",
          "strong bluish green, green family" in events.renamed("Colour description"), repr(events.seen))

    # A slider step: its own value is read out, and nothing is announced.
    red = next(node for node in objects(app) if node.getRoleName() == "slider" and node.name == "Red slider")
    red.queryComponent().grabFocus()
    panelatspi.pump(10, lambda: red.getState().contains(pyatspi.STATE_FOCUSED))
    events.clear()
    keys("key", "Right")
    panelatspi.pump(10, lambda: panelatspi.value_of(red) == 1)
    # An announcement would follow the step at once; give it time to come.
    panelatspi.pump(1.5)
    check("a slider step moves the colour", panelatspi.value_of(red) == 1, repr(panelatspi.value_of(red)))
    check("a slider step is not announced", events.announced() == [], repr(events.announced()))

    # Select: the named colour becomes the panel's.
    select = next(node for node in objects(app) if node.name == "Use the named colour")
    select.queryComponent().grabFocus()
    panelatspi.pump(10, lambda: select.getState().contains(pyatspi.STATE_FOCUSED))
    events.clear()
    keys("key", "space")
    panelatspi.pump(15, lambda: events.announced())
    check("Select is announced", events.announced() == ["Teal: strong bluish green, green family"],
          repr(events.seen))

    # A paste: a colour text copied from the name field, pasted on the panel.
    entry.queryComponent().grabFocus()
    panelatspi.pump(10, lambda: entry.getState().contains(pyatspi.STATE_FOCUSED))
    keys("key", "ctrl+a", "BackSpace")
    keys("type", "--delay", "30", "#ff7f50")
    keys("key", "Escape", "ctrl+a", "ctrl+c")
    # Pasted where no text field has the focus (Select is greyed out now).
    red.queryComponent().grabFocus()
    panelatspi.pump(10, lambda: red.getState().contains(pyatspi.STATE_FOCUSED))
    events.clear()
    keys("key", "ctrl+v")
    panelatspi.pump(15, lambda: events.announced())
    check("a paste is announced", events.announced() == ["Coral: strong yellowish pink, pink family"],
          repr(events.seen))
    check("the nearest name is read after the paste", name_of(app, "label", "Nearest colour name") == "Coral",
          repr(name_of(app, "label", "Nearest colour name")))

    print("%d checks failed" % len(failures) if failures else "every check passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
