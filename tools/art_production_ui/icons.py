"""Interface icons, drawn in a 100 x 100 box (outline 4 px at that size). Each function returns
the shapes; `icon_doc` wraps them into a picture of any size."""
import math

from svg import (OUT, Doc, circle, ellipse, fmt, gear_path, group, line, path, poly, rect, star_path)

STEEL = ("#E4E7EC", "#B8BCC4", "#9197A3", "#6E7481")
WOOD = ("#C48B55", "#A8703F", "#8A5630", "#6B3F22")
SKIN = ("#FFE3C8", "#FFD2AA", "#EDB285")
SW = 4


def thick(d, fill, w, sw=SW):
    """A stroked line drawn as a fat outlined bar."""
    return [path(d, stroke=OUT, sw=w + 2 * sw), path(d, stroke=fill, sw=w)]


def axe():
    return (thick("M28 86 L66 28", WOOD[1], 9)
            + [path("M30 80 L62 32", stroke=WOOD[0], sw=2.5),
               path("M54 16 L74 10 C90 22 92 40 84 54 L62 44 Z", fill=STEEL[1], stroke=OUT, sw=SW),
               path("M74 10 C90 22 92 40 84 54 L78 50 C84 38 82 24 70 14 Z", fill=STEEL[0]),
               path("M54 16 L62 44 L56 42 L50 20 Z", fill=STEEL[2]),
               circle(62, 30, 3, fill=OUT)])


def pickaxe():
    return (thick("M26 88 L64 30", WOOD[1], 9)
            + [path("M28 82 L60 34", stroke=WOOD[0], sw=2.5),
               path("M18 38 Q52 2 94 30 L90 40 Q56 18 26 46 Z", fill=STEEL[1], stroke=OUT, sw=SW),
               path("M28 34 Q54 12 84 26", stroke=STEEL[0], sw=3),
               rect(54, 18, 18, 18, 4, fill=STEEL[3], stroke=OUT, sw=SW, tf="rotate(33 63 27)")])


def sprout(cx=50, base=84, s=1.0):
    return [ellipse(cx, base, 34 * s, 11 * s, fill=WOOD[2], stroke=OUT, sw=SW),
            ellipse(cx - 8 * s, base - 3 * s, 16 * s, 4 * s, fill=WOOD[1]),
            path("M%s %s Q%s %s %s %s" % (fmt(cx), fmt(base - 6 * s), fmt(cx - 2 * s), fmt(base - 26 * s), fmt(cx + 2 * s),
                                          fmt(base - 42 * s)), stroke=OUT, sw=10 * s),
            path("M%s %s Q%s %s %s %s" % (fmt(cx), fmt(base - 6 * s), fmt(cx - 2 * s), fmt(base - 26 * s), fmt(cx + 2 * s),
                                          fmt(base - 42 * s)), stroke="#4FA34A", sw=4 * s),
            path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
                fmt(cx + 2 * s), fmt(base - 40 * s), fmt(cx + 6 * s), fmt(base - 62 * s), fmt(cx + 30 * s), fmt(base - 66 * s),
                fmt(cx + 36 * s), fmt(base - 58 * s), fmt(cx + 30 * s), fmt(base - 40 * s), fmt(cx + 12 * s), fmt(base - 34 * s),
                fmt(cx + 2 * s), fmt(base - 40 * s)), fill="#7CC46A", stroke=OUT, sw=SW),
            path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
                fmt(cx), fmt(base - 34 * s), fmt(cx - 4 * s), fmt(base - 52 * s), fmt(cx - 26 * s), fmt(base - 56 * s),
                fmt(cx - 32 * s), fmt(base - 50 * s), fmt(cx - 26 * s), fmt(base - 34 * s), fmt(cx - 10 * s), fmt(base - 28 * s),
                fmt(cx), fmt(base - 34 * s)), fill="#5FAE55", stroke=OUT, sw=SW),
            path("M%s %s Q%s %s %s %s" % (fmt(cx + 8 * s), fmt(base - 44 * s), fmt(cx + 18 * s), fmt(base - 56 * s),
                                          fmt(cx + 30 * s), fmt(base - 57 * s)), stroke="#A8DC8C", sw=3 * s)]


