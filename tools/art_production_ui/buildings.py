"""Production buildings (3 x 3 units, 384 x 384 px): farm houses and pasture barns, locked and
unlocked, the lock overlay and the stock frame."""
from svg import (OUT, Doc, circle, ellipse, flat, greyed, group, line, path, poly, rect,
                 round_rect_path, save, shadow, fmt)

W = H = 384
BASE = 372  # ground line: pivot (0.5, 12/384) from the bottom left

WOOD = ("#C48B55", "#A8703F", "#8A5630", "#6B3F22")
STONE = ("#B8BCC4", "#9197A3", "#6E7481")
GLASS = ("#DFF4FB", "#4FB6E3", "#3A9BD0")

ROOF_RED = dict(light="#F08A6E", mid="#E0674F", dark="#C4523E", deep="#A9402F")
ROOF_ORANGE = dict(light="#FFC46B", mid="#F2A541", dark="#D98A2B", deep="#B86E1F")
ROOF_PURPLE = dict(light="#AE90D8", mid="#8E6BBF", dark="#7657A6", deep="#5E438A")
ROOF_SLATE = dict(light="#9197A3", mid="#7A8090", dark="#6E7481", deep="#565B66")


# ---------------------------------------------------------------- shared pieces

def window(d, x, y, w, h, shutters=True, box=True, flowers=("#E0674F", "#F2A541", "#FFFFFF")):
    """A framed window with a cross, optional shutters and a flower box."""
    out = []
    if shutters:
        for sx in (x - 14, x + w + 2):
            out.append(rect(sx, y + 2, 12, h - 4, 3, fill=WOOD[1], stroke=OUT, sw=3))
            out.append(line(sx + 6, y + 8, sx + 6, y + h - 8, stroke=WOOD[3], sw=2, so=0.6))
    glass = d.linear([(0, GLASS[0]), (0.55, GLASS[1]), (1, GLASS[2])], 0, 0, 0.6, 1)
    out.append(rect(x, y, w, h, 6, fill=WOOD[2], stroke=OUT, sw=3))
    out.append(rect(x + 5, y + 5, w - 10, h - 10, 3, fill=glass))
    out.append(path("M%s %s L%s %s" % (fmt(x + 9), fmt(y + h * 0.55), fmt(x + w * 0.45), fmt(y + 9)),
                    stroke="#FFFFFF", sw=4, so=0.7))
    out.append(line(x + w / 2, y + 5, x + w / 2, y + h - 5, stroke=WOOD[2], sw=4, lc="butt"))
    out.append(line(x + 5, y + h / 2, x + w - 5, y + h / 2, stroke=WOOD[2], sw=4, lc="butt"))
    if box:
        bx, by = x - 6, y + h - 2
        for i, fx in enumerate(range(int(x), int(x + w), 10)):
            c = flowers[i % len(flowers)]
            out.append(circle(fx + 5, by - 2, 6, fill=c, stroke=OUT, sw=2))
            out.append(circle(fx + 5, by - 2, 2, fill="#F2C94C"))
        out.append(rect(bx, by, w + 12, 14, 4, fill=WOOD[1], stroke=OUT, sw=3))
        out.append(line(bx + 4, by + 5, bx + w + 8, by + 5, stroke=WOOD[0], sw=2))
    return out


def hay_bale(x, y, w=60, h=44):
    """Round-ended hay bale standing on the ground at (x, y) bottom-left."""
    top = y - h
    out = [rect(x, top, w, h, 16, fill="#F2C94C", stroke=OUT, sw=3),
           rect(x + 4, top + h * 0.55, w - 8, h * 0.45 - 4, 10, fill="#D9A93A"),
           path("M%s %s h%s" % (fmt(x + 10), fmt(top + 10), fmt(w - 24)), stroke="#FFE9A8", sw=3),
           line(x + w * 0.33, top + 4, x + w * 0.33, y - 4, stroke="#B88A2A", sw=2.5),
           line(x + w * 0.66, top + 4, x + w * 0.66, y - 4, stroke="#B88A2A", sw=2.5)]
    for i in range(4):
        sx = x + 8 + i * (w - 16) / 3
        out.append(path("M%s %s l-3 -6" % (fmt(sx), fmt(top + 2)), stroke="#B88A2A", sw=2))
    return out


