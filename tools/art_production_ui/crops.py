"""Farm plot and crop stages (1 x 1 unit, 128 x 128 px).

Crop pictures are named <SpritePrefix>_<stage> (Store_ProductionSpriteConfig): stage 0 is the
freshly sown sprout, the last stage the ripe crop. They stand on the plot with their pivot at
the middle of the base, 12 px above the picture's bottom edge."""
from svg import OUT, Doc, circle, ellipse, fmt, group, line, path, rect, save, shadow

S = 128
BASE = 116
LEAF = ("#7CC46A", "#4FA34A", "#3D8A3C", "#2E6E31")
YOUNG = ("#A8DC8C", "#7CC46A", "#5FAE55")
SOIL = ("#A8703F", "#8A5630", "#6B3F22")


def leaf(x, y, length, width, angle, fill=LEAF[1], shade=LEAF[2], rib=True, sw=2.5):
    L, w = length, width
    d = "M0 0 C%s %s %s %s 0 %s C%s %s %s %s 0 0 Z" % (
        fmt(w), fmt(-L * 0.25), fmt(w * 0.7), fmt(-L * 0.8), fmt(-L),
        fmt(-w * 0.7), fmt(-L * 0.8), fmt(-w), fmt(-L * 0.25))
    half = "M0 0 C%s %s %s %s 0 %s Z" % (fmt(w), fmt(-L * 0.25), fmt(w * 0.7), fmt(-L * 0.8), fmt(-L))
    g = [path(d, fill=fill, stroke=OUT, sw=sw), path(half, fill=shade, op=0.7)]
    if rib:
        g.append(path("M0 -2 Q%s %s 0 %s" % (fmt(w * 0.1), fmt(-L * 0.5), fmt(-L * 0.85)), stroke=shade, sw=2))
    return group(g, tf="translate(%s %s) rotate(%s)" % (fmt(x), fmt(y), fmt(angle)))


def blade(x, y, length, width, bend, fill=LEAF[1], shade=LEAF[2], sw=2.5):
    """A long grass-like blade from (x, y), its tip `bend` px to the side."""
    L, w = length, width
    d = "M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        fmt(x - w / 2), fmt(y), fmt(x - w / 2 + bend * 0.2), fmt(y - L * 0.6), fmt(x + bend), fmt(y - L),
        fmt(x + w / 2 + bend * 0.3), fmt(y - L * 0.5), fmt(x + w / 2), fmt(y))
    inner = "M%s %s Q%s %s %s %s" % (fmt(x + w * 0.1), fmt(y - 2), fmt(x + bend * 0.3), fmt(y - L * 0.55),
                                     fmt(x + bend * 0.9), fmt(y - L * 0.92))
    return [path(d, fill=fill, stroke=OUT, sw=sw), path(inner, stroke=shade, sw=1.8, so=0.9)]


def mound(cx=64, y=BASE, rx=22, ry=7):
    return [ellipse(cx, y - 1, rx, ry, fill=SOIL[1], stroke=OUT, sw=2.5),
            ellipse(cx - rx * 0.25, y - 3, rx * 0.55, ry * 0.45, fill=SOIL[0])]


def seedling(x, y, h, s=1.0, colours=YOUNG):
    """Two round seed leaves on a short stem."""
    return [line(x, y, x, y - h, stroke=LEAF[2], sw=3.5 * s),
            leaf(x, y - h + 1, 13 * s, 7 * s, -58, colours[1], colours[2], rib=False, sw=2.2),
            leaf(x, y - h + 1, 13 * s, 7 * s, 58, colours[1], colours[2], rib=False, sw=2.2)]


def grain_ear(x, y, angle, n, fill, shade, size=1.0):
    """A wheat ear: pairs of grains up a short stalk, leaning by `angle`."""
    g = [line(0, 6, 0, -n * 8 * size, stroke=shade, sw=2)]
    for i in range(n):
        yy = -i * 8 * size
        for side in (-1, 1):
            g.append(ellipse(side * 3.6 * size, yy, 3.4 * size, 5.6 * size, fill=fill, stroke=OUT, sw=2,
                             tf="rotate(%s %s %s)" % (side * 24, fmt(side * 3.6 * size), fmt(yy))))
    top = -n * 8 * size - 2
    g.append(ellipse(0, top, 3.4 * size, 5.8 * size, fill=fill, stroke=OUT, sw=2))
    g.append(path("M%s %s l%s %s" % (fmt(0), fmt(top - 5), fmt(-2), fmt(-9)), stroke=shade, sw=1.5))
    return group(g, tf="translate(%s %s) rotate(%s)" % (fmt(x), fmt(y), fmt(angle)))


