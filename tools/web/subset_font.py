#!/usr/bin/python3
"""Cuts the game's font down to the glyphs its texts use, for the browser build.

The desktop reads face 1 of /usr/share/fonts/truetype/wqy/wqy-microhei.ttc; the page ships a
collection of the same name whose face 1 holds every character of the content's files (the
language table, the window layouts, every other JSON), of the code's own strings, and printable
ASCII, so every text still shows. Face 0 is the same cut font, so the collection keeps the layout
the code reads.

    subset_font.py FONT.ttc OUT.ttc --face 1 --texts DIR [DIR ...]

Prints how many characters were kept and the sizes before and after.
"""
import argparse
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

TEXT_SUFFIXES = (".json", ".cpp", ".h")


def characters_in(folders):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    # The replacement character and the ellipsis stand in where a text is cut or cannot show.
    chars.update("\ufffd\u2026")
    for folder in folders:
        for root, _dirs, files in os.walk(folder):
            for name in files:
                if not name.endswith(TEXT_SUFFIXES):
                    continue
                with open(os.path.join(root, name), encoding="utf-8", errors="ignore") as f:
                    chars.update(c for c in f.read() if ord(c) >= 0x20 or c == "\n")
    chars.discard("\n")
    return chars


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("font")
    parser.add_argument("out")
    parser.add_argument("--face", type=int, default=1)
    parser.add_argument("--texts", nargs="+", required=True)
    args = parser.parse_args()

    chars = characters_in(args.texts)
    collection = TTCollection(args.font)
    font = collection.fonts[args.face]
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    options.hinting = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)

    out = TTCollection()
    out.fonts = [font, font]
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    out.save(args.out, shareTables=True)
    print(f"font: {len(chars)} characters kept, {os.path.getsize(args.font)} -> "
          f"{os.path.getsize(args.out)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