def barrel(x, y, w=34, h=44):
    top = y - h
    return [rect(x, top, w, h, 10, fill=WOOD[1], stroke=OUT, sw=3),
            rect(x + w * 0.62, top + 3, w * 0.3, h - 6, 6, fill=WOOD[2]),
            line(x + 2, top + h * 0.3, x + w - 2, top + h * 0.3, stroke=STONE[2], sw=4, lc="butt"),
            line(x + 2, top + h * 0.72, x + w - 2, top + h * 0.72, stroke=STONE[2], sw=4, lc="butt"),
            line(x + 7, top + 8, x + 7, top + h - 8, stroke=WOOD[0], sw=2.5)]


def crate(x, y, s=40):
    top = y - s
    return [rect(x, top, s, s, 5, fill=WOOD[1], stroke=OUT, sw=3),
            rect(x + 5, top + 5, s - 10, s - 10, 2, fill=WOOD[2]),
            path("M%s %s L%s %s" % (fmt(x + 6), fmt(top + s - 6), fmt(x + s - 6), fmt(top + 6)),
                 stroke=WOOD[0], sw=6),
            path("M%s %s L%s %s" % (fmt(x + 6), fmt(top + s - 6), fmt(x + s - 6), fmt(top + 6)),
                 stroke=OUT, sw=2, so=0.4)]


def sack(x, y, c="#E3C383"):
    return [path("M%s %s c-14 0 -18 -10 -16 -22 c2 -10 8 -14 6 -20 l6 -4 l10 0 l6 4 c-2 6 4 10 6 20 "
                 "c2 12 -2 22 -18 22 z" % (fmt(x + 16), fmt(y)), fill=c, stroke=OUT, sw=3),
            path("M%s %s l12 0" % (fmt(x + 10), fmt(y - 40)), stroke="#A8703F", sw=3),
            path("M%s %s c-6 -2 -8 -8 -6 -14" % (fmt(x + 6), fmt(y - 6)), stroke="#C9A27A", sw=3)]


def flower_clump(x, y, colours=("#E0674F", "#FFFFFF", "#F2A541")):
    out = [ellipse(x, y - 6, 18, 9, fill="#5FAE55", stroke=OUT, sw=2.5),
           ellipse(x - 4, y - 9, 8, 4, fill="#7CC46A")]
    for i, (dx, dy) in enumerate(((-9, -14), (2, -18), (11, -12))):
        c = colours[i % len(colours)]
        out.append(circle(x + dx, y + dy, 5.5, fill=c, stroke=OUT, sw=2))
        out.append(circle(x + dx, y + dy, 1.8, fill="#F2C94C"))
    return out


def padlock(cx, cy, s=1.0, body="#F2A541"):
    """Golden padlock centred at (cx, cy); s = 1 is about 44 x 54 px."""
    def S(v):
        return v * s
    dark = "#D98A2B" if body == "#F2A541" else body
    return [path("M%s %s v-%s a%s %s 0 0 1 %s 0 v%s" % (
                fmt(cx - S(13)), fmt(cy - S(4)), fmt(S(10)), fmt(S(13)), fmt(S(13)), fmt(S(26)), fmt(S(10))),
                stroke=OUT, sw=S(11)),
            path("M%s %s v-%s a%s %s 0 0 1 %s 0 v%s" % (
                fmt(cx - S(13)), fmt(cy - S(4)), fmt(S(10)), fmt(S(13)), fmt(S(13)), fmt(S(26)), fmt(S(10))),
                stroke="#B8BCC4", sw=S(5.5)),
            rect(cx - S(22), cy - S(6), S(44), S(34), S(8), fill=body, stroke=OUT, sw=max(2.5, S(3))),
            rect(cx - S(22), cy + S(14), S(44), S(14), S(7), fill=dark),
            rect(cx - S(22), cy - S(6), S(44), S(34), S(8), stroke=OUT, sw=max(2.5, S(3))),
            circle(cx, cy + S(7), S(5), fill=OUT),
            path("M%s %s v%s" % (fmt(cx), fmt(cy + S(9)), fmt(S(9))), stroke=OUT, sw=S(4)),
            path("M%s %s h%s" % (fmt(cx - S(15)), fmt(cy - S(1)), fmt(S(12))), stroke="#FFE08A", sw=S(3))]


