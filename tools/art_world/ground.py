"""Ground tiles: grass, sand, water, shore and grass-edge autotiles, paths, bridge."""
import math
import random

from svgkit import *

T = 128
D = 40          # distance of a shore line from the cell side it faces
R_OUT = T - D   # radius of an outer corner, centred on the cell corner opposite the water
R_IN = D        # radius of an inner corner, centred on the cell corner where the water is

SET = "world/ground"


# ------------------------------------------------------------------ textures (seamless details)

def grass_details(doc, seed, dense=1.0, region=None):
    rnd = random.Random(seed)
    items = []
    n = int(9 * dense)
    for _ in range(n):
        x, y = rnd.uniform(0, T), rnd.uniform(0, T)
        s = rnd.uniform(0.8, 1.25)
        col = GRASS[1] if rnd.random() < 0.7 else GRASS[2]
        for (px, py) in wrap_positions(x, y, 14):
            if region and not region(px, py):
                continue
            # a tuft of three blades
            d = (f"M{f(px - 7 * s)} {f(py)} Q{f(px - 6 * s)} {f(py - 7 * s)} {f(px - 3 * s)} {f(py - 10 * s)} "
                 f"Q{f(px - 3 * s)} {f(py - 4 * s)} {f(px - 1 * s)} {f(py - 1 * s)} "
                 f"Q{f(px)} {f(py - 9 * s)} {f(px + 2 * s)} {f(py - 13 * s)} "
                 f"Q{f(px + 3 * s)} {f(py - 5 * s)} {f(px + 3 * s)} {f(py - 1 * s)} "
                 f"Q{f(px + 5 * s)} {f(py - 6 * s)} {f(px + 8 * s)} {f(py - 8 * s)} "
                 f"Q{f(px + 6 * s)} {f(py - 3 * s)} {f(px + 6 * s)} {f(py)} Z")
            items.append(path(d, fill=col))
    for _ in range(int(6 * dense)):
        x, y = rnd.uniform(0, T), rnd.uniform(0, T)
        r = rnd.uniform(3, 6)
        for (px, py) in wrap_positions(x, y, 8):
            if region and not region(px, py):
                continue
            items.append(ellipse(px, py, r * 1.4, r * 0.8, fill=GRASS_LIGHT, fo=0.7))
    doc.add(items)


def sand_details(doc, seed, dense=1.0, region=None, shells=False):
    rnd = random.Random(seed)
    items = []
    for _ in range(int(14 * dense)):
        x, y = rnd.uniform(0, T), rnd.uniform(0, T)
        r = rnd.uniform(1.2, 2.6)
        for (px, py) in wrap_positions(x, y, 4):
            if region and not region(px, py):
                continue
            items.append(circle(px, py, r, fill=SAND[1]))
    for _ in range(int(5 * dense)):
        x, y = rnd.uniform(0, T), rnd.uniform(0, T)
        for (px, py) in wrap_positions(x, y, 12):
            if region and not region(px, py):
                continue
            items.append(path(f"M{f(px - 8)} {f(py)} Q{f(px)} {f(py - 4)} {f(px + 8)} {f(py)}",
                              stroke=SAND_LIGHT, sw=2.5))
    if shells:
        for _ in range(2):
            x, y = rnd.uniform(24, 104), rnd.uniform(24, 104)
            if region and not region(x, y):
                continue
            a = rnd.uniform(-40, 40)
            items.append(group([
                path(f"M{f(x - 6)} {f(y + 3)} Q{f(x - 6)} {f(y - 6)} {f(x)} {f(y - 6)} "
                     f"Q{f(x + 6)} {f(y - 6)} {f(x + 6)} {f(y + 3)} Z", fill="#F7C9B8"),
                path(f"M{f(x)} {f(y + 3)} L{f(x)} {f(y - 4)} M{f(x - 3)} {f(y + 3)} L{f(x - 4)} {f(y - 3)} "
                     f"M{f(x + 3)} {f(y + 3)} L{f(x + 4)} {f(y - 3)}", stroke="#E0A090", sw=1.2),
            ], transform=rot(a, x, y)))
    doc.add(items)