def plant():
    return sprout()


def wheat_ear(x, y, ang, s=1.0):
    g = [path("M0 30 L0 -18", stroke=OUT, sw=6 * s), path("M0 30 L0 -18", stroke="#D9A93A", sw=2.5 * s)]
    for i in range(3):
        yy = -i * 11 * s
        for side in (-1, 1):
            g.append(ellipse(side * 5 * s, yy, 5 * s, 8 * s, fill="#F2C94C", stroke=OUT, sw=3,
                             tf="rotate(%d %s %s)" % (side * 25, fmt(side * 5 * s), fmt(yy))))
    g.append(ellipse(0, -34 * s, 5 * s, 8 * s, fill="#F2C94C", stroke=OUT, sw=3))
    return group(g, tf="translate(%s %s) rotate(%s)" % (fmt(x), fmt(y), fmt(ang)))


def harvest():
    return [wheat_ear(64, 52, 14, 1.0),
            *thick("M22 88 L42 62", WOOD[1], 9),
            path("M40 64 C30 36 44 12 72 12 C86 12 94 20 94 26 C80 20 60 22 52 40 C48 48 48 56 50 62 Z",
                 fill=STEEL[1], stroke=OUT, sw=SW),
            path("M48 30 C56 18 70 14 84 16", stroke=STEEL[0], sw=3.5),
            circle(42, 62, 4, fill=STEEL[3], stroke=OUT, sw=2.5)]


def basket():
    return [path("M18 50 C18 10 82 10 82 50", stroke=OUT, sw=11),
            path("M18 50 C18 10 82 10 82 50", stroke=WOOD[0], sw=4),
            *[circle(x, y, r, fill="#F6F1E8", stroke=OUT, sw=SW) for x, y, r in ((58, 40, 12), (72, 32, 12), (78, 46, 10))],
            circle(68, 40, 11, fill="#F6F1E8"),
            path("M64 34 a7 7 0 0 1 9 -5", stroke="#FFFFFF", sw=3),
            ellipse(38, 34, 15, 19, fill="#FFFFFF", stroke=OUT, sw=SW),
            path("M30 28 a8 10 0 0 1 7 -9", stroke="#F3EBDD", sw=3.5),
            path("M12 50 H88 L80 88 H20 Z", fill=WOOD[1], stroke=OUT, sw=SW),
            path("M16 62 H84 M18 75 H82", stroke=WOOD[3], sw=3),
            path("M34 52 L36 86 M50 52 V86 M66 52 L64 86", stroke=WOOD[2], sw=3),
            rect(8, 46, 84, 10, 5, fill=WOOD[0], stroke=OUT, sw=SW)]


def fish_shape(cx, cy, s=1.0, body="#B8BCC4", belly="#E4E7EC", fin="#9197A3"):
    def T(x, y):
        return "%s %s" % (fmt(cx + x * s), fmt(cy + y * s))
    return [path("M%s L%s L%s Z" % (T(22, 0), T(36, -14), T(36, 14)), fill=fin, stroke=OUT, sw=SW),
            path("M%s Q%s %s L%s Z" % (T(-4, -13), T(4, -24), T(12, -22), T(10, -12)), fill=fin, stroke=OUT, sw=3.5),
            path("M%s C%s %s %s C%s %s %s Z" % (T(-30, 0), T(-16, -18), T(10, -18), T(26, 0), T(10, 18), T(-16, 18), T(-30, 0)),
                 fill=body, stroke=OUT, sw=SW),
            path("M%s C%s %s %s" % (T(-22, 6), T(-8, 14), T(8, 12), T(18, 4)), stroke=belly, sw=4 * s),
            circle(cx - 18 * s, cy - 3 * s, 3.4 * s, fill=OUT),
            circle(cx - 19 * s, cy - 4.4 * s, 1.2 * s, fill="#FFFFFF")]


def fish():
    return (thick("M14 86 Q40 40 80 14", WOOD[1], 6)
            + [path("M80 14 Q86 40 60 62", stroke=OUT, sw=2.5),
               ellipse(20, 78, 7, 5, fill=STEEL[2], stroke=OUT, sw=3, tf="rotate(-40 20 78)")]
            + fish_shape(58, 72, 0.82, "#4FB6E3", "#DFF4FB", "#3A9BD0")
            + [path("M86 56 q4 -4 8 0 M84 68 q5 -3 10 1", stroke="#FFFFFF", sw=3)])