def board(cx, cy, length, angle, wdt=14):
    """A nailed plank across an opening (the locked look)."""
    hl = length / 2
    g = [rect(-hl, -wdt / 2, length, wdt, 3, fill="#A8703F", stroke=OUT, sw=3),
         line(-hl + 6, -wdt / 2 + 4, hl - 6, -wdt / 2 + 4, stroke="#C48B55", sw=2),
         circle(-hl + 7, 1, 2.2, fill=OUT), circle(hl - 7, 1, 2.2, fill=OUT)]
    return group(g, tf="translate(%s %s) rotate(%s)" % (fmt(cx), fmt(cy), fmt(angle)))


def cobweb(x, y, s=22, flip=False):
    k = -1 if flip else 1
    d = "M%s %s l%s %s M%s %s l%s %s M%s %s l%s %s" % (
        fmt(x), fmt(y), fmt(k * s), fmt(s), fmt(x), fmt(y), fmt(k * s), fmt(s * 0.35),
        fmt(x), fmt(y), fmt(k * s * 0.35), fmt(s))
    arcs = "M%s %s q%s %s %s %s M%s %s q%s %s %s %s" % (
        fmt(x + k * s * 0.45), fmt(y + s * 0.16), fmt(k * -0.05 * s), fmt(s * 0.2), fmt(k * -0.3 * s), fmt(s * 0.3),
        fmt(x + k * s * 0.85), fmt(y + s * 0.3), fmt(k * -0.1 * s), fmt(s * 0.4), fmt(k * -0.6 * s), fmt(s * 0.55))
    return [path(d, stroke="#FFFFFF", sw=1.5, so=0.8), path(arcs, stroke="#FFFFFF", sw=1.5, so=0.8)]


# ---------------------------------------------------------------- farm house