def water_details(doc, seed, deep, region=None):
    rnd = random.Random(seed)
    items = []
    light = WATER[1] if deep else WATER_LIGHT
    sparkle = WATER[0] if deep else FOAM
    for i in range(6):
        x, y = rnd.uniform(0, T), rnd.uniform(0, T)
        w = rnd.uniform(10, 16)
        for (px, py) in wrap_positions(x, y, 20):
            if region and not region(px, py):
                continue
            items.append(path(f"M{f(px - w)} {f(py)} Q{f(px - w / 2)} {f(py - 5)} {f(px)} {f(py)} "
                              f"Q{f(px + w / 2)} {f(py + 5)} {f(px + w)} {f(py)}",
                              stroke=light, sw=3))
    for i in range(3):
        x, y = rnd.uniform(0, T), rnd.uniform(0, T)
        for (px, py) in wrap_positions(x, y, 6):
            if region and not region(px, py):
                continue
            items.append(path(f"M{f(px - 4)} {f(py)} L{f(px + 4)} {f(py)}", stroke=sparkle, sw=2.5, so=0.8))
    doc.add(items)


def tile_grass(name, seed, flowers=False):
    doc = Doc(T, T)
    doc.add(rect(0, 0, T, T, fill=GRASS[0]))
    grass_details(doc, seed)
    if flowers:
        rnd = random.Random(seed + 99)
        for _ in range(3):
            x, y = rnd.uniform(20, 108), rnd.uniform(20, 108)
            col = rnd.choice(["#FFFFFF", "#FFE07A", "#F7B3C8"])
            for a in range(5):
                ang = a * 72
                doc.add(ellipse(x + 3.2 * math.cos(math.radians(ang)), y + 3.2 * math.sin(math.radians(ang)),
                                2.6, 2.6, fill=col))
            doc.add(circle(x, y, 1.8, fill=ORANGE))
    save(f"{SET}/{name}", doc, "ground tile 1x1, seamless")


def tile_sand(name, seed, shells=False):
    doc = Doc(T, T)
    doc.add(rect(0, 0, T, T, fill=SAND[0]))
    sand_details(doc, seed, shells=shells)
    save(f"{SET}/{name}", doc, "ground tile 1x1, seamless")


def tile_water(name, seed, deep):
    doc = Doc(T, T)
    doc.add(rect(0, 0, T, T, fill=WATER[2] if deep else WATER[0]))
    water_details(doc, seed, deep)
    save(f"{SET}/{name}", doc, "ground tile 1x1, seamless")


# ------------------------------------------------------------------ edge geometry

def scallop(s, period, amp):
    return amp * abs(math.sin(math.pi * s / period))


def edge_curves(kind, offset_fn, n=64):
    """Points of a curve lying `offset_fn(s)` px beyond the boundary on the water side, in the
    un-rotated frame: 'edge' = water north (boundary y = D), 'outer' = water north and east
    (quarter circle about (0, T)), 'inner' = water only in the north-east corner (quarter circle
    about (T, 0))."""
    ps = []
    if kind == "edge":
        for i in range(n + 1):
            x = T * i / n
            ps.append((x, D - offset_fn(x, 32)))
    elif kind == "outer":
        L = math.pi / 2 * R_OUT
        per = L / 4
        for i in range(n + 1):
            a = math.pi / 2 * i / n           # 0 at (0, D) ... pi/2 at (R_OUT, T)
            s = L * i / n
            r = R_OUT + offset_fn(s, per)
            ps.append((r * math.sin(a), T - r * math.cos(a)))
    elif kind == "inner":
        L = math.pi / 2 * R_IN
        per = L / 2
        for i in range(n + 1):
            a = math.pi / 2 * i / n           # 0 at (T - D, 0) ... pi/2 at (T, D)
            s = L * i / n
            r = R_IN - offset_fn(s, per)      # the water side is towards the centre
            ps.append((T - r * math.cos(a), r * math.sin(a)))
    return ps


