"""Writes every production and interface picture (see docs/art-production-ui.md).

    python3 tools/art_production_ui/make_all.py
"""
import sys

import buildings
import crops
import drone
import livestock
import svg
import ui

MODULES = [buildings, crops, livestock, drone, ui]

if __name__ == "__main__":
    only = set(sys.argv[1:])
    for m in MODULES:
        if not only or m.__name__ in only:
            m.main()
    print("%d pictures written" % len(svg.WRITTEN))
