"""The character, the three task characters and their portraits: one small rig, posed per frame."""
import math

from svgkit import *

W, H = 179, 179   # 1.4 x 1.4 units, pivot at the bottom middle (89.5, 179)
CX = W / 2
GROUND = 170

PLAYER = dict(
    skin=SKIN, hair=("#6B3F22", "#8A5630"), hair_style="short", top=(RED, RED_DARK), top_light="#F08A6E",
    bottom=("#3A9BD0", "#2C7FB5"), shoes=WOOD[2], sprout=True,
)
FARMER = dict(  # Granny Mei
    skin=SKIN, hair=("#E6E1DA", "#C9C2B8"), hair_style="bun", top=(PURPLE, "#6F5199"), top_light="#A88BD6",
    bottom=("#8A5630", "#6B3F22"), shoes=WOOD[2], hat="straw", apron=("#FFF6E5", "#E8DCC6"), glasses=True,
    skirt=True,
)
FISHER = dict(  # Captain Tod
    skin=("#E8B48A", "#CF9670"), hair=("#8A8F99", "#6E7481"), hair_style="short", top=("#F2C230", "#D9A21F"),
    top_light="#FFE07A", bottom=("#2C5F85", "#234B6B"), shoes="#3B3A40", hat="captain", beard=("#D9D6D0", "#B8B4AC"),
    carry_rod=True,
)
MERCHANT = dict(  # Bao
    skin=("#D9A27A", "#BF865F"), hair=("#3B2A22", "#5A3E2B"), hair_style="short", top=("#F3EADD", "#DCCFBC"),
    top_light="#FFFFFF", vest=(PURPLE, "#6F5199"), bottom=("#6B3F22", "#54311A"), shoes=WOOD[2], hat="cap",
    satchel=True,
)
WOODCUTTER = dict(  # Old Lin
    skin=("#E8B48A", "#CF9670"), hair=("#6E7481", "#5A5F6B"), hair_style="short", top=("#4FA34A", "#3D8A3C"),
    top_light="#6DBA5E", bottom=("#8A5630", "#6B3F22"), shoes=WOOD[2], hat="beanie", hat_color=(RED, RED_DARK),
    beard=("#8A5630", "#6B3F22"),
)
NETMENDER = dict(  # Shan
    skin=SKIN, hair=("#3B2A22", "#5A3E2B"), hair_style="bun", top=("#4FB6E3", "#3A9BD0"), top_light="#7FCDEB",
    bottom=("#F2DDA4", "#E3C383"), shoes=WOOD[2], skirt=True, hat="scarf", hat_color=("#E0674F", "#B8483A"),
)
BEEKEEPER = dict(  # Auntie Hua
    skin=("#D9A27A", "#BF865F"), hair=("#6B3F22", "#8A5630"), hair_style="bun", top=("#F2A541", "#D98A2B"),
    top_light="#FFD77A", bottom=("#6B3F22", "#54311A"), shoes=WOOD[2], hat="scarf", hat_color=("#FFD77A", "#F2A541"),
    apron=("#FFF6E5", "#E8DCC6"), skirt=True,
)


def limb(x, y, length, width, angle, fill, shade=None, foot=None, sleeve=None):
    """A rounded limb hanging from (x, y), rotated `angle` degrees forward (towards the left)."""
    items = [rect(x - width / 2, y - width / 2, width, length + width / 2, rx=width / 2, fill=fill, stroke=OUT)]
    if shade:
        items.append(rect(x + 0.5, y, width / 2 - 2, length - 2, rx=width / 4, fill=shade))
    if sleeve:
        items.append(rect(x - width / 2 - 1.5, y - width / 2 - 1, width + 3, sleeve[1], rx=width / 2,
                          fill=sleeve[0], stroke=OUT))
    if foot:
        items.append(path(f"M{f(x - width / 2 - 6)} {f(y + length + 2)} Q{f(x - width / 2 - 6)} {f(y + length - 7)} "
                          f"{f(x)} {f(y + length - 7)} Q{f(x + width / 2 + 1)} {f(y + length - 7)} "
                          f"{f(x + width / 2 + 1)} {f(y + length + 2)} Z", fill=foot, stroke=OUT))
    return group(items, transform=rot(angle, x, y))