def farm_house(d, roof, walls=("#FFF1D6", "#F2DDB4"), extras="hay"):
    items = [shadow(192, 366, 172, 17)]
    # back: chimney rises behind the roof
    items += [rect(248, 58, 34, 74, 5, fill="#C9826A", stroke=OUT, sw=3),
              rect(270, 62, 9, 66, 3, fill="#A9604E"),
              rect(242, 50, 46, 16, 5, fill=STONE[1], stroke=OUT, sw=3),
              rect(246, 53, 20, 5, 2, fill=STONE[0])]
    # walls
    wall_g = d.linear([(0, walls[0]), (1, walls[1])], 0, 0, 1, 0)
    items += [rect(82, 196, 220, 146, 6, fill=wall_g, stroke=OUT, sw=3),
              rect(258, 200, 40, 138, 4, fill=walls[1]),
              # timber frame
              rect(82, 196, 14, 146, 4, fill=WOOD[1], stroke=OUT, sw=3),
              rect(288, 196, 14, 146, 4, fill=WOOD[2], stroke=OUT, sw=3),
              rect(82, 298, 220, 10, 3, fill=WOOD[1], stroke=OUT, sw=2.5)]
    # stone foundation
    items += [rect(74, 330, 236, 34, 10, fill=STONE[1], stroke=OUT, sw=3),
              rect(78, 348, 228, 12, 6, fill=STONE[2])]
    for i, bx in enumerate(range(84, 300, 36)):
        off = 0 if i % 2 == 0 else 14
        items.append(rect(bx + off * 0.3, 334, 26, 12, 5, fill=STONE[0]))
    # windows
    items += window(d, 116, 236, 40, 42)
    items += window(d, 228, 236, 40, 42)
    # door
    door_g = d.linear([(0, WOOD[0]), (1, WOOD[1])], 0, 0, 1, 0)
    items += [path("M166 340 V286 a26 26 0 0 1 52 0 V340 Z", fill=WOOD[3], stroke=OUT, sw=3),
              path("M172 340 V287 a20 20 0 0 1 40 0 V340 Z", fill=door_g, stroke=OUT, sw=2.5),
              line(185, 272, 185, 338, stroke=WOOD[2], sw=2.5),
              line(199, 272, 199, 338, stroke=WOOD[2], sw=2.5),
              rect(160, 338, 64, 12, 5, fill=STONE[0], stroke=OUT, sw=3),
              circle(205, 312, 3.5, fill="#F2C94C", stroke=OUT, sw=2)]
    # roof (ridge parallel to the front; the front slope faces the camera)
    roof_g = d.linear([(0, roof["light"]), (0.7, roof["mid"]), (1, roof["dark"])], 0, 0, 0, 1)
    roof_pts = [(48, 214), (86, 98), (298, 98), (336, 214)]
    items.append(path(poly(roof_pts), fill=roof_g, stroke=OUT, sw=3))
    # right-hand part of the slope in shade
    items.append(path(poly([(262, 98), (298, 98), (336, 214), (300, 214)]), fill=roof["dark"], op=0.55))
    # tile rows: scalloped lines across the slope
    for row in range(1, 5):
        t = row / 5.0
        y = 98 + (214 - 98) * t
        xl = 86 + (48 - 86) * t + 6
        xr = 298 + (336 - 298) * t - 6
        n = max(4, int((xr - xl) / 26))
        step = (xr - xl) / n
        dd = "M%s %s" % (fmt(xl), fmt(y))
        for k in range(n):
            dd += " q%s %s %s 0" % (fmt(step / 2), fmt(9), fmt(step))
        items.append(path(dd, stroke=roof["deep"], sw=2.5, so=0.7))
    # ridge cap and eave
    items += [rect(78, 88, 228, 18, 9, fill=roof["dark"], stroke=OUT, sw=3),
              rect(86, 91, 120, 5, 2.5, fill=roof["light"], op=0.8),
              path("M44 208 H340 a8 8 0 0 1 0 16 H44 a8 8 0 0 1 0 -16 Z", fill=roof["deep"], stroke=OUT, sw=3),
              rect(84, 225, 216, 8, 3, fill="#000000", fo=0.16)]
    # round attic window in the roof
    glass = d.radial([(0, GLASS[0]), (1, GLASS[1])], 0.35, 0.35, 0.7)
    items += [circle(192, 156, 24, fill=WOOD[2], stroke=OUT, sw=3),
              circle(192, 156, 17, fill=glass),
              line(192, 139, 192, 173, stroke=WOOD[2], sw=3.5, lc="butt"),
              line(175, 156, 209, 156, stroke=WOOD[2], sw=3.5, lc="butt"),
              path("M181 150 a12 12 0 0 1 8 -8", stroke="#FFFFFF", sw=3, so=0.8)]
    # highlight along the top-left of the roof
    items.append(path("M92 112 L70 180", stroke=roof["light"], sw=5, so=0.9))
    # yard details
    if extras == "hay":
        items += hay_bale(28, 370, 62, 46)
        items += hay_bale(52, 372, 50, 34)
        items += barrel(316, 368)
        items += flower_clump(240, 366)
    else:
        items += sack(30, 368)
        items += sack(58, 370, "#F2DDA4")
        items += crate(312, 368, 40)
        items += crate(322, 330, 30)
        items += flower_clump(146, 366, ("#8E6BBF", "#FFFFFF", "#F2A541"))
        # a sunflower by the door
        items += [line(236, 366, 238, 300, stroke="#3D8A3C", sw=5),
                  path("M237 336 q12 -10 22 -4 q-10 10 -22 4 z", fill="#4FA34A", stroke=OUT, sw=2.5),
                  path("M238 316 q-12 -10 -22 -4 q10 10 22 4 z", fill="#4FA34A", stroke=OUT, sw=2.5)]
        for k in range(10):
            import math
            a = k * 36
            items.append(ellipse(238, 286, 5, 11, fill="#F2C94C", stroke=OUT, sw=2,
                                 tf="rotate(%d 238 298) translate(0 0)" % a))
        items.append(circle(238, 298, 9, fill="#8A5630", stroke=OUT, sw=2.5))
    return items