def hand(cx=50, cy=56, s=1.0, ripple=True):
    """A pointing hand (tap)."""
    it = []
    if ripple:
        it += [path("M-16 -40 A20 20 0 0 1 16 -40", stroke="#FFFFFF", sw=5, so=0.9),
               path("M-26 -36 A32 32 0 0 1 26 -36", stroke="#FFFFFF", sw=4, so=0.6)]
    it += [path("M-6 -26 C-6 -38 6 -38 6 -26 L6 -4 C8 -10 18 -10 18 -2 C20 -8 30 -8 30 0 C32 -6 40 -4 40 4 "
                "L40 22 C40 38 28 44 14 44 L2 44 C-10 44 -16 38 -20 30 L-30 14 C-34 6 -24 0 -18 8 L-6 18 Z",
                fill=SKIN[1], stroke=OUT, sw=SW),
           path("M-8 32 C0 40 22 40 34 30", stroke=SKIN[2], sw=4),
           path("M-1 -30 L-1 -8", stroke=SKIN[0], sw=3.5),
           path("M18 -1 L18 10 M30 2 L30 12", stroke=SKIN[2], sw=3)]
    return [group(it, tf="translate(%s %s) scale(%s)" % (fmt(cx), fmt(cy), fmt(s)))]


def open_use():
    return hand(48, 52, 0.92)


def sword():
    return (thick("M30 70 L82 18", STEEL[1], 12)
            + [path("M36 62 L80 18", stroke=STEEL[0], sw=3),
               path("M82 18 L88 12", stroke=OUT, sw=6),
               *thick("M20 60 L40 80", "#F2C94C", 8),
               *thick("M18 82 L30 70", WOOD[1], 8),
               circle(16, 84, 7, fill="#F2C94C", stroke=OUT, sw=SW)])


def talk():
    return [path("M50 14 C76 14 92 28 92 46 C92 64 76 76 52 76 C46 76 40 76 36 74 L18 88 L22 68 "
                 "C12 62 8 54 8 46 C8 28 24 14 50 14 Z", fill="#FFFFFF", stroke=OUT, sw=SW),
            path("M18 40 C20 28 32 22 44 21", stroke="#DFF4FB", sw=4),
            circle(32, 46, 6, fill="#5A3E2B"), circle(50, 46, 6, fill="#5A3E2B"), circle(68, 46, 6, fill="#5A3E2B")]


def bulb():
    rays = []
    for a in (-150, -120, -90, -60, -30):
        r = math.radians(a)
        rays.append(path("M%s %s L%s %s" % (fmt(50 + 34 * math.cos(r)), fmt(40 + 34 * math.sin(r)),
                                            fmt(50 + 44 * math.cos(r)), fmt(40 + 44 * math.sin(r))),
                         stroke="#FFFFFF", sw=5))
    return rays + [
        path("M34 62 C22 54 20 42 22 34 C26 20 38 14 50 14 C62 14 74 20 78 34 C80 42 78 54 66 62 L64 70 H36 Z",
             fill="#FFE08A", stroke=OUT, sw=SW),
        path("M50 18 C64 18 74 28 74 40 C74 50 68 56 62 60 L60 68 H50 Z", fill="#F2C94C"),
        path("M30 34 C32 26 38 22 44 21", stroke="#FFFFFF", sw=4),
        path("M42 60 L46 44 L50 52 L54 44 L58 60", stroke="#D98A2B", sw=3),
        rect(34, 68, 32, 10, 4, fill=STEEL[1], stroke=OUT, sw=SW),
        rect(36, 77, 28, 10, 4, fill=STEEL[2], stroke=OUT, sw=SW),
        path("M44 88 H56", stroke=OUT, sw=6)]