def land_region(kind):
    """Closed polygon of the land side, un-rotated, scalloped outline fn = 0."""
    b = edge_curves(kind, lambda s, p: 0)
    if kind == "edge":
        return b + [(T, T), (0, T)]
    if kind == "outer":
        return b + [(0, T)]
    if kind == "inner":
        return [(0, 0)] + b + [(T, T), (0, T)]


def band(kind, o1, o2):
    """Closed band between two offset functions."""
    a = edge_curves(kind, o1)
    b = edge_curves(kind, o2)
    return a + list(reversed(b))


def inside_land(kind, x, y, margin=0):
    if kind == "edge":
        return y > D + margin
    if kind == "outer":
        return math.hypot(x, T - y) < R_OUT - margin
    if kind == "inner":
        return math.hypot(T - x, y) > R_IN + margin


def water_tint(doc, kind, q, colour, a0, reach):
    """A soft tint of shallow water fading out over `reach` px from the shore line."""
    if kind == "edge":
        p1, p2 = rotate_pt((0, D), q), rotate_pt((0, D - reach), q)
        fill = doc.linear([(0, colour, a0), (1, colour, 0)], p1[0], p1[1], p2[0], p2[1])
        region = [(0, 0), (T, 0), (T, D), (0, D)]
    elif kind == "outer":
        c = rotate_pt((0, T), q)
        r2 = R_OUT + reach
        fill = doc.radial([(0, colour, a0), (R_OUT / r2, colour, a0), (1, colour, 0)], c[0], c[1], r2)
        region = [(0, 0), (T, 0), (T, T)] + list(reversed(edge_curves(kind, lambda s, p: 0)))
        region = [(0, 0), (T, 0), (T, T)] + [pp for pp in reversed(edge_curves(kind, lambda s, p: 0))]
    else:
        c = rotate_pt((T, 0), q)
        fill = doc.radial([(0, colour, 0), (1, colour, a0)], c[0], c[1], R_IN)
        region = [(T, 0)] + edge_curves(kind, lambda s, p: 0)
    region = [rotate_pt(p, q) for p in region]
    doc.add(path(poly_d(region), fill=fill))


def rot_poly(ps, q):
    return poly_d([rotate_pt(p, q) for p in ps])


def shore_tile(name, kind, q, seed):
    """Sand meeting water with wet sand, a foam line and a shallow tint; transparent over water."""
    doc = Doc(T, T)
    water_tint(doc, kind, q, WATER_LIGHT, 0.55, D)
    # a faint second foam line out in the water
    dashes = edge_curves(kind, lambda s, p: 22, n=64)
    segs = []
    for i in range(0, 64, 8):
        seg = dashes[i + 2:i + 6]
        segs.append("M" + " L".join(f"{f(x)} {f(y)}" for x, y in (rotate_pt(p, q) for p in seg)))
    doc.add(path(" ".join(segs), stroke=FOAM, sw=3, so=0.55))
    # land
    doc.add(path(rot_poly(land_region(kind), q), fill=SAND[0]))

    def region(x, y):
        # details are placed in the un-rotated frame, then rotated with the rest
        return inside_land(kind, x, y, margin=14)
    inner = Doc(T, T)
    sand_details(inner, seed, region=region)
    doc.add(group(inner.body, transform=f"rotate({q * 90} 64 64)") if q else inner.body)
    # wet sand just inside the line
    doc.add(path(rot_poly(band(kind, lambda s, p: 0, lambda s, p: -9), q), fill=SAND[1]))
    # the foam: a scalloped white band on the water side
    doc.add(path(rot_poly(band(kind, lambda s, p: -3, lambda s, p: 6 + scallop(s, p, 5)), q), fill=FOAM))
    doc.add(path(rot_poly(band(kind, lambda s, p: -3, lambda s, p: 1), q), fill=WHITE, fo=0.9))
    save(f"{SET}/{name}", doc, "shore autotile 1x1 (sand over water, transparent water side)")