# ---------------------------------------------------------------- wheat

def wheat(stage):
    it = [shadow(64, BASE, 30, 6)]
    if stage == 0:
        it += mound(64, BASE, 26, 7)
        it += seedling(52, BASE - 3, 10, 0.9) + seedling(72, BASE - 2, 14, 1.0) + seedling(63, BASE - 5, 7, 0.8)
        it += [ellipse(44, BASE - 2, 2.5, 1.8, fill="#F2C94C"), ellipse(82, BASE - 3, 2.5, 1.8, fill="#F2C94C")]
        return it
    if stage == 1:
        it += mound(64, BASE, 26, 6)
        for x, L, b in ((50, 30, -12), (58, 40, -6), (64, 46, 2), (70, 38, 9), (78, 28, 14)):
            it += blade(x, BASE - 2, L, 7, b, YOUNG[1], YOUNG[2])
        return it
    ripe = stage >= 3
    stalk = "#D9A93A" if ripe else LEAF[1]
    grain = ("#F2C94C", "#C9972F") if ripe else ("#B5D96A", "#6FA346")
    ears = ((40, 62, -14), (52, 74, -6), (64, 80, 0), (76, 74, 7), (88, 62, 15))
    it.append(ellipse(64, BASE - 2, 26, 5, fill=SOIL[2], op=0.6))
    # leaves low on the stalks
    for x, b in ((48, -16), (80, 16)):
        it += blade(x, BASE - 2, 34, 7, b, (LEAF[1] if not ripe else "#C9B04A"),
                    (LEAF[2] if not ripe else "#A88A2E"))
    for x, h, a in ears:
        top_x = x + a * 0.6
        it.append(path("M%s %s Q%s %s %s %s" % (fmt(64 + (x - 64) * 0.3), fmt(BASE - 2), fmt(x), fmt(BASE - h * 0.5),
                                               fmt(top_x), fmt(BASE - h + 22)), stroke=OUT, sw=6))
        it.append(path("M%s %s Q%s %s %s %s" % (fmt(64 + (x - 64) * 0.3), fmt(BASE - 2), fmt(x), fmt(BASE - h * 0.5),
                                               fmt(top_x), fmt(BASE - h + 22)), stroke=stalk, sw=2.6))
    for x, h, a in ears:
        it.append(grain_ear(x + a * 0.6, BASE - h + 22, a, 4 if not ripe else 5, grain[0], grain[1],
                            0.9 if not ripe else 1.0))
    if ripe:
        it.append(path("M58 30 q3 -3 6 0", stroke="#FFF1C4", sw=2))
    return it


# ---------------------------------------------------------------- carrot

def carrot_top(x, y, scale, fill=LEAF[1], shade=LEAF[2]):
    """A carrot top: a few stems, each ending in a fan of three pointed leaves."""
    out = []
    for ang, k in ((-34, 0.8), (-12, 1.0), (12, 1.0), (34, 0.8)):
        L = 30 * scale * k
        g = [path("M0 0 Q3 %s 0 %s" % (fmt(-L * 0.5), fmt(-L)), stroke=OUT, sw=5.5),
             path("M0 0 Q3 %s 0 %s" % (fmt(-L * 0.5), fmt(-L)), stroke=shade, sw=2.5)]
        ls = 15 * scale * k
        g.append(leaf(0, -L + 3, ls, ls * 0.42, -38, fill, shade, rib=False, sw=2.2))
        g.append(leaf(0, -L + 3, ls, ls * 0.42, 38, fill, shade, rib=False, sw=2.2))
        g.append(leaf(0, -L + 2, ls * 1.15, ls * 0.45, 0, fill, shade, rib=True, sw=2.2))
        g.append(leaf(0, -L * 0.5, ls * 0.7, ls * 0.32, -50, fill, shade, rib=False, sw=2))
        out.append(group(g, tf="translate(%s %s) rotate(%s)" % (fmt(x), fmt(y), ang)))
    return out