def apple(cx, cy, r, colour="#E0674F", dark="#C4523E"):
    return [path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % tuple(
                fmt(v) for v in (
                    cx, cy - r * 0.7,
                    cx + r * 0.5, cy - r * 1.05, cx + r * 1.05, cy - r * 0.7, cx + r, cy,
                    cx + r, cy + r * 0.7, cx + r * 0.5, cy + r, cx, cy + r * 0.9,
                    cx - r * 0.5, cy + r, cx - r, cy + r * 0.7, cx - r, cy,
                    cx - r * 1.05, cy - r * 0.7, cx - r * 0.5, cy - r * 1.05, cx, cy - r * 0.7)),
                fill=colour, stroke=OUT, sw=SW),
            path("M%s %s C%s %s %s %s %s %s" % (fmt(cx + r * 0.2), fmt(cy - r * 0.6), fmt(cx + r * 0.9), fmt(cy - r * 0.5),
                                                fmt(cx + r * 0.9), fmt(cy + r * 0.5), fmt(cx + r * 0.2), fmt(cy + r * 0.8)),
                 fill=dark, op=0.5),
            path("M%s %s q-2 %s %s %s" % (fmt(cx), fmt(cy - r * 0.65), fmt(-r * 0.3), fmt(r * 0.15), fmt(-r * 0.5)),
                 stroke=WOOD[3], sw=4),
            path("M%s %s c%s %s %s %s %s %s c%s %s %s %s %s %s z" % (
                fmt(cx + r * 0.05), fmt(cy - r * 0.85), fmt(r * 0.2), fmt(-r * 0.4), fmt(r * 0.6), fmt(-r * 0.45), fmt(r * 0.75),
                fmt(-r * 0.3), fmt(-r * 0.15), fmt(r * 0.3), fmt(-r * 0.55), fmt(r * 0.35), fmt(-r * 0.75), fmt(r * 0.3)),
                fill="#4FA34A", stroke=OUT, sw=3),
            ellipse(cx - r * 0.45, cy - r * 0.25, r * 0.16, r * 0.28, fill="#FFFFFF", op=0.7,
                    tf="rotate(20 %s %s)" % (fmt(cx - r * 0.45), fmt(cy - r * 0.25)))]


def fruit_tree():
    return [*thick("M50 90 L50 58", WOOD[1], 12),
            path("M50 90 C40 90 36 92 32 94 H68 C64 92 60 90 50 90 Z", fill=WOOD[2], stroke=OUT, sw=3),
            path("M22 54 C8 50 8 30 22 26 C24 12 40 6 50 12 C60 4 78 10 80 24 C94 28 94 50 80 54 C76 64 60 66 50 60 "
                 "C40 66 26 64 22 54 Z", fill="#4FA34A", stroke=OUT, sw=SW),
            path("M24 30 C28 18 40 14 48 18", stroke="#7CC46A", sw=5),
            path("M56 56 C66 60 74 56 78 48", stroke="#3D8A3C", sw=5),
            circle(34, 40, 7, fill="#E0674F", stroke=OUT, sw=3), circle(62, 30, 7, fill="#E0674F", stroke=OUT, sw=3),
            circle(70, 46, 7, fill="#E0674F", stroke=OUT, sw=3), circle(48, 46, 6, fill="#E0674F", stroke=OUT, sw=3),
            path("M6 40 q-4 8 0 16 M94 40 q4 8 0 16", stroke="#FFFFFF", sw=4),
            path("M12 34 q-4 12 0 26 M88 34 q4 12 0 26", stroke="#FFFFFF", sw=3, so=0.6)]


def fruit_refill():
    return (apple(44, 52, 30)
            + [path("M76 24 A30 30 0 0 1 84 66", stroke=OUT, sw=11), path("M76 24 A30 30 0 0 1 84 66", stroke="#7CC46A", sw=5),
               path("M72 60 L86 74 L96 56 Z", fill="#7CC46A", stroke=OUT, sw=3.5)])


def gear():
    return [path(gear_path(50, 50, 42, 32, 8, 0.55), fill=STEEL[1], stroke=OUT, sw=SW),
            path(gear_path(50, 50, 38, 29, 8, 0.45), fill=STEEL[0], op=0.35),
            circle(50, 50, 24, fill=STEEL[2], stroke=OUT, sw=SW),
            circle(50, 50, 11, fill="#FFF6E5", stroke=OUT, sw=SW),
            path("M32 40 A20 20 0 0 1 44 30", stroke=STEEL[0], sw=4)]