def tool_items(kind, hx, hy):
    """Tool drawn in the arm's frame (arm hanging down, hand at (hx, hy))."""
    if kind == "axe":
        # handle continues along the arm, a bit forward; head at the end with the blade forward
        tx, ty = hx - 6, hy + 28
        return [
            line(hx + 1, hy - 4, tx, ty, stroke=OUT, sw=8), line(hx + 1, hy - 4, tx, ty, stroke=WOOD[0], sw=4),
            path(f"M{f(tx + 6)} {f(ty - 12)} L{f(tx - 14)} {f(ty - 16)} Q{f(tx - 22)} {f(ty - 6)} {f(tx - 14)} {f(ty + 4)} "
                 f"L{f(tx + 6)} {f(ty - 2)} Z", fill=STONE[0], stroke=OUT),
            path(f"M{f(tx - 14)} {f(ty - 14)} Q{f(tx - 19)} {f(ty - 6)} {f(tx - 14)} {f(ty + 2)}", stroke=WHITE, sw=2.5),
            rect(tx + 2, ty - 14, 8, 14, rx=2, fill=STONE[2], stroke=OUT, sw=2.5),
        ]
    if kind == "net":
        tx, ty = hx - 3, hy + 18
        return [
            line(hx, hy - 6, tx, ty, stroke=OUT, sw=7), line(hx, hy - 6, tx, ty, stroke=WOOD[0], sw=3.5),
            ellipse(tx - 1, ty + 14, 12, 16, fill=WHITE, fo=0.45, stroke=OUT, sw=2.5),
            path(f"M{f(tx - 12)} {f(ty + 10)} L{f(tx + 10)} {f(ty + 10)} M{f(tx - 12)} {f(ty + 19)} L{f(tx + 10)} {f(ty + 19)} "
                 f"M{f(tx - 5)} {f(ty)} L{f(tx - 5)} {f(ty + 29)} M{f(tx + 3)} {f(ty)} L{f(tx + 3)} {f(ty + 29)}",
                 stroke=OUT, sw=1.2, so=0.5),
            ellipse(tx - 1, ty + 14, 12, 16, stroke=ORANGE, sw=2.5),
        ]
    if kind == "rod":
        tx, ty = hx - 2, hy + 56
        return [
            line(hx + 1, hy - 8, tx, ty, stroke=OUT, sw=6), line(hx + 1, hy - 8, tx, ty, stroke=WOOD[0], sw=3),
            line(hx + 1, hy - 8, hx + 0.5, hy + 6, stroke=RED, sw=4),
            circle(hx + 5, hy + 4, 4, fill=STONE[1], stroke=OUT, sw=2),
        ]
    return []