def carrot_shoulder(x, y, w, h):
    """The orange top of a carrot showing above the soil."""
    return [path("M%s %s A%s %s 0 0 1 %s %s Z" % (fmt(x - w / 2), fmt(y), fmt(w / 2), fmt(h), fmt(x + w / 2), fmt(y)),
                 fill="#F2A541", stroke=OUT, sw=2.5),
            path("M%s %s A%s %s 0 0 1 %s %s Z" % (fmt(x + w * 0.05), fmt(y), fmt(w * 0.45), fmt(h * 0.92),
                                                 fmt(x + w / 2 - 1.5), fmt(y)), fill="#D9772B", op=0.6),
            path("M%s %s h%s M%s %s h%s" % (fmt(x - w * 0.3), fmt(y - h * 0.35), fmt(w * 0.22),
                                            fmt(x + w * 0.08), fmt(y - h * 0.6), fmt(w * 0.18)), stroke="#C0621E", sw=2),
            path("M%s %s a%s %s 0 0 1 %s %s" % (fmt(x - w * 0.32), fmt(y - h * 0.55), fmt(w * 0.3), fmt(h * 0.6),
                                               fmt(w * 0.22), fmt(-h * 0.38)), stroke="#FFD29A", sw=2.5)]


def carrot(stage):
    it = [shadow(64, BASE, 30, 6)]
    if stage == 0:
        it += mound(64, BASE, 24, 7)
        it += seedling(56, BASE - 3, 11, 1.0) + seedling(73, BASE - 3, 8, 0.85)
        return it
    if stage == 1:
        it += mound(64, BASE, 24, 7)
        it += carrot_top(64, BASE - 4, 0.7, YOUNG[1], YOUNG[2])
        return it
    if stage == 2:
        it += mound(64, BASE, 28, 8)
        it += carrot_top(64, BASE - 6, 1.05)
        it += carrot_shoulder(64, BASE - 2, 20, 8)
        return it
    it += mound(64, BASE, 42, 10)
    it += carrot_top(46, BASE - 12, 1.15)
    it += carrot_top(82, BASE - 10, 1.05)
    it += carrot_shoulder(46, BASE - 2, 30, 17)
    it += carrot_shoulder(82, BASE, 26, 15)
    return it


# ---------------------------------------------------------------- corn

def corn_leaf(x, y, length, side, fill=LEAF[1], shade=LEAF[2]):
    """A long arching corn leaf from the stalk at (x, y), to the left (side -1) or right (+1)."""
    L = length
    d = "M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        fmt(x), fmt(y - 4), fmt(x + side * L * 0.5), fmt(y - L * 0.55), fmt(x + side * L), fmt(y - L * 0.05),
        fmt(x + side * L * 0.45), fmt(y - L * 0.3), fmt(x), fmt(y + 4))
    rib = "M%s %s Q%s %s %s %s" % (fmt(x + side * 2), fmt(y), fmt(x + side * L * 0.5), fmt(y - L * 0.42),
                                   fmt(x + side * L * 0.95), fmt(y - L * 0.07))
    return [path(d, fill=fill, stroke=OUT, sw=2.5), path(rib, stroke=shade, sw=2)]


def corn_cob(x, y, angle, ripe=True):
    g = []
    if ripe:
        g += [ellipse(0, 0, 8, 17, fill="#F2C94C", stroke=OUT, sw=2.5)]
        for r in range(-2, 3):
            for c in (-1, 1):
                g.append(circle(c * 3.2, r * 6, 2.4, fill="#F7DA72"))
        g.append(path("M0 -18 q-3 -8 -1 -12 M2 -18 q4 -6 3 -11", stroke="#C9972F", sw=2))
    # husk leaves wrap the lower part
    g += [path("M-9 2 Q-12 18 0 22 Q-4 10 -2 -4 Z", fill=LEAF[0], stroke=OUT, sw=2.2),
          path("M9 2 Q12 18 0 22 Q4 10 2 -4 Z", fill=LEAF[1], stroke=OUT, sw=2.2)]
    return group(g, tf="translate(%s %s) rotate(%s)" % (fmt(x), fmt(y), fmt(angle)))