def backpack():
    return [path("M30 30 C30 12 70 12 70 30", stroke=OUT, sw=11), path("M30 30 C30 12 70 12 70 30", stroke="#A9402F", sw=4),
            rect(16, 26, 68, 66, 20, fill="#E0674F", stroke=OUT, sw=SW),
            rect(60, 30, 20, 58, 12, fill="#C4523E"),
            path("M16 52 C16 34 26 26 50 26 C74 26 84 34 84 52 Z", fill="#F2A541", stroke=OUT, sw=SW),
            rect(30, 60, 40, 26, 8, fill="#C4523E", stroke=OUT, sw=SW),
            rect(44, 46, 12, 16, 3, fill="#F2C94C", stroke=OUT, sw=3),
            path("M26 36 C30 30 38 28 46 28", stroke="#FFD27A", sw=4),
            path("M36 72 H64", stroke="#A9402F", sw=3)]


def horn():
    """The collect-all prop (Item_2001), redrawn for the 100 px box."""
    s = 100 / 64.0
    g = [path("M8 22 C8 40 24 50 44 46 L54 52 L58 30 L48 32 C36 36 22 32 16 18 Z", fill="#F2A541", stroke=OUT, sw=3),
         path("M14 30 C20 40 32 44 44 42 L46 44 C30 48 18 42 14 30 Z", fill="#D98A2B"),
         path("M30 36 C32 39 34 40 36 41 L38 34 C36 33 34 32 32 30 Z", fill="#8E6BBF", stroke=OUT, sw=3),
         ellipse(56, 41, 3.5, 11, fill="#E3C383", stroke=OUT, sw=3),
         path("M14 22 C16 26 20 30 24 31", stroke="#FFE08A", sw=3)]
    return [group(g, tf="translate(0 -4) scale(%s)" % fmt(s))]


def sparkle(x, y, r, fill="#FFFFFF"):
    return path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % tuple(fmt(v) for v in (
        x, y - r, x + r * 0.15, y - r * 0.15, x + r, y, x + r * 0.15, y + r * 0.15, x, y + r,
        x - r * 0.15, y + r * 0.15, x - r, y, x - r * 0.15, y - r * 0.15, x, y - r)), fill=fill, stroke=OUT, sw=2.5)


def collect_all():
    return horn() + [sparkle(80, 18, 10, "#FFE08A"), sparkle(90, 44, 6, "#FFFFFF"), sparkle(18, 76, 7, "#FFE08A")]


def play_triangle(cx, cy, r):
    return path("M%s %s L%s %s L%s %s Z" % (fmt(cx - r * 0.55), fmt(cy - r), fmt(cx + r), fmt(cy), fmt(cx - r * 0.55), fmt(cy + r)),
                fill="#FFFFFF", stroke=OUT, sw=3)


def hook():
    return [path("M40 8 V44 C40 62 18 62 18 46 L26 40", stroke=OUT, sw=12),
            path("M40 8 V44 C40 62 18 62 18 46 L26 40", stroke=STEEL[1], sw=5.5),
            path("M44 14 V42", stroke=STEEL[0], sw=2),
            circle(40, 10, 6.5, fill=STEEL[2], stroke=OUT, sw=3.5)] + fish_shape(58, 74, 0.85, "#F2A541", "#FFE08A", "#D98A2B") + [
            path("M84 50 q4 -5 8 0 M12 80 q6 -6 12 0", stroke="#FFFFFF", sw=3.5)]


def task():
    return [rect(18, 14, 64, 80, 10, fill=WOOD[1], stroke=OUT, sw=SW),
            rect(26, 24, 48, 62, 4, fill="#FFF6E5", stroke=OUT, sw=3),
            rect(36, 8, 28, 14, 5, fill=STEEL[1], stroke=OUT, sw=3.5),
            path("M34 40 l5 5 l9 -10", stroke="#4A9448", sw=5),
            path("M54 40 H66 M34 58 H66 M34 72 H58", stroke="#C9A27A", sw=4.5)]


