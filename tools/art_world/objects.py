"""Standing world objects: trees, stones, props, decorations."""
import math
import random

from svgkit import *

U = 128


def canopy_layers(doc, circles, base, mid, light, speck=None, seed=1, steps=160):
    """A round leafy mass: dark base with the outline, a mid tone up-left, highlights, clumps."""
    doc.add(path(poly_d(puffs_path(circles, steps)), fill=base, stroke=OUT))
    mid_c = [(x - 4, y - 5, r - 9) for x, y, r in circles if r > 12]
    doc.add(path(poly_d(puffs_path(mid_c, steps)), fill=mid))
    rnd = random.Random(seed)
    # highlight puffs on the upper-left of the larger lobes
    for x, y, r in circles:
        if r < 20:
            continue
        doc.add(ellipse(x - r * 0.35, y - r * 0.4, r * 0.42, r * 0.3, fill=light, rot=-25))
    # leaf clump marks: short arcs in the dark tone
    for x, y, r in circles:
        for _ in range(2):
            a = rnd.uniform(0.2, 2.6)
            px, py = x + r * 0.45 * math.cos(a), y + r * 0.45 * math.sin(a)
            doc.add(path(f"M{f(px - 7)} {f(py)} Q{f(px)} {f(py + 6)} {f(px + 7)} {f(py)}", stroke=base, sw=3))
    if speck:
        for x, y, r in circles[:3]:
            doc.add(circle(x - r * 0.55, y - r * 0.15, 2.5, fill=speck))


def trunk(doc, cx, base_y, top_y, w, flare=10):
    half = w / 2
    d = (f"M{f(cx - half - flare)} {f(base_y)} Q{f(cx - half)} {f(base_y - 6)} {f(cx - half)} {f(base_y - 22)} "
         f"L{f(cx - half + 3)} {f(top_y)} L{f(cx + half - 3)} {f(top_y)} L{f(cx + half)} {f(base_y - 22)} "
         f"Q{f(cx + half)} {f(base_y - 6)} {f(cx + half + flare)} {f(base_y)} Z")
    doc.add(path(d, fill=WOOD[0], stroke=OUT))
    # shade on the right, bark lines
    d2 = (f"M{f(cx + 2)} {f(top_y + 2)} L{f(cx + half - 4)} {f(top_y + 2)} L{f(cx + half - 1.5)} {f(base_y - 22)} "
          f"Q{f(cx + half - 1)} {f(base_y - 5)} {f(cx + half + flare - 3)} {f(base_y - 1.5)} "
          f"L{f(cx + 6)} {f(base_y - 1.5)} Z")
    doc.add(path(d2, fill=WOOD[1]))
    doc.add(path(f"M{f(cx - 5)} {f(base_y - 12)} L{f(cx - 4)} {f(base_y - 34)}", stroke=WOOD[2], sw=2.5))
    doc.add(path(f"M{f(cx + 7)} {f(base_y - 28)} L{f(cx + 8)} {f(base_y - 50)}", stroke=WOOD[2], sw=2.5))
    doc.add(path(f"M{f(cx - half + 5)} {f(top_y + 6)} L{f(cx - half + 6)} {f(base_y - 30)}",
                 stroke=WOOD_LIGHT, sw=3))


# ------------------------------------------------------------------ trees

def oak():
    W, H = 179, 256
    doc = Doc(W, H)
    cx = W / 2
    doc.add(shadow(cx, H - 12, 56, 12))
    trunk(doc, cx, H - 10, 150, 30)
    circles = [(cx, 78, 54), (cx - 44, 112, 40), (cx + 44, 110, 42), (cx - 20, 140, 38), (cx + 24, 142, 36),
               (cx - 32, 64, 34), (cx + 34, 62, 34)]
    canopy_layers(doc, circles, LEAF[2], LEAF[1], LEAF[0], seed=3)
    save("world/resources/Tree_Oak", doc, "oak 1.4x2.0 units, pivot bottom middle")


