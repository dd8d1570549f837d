"""World props: clouds, signs, shop, drop bubble, chest, fruit, fishing spot, bubbles, task markers."""
import math
import random

from svgkit import *

P = "world/props"


def cloud(name, W, H, circles):
    doc = Doc(W, H)
    outer = puffs_path(circles, 200)
    # one outline shape for the whole cloud, so its 90 % white has no seams where puffs overlap
    doc.add(path(poly_d(outer), fill="#D5E4F0", fo=0.9, stroke="#B5CADB", sw=3))
    top = [(x - 6, y - 10, r - 10) for x, y, r in circles if r > 16]
    doc.add(path(poly_d(puffs_path(top, 200)), fill=WHITE, fo=0.9))
    for x, y, r in circles:
        if r > 30:
            doc.add(ellipse(x - r * 0.3, y - r * 0.45, r * 0.35, r * 0.18, fill=WHITE, rot=-15))
    save(f"{P}/{name}", doc, f"cloud {W / 128:.1f}x{H / 128:.1f} units, pivot centre; covers closed islands")


def clouds():
    cloud("Cloud_S", 256, 160, [(128, 72, 52), (72, 96, 40), (184, 96, 42), (104, 110, 36), (154, 112, 36)])
    cloud("Cloud_M", 384, 224, [(170, 90, 66), (244, 100, 56), (92, 128, 50), (304, 138, 46), (140, 156, 46),
                                (214, 160, 48), (270, 162, 40)])
    cloud("Cloud_L", 640, 352, [(260, 130, 96), (380, 140, 86), (150, 190, 70), (490, 190, 72), (220, 240, 66),
                                (330, 252, 70), (440, 250, 66), (100, 240, 50), (550, 250, 50), (320, 100, 70)])
    cloud("Cloud_XL", 1024, 576, [(420, 200, 150), (600, 220, 140), (250, 300, 110), (780, 300, 120),
                                   (340, 400, 110), (520, 410, 120), (700, 400, 110), (150, 390, 80),
                                   (880, 400, 80), (510, 160, 110)])


def coin(doc, x, y, r):
    doc.add(circle(x, y, r, fill=ORANGE, stroke=OUT))
    doc.add(circle(x, y, r * 0.68, fill="none", stroke=ORANGE_DARK, sw=2.5))
    doc.add(path(f"M{f(x - r * 0.18)} {f(y - r * 0.4)} L{f(x + r * 0.18)} {f(y - r * 0.4)} "
                 f"M{f(x)} {f(y - r * 0.4)} L{f(x)} {f(y + r * 0.4)} "
                 f"M{f(x - r * 0.18)} {f(y + r * 0.4)} L{f(x + r * 0.18)} {f(y + r * 0.4)}",
                 stroke=ORANGE_DARK, sw=3))
    doc.add(ellipse(x - r * 0.45, y - r * 0.45, r * 0.22, r * 0.14, fill=GOLD_LIGHT, rot=-45))


def post(doc, x, top, bottom, w=12):
    doc.add(rect(x - w / 2, top, w, bottom - top, rx=3, fill=WOOD[1], stroke=OUT))
    doc.add(rect(x - w / 2 + 2.5, top + 3, 3, bottom - top - 6, rx=1.5, fill=WOOD[0]))


def board(doc, x, y, w, h):
    doc.add(rect(x, y, w, h, rx=8, fill=WOOD[0], stroke=OUT))
    doc.add(rect(x + 3, y + h - 10, w - 6, 7, rx=3, fill=WOOD[1]))
    doc.add(path(f"M{f(x + 4)} {f(y + h / 2)} L{f(x + w - 4)} {f(y + h / 2)}", stroke=WOOD[1], sw=2))
    doc.add(path(f"M{f(x + 8)} {f(y + 5)} L{f(x + w - 10)} {f(y + 5)}", stroke=WOOD_LIGHT, sw=3))