def draw_head(doc, look, cx, cy, r, blink=False, talk=False):
    """Head facing left, drawn about its centre; r is the radius of the face."""
    s = r / 30.0
    hair, hair_d = look["hair"]
    skin, skin_d = look["skin"]
    out = []
    # hair behind the head
    if look.get("hair_style") == "bun":
        out.append(circle(cx + 22 * s, cy - 22 * s, 12 * s, fill=hair, stroke=OUT))
        out.append(circle(cx + 20 * s, cy - 24 * s, 5 * s, fill=WHITE, fo=0.5))
    out.append(path(f"M{f(cx - 28 * s)} {f(cy - 2 * s)} Q{f(cx - 30 * s)} {f(cy - 34 * s)} {f(cx + 2 * s)} {f(cy - 34 * s)} "
                    f"Q{f(cx + 34 * s)} {f(cy - 34 * s)} {f(cx + 32 * s)} {f(cy + 4 * s)} "
                    f"Q{f(cx + 31 * s)} {f(cy + 22 * s)} {f(cx + 20 * s)} {f(cy + 24 * s)} Z", fill=hair_d, stroke=OUT))
    # face
    out.append(ellipse(cx - 2 * s, cy + 2 * s, 28 * s, 27 * s, fill=skin, stroke=OUT))
    out.append(path(f"M{f(cx + 16 * s)} {f(cy + 20 * s)} Q{f(cx + 26 * s)} {f(cy + 8 * s)} {f(cx + 24 * s)} {f(cy - 6 * s)} "
                    f"Q{f(cx + 27 * s)} {f(cy + 14 * s)} {f(cx + 10 * s)} {f(cy + 26 * s)} Z", fill=skin_d))
    # ear on the far side from the face
    out.append(ellipse(cx + 22 * s, cy + 5 * s, 6 * s, 7.5 * s, fill=skin, stroke=OUT))
    out.append(ellipse(cx + 22 * s, cy + 5 * s, 2.5 * s, 3.5 * s, fill=skin_d))
    # fringe over the brow
    fringe = (f"M{f(cx - 28 * s)} {f(cy + 2 * s)} Q{f(cx - 30 * s)} {f(cy - 30 * s)} {f(cx + 2 * s)} {f(cy - 31 * s)} "
              f"Q{f(cx + 30 * s)} {f(cy - 30 * s)} {f(cx + 28 * s)} {f(cy - 2 * s)} "
              f"Q{f(cx + 18 * s)} {f(cy - 12 * s)} {f(cx + 8 * s)} {f(cy - 12 * s)} "
              f"Q{f(cx + 4 * s)} {f(cy - 4 * s)} {f(cx - 4 * s)} {f(cy - 10 * s)} "
              f"Q{f(cx - 10 * s)} {f(cy - 2 * s)} {f(cx - 16 * s)} {f(cy - 8 * s)} "
              f"Q{f(cx - 22 * s)} {f(cy - 2 * s)} {f(cx - 28 * s)} {f(cy + 2 * s)} Z")
    out.append(path(fringe, fill=hair, stroke=OUT))
    out.append(path(f"M{f(cx - 18 * s)} {f(cy - 20 * s)} Q{f(cx - 8 * s)} {f(cy - 28 * s)} {f(cx + 4 * s)} {f(cy - 27 * s)}",
                    stroke=WHITE, sw=3 * s, so=0.35))
    # eyes, looking left
    ey = cy + 4 * s
    for ex in (cx - 16 * s, cx + 2 * s):
        if blink:
            out.append(path(f"M{f(ex - 4 * s)} {f(ey)} Q{f(ex)} {f(ey + 3 * s)} {f(ex + 4 * s)} {f(ey)}", stroke=OUT,
                            sw=max(2.5, 2.5 * s)))
        else:
            out.append(ellipse(ex, ey, 3.6 * s, 4.8 * s, fill=OUT))
            out.append(circle(ex - 1.2 * s, ey - 1.8 * s, 1.4 * s, fill=WHITE))
    if look.get("glasses"):
        for ex in (cx - 16 * s, cx + 2 * s):
            out.append(circle(ex, ey, 7.5 * s, stroke=OUT, sw=2 * max(1, s * 0.8)))
        out.append(line(cx - 8.5 * s, ey, cx - 5.5 * s, ey, sw=2 * max(1, s * 0.8)))
    # cheeks and mouth
    out.append(ellipse(cx - 22 * s, cy + 13 * s, 4.5 * s, 3 * s, fill="#F5A38B", fo=0.8))
    out.append(ellipse(cx + 9 * s, cy + 13 * s, 4.5 * s, 3 * s, fill="#F5A38B", fo=0.8))
    if look.get("beard"):
        b, bd = look["beard"]
        out.append(path(f"M{f(cx - 26 * s)} {f(cy + 8 * s)} Q{f(cx - 24 * s)} {f(cy + 36 * s)} {f(cx - 4 * s)} {f(cy + 36 * s)} "
                        f"Q{f(cx + 18 * s)} {f(cy + 36 * s)} {f(cx + 20 * s)} {f(cy + 10 * s)} "
                        f"Q{f(cx + 8 * s)} {f(cy + 16 * s)} {f(cx - 4 * s)} {f(cy + 14 * s)} "
                        f"Q{f(cx - 18 * s)} {f(cy + 16 * s)} {f(cx - 26 * s)} {f(cy + 8 * s)} Z", fill=b, stroke=OUT))
        out.append(path(f"M{f(cx - 14 * s)} {f(cy + 15 * s)} Q{f(cx - 7 * s)} {f(cy + 11 * s)} {f(cx - 7 * s)} {f(cy + 15 * s)} "
                        f"Q{f(cx - 3 * s)} {f(cy + 11 * s)} {f(cx + 2 * s)} {f(cy + 15 * s)}", fill=bd, stroke=OUT,
                        sw=2 * max(1, s * 0.8)))
        if talk:
            out.append(ellipse(cx - 7 * s, cy + 22 * s, 3.5 * s, 2.5 * s, fill="#8A3A2E"))
    else:
        if talk:
            out.append(path(f"M{f(cx - 13 * s)} {f(cy + 14 * s)} Q{f(cx - 7 * s)} {f(cy + 24 * s)} {f(cx - 1 * s)} {f(cy + 14 * s)} Z",
                            fill="#8A3A2E", stroke=OUT, sw=2 * max(1, s * 0.8)))
        else:
            out.append(path(f"M{f(cx - 12 * s)} {f(cy + 15 * s)} Q{f(cx - 7 * s)} {f(cy + 20 * s)} {f(cx - 2 * s)} {f(cy + 15 * s)}",
                            stroke=OUT, sw=2.5 * max(1, s * 0.8)))
    # hats and tufts
    hat = look.get("hat")
    if hat == "straw":
        out.append(ellipse(cx, cy - 20 * s, 44 * s, 11 * s, fill="#F2DDA4", stroke=OUT))
        out.append(path(f"M{f(cx - 24 * s)} {f(cy - 22 * s)} Q{f(cx - 22 * s)} {f(cy - 46 * s)} {f(cx)} {f(cy - 46 * s)} "
                        f"Q{f(cx + 22 * s)} {f(cy - 46 * s)} {f(cx + 24 * s)} {f(cy - 22 * s)} Z", fill="#F2DDA4", stroke=OUT))
        out.append(path(f"M{f(cx - 24 * s)} {f(cy - 26 * s)} Q{f(cx)} {f(cy - 20 * s)} {f(cx + 24 * s)} {f(cy - 26 * s)} "
                        f"L{f(cx + 23.5 * s)} {f(cy - 33 * s)} Q{f(cx)} {f(cy - 27 * s)} {f(cx - 23.5 * s)} {f(cy - 33 * s)} Z",
                        fill=RED, stroke=OUT, sw=2 * max(1, s * 0.8)))
        out.append(path(f"M{f(cx - 36 * s)} {f(cy - 21 * s)} Q{f(cx)} {f(cy - 13 * s)} {f(cx + 38 * s)} {f(cy - 19 * s)}",
                        stroke=SAND[1], sw=2.5 * s))
        out.append(circle(cx + 20 * s, cy - 30 * s, 5 * s, fill="#FFD77A", stroke=OUT, sw=2 * max(1, s * 0.8)))
    elif hat == "captain":
        out.append(path(f"M{f(cx - 32 * s)} {f(cy - 20 * s)} Q{f(cx - 30 * s)} {f(cy - 48 * s)} {f(cx + 2 * s)} {f(cy - 48 * s)} "
                        f"Q{f(cx + 34 * s)} {f(cy - 48 * s)} {f(cx + 32 * s)} {f(cy - 20 * s)} Z", fill=WHITE, stroke=OUT))
        out.append(path(f"M{f(cx - 31 * s)} {f(cy - 26 * s)} Q{f(cx)} {f(cy - 31 * s)} {f(cx + 31 * s)} {f(cy - 26 * s)} "
                        f"L{f(cx + 32 * s)} {f(cy - 18 * s)} Q{f(cx)} {f(cy - 23 * s)} {f(cx - 32 * s)} {f(cy - 18 * s)} Z",
                        fill="#2C5F85", stroke=OUT, sw=2.5 * max(1, s * 0.8)))
        out.append(path(f"M{f(cx - 36 * s)} {f(cy - 18 * s)} Q{f(cx - 20 * s)} {f(cy - 8 * s)} {f(cx)} {f(cy - 16 * s)} "
                        f"L{f(cx - 4 * s)} {f(cy - 21 * s)} Z", fill="#234B6B", stroke=OUT, sw=2.5 * max(1, s * 0.8)))
        out.append(circle(cx - 6 * s, cy - 37 * s, 5 * s, fill=ORANGE, stroke=OUT, sw=2 * max(1, s * 0.8)))
    elif hat == "cap":
        out.append(path(f"M{f(cx - 28 * s)} {f(cy - 10 * s)} Q{f(cx - 28 * s)} {f(cy - 38 * s)} {f(cx + 2 * s)} {f(cy - 38 * s)} "
                        f"Q{f(cx + 32 * s)} {f(cy - 38 * s)} {f(cx + 30 * s)} {f(cy - 8 * s)} "
                        f"Q{f(cx)} {f(cy - 16 * s)} {f(cx - 28 * s)} {f(cy - 10 * s)} Z", fill=PURPLE, stroke=OUT))
        out.append(path(f"M{f(cx - 26 * s)} {f(cy - 11 * s)} Q{f(cx - 40 * s)} {f(cy - 10 * s)} {f(cx - 44 * s)} {f(cy - 4 * s)} "
                        f"Q{f(cx - 30 * s)} {f(cy - 2 * s)} {f(cx - 16 * s)} {f(cy - 8 * s)} Z", fill="#6F5199", stroke=OUT,
                        sw=2.5 * max(1, s * 0.8)))
        out.append(circle(cx + 2 * s, cy - 38 * s, 4 * s, fill=ORANGE, stroke=OUT, sw=2 * max(1, s * 0.8)))
        out.append(path(f"M{f(cx - 16 * s)} {f(cy - 28 * s)} Q{f(cx - 6 * s)} {f(cy - 34 * s)} {f(cx + 6 * s)} {f(cy - 33 * s)}",
                        stroke=WHITE, sw=3 * s, so=0.35))
    elif hat == "beanie":
        hc, hd = look["hat_color"]
        out.append(path(f"M{f(cx - 29 * s)} {f(cy - 8 * s)} Q{f(cx - 30 * s)} {f(cy - 44 * s)} {f(cx + 1 * s)} {f(cy - 44 * s)} "
                        f"Q{f(cx + 32 * s)} {f(cy - 44 * s)} {f(cx + 31 * s)} {f(cy - 6 * s)} Z", fill=hc, stroke=OUT))
        out.append(path(f"M{f(cx + 8 * s)} {f(cy - 40 * s)} Q{f(cx + 30 * s)} {f(cy - 36 * s)} {f(cx + 31 * s)} {f(cy - 8 * s)} "
                        f"L{f(cx + 14 * s)} {f(cy - 8 * s)} Z", fill=hd))
        out.append(path(f"M{f(cx - 31 * s)} {f(cy - 16 * s)} Q{f(cx)} {f(cy - 22 * s)} {f(cx + 33 * s)} {f(cy - 14 * s)} "
                        f"L{f(cx + 33 * s)} {f(cy - 4 * s)} Q{f(cx)} {f(cy - 12 * s)} {f(cx - 31 * s)} {f(cy - 6 * s)} Z",
                        fill=hd, stroke=OUT, sw=2.5 * max(1, s * 0.8)))
        for k in range(-2, 3):
            out.append(line(cx + k * 10 * s, cy - 18 * s - abs(k) * 0.5 * s, cx + k * 10 * s, cy - 9 * s - abs(k) * 0.5 * s,
                            stroke=OUT, sw=1.5 * max(1, s * 0.8), so=0.4))
        out.append(circle(cx + 1 * s, cy - 47 * s, 7 * s, fill=CREAM, stroke=OUT, sw=2.5 * max(1, s * 0.8)))
        out.append(path(f"M{f(cx - 18 * s)} {f(cy - 32 * s)} Q{f(cx - 8 * s)} {f(cy - 39 * s)} {f(cx + 4 * s)} {f(cy - 38 * s)}",
                        stroke=WHITE, sw=3 * s, so=0.35))
    elif hat == "scarf":
        hc, hd = look["hat_color"]
        out.append(path(f"M{f(cx - 30 * s)} {f(cy - 6 * s)} Q{f(cx - 32 * s)} {f(cy - 38 * s)} {f(cx + 1 * s)} {f(cy - 38 * s)} "
                        f"Q{f(cx + 34 * s)} {f(cy - 38 * s)} {f(cx + 32 * s)} {f(cy - 2 * s)} "
                        f"Q{f(cx + 14 * s)} {f(cy - 16 * s)} {f(cx - 4 * s)} {f(cy - 16 * s)} "
                        f"Q{f(cx - 20 * s)} {f(cy - 16 * s)} {f(cx - 30 * s)} {f(cy - 6 * s)} Z", fill=hc, stroke=OUT))
        out.append(path(f"M{f(cx + 10 * s)} {f(cy - 34 * s)} Q{f(cx + 30 * s)} {f(cy - 30 * s)} {f(cx + 31 * s)} {f(cy - 4 * s)} "
                        f"Q{f(cx + 22 * s)} {f(cy - 12 * s)} {f(cx + 14 * s)} {f(cy - 15 * s)} Z", fill=hd))
        # the knot and its two tails behind the head
        out.append(circle(cx + 31 * s, cy - 12 * s, 5 * s, fill=hc, stroke=OUT, sw=2.5 * max(1, s * 0.8)))
        out.append(path(f"M{f(cx + 34 * s)} {f(cy - 10 * s)} Q{f(cx + 44 * s)} {f(cy - 2 * s)} {f(cx + 42 * s)} {f(cy + 8 * s)} "
                        f"L{f(cx + 36 * s)} {f(cy + 4 * s)} Q{f(cx + 37 * s)} {f(cy - 3 * s)} {f(cx + 32 * s)} {f(cy - 7 * s)} Z",
                        fill=hd, stroke=OUT, sw=2.5 * max(1, s * 0.8)))
        for dx, dy in ((-14, -27), (4, -30), (20, -22)):
            out.append(circle(cx + dx * s, cy + dy * s, 2.6 * s, fill=WHITE, fo=0.85))
        out.append(path(f"M{f(cx - 18 * s)} {f(cy - 28 * s)} Q{f(cx - 8 * s)} {f(cy - 34 * s)} {f(cx + 4 * s)} {f(cy - 33 * s)}",
                        stroke=WHITE, sw=3 * s, so=0.35))
    if look.get("sprout"):
        out.append(path(f"M{f(cx + 2 * s)} {f(cy - 30 * s)} Q{f(cx)} {f(cy - 40 * s)} {f(cx + 4 * s)} {f(cy - 44 * s)}",
                        stroke=OUT, sw=5 * s))
        out.append(path(f"M{f(cx + 2 * s)} {f(cy - 30 * s)} Q{f(cx)} {f(cy - 40 * s)} {f(cx + 4 * s)} {f(cy - 44 * s)}",
                        stroke=LEAF[1], sw=2.2 * s))
        out.append(path(f"M{f(cx + 4 * s)} {f(cy - 44 * s)} Q{f(cx + 16 * s)} {f(cy - 54 * s)} {f(cx + 22 * s)} {f(cy - 44 * s)} "
                        f"Q{f(cx + 12 * s)} {f(cy - 38 * s)} {f(cx + 4 * s)} {f(cy - 44 * s)} Z", fill=LEAF[0], stroke=OUT,
                        sw=2.5 * max(1, s * 0.8)))
        out.append(path(f"M{f(cx + 3 * s)} {f(cy - 42 * s)} Q{f(cx - 8 * s)} {f(cy - 50 * s)} {f(cx - 12 * s)} {f(cy - 42 * s)} "
                        f"Q{f(cx - 4 * s)} {f(cy - 37 * s)} {f(cx + 3 * s)} {f(cy - 42 * s)} Z", fill=LEAF[0], stroke=OUT,
                        sw=2.5 * max(1, s * 0.8)))
    doc.add(out)