def corn(stage):
    it = [shadow(64, BASE, 28, 6)]
    if stage == 0:
        it += mound(64, BASE, 22, 7)
        it += seedling(64, BASE - 4, 12, 1.1)
        return it
    if stage == 1:
        it += mound(64, BASE, 24, 7)
        it += [line(64, BASE - 3, 64, BASE - 30, stroke=OUT, sw=8), line(64, BASE - 3, 64, BASE - 30, stroke=YOUNG[1], sw=4)]
        it += corn_leaf(64, BASE - 8, 30, -1, YOUNG[1], YOUNG[2]) + corn_leaf(64, BASE - 14, 28, 1, YOUNG[1], YOUNG[2])
        it += corn_leaf(64, BASE - 24, 22, -1, YOUNG[0], YOUNG[1]) + corn_leaf(64, BASE - 28, 18, 1, YOUNG[0], YOUNG[1])
        return it
    ripe = stage >= 3
    top = 16
    stalk_fill = LEAF[1] if not ripe else "#7FAE4A"
    it.append(ellipse(64, BASE - 2, 22, 5, fill=SOIL[2], op=0.6))
    it += [path("M62 %s Q60 60 64 %s" % (BASE - 2, top + 8), stroke=OUT, sw=10),
           path("M62 %s Q60 60 64 %s" % (BASE - 2, top + 8), stroke=stalk_fill, sw=5.5)]
    lf = (LEAF[1], LEAF[2]) if not ripe else ("#8DBB4C", "#6C9A36")
    it += corn_leaf(62, BASE - 12, 40, -1, *lf) + corn_leaf(62, BASE - 22, 40, 1, *lf)
    it += corn_leaf(62, BASE - 44, 36, -1, *lf) + corn_leaf(63, BASE - 56, 34, 1, *lf)
    it += corn_leaf(63, BASE - 74, 26, -1, *lf) + corn_leaf(64, BASE - 82, 22, 1, *lf)
    # tassel
    tas = "#D9A93A" if ripe else "#C9D98A"
    for a in (-30, -12, 6, 24):
        it.append(group([path("M0 0 Q2 -8 0 -16", stroke=OUT, sw=5), path("M0 0 Q2 -8 0 -16", stroke=tas, sw=2.5)],
                        tf="translate(64 %s) rotate(%s)" % (top + 8, a)))
    if ripe:
        it.append(corn_cob(52, 62, -22))
        it.append(corn_cob(76, 74, 24))
    else:
        it.append(group([path("M-6 2 Q-8 16 0 20 Q-3 8 -1 -8 Z", fill=LEAF[0], stroke=OUT, sw=2.2),
                         path("M6 2 Q8 16 0 20 Q3 8 1 -8 Z", fill=LEAF[1], stroke=OUT, sw=2.2),
                         path("M0 -8 q-2 -6 0 -9", stroke="#E3C383", sw=2)],
                        tf="translate(54 66) rotate(-20)"))
    return it


# ---------------------------------------------------------------- pumpkin

def round_leaf(x, y, r, angle, fill=LEAF[1], shade=LEAF[2]):
    """A broad lobed pumpkin leaf."""
    d = ("M0 0 C%s %s %s %s %s %s C%s %s %s %s 0 %s C%s %s %s %s %s %s C%s %s %s %s 0 0 Z" % (
        fmt(-r * 0.4), fmt(-r * 0.2), fmt(-r * 1.1), fmt(-r * 0.3), fmt(-r * 0.9), fmt(-r * 1.1),
        fmt(-r * 0.7), fmt(-r * 1.6), fmt(-r * 0.2), fmt(-r * 1.9), fmt(-r * 1.7),
        fmt(r * 0.2), fmt(-r * 1.9), fmt(r * 0.7), fmt(-r * 1.6), fmt(r * 0.9), fmt(-r * 1.1),
        fmt(r * 1.1), fmt(-r * 0.3), fmt(r * 0.4), fmt(-r * 0.2)))
    g = [path(d, fill=fill, stroke=OUT, sw=2.5),
         path("M0 -2 L0 %s M0 %s L%s %s M0 %s L%s %s" % (
             fmt(-r * 1.5), fmt(-r * 0.5), fmt(-r * 0.6), fmt(-r * 1.0), fmt(-r * 0.6), fmt(r * 0.6), fmt(-r * 1.0)),
             stroke=shade, sw=2)]
    return group(g, tf="translate(%s %s) rotate(%s)" % (fmt(x), fmt(y), fmt(angle)))