def grass_edge_tile(name, kind, q, seed):
    """Grass meeting sand: raised grass with a front lip on faces looking down; transparent on the sand side."""
    doc = Doc(T, T)
    scal = lambda s, p: scallop(s, p / 2, 4)  # noqa: E731
    outline = edge_curves(kind, scal)
    if kind == "edge":
        land = outline + [(T, T), (0, T)]
    elif kind == "outer":
        land = outline + [(0, T)]
    else:
        land = [(0, 0)] + outline + [(T, T), (0, T)]
    land = [rotate_pt(p, q) for p in land]
    # soft shadow on the sand, then the lip (the grass seen from the front), then the top
    doc.add(path(poly_d([(x, min(T, y + 12)) for x, y in land]), fill="#000", fo=0.12))
    doc.add(path(poly_d([(x, min(T, y + 8)) for x, y in land]), fill=GRASS[2]))
    doc.add(path(poly_d(land), fill=GRASS[0]))

    def region(x, y):
        return inside_land(kind, x, y, margin=16)
    inner = Doc(T, T)
    grass_details(inner, seed, region=region)
    doc.add(group(inner.body, transform=f"rotate({q * 90} 64 64)") if q else inner.body)
    # a light rim along the edge catches the sun
    rim = [rotate_pt(p, q) for p in band(kind, lambda s, p: scal(s, p) - 0.5, lambda s, p: scal(s, p) - 5)]
    doc.add(path(poly_d(rim), fill=GRASS_LIGHT, fo=0.6))
    save(f"{SET}/{name}", doc, "grass-edge autotile 1x1 (grass over sand, transparent sand side)")


# naming: the side(s) where the lower ground (water or sand) lies
EDGE_Q = {"N": 0, "E": 1, "S": 2, "W": 3}
OUTER_Q = {"NE": 0, "SE": 1, "SW": 2, "NW": 3}


def autotiles(prefix, fn, seed):
    for k, q in EDGE_Q.items():
        fn(f"{prefix}_{k}", "edge", q, seed + q)
    for k, q in OUTER_Q.items():
        fn(f"{prefix}_{k}", "outer", q, seed + 10 + q)
        fn(f"{prefix}_{k}_In", "inner", q, seed + 20 + q)


# ------------------------------------------------------------------ paths

PATH = "#E3C383"
PATH_RIM = "#CDA56C"
PATH_LIGHT = "#EED49A"


def path_tile(conn, seed):
    """A dirt path overlay on grass; `conn` is the set of sides it runs out to (N, E, S, W)."""
    doc = Doc(T, T)
    lo, hi = 34, 94
    c = T / 2
    arms = []  # arms run from the middle to the side, square-ended so they meet the next cell's arm
    if "N" in conn:
        arms.append((lo, 0, hi, c))
    if "S" in conn:
        arms.append((lo, c, hi, T))
    if "W" in conn:
        arms.append((0, lo, c, hi))
    if "E" in conn:
        arms.append((c, lo, T, hi))
    rects = [(lo, lo, hi, hi)] + arms

    def grown(x0, y0, x1, y1, g):
        # grow away from the middle, but never past the cell's sides
        return (max(0, x0 - g), max(0, y0 - g), min(T, x1 + g), min(T, y1 + g))

    def draw(g, fill):
        x0, y0, x1, y1 = grown(lo, lo, hi, hi, g)
        doc.add(rect(x0, y0, x1 - x0, y1 - y0, rx=14 + g, fill=fill))
        for a in arms:
            x0, y0, x1, y1 = grown(*a, g)
            doc.add(rect(x0, y0, x1 - x0, y1 - y0, fill=fill))
    draw(5, PATH_RIM)
    draw(0, PATH)
    # pebbles and light streaks inside the path
    rnd = random.Random(seed)
    for _ in range(10):
        x, y = rnd.uniform(0, T), rnd.uniform(0, T)
        if any(r[0] + 6 < x < r[2] - 6 and r[1] + 6 < y < r[3] - 6 for r in rects):
            if rnd.random() < 0.5:
                doc.add(ellipse(x, y, 3, 2, fill=PATH_RIM))
            else:
                doc.add(ellipse(x, y, 5, 2, fill=PATH_LIGHT))
    tag = "".join(s for s in "NESW" if s in conn) or "Dot"
    save(f"{SET}/Path_{tag}", doc, "path overlay 1x1 on grass; joins the sides in its name")