def pine():
    W, H = 179, 282
    doc = Doc(W, H)
    cx = W / 2
    doc.add(shadow(cx, H - 12, 50, 11))
    trunk(doc, cx, H - 10, 210, 24, flare=8)
    tiers = [(226, 80, 92), (176, 66, 84), (128, 50, 76), (84, 34, 64)]  # (bottom y, half width, height)
    dark, mid, light = LEAF[2], LEAF[1], LEAF[0]
    for by, hw, h in tiers:
        ty = by - h
        # scalloped bottom edge, rounded tip
        n = 5
        bottom = []
        for i in range(n + 1):
            x = cx + hw - 2 * hw * i / n
            bottom.append(f"L{f(x)} {f(by)}" if i == 0 else
                          f"Q{f(x + hw / n)} {f(by + 9)} {f(x)} {f(by)}")
        d = (f"M{f(cx - 5)} {f(ty + 4)} Q{f(cx)} {f(ty - 3)} {f(cx + 5)} {f(ty + 4)} "
             f"L{f(cx + hw)} {f(by)} " + " ".join(bottom[1:]) + " Z")
        doc.add(path(d, fill=dark, stroke=OUT))
        # mid tone on the left two thirds
        d2 = (f"M{f(cx - 3)} {f(ty + 7)} L{f(cx + hw * 0.25)} {f(by - 8)} "
              f"Q{f(cx - hw * 0.2)} {f(by - 2)} {f(cx - hw + 8)} {f(by - 4)} Z")
        doc.add(path(d2, fill=mid))
        d3 = (f"M{f(cx - 4)} {f(ty + 12)} L{f(cx - hw * 0.55)} {f(by - 10)} "
              f"Q{f(cx - hw * 0.45)} {f(by - 14)} {f(cx - hw * 0.25)} {f(by - 14)} Z")
        doc.add(path(d3, fill=light))
    save("world/resources/Tree_Pine", doc, "pine 1.4x2.2 units, pivot bottom middle")


def stump():
    W, H = 102, 77
    doc = Doc(W, H)
    cx = W / 2
    doc.add(shadow(cx, H - 10, 40, 9))
    top = 30
    d = (f"M{f(cx - 34)} {f(top)} L{f(cx - 32)} {f(H - 20)} Q{f(cx - 40)} {f(H - 10)} {f(cx - 42)} {f(H - 9)} "
         f"Q{f(cx)} {f(H - 2)} {f(cx + 42)} {f(H - 9)} Q{f(cx + 38)} {f(H - 12)} {f(cx + 32)} {f(H - 20)} "
         f"L{f(cx + 34)} {f(top)} Z")
    doc.add(path(d, fill=WOOD[1], stroke=OUT))
    doc.add(path(f"M{f(cx - 30)} {f(top + 6)} L{f(cx - 28)} {f(H - 20)} Q{f(cx - 20)} {f(H - 14)} {f(cx - 12)} "
                 f"{f(H - 14)} L{f(cx - 14)} {f(top + 10)} Z", fill=WOOD[0]))
    doc.add(path(f"M{f(cx + 10)} {f(top + 12)} L{f(cx + 11)} {f(H - 16)}", stroke=WOOD[2], sw=2.5))
    doc.add(ellipse(cx, top, 34, 13, fill="#E8C48E", stroke=OUT))
    doc.add(ellipse(cx, top, 24, 8.5, fill="none", stroke=WOOD_LIGHT, sw=2.5))
    doc.add(ellipse(cx, top, 13, 4.5, fill="none", stroke=WOOD_LIGHT, sw=2.5))
    doc.add(circle(cx, top, 2.2, fill=WOOD[1]))
    save("world/resources/Tree_Stump", doc, "stump 0.8x0.6 units, pivot bottom middle")


# fruit slot positions (pixels from the top-left), shared by the bare and the full fruit tree
FRUIT_SLOTS = [(58, 70), (128, 62), (40, 122), (100, 104), (160, 118), (76, 150), (136, 152), (104, 40)]