def link_sign():
    W, H = 128, 166
    doc = Doc(W, H)
    doc.add(shadow(64, H - 10, 46, 9))
    post(doc, 26, 60, H - 10)
    post(doc, 102, 60, H - 10)
    board(doc, 6, 30, 116, 74)
    # the price area on the right: a light inset where the game writes the gold still owed
    doc.add(rect(52, 44, 62, 42, rx=7, fill=CREAM, stroke=OUT, sw=2.5))
    coin(doc, 30, 66, 16)
    # a little flag on top so it reads as a way forward
    doc.add(path("M64 30 L64 6", stroke=OUT, sw=4))
    doc.add(path("M64 7 L88 13 L64 20 Z", fill=RED, stroke=OUT, sw=2.5))
    save(f"{P}/LinkPoint_Sign", doc, "link point sign 1.0x1.3 units, pivot bottom middle; price inset at x52-114 y44-86")


def hint_sign():
    W, H = 102, 141
    doc = Doc(W, H)
    doc.add(shadow(51, H - 10, 34, 8))
    post(doc, 51, 70, H - 10, w=14)
    board(doc, 8, 18, 86, 64)
    # yellow badge with an attention mark
    doc.add(circle(51, 50, 23, fill="#FFD77A", stroke=OUT))
    doc.add(path("M44 36 Q51 31 58 36 L55 55 Q51 58 47 55 Z", fill=OUT))
    doc.add(circle(51, 64, 4.5, fill=OUT))
    doc.add(ellipse(43, 41, 4, 2.5, fill=WHITE, fo=0.7, rot=-40))
    save(f"{P}/Hint_Sign", doc, "hint sign 0.8x1.1 units, pivot bottom middle")


def drop_bubble():
    W, H = 90, 90
    doc = Doc(W, H)
    g = doc.radial([(0, WHITE, 0.95), (0.7, WHITE, 0.75), (1, "#DFF4FB", 0.45)], 40, 38, 42)
    doc.add(circle(45, 45, 40, fill=g, stroke=WHITE, sw=3, so=0.9))
    doc.add(ellipse(29, 25, 9, 5, fill=WHITE, rot=-40))
    doc.add(circle(63, 66, 3, fill=WHITE, fo=0.8))
    save(f"{P}/Drop_Bubble", doc, "drop bubble 0.7x0.7 units, pivot centre; an item icon (0.5x0.5) sits on it")


def chest(name, opened):
    W, H = 102, 90
    doc = Doc(W, H)
    doc.add(shadow(51, H - 9, 44, 8))
    # body
    doc.add(rect(10, 42, 82, 38, rx=6, fill=WOOD[0], stroke=OUT))
    doc.add(rect(13, 66, 76, 11, rx=3, fill=WOOD[1]))
    doc.add(path("M14 55 L88 55", stroke=WOOD[1], sw=2))
    for x in (24, 78):
        doc.add(rect(x - 5, 42, 10, 38, fill=ORANGE, stroke=OUT, sw=2.5))
    if not opened:
        doc.add(path("M10 44 L10 30 Q10 12 51 12 Q92 12 92 30 L92 44 Z", fill=WOOD[0], stroke=OUT))
        doc.add(path("M16 26 Q20 18 51 17", stroke=WOOD_LIGHT, sw=3))
        for x in (24, 78):
            doc.add(path(f"M{x - 5} 44 L{x - 5} {15 if x < 50 else 15} Q{x} 13 {x + 5} 15 L{x + 5} 44 Z",
                         fill=ORANGE, stroke=OUT, sw=2.5))
        doc.add(rect(43, 36, 16, 18, rx=4, fill="#FFD77A", stroke=OUT, sw=2.5))
        doc.add(circle(51, 44, 2.6, fill=OUT))
        doc.add(path("M51 45 L51 50", stroke=OUT, sw=2.5))
    else:
        # lid thrown back, gold glowing inside
        doc.add(path("M12 40 L16 8 Q51 -2 86 8 L90 40 Z", fill=WOOD[1], stroke=OUT))
        doc.add(path("M18 36 L21 12 Q51 4 81 12 L84 36 Z", fill=WOOD[2]))
        glow = doc.radial([(0, "#FFF3C0", 1), (1, "#FFD77A", 0)], 51, 44, 44)
        doc.add(ellipse(51, 40, 44, 22, fill=glow))
        doc.add(path("M12 44 Q51 30 90 44 L90 48 L12 48 Z", fill=ORANGE, stroke=OUT, sw=2.5))
        for (x, y) in [(34, 40), (48, 36), (62, 38), (74, 42), (42, 44)]:
            doc.add(ellipse(x, y, 7, 4, fill="#FFD77A", stroke=OUT, sw=2))
        doc.add(rect(10, 44, 82, 6, fill=WOOD[0], stroke=OUT, sw=2.5))
        doc.add(rect(43, 46, 16, 12, rx=3, fill="#FFD77A", stroke=OUT, sw=2.5))
        # sparkles
        for (x, y, r) in [(28, 22, 5), (72, 18, 4), (52, 12, 3.5)]:
            doc.add(path(f"M{x} {y - r * 2} Q{x} {y} {x + r * 2} {y} Q{x} {y} {x} {y + r * 2} "
                         f"Q{x} {y} {x - r * 2} {y} Q{x} {y} {x} {y - r * 2} Z", fill=WHITE))
    save(f"{P}/{name}", doc, "chest 0.8x0.7 units, pivot bottom middle")