def farm_boards():
    # planks across the door and the windows, a padlock on the door
    return [board(136, 257, 62, 28), board(136, 257, 62, -30),
            board(248, 257, 62, 26), board(248, 257, 62, -24),
            board(192, 296, 64, -18), board(192, 320, 64, 14),
            padlock(192, 300, 0.9)] + cobweb(98, 232) + cobweb(286, 232, flip=True)


# ---------------------------------------------------------------- pasture barn

def fence(x0, x1, y, gap=None):
    """A wooden fence along the ground line y from x0 to x1, with an opening `gap` = (a, b)."""
    posts = []
    rails = []
    segs = [(x0, x1)] if not gap else [(x0, gap[0]), (gap[1], x1)]
    for a, b in segs:
        rails.append(rect(a, y - 44, b - a, 10, 4, fill=WOOD[1], stroke=OUT, sw=3))
        rails.append(rect(a, y - 24, b - a, 10, 4, fill=WOOD[2], stroke=OUT, sw=3))
        rails.append(line(a + 4, y - 41, b - 4, y - 41, stroke=WOOD[0], sw=2))
        n = max(1, int(round((b - a) / 46.0)))
        for i in range(n + 1):
            px = a + (b - a) * i / n
            posts.append(path("M%s %s v-%s l7 -8 l7 8 v%s z" % (fmt(px - 7), fmt(y), fmt(50), fmt(50)),
                              fill=WOOD[1], stroke=OUT, sw=3))
            posts.append(rect(px + 1, y - 48, 4, 44, 2, fill=WOOD[2]))
    shadows = [rect(x0, y - 6, x1 - x0, 8, 4, fill="#000000", fo=0.12)]
    # posts stand in front of the rails
    return shadows + rails + posts