def fruit_tree(name, fruit=None):
    W, H = 205, 256
    doc = Doc(W, H)
    cx = W / 2
    doc.add(shadow(cx, H - 12, 62, 13))
    trunk(doc, cx, H - 10, 160, 30)
    # a forked branch peeking out under the canopy
    doc.add(path(f"M{f(cx - 4)} 172 Q{f(cx - 20)} 160 {f(cx - 34)} 162", stroke=OUT, sw=9))
    doc.add(path(f"M{f(cx - 4)} 172 Q{f(cx - 20)} 160 {f(cx - 34)} 162", stroke=WOOD[0], sw=4))
    circles = [(cx, 80, 56), (cx - 52, 112, 42), (cx + 52, 112, 42), (cx - 24, 146, 38), (cx + 28, 146, 38),
               (cx - 40, 66, 34), (cx + 40, 64, 36)]
    canopy_layers(doc, circles, "#3F8F3E", "#58AD4F", "#7CC46A", seed=9)
    if fruit:
        main, dark, hi = fruit
        for (x, y) in FRUIT_SLOTS:
            doc.add(circle(x, y, 11, fill=main, stroke=OUT))
            doc.add(path(f"M{f(x - 7)} {f(y + 6)} Q{f(x + 3)} {f(y + 12)} {f(x + 9)} {f(y + 2)} "
                         f"Q{f(x + 6)} {f(y + 9)} {f(x - 7)} {f(y + 6)} Z", fill=dark))
            doc.add(ellipse(x - 4, y - 4, 3.5, 2.5, fill=hi, rot=-35))
            doc.add(path(f"M{f(x)} {f(y - 10)} L{f(x + 1)} {f(y - 15)}", stroke=OUT, sw=2.5))
            doc.add(path(f"M{f(x + 1)} {f(y - 13)} Q{f(x + 8)} {f(y - 19)} {f(x + 11)} {f(y - 14)} "
                         f"Q{f(x + 6)} {f(y - 10)} {f(x + 1)} {f(y - 13)} Z", fill=LEAF[0], stroke=OUT, sw=2))
    save(f"world/resources/{name}", doc, "fruit tree 1.6x2.0 units, pivot bottom middle")


# ------------------------------------------------------------------ stones

def stone(name, ore=False, damaged=False):
    W, H = 115, 90
    doc = Doc(W, H)
    cx = W / 2
    doc.add(shadow(cx, H - 11, 48, 10))
    if ore:
        base, top, low, hi = "#8E8A96", "#A9A6B2", "#67636F", "#C4C2CC"
    else:
        base, top, low, hi = STONE[1], STONE[0], STONE[2], STONE_LIGHT
    if not damaged:
        outline = [(10, 70), (14, 42), (30, 22), (52, 12), (78, 16), (98, 32), (106, 56), (100, 76),
                   (74, 84), (40, 84), (18, 80)]
    else:
        # a chunk knocked off the top right
        outline = [(10, 70), (14, 42), (30, 22), (52, 12), (66, 16), (70, 30), (86, 34), (100, 40), (106, 58),
                   (100, 76), (74, 84), (40, 84), (18, 80)]
    doc.add(path(smooth_closed(outline, 0.25), fill=base, stroke=OUT))
    if not damaged:
        doc.add(path(smooth_closed([(16, 44), (30, 25), (52, 15), (77, 19), (94, 34), (70, 38), (44, 44), (26, 50)],
                                   0.3), fill=top))
    else:
        doc.add(path(smooth_closed([(16, 44), (30, 25), (52, 15), (64, 19), (66, 32), (52, 40), (30, 48)], 0.3),
                     fill=top))
        doc.add(path(poly_d([(70, 32), (86, 36), (99, 43), (84, 46)]), fill=low))
    doc.add(path(smooth_closed([(14, 70), (40, 74), (70, 72), (102, 60), (99, 75), (74, 82), (40, 82), (18, 78)],
                               0.3), fill=low))
    doc.add(ellipse(34, 32, 8, 4.5, fill=hi, rot=-30))
    doc.add(path("M44 44 L70 38 L94 34", stroke=OUT, sw=2, so=0.3))
    if ore:
        # a golden vein with nuggets
        vein = "M20 60 L34 52 L44 58 L58 46 L70 54 L84 44 L96 50"
        doc.add(path(vein, stroke=OUT, sw=9))
        doc.add(path(vein, stroke=ORANGE, sw=5))
        doc.add(path("M34 52 L44 58 L58 46", stroke=GOLD_LIGHT, sw=2))
        for (x, y, r) in [(30, 40, 5), (76, 62, 4.5), (60, 28, 3.5)]:
            doc.add(path(poly_d([(x, y - r), (x + r, y), (x, y + r), (x - r, y)]), fill=ORANGE, stroke=OUT, sw=2))
            doc.add(circle(x - r * 0.3, y - r * 0.3, r * 0.3, fill=GOLD_LIGHT))
    if damaged:
        doc.add(path("M52 16 L48 30 L56 38 L50 52", stroke=OUT, sw=2.5))
        doc.add(path("M100 58 L88 62 L84 72", stroke=OUT, sw=2.5))
        # fragments on the ground
        for (x, y, s) in [(14, 84, 5), (104, 82, 6), (92, 86, 4)]:
            doc.add(path(poly_d([(x - s, y), (x - s * 0.4, y - s), (x + s, y - s * 0.5), (x + s * 0.7, y + s * 0.4)]),
                         fill=base, stroke=OUT, sw=2))
    kind = "Ore" if ore else "Grey"
    save(f"world/resources/{name}", doc, f"{kind.lower()} stone 0.9x0.7 units, pivot bottom middle")