def fruit(name, main, dark, hi):
    W, H = 45, 45
    doc = Doc(W, H)
    x, y = 22.5, 25
    doc.add(circle(x, y, 14, fill=main, stroke=OUT))
    doc.add(path(f"M{x - 9} {y + 8} Q{x + 3} {y + 16} {x + 12} {y + 3} Q{x + 8} {y + 12} {x - 9} {y + 8} Z",
                 fill=dark))
    doc.add(ellipse(x - 5, y - 5, 4.5, 3, fill=hi, rot=-35))
    doc.add(path(f"M{x} {y - 13} L{x + 1} {y - 19}", stroke=OUT, sw=2.5))
    doc.add(path(f"M{x + 1} {y - 17} Q{x + 9} {y - 23} {x + 13} {y - 17} Q{x + 7} {y - 13} {x + 1} {y - 17} Z",
                 fill=LEAF[0], stroke=OUT, sw=2))
    save(f"{P}/{name}", doc, "falling fruit 0.35x0.35 units, pivot centre")


def fishing_dock():
    W, H = 128, 192
    doc = Doc(W, H)
    # a short jetty running from the shore (top) out over the water (bottom)
    doc.add(rect(20, 30, 96, 140, fill="#000", fo=0.16))
    for x in (30, 98):
        doc.add(ellipse(x, 180, 13, 5, fill=FOAM, fo=0.85))
        doc.add(rect(x - 8, 138, 16, 42, rx=4, fill=WOOD[1], stroke=OUT))
        doc.add(rect(x - 5, 142, 4, 34, rx=2, fill=WOOD[0]))
    for i in range(8):
        y = 6 + i * 17
        col = WOOD[0] if i % 2 == 0 else WOOD_LIGHT
        doc.add(rect(16, y, 96, 17, fill=col))
        doc.add(path(f"M16 {y + 16} L112 {y + 16}", stroke=WOOD[1], sw=2))
        doc.add(circle(24, y + 8, 1.6, fill=WOOD[2]))
        doc.add(circle(104, y + 8, 1.6, fill=WOOD[2]))
    doc.add(rect(16, 6, 96, 136, rx=4, fill="none", stroke=OUT))
    doc.add(rect(16, 140, 96, 12, rx=3, fill=WOOD[1], stroke=OUT))
    # a coil of rope and a bucket
    doc.add(ellipse(88, 30, 13, 8, fill="#D9B98A", stroke=OUT, sw=2.5))
    doc.add(ellipse(88, 30, 6, 3, fill="none", stroke="#B89060", sw=2))
    doc.add(path("M30 116 L30 98 Q38 94 46 98 L46 116 Q38 120 30 116 Z", fill="#5A8FB8", stroke=OUT, sw=2.5))
    doc.add(ellipse(38, 98, 8, 3, fill="#2C5F85", stroke=OUT, sw=2))
    save(f"{P}/Fishing_Dock", doc, "fishing jetty 1.0x1.5 units, pivot bottom middle; its top end rests on the shore")