def pumpkin_body(cx, cy, rx, ry, ripe=True):
    if ripe:
        c = ("#F2A541", "#E8872E", "#C96A1E", "#FFD29A")
    else:
        c = ("#A8D672", "#7CC46A", "#5A9E4A", "#D8F0B0")
    it = [ellipse(cx - rx * 0.45, cy, rx * 0.6, ry, fill=c[1], stroke=OUT, sw=2.5),
          ellipse(cx + rx * 0.45, cy, rx * 0.6, ry, fill=c[2], stroke=OUT, sw=2.5),
          ellipse(cx, cy, rx * 0.5, ry * 1.02, fill=c[0], stroke=OUT, sw=2.5),
          path("M%s %s q%s %s %s %s" % (fmt(cx - rx * 0.25), fmt(cy - ry * 0.55), fmt(rx * 0.05), fmt(-ry * 0.2),
                                        fmt(rx * 0.2), fmt(-ry * 0.28)), stroke=c[3], sw=2.5),
          path("M%s %s q-2 %s 4 %s" % (fmt(cx), fmt(cy - ry + 1), fmt(-ry * 0.35), fmt(-ry * 0.5)),
               stroke=OUT, sw=6),
          path("M%s %s q-2 %s 4 %s" % (fmt(cx), fmt(cy - ry + 1), fmt(-ry * 0.35), fmt(-ry * 0.5)),
               stroke="#6B8E3A", sw=3)]
    return it


def vine(points):
    d = "M" + " ".join("%s %s" % (fmt(x), fmt(y)) for x, y in points[:1])
    d += " Q" + " ".join("%s %s" % (fmt(x), fmt(y)) for x, y in points[1:])
    return [path(d, stroke=OUT, sw=6), path(d, stroke=LEAF[2], sw=3)]


def tendril(x, y, s=1.0):
    return path("M%s %s c%s %s %s %s %s %s c%s %s %s %s %s %s" % (
        fmt(x), fmt(y), fmt(4 * s), fmt(-2 * s), fmt(8 * s), fmt(-8 * s), fmt(3 * s), fmt(-10 * s),
        fmt(-4 * s), fmt(-1 * s), fmt(-4 * s), fmt(5 * s), fmt(0), fmt(5 * s)), stroke=LEAF[2], sw=2)


def pumpkin(stage):
    it = [shadow(64, BASE, 34, 7)]
    if stage == 0:
        it += mound(64, BASE, 24, 7)
        it += [line(64, BASE - 3, 64, BASE - 14, stroke=LEAF[2], sw=3.5),
               leaf(64, BASE - 13, 17, 10, -62, YOUNG[1], YOUNG[2], rib=False),
               leaf(64, BASE - 13, 17, 10, 62, YOUNG[1], YOUNG[2], rib=False)]
        return it
    if stage == 1:
        it += mound(64, BASE, 26, 7)
        it += vine([(40, BASE - 4), (64, BASE - 14), (90, BASE - 4)])
        it += [round_leaf(50, BASE - 6, 14, -18, YOUNG[1], YOUNG[2]), round_leaf(78, BASE - 4, 13, 24, YOUNG[1], YOUNG[2]),
               round_leaf(64, BASE - 8, 16, 0)]
        return it
    ripe = stage >= 3
    it += vine([(22, BASE - 6), (50, BASE - 28), (104, BASE - 8)])
    it += [round_leaf(30, BASE - 4, 15, -28), round_leaf(96, BASE - 2, 16, 30),
           round_leaf(44, BASE - 28, 14, -8), tendril(104, BASE - 12, 1.2), tendril(20, BASE - 10, -1.0)]
    if ripe:
        it += pumpkin_body(66, BASE - 24, 34, 24, True)
        it += [round_leaf(94, BASE - 34, 13, 22)]
    else:
        it += pumpkin_body(66, BASE - 14, 18, 13, False)
        it += [round_leaf(86, BASE - 24, 14, 20), round_leaf(64, BASE - 36, 12, 4)]
    return it