def barn(d, walls, roof, trim="#FFF6E5", silo=False):
    items = [shadow(192, 362, 176, 18)]
    if silo:
        # a tin silo behind the barn's right side
        silo_g = d.linear([(0, "#DCE0E6"), (0.5, STONE[0]), (1, STONE[2])], 0, 0, 1, 0)
        items += [rect(270, 120, 70, 210, 10, fill=silo_g, stroke=OUT, sw=3),
                  path("M270 126 a35 30 0 0 1 70 0 z", fill=roof["mid"], stroke=OUT, sw=3),
                  path("M280 116 a26 20 0 0 1 24 -16", stroke=roof["light"], sw=4),
                  circle(305, 90, 5, fill=roof["dark"], stroke=OUT, sw=2.5)]
        for y in (170, 220, 270):
            items.append(line(272, y, 338, y, stroke=STONE[2], sw=2.5, so=0.8))
    # roof seen from above (going back), then the front gable of the gambrel barn
    gable = [(92, 206), (104, 138), (192, 92), (280, 138), (292, 206)]
    back = [(x, y - 36) for x, y in gable]
    roof_top = [gable[0], back[0], back[1], back[2], back[3], back[4], gable[4], gable[3], gable[2], gable[1]]
    roof_g = d.linear([(0, roof["light"]), (1, roof["mid"])], 0, 0, 0, 1)
    items.append(path(poly(roof_top), fill=roof_g, stroke=OUT, sw=3))
    items.append(path(poly([back[2], back[3], back[4], gable[4], gable[3], gable[2]]), fill=roof["dark"], op=0.5))
    for t in (0.33, 0.66):
        pts = [(gx + (bx - gx) * t, gy + (by - gy) * t) for (gx, gy), (bx, by) in zip(gable, back)]
        items.append(path(poly(pts, closed=False), stroke=roof["deep"], sw=2.5, so=0.6))
    items.append(path("M112 106 L184 66", stroke=roof["light"], sw=4, so=0.9))
    # front wall with planks
    wall_g = d.linear([(0, walls[0]), (1, walls[1])], 0, 0, 1, 0)
    front = gable + [(292, 336), (92, 336)]
    front = [(92, 336)] + gable + [(292, 336)]
    items.append(path(poly(front), fill=wall_g, stroke=OUT, sw=3))
    for x in range(112, 292, 20):
        top = 206 if x < 104 or x > 280 else None
        # plank lines follow the gable edge
        if x <= 104:
            ty = 206 - (x - 92) / 12.0 * 68
        elif x <= 192:
            ty = 138 - (x - 104) / 88.0 * 46
        elif x <= 280:
            ty = 92 + (x - 192) / 88.0 * 46
        else:
            ty = 138 + (x - 280) / 12.0 * 68
        items.append(line(x, ty + 8, x, 332, stroke=walls[2], sw=2.5, so=0.8))
    # trim along the gable
    items.append(path(poly(gable, closed=False), stroke=OUT, sw=13))
    items.append(path(poly(gable, closed=False), stroke=trim, sw=7))
    # eave shadow under the trim
    items.append(path(poly([(p[0], p[1] + 8) for p in gable], closed=False), stroke="#000000", sw=5, so=0.12))
    # hay loft door with hay
    items += [rect(170, 132, 44, 40, 5, fill=trim, stroke=OUT, sw=3),
              rect(176, 138, 32, 30, 3, fill=walls[2]),
              path("M176 168 q6 -14 16 -10 q8 -12 16 10 z", fill="#F2C94C", stroke=OUT, sw=2.5),
              path("M184 164 l-4 10 M194 162 l0 12 M202 164 l5 9", stroke="#D9A93A", sw=2.5)]
    # big doors with white X braces
    door_g = d.linear([(0, walls[1]), (1, walls[2])], 0, 0, 0, 1)
    items += [rect(138, 222, 108, 114, 6, fill=trim, stroke=OUT, sw=3)]
    for x0 in (146, 194):
        items += [rect(x0, 230, 44, 106, 3, fill=door_g, stroke=OUT, sw=2.5),
                  path("M%s 234 L%s 332 M%s 234 L%s 332" % (x0 + 4, x0 + 40, x0 + 40, x0 + 4), stroke=trim, sw=6),
                  path("M%s 234 L%s 332 M%s 234 L%s 332" % (x0 + 4, x0 + 40, x0 + 40, x0 + 4), stroke=OUT, sw=1.5, so=0.35)]
    items += [circle(186, 286, 3.5, fill=STONE[1], stroke=OUT, sw=2), circle(198, 286, 3.5, fill=STONE[1], stroke=OUT, sw=2)]
    # a small window each side
    items += window(d, 104, 238, 26, 30, shutters=False, box=False)
    items += window(d, 254, 238, 26, 30, shutters=False, box=False)
    # ground strip under the wall
    items.append(rect(88, 330, 208, 10, 4, fill=STONE[1], stroke=OUT, sw=2.5))
    # yard: trough and hay
    items += [path("M258 356 l6 -24 h56 l6 24 z", fill=WOOD[1], stroke=OUT, sw=3),
              path("M266 338 h52", stroke="#4FB6E3", sw=6, lc="butt"),
              path("M268 336 h18", stroke="#DFF4FB", sw=2)]
    items += hay_bale(54, 352, 56, 40)
    items += fence(14, 370, 372, gap=(140, 244))
    return items


def barn_boards():
    return [board(192, 262, 108, -32), board(192, 262, 108, 32), board(192, 310, 100, 4),
            board(192, 152, 54, -20), padlock(192, 286, 1.0)] + cobweb(150, 232) + cobweb(234, 232, flip=True)


# ---------------------------------------------------------------- variants

def build(name, items_fn, boards_fn):
    d = Doc(W, H)
    d.add(items_fn(d))
    save(d, "production", name)
    # locked: the same picture greyed, then planks and the padlock in colour
    dl = Doc(W, H)
    dl.add(items_fn(dl))
    grey_text = greyed(dl.text())
    overlay = "\n".join(flat(boards_fn()))
    save(grey_text.replace("</svg>\n", overlay + "\n</svg>\n"), "production", name + "_Locked")


