#!/usr/bin/env python3
"""Converts the name lists Tintaro ships beside its colour table from the npm
package color-name-lists into property lists of the shipped table's form
(name -> "#rrggbb"), with their origin and licence in a comment at the top,
and writes resources/names/LISTS, the index `tintaro names` and the panel
read.

Run once per new version of the source, and commit the output:

    npm pack color-name-lists@3.33.2 && tar xzf color-name-lists-3.33.2.tgz
    tools/name-lists/convert.py package resources/names

Only lists whose licence lets us redistribute them are taken (CC0 or MIT);
lists of fewer than MIN_NAMES names are left out, since a handful of words
cannot name the colours between them usefully.
"""
import json
import os
import re
import sys
from xml.sax.saxutils import escape

SOURCE = "color-name-lists"
SOURCE_VERSION = "3.33.2"
MIN_NAMES = 40

# The MIT-licensed lists are David Aerne's; the npm packages they come from
# (at the versions color-name-lists 3.33.2 depends on) carry these notices.
MIT_NOTICES = {
    "french": "Copyright (c) 2022 David Aerne (npm recueil-de-couleur 0.11.0)",
    "german": "Copyright (c) 2023 David Aerne (npm farbnamen 0.8.0)",
    "spanish": "Copyright (c) 2023 David Aerne (npm nombres-de-colores 0.6.0)",
}

# key in the source -> (our key, title)
LISTS = {
    "xkcd": ("xkcd", "xkcd colour survey"),
    "nbsIscc": ("iscc-nbs", "ISCC-NBS colour designations"),
    "french": ("french", "French colour names"),
    "german": ("german", "German colour names"),
    "spanish": ("spanish", "Spanish colour names"),
}
MLMC_LANGUAGES = ["english", "french", "german", "spanish", "korean", "chinese", "persian",
                  "russian", "portuguese", "dutch", "swedish", "polish", "finnish", "romanian"]
for language in MLMC_LANGUAGES:
    LISTS[f"mlmc_{language}"] = (f"mlmc-{language}",
                                 f"Many Languages Many Colors: {language.capitalize()}")

HEX = re.compile(r"^#[0-9a-fA-F]{6}$")


def clean_designation(name):
    """An ISCC-NBS designation without its cross-reference ("... see #115")
    or the common name after a comma ("Vivid Blue, ultramarine")."""
    name = re.sub(r"\s+see\s+#\d+\s*$", "", name)
    return name.split(",")[0].strip()


def licence_of(key, meta):
    licence = meta.get("license", "")
    if licence.startswith("CC0"):
        return "CC0-1.0", "dedicated to the public domain (CC0 1.0)"
    if licence == "MIT" and key in MIT_NOTICES:
        return "MIT", MIT_NOTICES[key]
    return None, None


def main(package, out_dir):
    with open(os.path.join(package, "dist", "colorlists.json"), encoding="utf-8") as f:
        data = json.load(f)
    os.makedirs(out_dir, exist_ok=True)
    index = ["# key\tfile\tnames\ttitle\torigin\tlicence\tnotice"]
    for source_key, (key, title) in LISTS.items():
        entries = data["lists"][source_key]
        meta = data["meta"][source_key]
        licence, notice = licence_of(source_key, meta)
        if licence is None:
            sys.exit(f"{source_key}: licence {meta.get('license')!r} is not one we ship")
        names = {}
        for entry in entries:
            name = entry["name"].strip()
            if source_key == "nbsIscc":
                name = clean_designation(name)
            if not HEX.match(entry["hex"]):
                sys.exit(f"{source_key}: {name!r} has no #rrggbb colour: {entry['hex']!r}")
            names.setdefault(name, entry["hex"].lower())
        if len(names) < MIN_NAMES:
            continue
        origin = meta["source"]
        lines = ['<?xml version="1.0" encoding="UTF-8"?>',
                 f"<!-- {escape(title)}: {len(names)} names.",
                 f"     Origin: {escape(origin)}, by way of the npm package {SOURCE} {SOURCE_VERSION}",
                 f"     (list \"{source_key}\"), converted by tools/name-lists/convert.py.",
                 f"     Licence: {licence}; {escape(notice)}. -->",
                 '<plist version="1.0">', "<dict>"]
        for name, hex_text in names.items():
            lines.append(f"\t<key>{escape(name)}</key>")
            lines.append(f"\t<string>{hex_text}</string>")
        lines += ["</dict>", "</plist>", ""]
        with open(os.path.join(out_dir, f"{key}.plist"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
        index.append("\t".join([key, f"{key}.plist", str(len(names)), title, origin, licence, notice]))
    with open(os.path.join(out_dir, "LISTS"), "w", encoding="utf-8") as f:
        f.write("\n".join(index) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: convert.py UNPACKED_PACKAGE OUT_DIR")
    main(sys.argv[1], sys.argv[2])