CROPS = {"Crop_Wheat": wheat, "Crop_Carrot": carrot, "Crop_Corn": corn, "Crop_Pumpkin": pumpkin}


def plot(d):
    """A tilled soil patch (lies on the ground, pivot at its centre): three raised rows with
    furrows between them, a darker front edge for the 3/4 view."""
    top = d.linear([(0, "#9C6539"), (1, "#85522D")], 0, 0, 0, 1)
    edge = ("M8 40 C6 22 18 10 36 10 C60 6 76 9 94 8 C112 8 122 20 120 40 "
            "L121 92 C122 110 110 118 92 118 C70 120 56 117 36 119 C16 120 6 108 7 90 Z")
    it = [path("M10 60 L10 96 C10 114 22 124 40 123 C60 122 72 125 92 123 C112 123 122 112 120 94 L120 60 Z",
               fill="#000000", fo=0.14),
          path(edge, fill="#6B3F22", stroke=OUT, sw=3),
          path("M12 40 C10 25 20 14 36 14 C60 10 76 13 94 12 C110 12 118 22 116 40 L117 86 "
               "C118 100 108 106 92 106 C70 108 56 105 36 107 C20 108 11 100 12 86 Z", fill=top)]
    for i, y in enumerate((32, 58, 84)):
        wob = (-2, 1, -1)[i]
        it += [path("M18 %s C30 %s 50 %s 64 %s C80 %s 98 %s 110 %s C114 %s 114 %s 110 %s "
                    "C96 %s 80 %s 64 %s C48 %s 30 %s 18 %s C13 %s 13 %s 18 %s Z" % tuple(fmt(v) for v in (
                        y - 8, y - 11 + wob, y - 9, y - 10, y - 11, y - 9 - wob, y - 8, y - 6, y + 6, y + 8,
                        y + 9, y + 8 + wob, y + 9, y + 8, y + 9, y + 8, y + 6, y - 6, y - 8)),
               fill="#A8703F"),
               path("M20 %s C40 %s 80 %s 108 %s" % (fmt(y + 6), fmt(y + 9), fmt(y + 9), fmt(y + 6)),
                    stroke="#6B3F22", sw=3, so=0.7),
               path("M24 %s C36 %s 52 %s 66 %s" % (fmt(y - 5), fmt(y - 7), fmt(y - 6), fmt(y - 7)),
                    stroke="#C99062", sw=3)]
    for x, y in ((28, 45), (86, 71), (60, 96), (100, 44), (42, 71), (76, 20)):
        it.append(ellipse(x, y, 2.8, 1.9, fill="#5A3A22", op=0.75))
    it += [ellipse(104, 98, 4, 3, fill="#9197A3", stroke=OUT, sw=1.8),
           ellipse(22, 20, 3, 2.2, fill="#9197A3", stroke=OUT, sw=1.5)]
    return it


def main():
    d = Doc(S, S)
    d.add(plot(d))
    save(d, "production", "Farm_Plot")
    # one picture per stage of each crop row; the art has four growth looks (sprout, young,
    # growing, ripe) spread over however many stages a row lists
    import json
    import os
    from svg import ROOT
    with open(os.path.join(ROOT, "content", "tables", "Store_ProductionSpriteConfig.json")) as f:
        rows = json.load(f)
    for row in rows:
        fn = CROPS[row["SpritePrefix"]]
        last = len(row["Stage"]) - 1
        for s in range(last + 1):
            look = 3 if s == last else min(2, int(round(s * 3.0 / last)))
            dd = Doc(S, S)
            dd.add(fn(look))
            save(dd, "ProductionSpriteAssets", "%s_%d" % (row["SpritePrefix"], s))