def draw_torso(doc, look, cx, top, bottom):
    topc, topd = look["top"]
    w = 40
    out = []
    # torso: a soft trapezoid
    d = (f"M{f(cx - w / 2 + 3)} {f(top)} L{f(cx + w / 2 - 3)} {f(top)} Q{f(cx + w / 2 + 2)} {f(top + 2)} "
         f"{f(cx + w / 2 + 2)} {f(top + 10)} L{f(cx + w / 2 + 4)} {f(bottom)} L{f(cx - w / 2 - 4)} {f(bottom)} "
         f"L{f(cx - w / 2 - 2)} {f(top + 10)} Q{f(cx - w / 2 - 2)} {f(top + 2)} {f(cx - w / 2 + 3)} {f(top)} Z")
    out.append(path(d, fill=topc, stroke=OUT))
    out.append(path(f"M{f(cx + 6)} {f(top + 3)} L{f(cx + w / 2 - 1)} {f(top + 6)} L{f(cx + w / 2 + 2)} {f(bottom - 1.5)} "
                    f"L{f(cx + 8)} {f(bottom - 1.5)} Z", fill=topd))
    out.append(path(f"M{f(cx - w / 2 + 2)} {f(top + 8)} L{f(cx - w / 2 + 1)} {f(bottom - 6)}", stroke=look["top_light"], sw=3))
    if look.get("vest"):
        v, vd = look["vest"]
        out.append(path(f"M{f(cx - w / 2 - 2)} {f(top + 8)} Q{f(cx - w / 2)} {f(top + 1)} {f(cx - 8)} {f(top + 1)} "
                        f"L{f(cx - 2)} {f(bottom)} L{f(cx - w / 2 - 4)} {f(bottom)} Z", fill=v, stroke=OUT))
        out.append(path(f"M{f(cx + w / 2 + 2)} {f(top + 8)} Q{f(cx + w / 2)} {f(top + 1)} {f(cx + 10)} {f(top + 1)} "
                        f"L{f(cx + 6)} {f(bottom)} L{f(cx + w / 2 + 4)} {f(bottom)} Z", fill=vd, stroke=OUT))
        out.append(circle(cx - 6, top + 16, 2, fill=ORANGE))
        out.append(circle(cx - 5, top + 26, 2, fill=ORANGE))
    if look.get("apron"):
        a, ad = look["apron"]
        out.append(path(f"M{f(cx - 12)} {f(top + 10)} L{f(cx + 10)} {f(top + 10)} L{f(cx + 16)} {f(bottom + 14)} "
                        f"Q{f(cx)} {f(bottom + 18)} {f(cx - 18)} {f(bottom + 14)} Z", fill=a, stroke=OUT))
        out.append(rect(cx - 8, top + 24, 14, 9, rx=2, fill=ad, stroke=OUT, sw=2))
    # collar
    out.append(path(f"M{f(cx - 10)} {f(top)} Q{f(cx - 2)} {f(top + 9)} {f(cx + 8)} {f(top)}", fill=look["skin"][0], stroke=OUT,
                    sw=2.5))
    doc.add(out)