def fishing_ripple(i):
    W, H = 128, 77
    doc = Doc(W, H)
    cx, cy = 64, 40
    for k in range(3):
        t = ((k + i / 3.0) / 3.0)
        rx, ry = 16 + 44 * t, 7 + 20 * t
        a = 0.95 * (1 - t)
        doc.add(ellipse(cx, cy, rx, ry, stroke=FOAM, sw=3.5, so=a))
    # a bobbing float with a red top
    dy = [0, 2, 1][i]
    doc.add(ellipse(cx, cy + 2, 8, 3, fill="#000", fo=0.15))
    doc.add(path(f"M{cx - 6} {cy + dy - 2} Q{cx} {cy + dy + 6} {cx + 6} {cy + dy - 2} Z", fill=WHITE, stroke=OUT, sw=2.5))
    doc.add(path(f"M{cx - 6} {cy + dy - 2} Q{cx} {cy + dy - 12} {cx + 6} {cy + dy - 2} Z", fill=RED, stroke=OUT, sw=2.5))
    # a few fish sparkles
    doc.add(path(f"M{cx + 26} {cy - 14 + i} l4 0", stroke=WHITE, sw=2.5, so=0.9))
    doc.add(path(f"M{cx - 30} {cy - 8 - i} l4 0", stroke=WHITE, sw=2.5, so=0.9))
    save(f"{P}/Fishing_Ripple_{i}", doc, "fishing spot ripples 1.0x0.6 units, pivot centre; frames 0-2 loop")


def speech_bubble(name, dots):
    W, H = 115, 96
    doc = Doc(W, H)
    d = ("M22 8 L94 8 Q108 8 108 22 L108 56 Q108 70 94 70 L48 70 L28 90 L32 70 L22 70 "
         "Q8 70 8 56 L8 22 Q8 8 22 8 Z")
    doc.add(path(d, fill=WHITE, stroke=OUT))
    doc.add(path("M16 22 Q16 15 24 15 L44 15", stroke="#DFF4FB", sw=4))
    doc.add(path("M12 60 Q14 66 22 66 L98 66 Q104 66 104 60", stroke="#E6E0D6", sw=3))
    if dots:
        for x in (36, 58, 80):
            doc.add(circle(x, 39, 6.5, fill=OUT))
    save(f"{P}/{name}", doc, "speech bubble 0.9x0.75 units, pivot bottom left at the tail (x 28)")


def mark_exclaim(doc, cx, top, fill):
    doc.add(path(f"M{cx - 14} {top + 5} Q{cx} {top - 5} {cx + 14} {top + 5} L{cx + 7} {top + 40} "
                 f"Q{cx} {top + 46} {cx - 7} {top + 40} Z", fill=fill, stroke=OUT))
    doc.add(circle(cx, top + 56, 8.5, fill=fill, stroke=OUT))
    doc.add(ellipse(cx - 4, top + 8, 3, 6, fill=WHITE, fo=0.6, rot=10))


def mark_question(doc, cx, top, fill):
    # the hook of a question mark as a thick outlined stroke, then the dot
    d = (f"M{cx - 13} {top + 14} Q{cx - 13} {top} {cx} {top} Q{cx + 14} {top} {cx + 14} {top + 14} "
         f"Q{cx + 14} {top + 24} {cx + 4} {top + 29} Q{cx} {top + 31} {cx} {top + 38}")
    doc.add(path(d, stroke=OUT, sw=15))
    doc.add(path(d, stroke=fill, sw=9))
    doc.add(circle(cx, top + 52, 7.5, fill=fill, stroke=OUT))
    doc.add(path(f"M{cx - 9} {top + 9} Q{cx - 6} {top + 4} {cx - 1} {top + 4}", stroke=WHITE, sw=2.5, so=0.6))


def task_mark(name, kind):
    W, H = 51, 77
    doc = Doc(W, H)
    cx = 25.5
    if kind == "offer":
        mark_exclaim(doc, cx, 8, "#FFD23F")
    elif kind == "handin":
        mark_question(doc, cx, 11, "#FFD23F")
    else:
        mark_question(doc, cx, 11, "#C8C4BC")
    save(f"{P}/{name}", doc, "task marker 0.4x0.6 units, pivot bottom middle; floats over a character's head")