def tick():
    return [circle(50, 50, 40, fill="#5FAE55", stroke=OUT, sw=SW),
            circle(50, 50, 32, fill="#7CC46A"),
            path("M28 52 L44 66 L72 36", stroke=OUT, sw=15),
            path("M28 52 L44 66 L72 36", stroke="#FFFFFF", sw=8),
            path("M24 40 A28 28 0 0 1 40 22", stroke="#B5E3A0", sw=4)]


def cross():
    return [circle(50, 50, 40, fill="#C4523E", stroke=OUT, sw=SW),
            circle(50, 50, 32, fill="#E0674F"),
            path("M34 34 L66 66 M66 34 L34 66", stroke=OUT, sw=15),
            path("M34 34 L66 66 M66 34 L34 66", stroke="#FFFFFF", sw=8)]


def music():
    return [path("M40 70 V22 L80 14 V62", stroke=OUT, sw=12, lj="round"),
            path("M40 70 V22 L80 14 V62", stroke="#8E6BBF", sw=5),
            path("M40 30 L80 22", stroke=OUT, sw=12), path("M40 30 L80 22", stroke="#8E6BBF", sw=5),
            ellipse(30, 72, 12, 9, fill="#8E6BBF", stroke=OUT, sw=SW, tf="rotate(-20 30 72)"),
            ellipse(70, 64, 12, 9, fill="#8E6BBF", stroke=OUT, sw=SW, tf="rotate(-20 70 64)"),
            ellipse(26, 68, 4, 2.5, fill="#AE90D8", tf="rotate(-20 26 68)"),
            ellipse(66, 60, 4, 2.5, fill="#AE90D8", tf="rotate(-20 66 60)")]


def exit_door():
    return [rect(18, 12, 50, 80, 6, fill=WOOD[3], stroke=OUT, sw=SW),
            path("M22 16 L52 22 V92 L22 88 Z", fill=WOOD[1], stroke=OUT, sw=SW),
            circle(46, 54, 3.5, fill="#F2C94C", stroke=OUT, sw=2),
            path("M62 52 H90", stroke=OUT, sw=13), path("M62 52 H90", stroke="#F2A541", sw=6),
            path("M80 40 L94 52 L80 64", stroke=OUT, sw=13), path("M80 40 L94 52 L80 64", stroke="#F2A541", sw=6)]


def shield():
    return [path("M50 8 L86 20 C86 54 72 78 50 92 C28 78 14 54 14 20 Z", fill="#4FB6E3", stroke=OUT, sw=SW),
            path("M50 8 L86 20 C86 54 72 78 50 92 Z", fill="#3A9BD0"),
            path("M34 50 L46 62 L68 38", stroke=OUT, sw=12), path("M34 50 L46 62 L68 38", stroke="#FFFFFF", sw=6)]


def bug():
    return [path("M30 30 L20 20 M70 30 L80 20 M24 52 H10 M76 52 H90 M28 70 L16 82 M72 70 L84 82", stroke=OUT, sw=5),
            ellipse(50, 56, 24, 30, fill="#7CC46A", stroke=OUT, sw=SW),
            circle(50, 28, 14, fill="#5FAE55", stroke=OUT, sw=SW),
            path("M50 36 V84", stroke=OUT, sw=3.5),
            circle(40, 52, 4, fill=OUT), circle(60, 64, 4, fill=OUT), circle(42, 70, 3, fill=OUT)]