# ------------------------------------------------------------------ bridge

def bridge_tile(name, vertical):
    doc = Doc(T, T)
    items = []
    # shadow on the water under the deck
    items.append(rect(0, 30, T, 82, fill="#000", fo=0.18))
    # planks across the way
    for i in range(8):
        x = i * 16
        col = WOOD[0] if i % 2 == 0 else WOOD_LIGHT
        items.append(rect(x + 1, 26, 14, 76, rx=3, fill=col))
        items.append(rect(x + 1, 92, 14, 10, rx=3, fill=WOOD[1]))  # front face of the plank
        items.append(circle(x + 8, 33, 1.6, fill=WOOD[2]))
        items.append(circle(x + 8, 86, 1.6, fill=WOOD[2]))
    # rails
    items.append(rect(0, 18, T, 8, fill=WOOD[1]))
    items.append(rect(0, 18, T, 3, fill=WOOD_LIGHT))
    items.append(rect(0, 102, T, 9, fill=WOOD[2]))
    items.append(rect(0, 102, T, 3, fill=WOOD[1]))
    if vertical:
        # rotate the whole deck; the front faces stay at the bottom of each plank
        doc.add(rect(18, 0, 92, T, fill="#000", fo=0.18))
        its = []
        for i in range(8):
            y = i * 16
            col = WOOD[0] if i % 2 == 0 else WOOD_LIGHT
            its.append(rect(26, y + 1, 76, 12, rx=3, fill=col))
            its.append(rect(26, y + 12, 76, 3, fill=WOOD[1]))
            its.append(circle(33, y + 7, 1.6, fill=WOOD[2]))
            its.append(circle(95, y + 7, 1.6, fill=WOOD[2]))
        its.append(rect(18, 0, 8, T, fill=WOOD[1]))
        its.append(rect(18, 0, 3, T, fill=WOOD_LIGHT))
        its.append(rect(102, 0, 8, T, fill=WOOD[2]))
        its.append(rect(102, 0, 3, T, fill=WOOD[1]))
        doc.add(its)
    else:
        doc.add(items)
    save(f"{SET}/{name}", doc, "bridge deck overlay 1x1 over water, seamless along its way")


def main():
    for i, s in enumerate([11, 23, 37, 41]):
        tile_grass(f"Grass_{i}", s, flowers=(i == 3))
    for i, s in enumerate([5, 17, 29]):
        tile_sand(f"Sand_{i}", s, shells=(i == 2))
    for i, s in enumerate([3, 8]):
        tile_water(f"Water_Deep_{i}", s, True)
        tile_water(f"Water_Shallow_{i}", s + 50, False)
    autotiles("Shore", shore_tile, 100)
    autotiles("GrassEdge", grass_edge_tile, 200)
    for mask in range(16):
        conn = {s for b, s in zip((1, 2, 4, 8), "NESW") if mask & b}
        path_tile(conn, 300 + mask)
    bridge_tile("Bridge_H", False)
    bridge_tile("Bridge_V", True)


if __name__ == "__main__":
    main()