# ------------------------------------------------------------------ decorations

def flower(name, petal, petal_dark):
    W, H = 51, 51
    doc = Doc(W, H)
    doc.add(shadow(25, 45, 14, 4))
    doc.add(path("M25 44 Q24 34 26 24", stroke=OUT, sw=5))
    doc.add(path("M25 44 Q24 34 26 24", stroke=LEAF[1], sw=2.5))
    doc.add(path("M25 38 Q16 36 12 28 Q21 28 25 36 Z", fill=LEAF[0], stroke=OUT, sw=2))
    doc.add(path("M26 40 Q34 36 38 30 Q29 30 26 38 Z", fill=LEAF[1], stroke=OUT, sw=2))
    ps = []
    for i in range(5):
        a = -math.pi / 2 + i * 2 * math.pi / 5
        ps.append((26 + 8 * math.cos(a), 18 + 8 * math.sin(a), a))
    for x, y, a in ps:
        doc.add(ellipse(x, y, 6, 5, fill=petal, stroke=OUT, sw=2, rot=math.degrees(a)))
    for x, y, a in ps[1:3]:
        doc.add(ellipse(x, y, 3.5, 2.5, fill=petal_dark, rot=math.degrees(a)))
    doc.add(circle(26, 18, 4.5, fill="#FFD77A", stroke=OUT, sw=2))
    save(f"world/decor/{name}", doc, "flower 0.4x0.4 units, pivot bottom middle")


def bush(name, seed, berries=False):
    W, H = 115, 90
    doc = Doc(W, H)
    doc.add(shadow(57, 78, 48, 9))
    circles = [(57, 44, 28), (30, 56, 22), (84, 56, 22), (44, 62, 20), (72, 64, 20)]
    if seed == 2:
        circles = [(50, 46, 26), (78, 52, 24), (28, 60, 18), (60, 64, 20), (92, 66, 14)]
    canopy_layers(doc, circles, LEAF[2], LEAF[1], LEAF[0], seed=seed, steps=120)
    if berries:
        for (x, y) in [(40, 44), (64, 36), (80, 54), (52, 62), (30, 60)]:
            doc.add(circle(x, y, 4.5, fill=RED, stroke=OUT, sw=2))
            doc.add(circle(x - 1.3, y - 1.3, 1.3, fill="#F5A38B"))
    save(f"world/decor/{name}", doc, "bush 0.9x0.7 units, pivot bottom middle")