def drone_head(cx=50, cy=54, s=1.0):
    def S(v):
        return v * s
    return [path("M%s %s L%s %s M%s %s L%s %s" % (fmt(cx - S(20)), fmt(cy - S(14)), fmt(cx - S(34)), fmt(cy - S(30)),
                                                 fmt(cx + S(20)), fmt(cy - S(14)), fmt(cx + S(34)), fmt(cy - S(30))),
                 stroke=OUT, sw=S(8)),
            ellipse(cx - S(34), cy - S(32), S(14), S(4), fill=STEEL[1], stroke=OUT, sw=3),
            ellipse(cx + S(34), cy - S(32), S(14), S(4), fill=STEEL[1], stroke=OUT, sw=3),
            ellipse(cx, cy, S(30), S(25), fill="#FFF6E5", stroke=OUT, sw=SW),
            path("M%s %s A%s %s 0 0 1 %s %s Q%s %s %s %s Z" % (fmt(cx - S(30)), fmt(cy - S(2)), fmt(S(30)), fmt(S(25)),
                                                             fmt(cx + S(30)), fmt(cy - S(2)), fmt(cx), fmt(cy - S(8)),
                                                             fmt(cx - S(30)), fmt(cy - S(2))), fill="#F2A541", stroke=OUT, sw=SW),
            rect(cx - S(19), cy - S(2), S(38), S(19), S(9), fill=OUT),
            ellipse(cx - S(8), cy + S(7), S(3.6), S(4.4), fill="#7FE0F0"),
            ellipse(cx + S(8), cy + S(7), S(3.6), S(4.4), fill="#7FE0F0")]


def drone_speed():
    return ([path("M4 44 H22 M0 58 H18 M6 72 H24", stroke=OUT, sw=10), path("M4 44 H22 M0 58 H18 M6 72 H24", stroke="#FFFFFF", sw=4)]
            + [group(drone_head(60, 58, 0.82))])


def drone_count():
    return [group(drone_head(34, 68, 0.62)), group(drone_head(64, 44, 0.66))]


def star():
    return [path(star_path(50, 52, 42, 19), fill="#F2C94C", stroke=OUT, sw=SW),
            path(star_path(50, 52, 30, 13), fill="#FFE08A", op=0.6),
            path("M30 40 L42 38", stroke="#FFFFFF", sw=4)]


def padlock_icon():
    return [path("M32 44 V32 A18 18 0 0 1 68 32 V44", stroke=OUT, sw=16),
            path("M32 44 V32 A18 18 0 0 1 68 32 V44", stroke=STEEL[1], sw=8),
            rect(18, 42, 64, 48, 12, fill="#F2A541", stroke=OUT, sw=SW),
            rect(20, 68, 60, 20, 10, fill="#D98A2B"),
            rect(18, 42, 64, 48, 12, stroke=OUT, sw=SW),
            circle(50, 62, 7, fill=OUT), path("M50 64 V76", stroke=OUT, sw=6),
            path("M26 50 H44", stroke="#FFE08A", sw=4)]


def arrow(direction=1):
    k = -direction  # the tip sits at 50 - 36k: ArrowRight (1) points right
    pts = [(50 - 36 * k, 50), (50 + 2 * k, 16), (50 + 2 * k, 36), (50 + 36 * k, 36), (50 + 36 * k, 64), (50 + 2 * k, 64),
           (50 + 2 * k, 84)]
    return [path(poly(pts), fill="#F2A541", stroke=OUT, sw=SW),
            path(poly([(50 + 2 * k, 64), (50 + 36 * k, 64), (50 + 36 * k, 54), (50 + 2 * k, 54)]), fill="#D98A2B"),
            path("M%s %s L%s %s" % (fmt(50 - 22 * k), fmt(44), fmt(50 - 4 * k), fmt(28)), stroke="#FFE08A", sw=4)]


ICONS = {
    "Axe": axe, "Pickaxe": pickaxe, "Plant": plant, "Harvest": harvest, "Livestock": basket, "Fish": fish,
    "Use": open_use, "Attack": sword, "Talk": talk, "Hint": bulb, "FruitPick": fruit_tree, "FruitAdvert": fruit_refill,
    "Settings": gear, "Backpack": backpack, "CollectAll": collect_all, "Catch": hook, "Task": task, "Tick": tick,
    "Cross": cross, "Music": music, "Quit": exit_door, "Privacy": shield, "Debug": bug, "DroneSpeed": drone_speed,
    "DroneCount": drone_count, "Star": star, "Lock": padlock_icon, "ArrowLeft": lambda: arrow(-1),
    "ArrowRight": lambda: arrow(1), "Hand": lambda: hand(46, 50, 1.0, ripple=False),
}


def placed(items, x, y, size):
    """Icon shapes (100 px box) placed at (x, y) with the given size."""
    return group(items, tf="translate(%s %s) scale(%s)" % (fmt(x), fmt(y), fmt(size / 100.0)))
