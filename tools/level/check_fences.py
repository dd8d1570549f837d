#!/usr/bin/env python3
"""Checks that livestock stay inside their pasture's fences.

Reads the level (content/level/Level.json) and a save dump (the last JSON line of
`tarnwick --dump-saves`), finds each pasture's yard (the cells reachable from the cell in
front of its barn without crossing a blocking cell of tile_Collider or a pasture gate) and
reports every saved animal whose cell lies outside its pasture's yard.

    build/tarnwick --headless --autoplay --frames 180000 --save-dir D --dump-saves > dump.txt
    python3 tools/level/check_fences.py dump.txt

Exit status 0 when every animal is inside, 1 otherwise (or when a yard is not closed).
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
YARD_LIMIT = 400  # cells: a fill larger than this has leaked out of an open fence


def layers(group):
    for layer in group:
        if layer["type"] == "group":
            yield from layers(layer["layers"])
        else:
            yield layer


def load_level(path):
    level = json.load(open(path))
    w, h = level["width"], level["height"]
    blocked, objects = set(), {}
    for layer in layers(level["layers"]):
        if layer["name"] == "tile_Collider":
            for i, gid in enumerate(layer["data"]):
                if gid:
                    row, col = divmod(i, w)
                    blocked.add((col, h - 1 - row))
        if layer["type"] == "objectgroup":
            for o in layer["objects"]:
                objects[o["name"]] = (o["x"] / 128.0, h - o["y"] / 128.0)
    for name, (x, y) in objects.items():
        if name.startswith("PastureGate_"):
            blocked.add((math.floor(x), math.floor(y)))
    return w, h, blocked, objects


def yard(start, blocked, w, h):
    seen, todo = set(), [start]
    while todo and len(seen) <= YARD_LIMIT:
        c = todo.pop()
        if c in seen or c in blocked or not (0 <= c[0] < w and 0 <= c[1] < h):
            continue
        seen.add(c)
        x, y = c
        todo += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
    return seen


def last_json_line(path):
    for line in reversed(open(path, encoding="utf-8").read().splitlines()):
        if line.startswith("{"):
            return json.loads(line)
    raise SystemExit(f"{path}: no save dump (a JSON line) found")


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    w, h, blocked, objects = load_level(os.path.join(ROOT, "content/level/Level.json"))
    buildings = last_json_line(sys.argv[1])["BuildingData"]
    if isinstance(buildings, str):
        buildings = json.loads(buildings)
    if not buildings:
        raise SystemExit("the dump holds no building record")
    bad, counted = 0, 0
    for bid, record in sorted(buildings.items()):  # the record is keyed by building ID
        animals = record.get("animalDatas", [])
        if not animals:
            continue
        bx, by = objects[f"Building_{bid}"]
        cells = yard((math.floor(bx), math.floor(by) - 1), blocked, w, h)
        if len(cells) > YARD_LIMIT:
            print(f"Building_{bid}: the yard is not closed (more than {YARD_LIMIT} cells reachable)")
            bad += 1
            continue
        for a in animals:
            counted += 1
            cell = (math.floor(a["positionX"]), math.floor(a["positionY"]))
            if cell not in cells:
                bad += 1
                print(f"Building_{bid}: animal {a['animalID']} at ({a['positionX']:.2f}, {a['positionY']:.2f})"
                      f" is outside its yard of {len(cells)} cells")
    print(f"{counted} animals checked, {bad} outside their fences")
    return 1 if bad or counted == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