def humanoid(name, look, pose, comment):
    """pose: bob, lean, legF, legB, armF, armB, tool, blink, arm_back (front arm behind the head),
    talk, squash."""
    doc = Doc(W, H)
    bob = pose.get("bob", 0)
    lean = pose.get("lean", 0)
    hipY = 142
    hip_x = CX + 2
    sh = 0.9 if pose.get("air") else 1.0
    doc.add(shadow(CX, GROUND, 28 * sh, 7 * sh))
    skin, skin_d = look["skin"]
    top_c = look["top"][0]
    bot, bot_d = look["bottom"]
    legL = 24
    # legs (back leg first)
    legs = [
        limb(hip_x + 7, hipY + bob * 0.3, legL + 2 - pose.get("liftB", 0), 12, pose.get("legB", 0), bot_d, foot=look["shoes"]),
        limb(hip_x - 7, hipY + bob * 0.3, legL + 2 - pose.get("liftF", 0), 12, pose.get("legF", 0), bot, foot=look["shoes"]),
    ]
    body = []
    # the back arm, behind the torso
    shB = (CX + 20, 106 + bob)
    shF = (CX - 18, 106 + bob)
    arm_len = 26
    tool = pose.get("tool")
    back_arm = limb(shB[0], shB[1], arm_len, 11, pose.get("armB", 0), skin, shade=skin_d, sleeve=(top_c, 13))
    if look.get("carry_rod"):
        a = math.radians(pose.get("armB", 0))
        hx, hy = shB[0] - arm_len * math.sin(a), shB[1] + arm_len * math.cos(a)
        tip = (hx + 30, hy - 96)
        back_arm = group([line(hx, hy + 4, *tip, stroke=OUT, sw=6), line(hx, hy + 4, *tip, stroke=WOOD[0], sw=3),
                          path(f"M{f(tip[0])} {f(tip[1])} Q{f(tip[0] + 10)} {f(tip[1] + 30)} {f(tip[0] + 4)} {f(tip[1] + 60)}",
                               stroke=WHITE, sw=1.5, so=0.9),
                          back_arm])
    front_items = [limb(shF[0], shF[1], arm_len, 11, 0, skin, shade=skin_d, sleeve=(top_c, 13))]
    front_items = tool_items(tool, shF[0], shF[1] + arm_len) + front_items if tool in ("axe", "net", "rod") else front_items
    front_arm = group(front_items, transform=rot(pose.get("armF", 0), shF[0], shF[1]))
    tdoc = Doc(W, H)
    if look.get("skirt"):
        tdoc.add(path(f"M{CX - 24} {hipY - 12 + bob} L{CX + 26} {hipY - 12 + bob} L{CX + 30} {hipY + 12 + bob * 0.5} "
                      f"Q{CX} {hipY + 18 + bob * 0.5} {CX - 28} {hipY + 12 + bob * 0.5} Z", fill=bot, stroke=OUT))
    else:
        tdoc.add(path(f"M{CX - 23} {hipY - 14 + bob} L{CX + 25} {hipY - 14 + bob} L{CX + 25} {hipY + 6 + bob * 0.5} "
                      f"L{CX - 23} {hipY + 6 + bob * 0.5} Z", fill=bot, stroke=OUT))
        tdoc.add(path(f"M{CX + 2} {hipY - 12 + bob} L{CX + 2} {hipY + 5 + bob * 0.5}", stroke=bot_d, sw=2.5))
    draw_torso(tdoc, look, CX, 98 + bob, hipY - 8 + bob)
    if look.get("satchel"):
        tdoc.add(path(f"M{CX - 14} {100 + bob} L{CX + 22} {hipY - 10 + bob}", stroke=OUT, sw=6))
        tdoc.add(path(f"M{CX - 14} {100 + bob} L{CX + 22} {hipY - 10 + bob}", stroke=WOOD[1], sw=3))
        tdoc.add(rect(CX + 12, hipY - 18 + bob, 22, 18, rx=4, fill=WOOD[0], stroke=OUT))
        tdoc.add(path(f"M{CX + 12} {hipY - 12 + bob} L{CX + 34} {hipY - 12 + bob}", stroke=WOOD[2], sw=2))
        tdoc.add(circle(CX + 23, hipY - 9 + bob, 3, fill=ORANGE, stroke=OUT, sw=1.5))
    hdoc = Doc(W, H)
    draw_head(hdoc, look, CX - 4, 68 + bob + pose.get("headBob", 0), 30, blink=pose.get("blink", False),
              talk=pose.get("talk", False))
    upper = [back_arm] + tdoc.body
    if pose.get("arm_back"):
        upper += [front_arm] + hdoc.body
    else:
        upper += hdoc.body + [front_arm]
    if pose.get("line_to"):
        # fishing line from the rod tip (the tool's end, turned with the arm) down to the water
        a = math.radians(pose.get("armF", 0))
        dx, dy = -2, arm_len + 56
        lx = shF[0] + dx * math.cos(a) - dy * math.sin(a)
        ly = shF[1] + dx * math.sin(a) + dy * math.cos(a)
        ex, ey = pose["line_to"]
        upper.append(path(f"M{lx} {ly} Q{(lx + ex) / 2 - 4} {(ly + ey) / 2 + 10} {ex} {ey}", stroke=WHITE, sw=1.5, so=0.9))
    doc.add(legs)
    doc.add(group(upper, transform=rot(-lean, hip_x, hipY) if lean else None))  # + leans forward (left)
    save(name, doc, comment)