def lock_root():
    """The overlay shown while a building is locked: a padlock in a pin-shaped badge."""
    d = Doc(128, 176)
    ring = d.linear([(0, "#FFF6E5"), (1, "#F2DDA4")], 0, 0, 0, 1)
    d.add(shadow(64, 164, 22, 6),
          path("M64 160 L44 116 L84 116 Z", fill="#C9A27A", stroke=OUT, sw=3),
          circle(64, 70, 54, fill="#C9A27A", stroke=OUT, sw=3),
          circle(64, 70, 44, fill=ring),
          path("M30 60 a36 36 0 0 1 26 -28", stroke="#FFFFFF", sw=5, so=0.9),
          padlock(64, 70, 1.25),
          path("M64 160 L52 126 L76 126 Z", fill="#C9A27A"))
    save(d, "production", "Building_LockRoot")


def stock_frame():
    """The stock display frame above a building: one stretchable panel (9-slice, 36 px margins)
    and the same frame cut into top, middle and bottom pieces."""
    fill, border = "#FFF6E5", "#C9A27A"

    def panel(d, w, h, tail=False):
        it = [rect(3, 5, w - 6, h - 8, 26, fill="#000000", fo=0.15),
              rect(2, 2, w - 4, h - 8, 26, fill=border, stroke=OUT, sw=3),
              rect(10, 10, w - 20, h - 24, 18, fill=fill),
              rect(18, 14, w - 60, 6, 3, fill="#FFFFFF", op=0.8)]
        return it
    d = Doc(192, 256)
    d.add(panel(d, 192, 256))
    save(d, "production", "Stock_Frame")
    # pieces: top 40, middle 32 (repeat or stretch), bottom 56 with a pointer to the building
    t = Doc(192, 40)
    t.add(path("M2 40 V28 a26 26 0 0 1 26 -26 H164 a26 26 0 0 1 26 26 V40 Z", fill=border, stroke=OUT, sw=3),
          rect(1, 34, 190, 8, 0, fill=border),
          path("M10 40 V28 a18 18 0 0 1 18 -18 H164 a18 18 0 0 1 18 18 V40 Z", fill=fill),
          rect(18, 14, 132, 6, 3, fill="#FFFFFF", op=0.8))
    save(t, "production", "Stock_Frame_Top")
    m = Doc(192, 32)
    m.add(rect(0.5, 0, 3, 32, 0, fill=OUT), rect(188.5, 0, 3, 32, 0, fill=OUT),
          rect(3.5, 0, 6.5, 32, 0, fill=border), rect(182, 0, 6.5, 32, 0, fill=border),
          rect(10, 0, 172, 32, 0, fill=fill))
    save(m, "production", "Stock_Frame_Middle")
    b = Doc(192, 56)
    b.add(path("M2 0 V10 a26 26 0 0 0 26 26 H80 L96 52 L112 36 H164 a26 26 0 0 0 26 -26 V0",
               fill=border, stroke=OUT, sw=3),
          rect(1, 0, 190, 4, 0, fill=border),
          path("M10 0 V10 a18 18 0 0 0 18 18 H164 a18 18 0 0 0 18 -18 V0 Z", fill=fill))
    save(b, "production", "Stock_Frame_Bottom")


def main():
    build("Building_Farm_0", lambda d: farm_house(d, ROOF_RED, extras="hay"), farm_boards)
    build("Building_Farm_2", lambda d: farm_house(d, ROOF_ORANGE, walls=("#F7E4C4", "#E3C383"), extras="sacks"),
          farm_boards)
    build("Building_Pasture_1", lambda d: barn(d, ("#E0674F", "#C4523E", "#A9402F"), ROOF_SLATE), barn_boards)
    build("Building_Pasture_3", lambda d: barn(d, ("#B57A45", "#A8703F", "#8A5630"), ROOF_PURPLE, silo=True),
          barn_boards)
    lock_root()
    stock_frame()