def rock_small(name, seed):
    W, H = 51, 38
    doc = Doc(W, H)
    doc.add(shadow(25, 31, 20, 5))
    if seed == 0:
        o = [(6, 28), (8, 16), (18, 8), (32, 8), (44, 18), (44, 28), (30, 32), (14, 32)]
    else:
        o = [(8, 28), (12, 18), (22, 12), (30, 14), (40, 22), (42, 30), (24, 32)]
    doc.add(path(smooth_closed(o, 0.3), fill=STONE[1], stroke=OUT, sw=2.5))
    doc.add(ellipse(20, 16, 7, 3.5, fill=STONE[0], rot=-15))
    doc.add(path("M12 28 Q26 31 41 26", stroke=STONE[2], sw=3))
    save(f"world/decor/{name}", doc, "small rock 0.4x0.3 units, pivot bottom middle")


def grass_tuft():
    W, H = 51, 38
    doc = Doc(W, H)
    doc.add(shadow(25, 33, 16, 3.5))
    d = "M10 33 Q10 20 4 12 Q16 18 18 30 Q18 14 24 4 Q28 18 27 30 Q32 16 42 12 Q36 22 38 33 Z"
    doc.add(path(d, fill=GRASS[1], stroke=OUT, sw=2.5))
    doc.add(path("M18 30 Q18 16 23 8 M27 30 Q30 20 38 15", stroke=GRASS[0], sw=2))
    save("world/decor/Grass_Tuft", doc, "grass tuft 0.4x0.3 units, pivot bottom middle")


def fence_piece():
    W, H = 128, 90
    doc = Doc(W, H)
    doc.add(rect(6, 78, 116, 8, rx=4, fill="#000", fo=0.2))
    for x0 in (0, 64):
        pass
    # rails run the whole cell so pieces join; posts sit at the cell's left edge and middle
    for y in (34, 58):
        doc.add(rect(1.5, y, 125, 11, rx=4, fill=WOOD[0], stroke=OUT))
        doc.add(rect(4, y + 2, 120, 3, rx=1.5, fill=WOOD_LIGHT))
    for x in (14, 78):
        doc.add(path(f"M{x - 8} 82 L{x - 8} 22 L{x} 14 L{x + 8} 22 L{x + 8} 82 Z", fill=WOOD[0], stroke=OUT))
        doc.add(path(f"M{x + 1} 20 L{x + 5} 24 L{x + 5} 80 L{x + 1} 80 Z", fill=WOOD[1]))
        doc.add(path(f"M{x - 5} 24 L{x - 5} 76", stroke=WOOD_LIGHT, sw=2.5))
    save("world/decor/Fence_H", doc, "fence piece 1.0x0.7 units, pivot bottom middle; pieces join side by side")


def fence_post():
    W, H = 38, 90
    doc = Doc(W, H)
    doc.add(ellipse(19, 82, 13, 4, fill="#000", fo=0.2))
    x = 19
    doc.add(path(f"M{x - 8} 82 L{x - 8} 22 L{x} 14 L{x + 8} 22 L{x + 8} 82 Z", fill=WOOD[0], stroke=OUT))
    doc.add(path(f"M{x + 1} 20 L{x + 5} 24 L{x + 5} 80 L{x + 1} 80 Z", fill=WOOD[1]))
    doc.add(path(f"M{x - 5} 24 L{x - 5} 76", stroke=WOOD_LIGHT, sw=2.5))
    save("world/decor/Fence_Post", doc, "fence post 0.3x0.7 units, pivot bottom middle")