# ------------------------------------------------------------------ player frames

def player():
    base = "characters/player/Player"
    cm = "character 1.4x1.4 units canvas, body about 0.8x1.2, pivot bottom middle (89.5, 179), facing left"
    for i, (b, blink) in enumerate([(0, False), (-1, False), (-2, False), (-1, True)]):
        humanoid(f"{base}_idle_{i}", PLAYER, dict(bob=b, armF=3 + b, armB=-3 - b, blink=blink), cm)
    for i in range(6):
        ph = 2 * math.pi * i / 6
        sw = math.sin(ph)
        humanoid(f"{base}_move_{i}", PLAYER,
                 dict(bob=-2.5 * abs(math.cos(ph)), legF=28 * sw, legB=-28 * sw, armF=-30 * sw, armB=30 * sw,
                      liftF=3 if sw < -0.3 else 0, liftB=3 if sw > 0.3 else 0, lean=4), cm)
    takes = [dict(armF=152, armB=-20, lean=-6, bob=-1, tool="axe"),
             dict(armF=96, armB=-5, lean=2, bob=0, tool="axe"),
             dict(armF=50, armB=20, lean=5, bob=2, tool="axe"),
             dict(armF=30, armB=10, lean=5, bob=1, tool="axe")]
    for i, p in enumerate(takes):
        humanoid(f"{base}_take_{i}", PLAYER, p, cm)
    attacks = [dict(armF=170, armB=-20, lean=-5, arm_back=True, tool="net", legF=-8, legB=8),
               dict(armF=54, armB=0, lean=2, tool="net", legF=18, legB=-14),
               dict(armF=40, armB=20, lean=7, bob=2, tool="net", legF=26, legB=-20),
               dict(armF=25, armB=8, lean=4, bob=1, tool="net", legF=8, legB=-6)]
    for i, p in enumerate(attacks):
        humanoid(f"{base}_attack_{i}", PLAYER, p, cm)
    # fishing: the rod held out over the water, the line to the float
    for i in range(2):
        humanoid(f"{base}_fishing_normal_{i}", PLAYER,
                 dict(armF=138 + 4 * i, armB=30, tool="rod", bob=-i, line_to=(24, 166)), cm)
    for i, a in enumerate((168, 196)):
        humanoid(f"{base}_fishing_finish_{i}", PLAYER, dict(armF=a, armB=-30 - 10 * i, tool="rod", lean=-6, arm_back=True,
                                                            bob=-2 * i), cm)
    for i in range(2):
        humanoid(f"{base}_shake_{i}", PLAYER, dict(armF=95 + 10 * i, armB=80 + 10 * i, lean=8 - 8 * i, bob=i,
                                                   legF=10, legB=-10), cm)


