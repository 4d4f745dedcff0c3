"""Prints what a screen reader finds in the colour panel: each object's
role, name, description, value and text, indented by depth, and its
states that matter (focusable, focused, showing).

Run beside the panel by run-panel-under-atspi.sh, or on a desktop with
TINTARO_PANEL_PID set to the panel's process."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import panelatspi  # noqa: E402


def main():
    app = panelatspi.find_panel(int(os.environ["TINTARO_PANEL_PID"]))
    if app is None:
        print("no tintaro-panel on the accessibility bus", file=sys.stderr)
        return 1
    panelatspi.settle()
    for depth, node in panelatspi.walk(app):
        print("  " * depth + panelatspi.describe(node))
    return 0


if __name__ == "__main__":
    sys.exit(main())
