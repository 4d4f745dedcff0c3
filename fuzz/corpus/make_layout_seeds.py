#!/usr/bin/env python3
"""Writes the hostile view layouts of qt_layout/: layouts that crashed the
panel, took it minutes or made it read local files before the checked
layout description bounded them. Run from anywhere; the files are
committed, so this is only needed to change them."""

import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "qt_layout")
HEAD = '<?xml version="1.0" encoding="UTF-8"?>\n<ui version="4.0">\n<widget class="QWidget" name="colorPickerView">\n'
TAIL = '</widget>\n</ui>\n'


def write(name, inner):
    with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
        f.write(HEAD + inner + TAIL)


def size(name, width, height):
    return (f'<property name="{name}"><size><width>{width}</width>'
            f'<height>{height}</height></size></property>\n')


def main():
    os.makedirs(HERE, exist_ok=True)
    # Crashed the panel in Qt's painting (exit 139).
    write("root-minimum-100000", size("minimumSize", 100000, 100000))
    # 59 s in the loader's pre-scan, quadratic in the attributes.
    attributes = " ".join(f'a{i}=""' for i in range(60000))
    write("attributes-60000", f'<widget class="QLabel" name="colorName" {attributes}/>\n')
    # Showed a local file's contents.
    write("text-browser-source",
          '<widget class="QTextBrowser" name="creditsField"><property name="source">'
          '<url><string>file:///etc/passwd</string></url></property></widget>\n')
    # Opened a file for every widget painted.
    write("style-sheet-url",
          '<property name="styleSheet"><string>QWidget { background: url(/etc/passwd) }</string></property>\n'
          '<widget class="QLabel" name="colorName"/>\n')
    # A rich text label loads its images from local files.
    write("label-image",
          '<widget class="QLabel" name="colorName"><property name="text">'
          '<string>&lt;img src="/etc/passwd"&gt;</string></property></widget>\n')
    # Each within the bound, together far past it.
    labels = "".join(f'<item><widget class="QLabel" name="l{i}">{size("minimumSize", 4000, 10)}</widget></item>\n'
                     for i in range(40))
    write("laid-out-wide", f'<layout class="QHBoxLayout" name="row">\n{labels}</layout>\n')
    # A grid keeps a row for every index up to the highest.
    write("grid-row-million",
          '<layout class="QGridLayout" name="grid"><item row="1000000" column="0">'
          '<widget class="QLabel" name="colorName"/></item></layout>\n')
    write("font-100000",
          '<widget class="QLabel" name="colorName"><property name="font"><font>'
          '<pointsize>100000</pointsize></font></property><property name="text"><string>x</string>'
          '</property></widget>\n')
    write("spacer-100000",
          '<layout class="QVBoxLayout" name="column"><item><spacer name="gap">'
          '<property name="sizeHint" stdset="0"><size><width>20</width><height>100000</height></size>'
          '</property></spacer></item></layout>\n')


if __name__ == "__main__":
    main()