def npc(model, look):
    base = f"characters/npc/Npc{model}"
    cm = "task character 1.4x1.4 units canvas, pivot bottom middle (89.5, 179), facing left"
    for i in range(2):
        humanoid(f"{base}_idle_{i}", look, dict(bob=-i, armF=2, armB=-2 - i, blink=(i == 1)), cm)
    for i in range(4):
        ph = 2 * math.pi * i / 4
        sw = math.sin(ph + math.pi / 4)
        humanoid(f"{base}_move_{i}", look, dict(bob=-2 * abs(math.cos(ph + math.pi / 4)), legF=22 * sw, legB=-22 * sw,
                                                armF=-20 * sw, armB=20 * sw, lean=3), cm)


def portrait(model, look, backdrop):
    doc = Doc(256, 256)
    g = doc.radial([(0, WHITE, 0.9), (1, backdrop, 1)], 110, 100, 150)
    doc.add(circle(128, 128, 122, fill=g, stroke=OUT, sw=4))
    # shoulders
    top, topd = look["top"]
    doc.add(path("M34 256 Q34 196 92 184 L168 184 Q226 196 226 256 Z", fill=top, stroke=OUT, sw=4))
    doc.add(path("M150 188 Q214 200 220 256 L150 256 Z", fill=topd))
    if look.get("vest"):
        v, vd = look["vest"]
        doc.add(path("M40 256 Q40 204 92 186 L112 256 Z", fill=v, stroke=OUT, sw=4))
        doc.add(path("M220 256 Q220 204 168 186 L150 256 Z", fill=vd, stroke=OUT, sw=4))
    if look.get("apron"):
        doc.add(path("M96 256 L100 214 L160 214 L164 256 Z", fill=look["apron"][0], stroke=OUT, sw=4))
    if look.get("satchel"):
        doc.add(path("M70 196 L190 256", stroke=OUT, sw=12))
        doc.add(path("M70 196 L190 256", stroke=WOOD[1], sw=7))
    doc.add(path("M106 186 Q128 206 150 186", fill=look["skin"][0], stroke=OUT, sw=4))
    import svgkit
    svgkit.SW = 5  # portraits are UI pictures: a bolder outline at their size
    draw_head(doc, look, 132, 128, 58, talk=False)
    svgkit.SW = 3
    save(f"NpcImageAssets/Npc_{model}", doc, "dialogue portrait 256x256")


def main():
    player()
    for model, look in ((1, FARMER), (2, FISHER), (3, MERCHANT), (4, WOODCUTTER), (5, NETMENDER), (6, BEEKEEPER)):
        npc(model, look)
    portrait(1, FARMER, "#CDE8C0")
    portrait(2, FISHER, "#BFE3F4")
    portrait(3, MERCHANT, "#E3D6F2")
    portrait(4, WOODCUTTER, "#E8D9C0")
    portrait(5, NETMENDER, "#D4EEF7")
    portrait(6, BEEKEEPER, "#FBE7B5")


if __name__ == "__main__":
    main()
