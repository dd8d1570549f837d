"""Lay out a small test island from the ground tiles (the same neighbour rules as docs/art.md)."""
import random
import sys

from compose import inline, write

MAPS = {}
MAPS["big"] = """
..............
..SSSSSS......
.SSGGGGSS.....
.SGGGGGGSSSS..
.SGGGGGGGGSS..
.SSGGGGGGGSS..
..SSGGPPPGS...
...SSGGGGSS...
....SSSSSS....
..............
"""

MAPS["small"] = """
.......
.SSSS..
.SGGSS.
.SGPPP.
.SSGPS.
..SSSS.
.......
"""
G = "world/ground"


def main(out, which):
    rows = [r for r in MAPS[which].strip("\n").split("\n")]
    H, W = len(rows), len(rows[0])
    rnd = random.Random(4)

    def at(x, y):
        if 0 <= y < H and 0 <= x < W:
            return rows[y][x]
        return "."

    def land(x, y):
        return at(x, y) != "."

    def grass(x, y):
        return at(x, y) in "GP"

    def auto(x, y, solid):
        n, e, s, w = solid(x, y - 1), solid(x + 1, y), solid(x, y + 1), solid(x - 1, y)
        if not n and not e:
            return "NE"
        if not e and not s:
            return "SE"
        if not s and not w:
            return "SW"
        if not w and not n:
            return "NW"
        if not n:
            return "N"
        if not e:
            return "E"
        if not s:
            return "S"
        if not w:
            return "W"
        if not solid(x + 1, y - 1):
            return "NE_In"
        if not solid(x + 1, y + 1):
            return "SE_In"
        if not solid(x - 1, y + 1):
            return "SW_In"
        if not solid(x - 1, y - 1):
            return "NW_In"
        return None

    parts = []
    for y in range(H):
        for x in range(W):
            parts.append(inline(f"{G}/Water_Deep_{rnd.randrange(2)}", x * 128, y * 128)[0])
    for y in range(H):
        for x in range(W):
            if not land(x, y):
                continue
            a = auto(x, y, land)
            parts.append(inline(f"{G}/Shore_{a}" if a else f"{G}/Sand_{rnd.randrange(3)}", x * 128, y * 128)[0])
    for y in range(H):
        for x in range(W):
            if not grass(x, y):
                continue
            a = auto(x, y, grass)
            parts.append(inline(f"{G}/GrassEdge_{a}" if a else f"{G}/Grass_{rnd.randrange(4)}", x * 128, y * 128)[0])
    for y in range(H):
        for x in range(W):
            if at(x, y) != "P":
                continue
            conn = "".join(s for s, (dx, dy) in zip("NESW", ((0, -1), (1, 0), (0, 1), (-1, 0)))
                           if at(x + dx, y + dy) == "P")
            parts.append(inline(f"{G}/Path_{conn or 'Dot'}", x * 128, y * 128)[0])
    write(out, W * 128, H * 128, parts)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else 'big')