def dust(i):
    W, H = 38, 38
    doc = Doc(W, H)
    s = [0.6, 1.0, 0.8][i]
    a = [0.9, 0.7, 0.4][i]
    for (x, y, r) in [(14, 24, 8), (24, 22, 9), (19, 16, 7)]:
        doc.add(circle(x, y, r * s, fill="#F3EADD", fo=a))
    save(f"{P}/Dust_{i}", doc, "dust puff 0.3x0.3 units, pivot centre; frames 0-2, for the walking effect")


def confetti(name, fill, dark):
    # a paper scrap tilted a little, drawn at about 0.16 units by the celebration
    W, H = 32, 32
    doc = Doc(W, H)
    doc.add(path("M8 11 L22 6 L25 20 L11 25 Z", fill=fill, stroke=OUT, sw=2.5))
    doc.add(path("M17 8.2 L24.5 18 L25 20 L11 25 Z", fill=dark, fo=0.55))
    save(f"{P}/{name}", doc, "confetti scrap 0.25x0.25 units, pivot centre; thrown when an island opens")


def sparkle():
    W, H = 32, 32
    doc = Doc(W, H)
    doc.add(path("M16 3 Q18 14 29 16 Q18 18 16 29 Q14 18 3 16 Q14 14 16 3 Z", fill="#FFD23F", stroke=OUT,
                 sw=2))
    doc.add(circle(14, 13, 2.2, fill="#FFF6E5"))
    save(f"{P}/Sparkle", doc, "gold sparkle 0.25x0.25 units, pivot centre; thrown when an island opens")