def palm():
    W, H = 205, 282
    doc = Doc(W, H)
    doc.add(shadow(92, H - 12, 40, 10))
    cx, cy = 112, 100
    # curved trunk: a thick outlined stroke with ring marks
    pts_ = [(92, H - 12), (94, 222), (100, 170), (108, 128), (cx, cy + 6)]
    d = smooth_open(pts_)
    doc.add(path(d, stroke=OUT, sw=25))
    doc.add(path(d, stroke=WOOD[0], sw=19))
    doc.add(path(smooth_open([(p[0] + 5, p[1]) for p in pts_]), stroke=WOOD[1], sw=7))
    for i in range(1, 9):
        t = i / 9
        y = (H - 14) + (cy + 14 - (H - 14)) * t
        x = 92 + (cx - 92) * t ** 1.8
        doc.add(path(f"M{f(x - 8)} {f(y + 1)} Q{f(x)} {f(y + 5)} {f(x + 8)} {f(y)}", stroke=WOOD[2], sw=2.5))
    fronds = [(200, 84, 30), (160, 88, 14), (118, 70, 6), (62, 70, 6), (20, 88, 14), (-20, 84, 30)]
    for ang, L, droop in fronds:
        a = math.radians(-ang)
        tip = (cx + L * math.cos(a), cy + L * math.sin(a) + droop)
        mid = (cx + L * 0.5 * math.cos(a), cy + L * 0.5 * math.sin(a) - 10)
        nx, ny = -math.sin(a), math.cos(a)
        w = 15
        d = (f"M{f(cx)} {f(cy)} Q{f(mid[0] - nx * w)} {f(mid[1] - ny * w)} {f(tip[0])} {f(tip[1])} "
             f"Q{f(mid[0] + nx * w)} {f(mid[1] + ny * w)} {f(cx)} {f(cy)} Z")
        doc.add(path(d, fill=LEAF[1], stroke=OUT))
        doc.add(path(f"M{f(cx)} {f(cy)} Q{f(mid[0])} {f(mid[1])} {f(tip[0])} {f(tip[1])}", stroke=LEAF[2], sw=2.5))
        doc.add(path(f"M{f(cx + (mid[0] - cx) * 0.3)} {f(cy + (mid[1] - cy) * 0.3 - 3)} "
                     f"Q{f(mid[0] - nx * w * 0.5)} {f(mid[1] - ny * w * 0.5)} "
                     f"{f((mid[0] + tip[0]) / 2)} {f((mid[1] + tip[1]) / 2 - 3)}", stroke=LEAF_LIGHT, sw=3))
    for (x, y) in [(104, 108), (118, 110), (111, 116)]:
        doc.add(circle(x, y, 8, fill="#8A6A3A", stroke=OUT, sw=2.5))
        doc.add(circle(x - 2.5, y - 2.5, 2.2, fill=WOOD_LIGHT))
    save("world/decor/Palm", doc, "palm 1.6x2.2 units, pivot bottom middle (decoration)")


def shell():
    W, H = 38, 32
    doc = Doc(W, H)
    doc.add(ellipse(19, 27, 14, 3.5, fill="#000", fo=0.2))
    doc.add(path("M5 26 Q4 8 19 6 Q34 8 33 26 Q19 30 5 26 Z", fill="#F7C9B8", stroke=OUT, sw=2.5))
    doc.add(path("M19 27 L19 9 M12 26 L10 12 M26 26 L28 12", stroke="#E0A090", sw=2))
    doc.add(ellipse(12, 14, 3, 2, fill="#FFE9E0"))
    save("world/decor/Shell", doc, "shell 0.3x0.25 units, pivot bottom middle")


def main():
    oak()
    pine()
    stump()
    fruit_tree("Fruiter_Tree")
    fruit_tree("Fruiter_Apple", (RED, RED_DARK, "#F5A38B"))
    fruit_tree("Fruiter_Orange", (ORANGE, ORANGE_DARK, "#FFD9A0"))
    fruit_tree("Fruiter_Peach", ("#F5A38B", "#E07F6A", "#FFE0D0"))
    stone("Stone_Grey")
    stone("Stone_Grey_Damaged", damaged=True)
    stone("Stone_Ore", ore=True)
    stone("Stone_Ore_Damaged", ore=True, damaged=True)
    flower("Flower_Red", RED, RED_DARK)
    flower("Flower_Yellow", "#FFE07A", ORANGE)
    flower("Flower_Purple", "#B89AE0", PURPLE)
    bush("Bush_0", 1)
    bush("Bush_1", 2)
    bush("Bush_Berry", 1, berries=True)
    rock_small("Rock_Small_0", 0)
    rock_small("Rock_Small_1", 1)
    grass_tuft()
    fence_piece()
    fence_post()
    palm()
    shell()


if __name__ == "__main__":
    main()