def shop():
    W, H = 384, 384
    doc = Doc(W, H)
    cx = W / 2
    doc.add(shadow(cx, H - 26, 176, 26))
    # back wall
    doc.add(rect(46, 120, 292, 170, rx=6, fill=WOOD[1], stroke=OUT))
    for i in range(1, 9):
        x = 46 + i * 32.4
        doc.add(path(f"M{f(x)} 124 L{f(x)} 286", stroke=WOOD[2], sw=2.5))
    # shelves with goods on the back wall
    for y in (176, 230):
        doc.add(rect(58, y, 268, 10, rx=3, fill=WOOD[0], stroke=OUT, sw=2.5))
    goods = [(80, 168, "#E0674F"), (104, 168, ORANGE), (128, 168, "#F5A38B"), (240, 168, "#FFF6E5"),
             (266, 168, "#FFF6E5"), (292, 168, "#FFF6E5")]
    for x, y, c in goods:
        doc.add(circle(x, y - 2, 10, fill=c, stroke=OUT, sw=2.5))
    for x in (84, 132, 254, 302):
        doc.add(rect(x - 16, 204, 32, 26, rx=3, fill=WOOD_LIGHT, stroke=OUT, sw=2.5))
        doc.add(path(f"M{x - 12} 217 L{x + 12} 217", stroke=WOOD[1], sw=2))
    # posts
    for x in (40, 344):
        doc.add(rect(x - 11, 92, 22, 250, rx=5, fill=WOOD[0], stroke=OUT))
        doc.add(rect(x - 7, 98, 5, 238, rx=2, fill=WOOD_LIGHT))
    # awning: a slanted striped roof with a scalloped valance
    doc.add(path("M14 118 L50 40 L334 40 L370 118 Z", fill=RED, stroke=OUT))
    for i in range(6):
        x0 = 50 + i * 47.3
        x1 = x0 + 23.7
        b0 = 14 + i * 59.3
        b1 = b0 + 29.7
        doc.add(path(f"M{f(x0)} 40 L{f(x1)} 40 L{f(b1)} 118 L{f(b0)} 118 Z", fill=CREAM))
    doc.add(path("M14 118 L50 40 L334 40 L370 118 Z", fill="none", stroke=OUT))
    doc.add(path("M54 46 L330 46", stroke=WHITE, sw=3, so=0.5))
    n = 12
    val = "M14 116"
    for i in range(n):
        x0 = 14 + i * 356 / n
        x1 = x0 + 356 / n
        val += f" Q{f((x0 + x1) / 2)} 152 {f(x1)} 116"
    val += " Z"
    doc.add(path(val, fill=RED, stroke=OUT))
    for i in range(n):
        if i % 2 == 1:
            x0 = 14 + i * 356 / n
            x1 = x0 + 356 / n
            doc.add(path(f"M{f(x0 + 2)} 118 Q{f((x0 + x1) / 2)} 148 {f(x1 - 2)} 118 Z", fill=CREAM))
    doc.add(path("M14 116 L370 116", stroke=OUT, sw=3))
    # counter: top seen from above, front face
    doc.add(path("M40 262 L344 262 L356 288 L28 288 Z", fill=WOOD_LIGHT, stroke=OUT))
    doc.add(path("M48 268 L300 268", stroke="#E0B07A", sw=3))
    doc.add(rect(28, 288, 328, 66, rx=6, fill=WOOD[0], stroke=OUT))
    for i in range(1, 8):
        x = 28 + i * 41
        doc.add(path(f"M{x} 292 L{x} 350", stroke=WOOD[1], sw=2.5))
    doc.add(rect(31, 336, 322, 15, rx=4, fill=WOOD[1]))
    # produce on the counter: a crate of apples and a basket of carrots, a scale
    doc.add(rect(66, 236, 76, 30, rx=4, fill=WOOD[1], stroke=OUT, sw=2.5))
    for x in (80, 98, 116, 132, 90, 108, 124):
        y = 236 if x in (90, 108, 124) else 242
        doc.add(circle(x, y, 9, fill=RED, stroke=OUT, sw=2))
        doc.add(circle(x - 3, y - 3, 2.2, fill="#F5A38B"))
    doc.add(path("M238 266 Q234 240 262 240 L296 240 Q318 240 314 266 Z", fill="#D9B27A", stroke=OUT, sw=2.5))
    for x in (252, 270, 288, 302):
        doc.add(path(f"M{x - 6} 246 L{x + 2} 222 L{x + 6} 246 Z", fill=ORANGE, stroke=OUT, sw=2))
        doc.add(path(f"M{x + 2} 222 L{x - 2} 212 M{x + 2} 222 L{x + 8} 213", stroke=LEAF[1], sw=3))
    doc.add(path("M252 254 L300 254", stroke="#B89060", sw=2.5))
    # a hanging sign with a coin
    doc.add(path("M160 150 L170 122 M224 150 L214 122", stroke=OUT, sw=3))
    doc.add(rect(150, 148, 84, 52, rx=10, fill=CREAM, stroke=OUT))
    coin(doc, 192, 174, 17)
    save("world/props/Shop", doc, "shop stall 3x3 units, pivot bottom middle; counter front y 288-354")


def main():
    clouds()
    link_sign()
    hint_sign()
    drop_bubble()
    chest("Chest_Closed", False)
    chest("Chest_Open", True)
    fruit("Fruit_Apple", RED, RED_DARK, "#F5A38B")
    fruit("Fruit_Orange", ORANGE, ORANGE_DARK, "#FFD9A0")
    fruit("Fruit_Peach", "#F5A38B", "#E07F6A", "#FFE0D0")
    fishing_dock()
    for i in range(3):
        fishing_ripple(i)
        dust(i)
    speech_bubble("Speech_Bubble", False)
    speech_bubble("Speech_Bubble_Talk", True)
    task_mark("TaskMark_Offer", "offer")
    task_mark("TaskMark_HandIn", "handin")
    task_mark("TaskMark_Wait", "wait")
    shop()
    confetti("Confetti_Red", RED, RED_DARK)
    confetti("Confetti_Gold", "#F2A541", "#C9822A")
    confetti("Confetti_Purple", "#8E6BBF", "#6B4E96")
    confetti("Confetti_Green", "#4FA34A", "#2E6E31")
    sparkle()


if __name__ == "__main__":
    main()
