"""HUD and window art, in reference pixels at 1920 x 1080 (content/sprites/ui)."""
import icons
from icons import ICONS, placed
from svg import (OUT, Doc, circle, ellipse, fmt, group, line, path, poly, rect, round_rect_path, save,
                 shadow, star_path)

UI = "ui"
PANEL_FILL, PANEL_BORDER, PANEL_TEXT = "#FFF6E5", "#C9A27A", "#5A3E2B"

# (light, face, dark, lip)
ORANGE = ("#FFD27A", "#F2A541", "#D98A2B", "#B86E1F")
RED = ("#F5957C", "#E0674F", "#C4523E", "#A9402F")
BLUE = ("#A6E0F5", "#4FB6E3", "#3A9BD0", "#2C7FB5")
GREEN = ("#B5E3A0", "#7CC46A", "#5FAE55", "#4A9448")
PURPLE = ("#C7B0E6", "#8E6BBF", "#7657A6", "#5E438A")
CREAM = ("#FFFFFF", "#FFF6E5", "#F2DDB4", "#C9A27A")
GREY = ("#E4E7EC", "#B8BCC4", "#9197A3", "#6E7481")


# ---------------------------------------------------------------- building blocks

def round_face(d, cx, cy, r, pal, sw=5, lip=None):
    """A round button: a darker lip under a domed face, a rim light and a top-left gloss."""
    lip = r * 0.12 if lip is None else lip
    face = d.radial([(0, pal[0]), (0.35, pal[1]), (0.8, pal[1]), (1, pal[2])], 0.38, 0.3, 0.8)
    return [circle(cx, cy + lip, r, fill=pal[3], stroke=OUT, sw=sw),
            circle(cx, cy, r, fill=face, stroke=OUT, sw=sw),
            circle(cx, cy, r - sw * 1.4, stroke="#FFFFFF", sw=sw * 0.6, so=0.35),
            path("M%s %s A%s %s 0 0 1 %s %s" % (fmt(cx - r * 0.62), fmt(cy - r * 0.3), fmt(r * 0.68), fmt(r * 0.68),
                                               fmt(cx - r * 0.12), fmt(cy - r * 0.68)), stroke="#FFFFFF", sw=r * 0.1, so=0.6)]


def round_button(name, size, pal, icon=None, icon_frac=0.6, extra=None):
    d = Doc(size, size)
    sw = 5 if size >= 120 else 4
    lip = size * 0.055
    r = size / 2.0 - sw / 2.0 - lip / 2.0 - 1
    cx, cy = size / 2.0, size / 2.0 - lip / 2.0
    d.add(round_face(d, cx, cy, r, pal, sw, lip))
    if icon:
        s = size * icon_frac
        d.add(placed(ICONS[icon](), cx - s / 2, cy - s / 2, s))
    if extra:
        d.add(extra(d, size))
    save(d, UI, name)
    return d


def rounded_button(d, w, h, pal, sw=5, r=None):
    """A pill-like rectangular button with a lip (9-slice friendly)."""
    r = h * 0.32 if r is None else r
    lip = 10
    face = d.linear([(0, pal[0]), (0.45, pal[1]), (1, pal[2])], 0, 0, 0, 1)
    return [rect(sw / 2 + 1, sw / 2 + 1 + lip, w - sw - 2, h - sw - 2 - lip, r, fill=pal[3], stroke=OUT, sw=sw),
            rect(sw / 2 + 1, sw / 2 + 1, w - sw - 2, h - sw - 2 - lip, r, fill=face, stroke=OUT, sw=sw),
            rect(r * 0.6, sw + 6, w - r * 1.2, (h - lip) * 0.16, (h - lip) * 0.08, fill="#FFFFFF", op=0.4),
            rect(sw + 4, sw + 4, w - 2 * sw - 8, h - 2 * sw - 8 - lip, r - sw - 2, stroke="#FFFFFF", sw=2.5, so=0.25)]


def video_mark(d, x, y, s):
    """The advert mark: a small red film tile with a play triangle, s px square at (x, y)."""
    k = s / 64.0
    g = d.linear([(0, "#F5957C"), (1, "#C4523E")], 0, 0, 0, 1)
    return group([rect(4, 8, 56, 50, 14, fill="#A9402F", stroke=OUT, sw=3.5),
                  rect(4, 4, 56, 50, 14, fill=g, stroke=OUT, sw=3.5),
                  rect(12, 9, 30, 6, 3, fill="#FFFFFF", op=0.45),
                  path("M25 17 L45 29 L25 41 Z", fill="#FFFFFF", stroke=OUT, sw=3)],
                 tf="translate(%s %s) scale(%s)" % (fmt(x), fmt(y), fmt(k)))


# ---------------------------------------------------------------- HUD

def joystick():
    d = Doc(300, 300)
    ring = d.radial([(0, "#3B2A22", 0.10), (0.8, "#3B2A22", 0.28), (1, "#3B2A22", 0.38)], 0.5, 0.5, 0.5)
    d.add(circle(150, 150, 142, fill=ring),
          circle(150, 150, 142, stroke="#FFF6E5", sw=8, so=0.85),
          circle(150, 150, 142, stroke=OUT, sw=2.5, so=0.5),
          circle(150, 150, 96, stroke="#FFF6E5", sw=3, so=0.35))
    for ang in (0, 90, 180, 270):
        d.add(group([path("M-18 -104 L0 -124 L18 -104", stroke=OUT, sw=13, so=0.35),
                     path("M-18 -104 L0 -124 L18 -104", stroke="#FFF6E5", sw=8, so=0.9)],
                    tf="translate(150 150) rotate(%d)" % ang))
    save(d, UI, "HUD_Joystick_Base")
    k = Doc(132, 132)
    face = k.radial([(0, "#FFFFFF"), (0.5, "#FFF6E5"), (1, "#E3C9A4")], 0.38, 0.32, 0.7)
    k.add(circle(66, 70, 58, fill="#000000", fo=0.18),
          circle(66, 64, 58, fill=face, stroke=OUT, sw=5),
          circle(66, 64, 30, fill="#F2A541", stroke=OUT, sw=4),
          circle(66, 64, 22, fill="#D98A2B"),
          path("M52 56 a16 16 0 0 1 12 -8", stroke="#FFD27A", sw=5),
          path("M30 44 a40 40 0 0 1 24 -20", stroke="#FFFFFF", sw=7, so=0.9))
    save(k, UI, "HUD_Joystick_Knob")


CONTEXT_KINDS = ["Axe", "Pickaxe", "Plant", "Harvest", "Livestock", "Fish", "Use"]


def hud_buttons():
    round_button("HUD_Btn_Context", 200, ORANGE)
    for kind in CONTEXT_KINDS:
        round_button("HUD_Btn_Context_%s" % kind, 200, ORANGE, kind, 0.6)
    round_button("HUD_Btn_Attack", 160, RED, "Attack", 0.62)
    round_button("HUD_Btn_Talk", 150, BLUE, "Talk", 0.6)
    round_button("HUD_Btn_Hint", 150, PURPLE, "Hint", 0.62)
    round_button("HUD_Btn_FruitPick", 150, GREEN, "FruitPick", 0.64)
    round_button("HUD_Btn_FruitAdvert", 150, GREEN, "FruitAdvert", 0.58,
                 extra=lambda d, s: video_mark(d, s - 60, 0, 58))
    round_button("HUD_Btn_CollectAll", 150, PURPLE, "CollectAll", 0.64)
    round_button("HUD_Btn_Catch", 200, BLUE, "Catch", 0.62)
    round_button("HUD_Btn_Settings", 120, CREAM, "Settings", 0.62)
    round_button("HUD_Btn_Backpack", 140, CREAM, "Backpack", 0.64)
    # count badge for the collect-all button (9-slice: 32 px margins, for longer numbers)
    b = Doc(64, 64)
    g = b.linear([(0, "#F5957C"), (1, "#C4523E")], 0, 0, 0, 1)
    b.add(rect(2, 2, 60, 60, 30, fill="#FFFFFF", stroke=OUT, sw=3.5),
          rect(7, 7, 50, 50, 25, fill=g),
          rect(16, 11, 26, 8, 4, fill="#FFFFFF", op=0.45))
    save(b, UI, "HUD_Badge")
    v = Doc(64, 64)
    v.add(video_mark(v, 0, 0, 64))
    save(v, UI, "HUD_VideoMark")


def slots():
    def slot_shapes(d, x, y, s):
        inner = d.linear([(0, "#F2DDB4"), (0.3, PANEL_FILL), (1, PANEL_FILL)], 0, 0, 0, 1)
        return [rect(x + 2, y + 2, s - 4, s - 4, 24, fill=PANEL_BORDER, stroke=OUT, sw=4),
                rect(x + 9, y + 9, s - 18, s - 18, 17, fill=inner),
                path("M%s %s h%s" % (fmt(x + 22), fmt(y + s - 14), fmt(s - 44)), stroke="#F2DDB4", sw=3)]
    d = Doc(120, 120)
    d.add(slot_shapes(d, 0, 0, 120))
    save(d, UI, "HUD_Slot")

    def ring(d, s):
        g = d.linear([(0, "#FFE08A"), (1, "#F2A541")], 0, 0, 0, 1)
        return [path(round_rect_path(3, 3, s - 6, s - 6, 30) + " " + round_rect_path(15, 15, s - 30, s - 30, 20),
                     fill=g, stroke=OUT, sw=4, extra='fill-rule="evenodd"'),
                path("M%s 9 h%s" % (fmt(30), fmt(s - 60)), stroke="#FFFFFF", sw=3, so=0.8),
                path(star_path(s - 14, 14, 12, 5, 4, -90), fill="#FFFFFF", stroke=OUT, sw=2.5)]
    r = Doc(136, 136)
    r.add(ring(r, 136))
    save(r, UI, "HUD_Slot_Select")
    c = Doc(136, 136)
    c.add(slot_shapes(c, 8, 8, 120), ring(c, 136))
    save(c, UI, "HUD_Slot_Selected")
    lk = Doc(120, 120)
    lk.add(rect(2, 2, 116, 116, 24, fill="#6E7481", fo=0.82, stroke=OUT, sw=4),
           placed(ICONS["Lock"](), 30, 28, 60))
    save(lk, UI, "HUD_Slot_Locked")
    # item bar backing: translucent, 9-slice with 56 px margins
    bar = Doc(720, 148)
    bar.add(rect(3, 3, 714, 142, 48, fill=OUT, fo=0.35, stroke="#FFF6E5", sw=5, so=0.6))
    save(bar, UI, "HUD_ItemBar")


def resource_bar():
    # one entry: an icon well on the left and a pill for the count (9-slice: left 88, right 40,
    # top and bottom 40)
    d = Doc(300, 88)
    well = d.radial([(0, "#FFFFFF"), (1, "#F2DDB4")], 0.4, 0.35, 0.7)
    d.add(rect(40, 14, 256, 64, 32, fill="#000000", fo=0.18),
          rect(40, 10, 256, 64, 32, fill=PANEL_FILL, stroke=OUT, sw=4),
          rect(48, 17, 240, 50, 25, stroke="#F2DDB4", sw=3),
          rect(96, 16, 150, 7, 3.5, fill="#FFFFFF", op=0.8),
          circle(44, 44, 40, fill=PANEL_BORDER, stroke=OUT, sw=4),
          circle(44, 44, 32, fill=well))
    save(d, UI, "HUD_ResourcePill")
    bg = Doc(960, 104)
    bg.add(rect(3, 3, 954, 98, 48, fill=OUT, fo=0.3, stroke="#FFF6E5", sw=4, so=0.5))
    save(bg, UI, "HUD_ResourceBar")


def task_panel():
    d = Doc(720, 112)
    face = d.linear([(0, "#FFFFFF"), (0.25, PANEL_FILL), (1, PANEL_FILL)], 0, 0, 0, 1)
    d.add(rect(6, 12, 710, 96, 32, fill="#000000", fo=0.18),
          rect(4, 4, 708, 96, 32, fill=PANEL_BORDER, stroke=OUT, sw=4),
          rect(12, 12, 692, 80, 25, fill=face),
          rect(36, 18, 300, 6, 3, fill="#FFFFFF", op=0.9))
    save(d, UI, "HUD_TaskPanel")


def resource_icons():
    """Gold, wood, stone and coin icons for the resource bar, the same shapes as Item_0/1/2."""
    import os
    from svg import SPRITES
    for name, item in (("Icon_Gold", 0), ("Icon_Wood", 1), ("Icon_Stone", 2), ("Icon_Coin", 0)):
        with open(os.path.join(SPRITES, "ItemSpriteAssets", "Item_%d.svg" % item)) as f:
            lines = f.read().strip().splitlines()
        body = [ln for ln in lines[1:-1] if 'fill-opacity="0.2"' not in ln]  # no ground shadow
        text = ('<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="4 4 56 56">\n'
                + "\n".join(body) + "\n</svg>\n")
        save(text, UI, name)


def icon_set():
    for name, fn in ICONS.items():
        d = Doc(100, 100)
        d.add(fn())
        save(d, UI, "Icon_%s" % name)


# ---------------------------------------------------------------- windows

def window_panel():
    d = Doc(800, 600)
    border = d.linear([(0, "#DDBB92"), (1, "#B38B62")], 0, 0, 0, 1)
    face = d.linear([(0, "#FFFCF4"), (0.15, PANEL_FILL), (1, "#FBEBD0")], 0, 0, 0, 1)
    d.add(rect(10, 20, 780, 576, 48, fill="#000000", fo=0.22),
          rect(4, 4, 792, 584, 48, fill=border, stroke=OUT, sw=5),
          rect(12, 9, 776, 5, 2.5, fill="#FFFFFF", op=0.0),
          path("M52 11 H748", stroke="#F2DDB4", sw=4),
          rect(22, 22, 756, 544, 32, fill=face, stroke="#A8834F", sw=3),
          path("M60 34 H740", stroke="#FFFFFF", sw=4, so=0.9))
    save(d, UI, "Win_Panel")
    i = Doc(400, 240)
    i.add(rect(3, 3, 394, 234, 26, fill="#F3E2C0", stroke="#D9BE96", sw=4),
          path("M28 8 H372", stroke="#E3CBA2", sw=5),
          path("M28 232 H372", stroke="#FFFFFF", sw=3, so=0.6))
    save(i, UI, "Win_Inset")


def ribbon():
    d = Doc(720, 136)
    band = d.linear([(0, "#F5957C"), (0.5, "#E0674F"), (1, "#C4523E")], 0, 0, 0, 1)
    tail = "#A9402F"
    d.add(
        # tails behind the band, notched
        path("M8 44 H104 V122 H8 L34 83 Z", fill=tail, stroke=OUT, sw=5),
        path("M712 44 H616 V122 H712 L686 83 Z", fill=tail, stroke=OUT, sw=5),
        # the folds where the band turns back
        path("M70 98 L104 122 V98 Z", fill="#7E2E22", stroke=OUT, sw=4),
        path("M650 98 L616 122 V98 Z", fill="#7E2E22", stroke=OUT, sw=4),
        rect(70, 12, 580, 88, 14, fill=band, stroke=OUT, sw=5),
        rect(86, 20, 548, 9, 4.5, fill="#FFFFFF", op=0.4),
        path("M84 88 H636", stroke="#A9402F", sw=4, so=0.7),
        path("M84 36 H636", stroke="#F5957C", sw=2, so=0.0))
    save(d, UI, "Win_TitleRibbon")


def close_button():
    def x_mark(d, s):
        c = s / 2.0
        k = s * 0.17
        cy = c - s * 0.03
        return [path("M%s %s L%s %s M%s %s L%s %s" % (fmt(c - k), fmt(cy - k), fmt(c + k), fmt(cy + k), fmt(c + k), fmt(cy - k),
                                                      fmt(c - k), fmt(cy + k)), stroke=OUT, sw=s * 0.17),
                path("M%s %s L%s %s M%s %s L%s %s" % (fmt(c - k), fmt(cy - k), fmt(c + k), fmt(cy + k), fmt(c + k), fmt(cy - k),
                                                      fmt(c - k), fmt(cy + k)), stroke="#FFFFFF", sw=s * 0.09)]
    round_button("Win_Close", 112, RED, extra=x_mark)


def rect_buttons():
    for name, pal in (("Green", GREEN), ("Orange", ORANGE), ("Blue", BLUE), ("Red", RED), ("Grey", GREY),
                      ("Cream", CREAM)):
        d = Doc(360, 132)
        d.add(rounded_button(d, 360, 132, pal))
        save(d, UI, "Win_Btn_%s" % name)


def cost_lines():
    for name, fill, border, deep in (("Good", "#E6F6DA", "#5FAE55", "#4A9448"), ("Bad", "#FDE3DD", "#E0674F", "#C4523E")):
        d = Doc(560, 96)
        d.add(rect(4, 8, 552, 84, 30, fill="#000000", fo=0.1),
              rect(3, 3, 554, 84, 30, fill=fill, stroke=border, sw=5),
              rect(10, 10, 540, 70, 24, stroke="#FFFFFF", sw=3, so=0.7),
              path("M40 80 H520", stroke=deep, sw=3, so=0.25))
        save(d, UI, "Win_CostLine_%s" % name)


def sliders():
    t = Doc(600, 44)
    t.add(rect(2, 2, 596, 40, 20, fill="#7A5A45", stroke=OUT, sw=4),
          rect(8, 7, 584, 9, 4.5, fill="#5A3E2B"),
          path("M24 36 H576", stroke="#A88069", sw=2.5))
    save(t, UI, "Win_Slider_Track")
    f = Doc(600, 44)
    g = f.linear([(0, "#B5E3A0"), (0.5, "#7CC46A"), (1, "#4A9448")], 0, 0, 0, 1)
    f.add(rect(2, 2, 596, 40, 20, fill=g, stroke=OUT, sw=4),
          rect(18, 8, 564, 8, 4, fill="#FFFFFF", op=0.55))
    save(f, UI, "Win_Slider_Fill")
    h = Doc(88, 88)
    h.add(round_face(h, 44, 41, 36, ORANGE, 4, 5),
          path("M34 30 V52 M44 28 V54 M54 30 V52", stroke="#B86E1F", sw=4.5))
    save(h, UI, "Win_Slider_Handle")


def fishing():
    d = Doc(900, 100)
    water = d.linear([(0, "#2C7FB5"), (0.3, "#3A9BD0"), (0.5, "#7FD0F0"), (0.7, "#3A9BD0"), (1, "#2C7FB5")], 0, 0, 1, 0)
    glow = d.linear([(0, "#F2C94C", 0), (0.5, "#FFE08A", 0.85), (1, "#F2C94C", 0)], 0, 0, 1, 0)
    d.add(rect(4, 10, 892, 86, 42, fill="#000000", fo=0.2),
          rect(3, 3, 894, 86, 42, fill=PANEL_BORDER, stroke=OUT, sw=5),
          rect(16, 15, 868, 62, 30, fill=water),
          rect(300, 15, 300, 62, 0, fill=glow),
          path("M40 26 H860", stroke="#FFFFFF", sw=3, so=0.35))
    for x in range(90, 900, 90):
        if x != 450:
            d.add(path("M%d 70 q9 -7 18 0" % (x - 9), stroke="#DFF4FB", sw=3, so=0.6))
    d.add(path(star_path(450, 46, 14, 6), fill="#FFF6C8", stroke=OUT, sw=2.5, op=0.95))
    save(d, UI, "Win_Fishing_Bar")
    z = Doc(200, 84)
    zg = z.linear([(0, "#FFE08A", 0.8), (1, "#F2C94C", 0.55)], 0, 0, 0, 1)
    z.add(rect(3, 3, 194, 78, 20, fill=zg, stroke="#FFFFFF", sw=5),
          rect(3, 3, 194, 78, 20, stroke=OUT, sw=2, so=0.5))
    save(z, UI, "Win_Fishing_CatchZone")
    m = Doc(60, 140)
    m.add(path("M10 6 H50 L30 30 Z", fill="#E0674F", stroke=OUT, sw=4),
          rect(24, 24, 12, 92, 6, fill="#FFFFFF", stroke=OUT, sw=4),
          path("M10 134 H50 L30 110 Z", fill="#E0674F", stroke=OUT, sw=4),
          path("M18 10 H34", stroke="#F5957C", sw=3))
    save(m, UI, "Win_Fishing_Marker")


def toggles():
    for name, pal, on in (("On", GREEN, True), ("Off", GREY, False)):
        d = Doc(172, 92)
        g = d.linear([(0, pal[2]), (1, pal[1])], 0, 0, 0, 1)
        kx = 126 if on else 46
        items = [rect(3, 7, 166, 80, 40, fill=pal[3], stroke=OUT, sw=4),
                 rect(3, 3, 166, 80, 40, fill=g, stroke=OUT, sw=4),
                 rect(14, 10, 144, 10, 5, fill="#000000", fo=0.12)]
        if on:
            items += [path("M32 44 L44 56 L64 32", stroke="#FFFFFF", sw=9)]
        else:
            items += [circle(124, 43, 13, stroke="#FFFFFF", sw=7)]
        face = d.radial([(0, "#FFFFFF"), (0.6, PANEL_FILL), (1, "#E3C9A4")], 0.38, 0.32, 0.7)
        items += [circle(kx, 47, 34, fill="#000000", fo=0.2),
                  circle(kx, 43, 34, fill=face, stroke=OUT, sw=4),
                  path("M%s 30 a22 22 0 0 1 16 -10" % fmt(kx - 18), stroke="#FFFFFF", sw=5)]
        d.add(items)
        save(d, UI, "Win_Toggle_%s" % name)


def toast():
    d = Doc(760, 112)
    d.add(rect(6, 14, 750, 94, 46, fill="#000000", fo=0.2),
          rect(3, 3, 754, 96, 48, fill=PANEL_FILL, stroke=OUT, sw=4),
          rect(11, 11, 738, 80, 40, stroke=PANEL_BORDER, sw=4),
          rect(60, 16, 300, 6, 3, fill="#FFFFFF"))
    save(d, UI, "Win_Toast")
    k = Doc(760, 112)
    k.add(rect(3, 3, 754, 100, 50, fill=OUT, fo=0.86, stroke="#FFF6E5", sw=4, so=0.7))
    save(k, UI, "Win_Toast_Dark")


# ---------------------------------------------------------------- loading screen

def cloud(cx, cy, s, op=1.0):
    puffs = [(-60, 10, 34), (-24, -12, 44), (22, -18, 48), (62, 4, 36), (0, 16, 40), (-40, 22, 26), (40, 22, 28)]
    out = []
    for x, y, r in puffs:
        out.append(circle(cx + x * s, cy + y * s, r * s + 3, fill="#C9DDE6", op=op))
    for x, y, r in puffs:
        out.append(circle(cx + x * s, cy + y * s, r * s, fill="#FFFFFF", op=op))
    out.append(ellipse(cx, cy + 26 * s, 80 * s, 10 * s, fill="#E3F1F6", op=op))
    return out


def tree(x, y, s=1.0, kind=0):
    if kind == 1:  # pine
        return [ellipse(x, y, 26 * s, 8 * s, fill="#000000", fo=0.2),
                rect(x - 6 * s, y - 22 * s, 12 * s, 24 * s, 4 * s, fill="#8A5630", stroke=OUT, sw=3),
                path(poly([(x, y - 110 * s), (x + 34 * s, y - 50 * s), (x + 20 * s, y - 50 * s), (x + 42 * s, y - 16 * s),
                           (x - 42 * s, y - 16 * s), (x - 20 * s, y - 50 * s), (x - 34 * s, y - 50 * s)]),
                     fill="#3D8A3C", stroke=OUT, sw=3.5),
                path(poly([(x, y - 110 * s), (x + 34 * s, y - 50 * s), (x + 20 * s, y - 50 * s), (x + 42 * s, y - 16 * s),
                           (x, y - 16 * s)]), fill="#2E6E31", op=0.7)]
    return [ellipse(x, y, 34 * s, 9 * s, fill="#000000", fo=0.2),
            rect(x - 7 * s, y - 40 * s, 14 * s, 42 * s, 5 * s, fill="#8A5630", stroke=OUT, sw=3),
            circle(x - 22 * s, y - 58 * s, 26 * s, fill="#4FA34A", stroke=OUT, sw=3.5),
            circle(x + 22 * s, y - 56 * s, 26 * s, fill="#3D8A3C", stroke=OUT, sw=3.5),
            circle(x, y - 80 * s, 30 * s, fill="#4FA34A", stroke=OUT, sw=3.5),
            circle(x - 22 * s, y - 58 * s, 22 * s, fill="#4FA34A"),
            circle(x + 2 * s, y - 70 * s, 24 * s, fill="#4FA34A"),
            path("M%s %s a24 24 0 0 1 %s %s" % (fmt(x - 20 * s), fmt(y - 86 * s), fmt(20 * s), fmt(-16 * s)),
                 stroke="#7CC46A", sw=6 * s)]


def island(d, cx, cy, rx, ry, seed=0):
    """An island seen from above: foam ring, sand shore, grass top (no outline, like the ground)."""
    import math
    def blobby(rx_, ry_, dy=0.0, wob=0.06):
        pts = []
        n = 28
        for i in range(n):
            a = 2 * math.pi * i / n
            k = 1 + wob * math.sin(3 * a + seed) + wob * 0.6 * math.cos(5 * a + seed * 2)
            pts.append((cx + rx_ * k * math.cos(a), cy + dy + ry_ * k * math.sin(a)))
        # smooth closed curve through the points (quadratic midpoints)
        mids = [((pts[i][0] + pts[(i + 1) % n][0]) / 2, (pts[i][1] + pts[(i + 1) % n][1]) / 2) for i in range(n)]
        dd = "M%s %s" % (fmt(mids[-1][0]), fmt(mids[-1][1]))
        for i in range(n):
            dd += " Q%s %s %s %s" % (fmt(pts[i][0]), fmt(pts[i][1]), fmt(mids[i][0]), fmt(mids[i][1]))
        return dd + " Z"
    grass = d.linear([(0, "#8FD27A"), (0.6, "#7CC46A"), (1, "#5FAE55")], 0, 0, 0, 1)
    return [path(blobby(rx + 30, ry + 22, 10), fill="#DFF4FB", op=0.75),
            path(blobby(rx + 14, ry + 12, 8), fill="#3A9BD0", op=0.35),
            path(blobby(rx + 10, ry + 8, 10), fill="#E3C383"),
            path(blobby(rx + 6, ry + 4, 4), fill="#F2DDA4"),
            path(blobby(rx - 12, ry - 14, -4, 0.05), fill="#4A9448"),
            path(blobby(rx - 14, ry - 18, -10, 0.05), fill=grass),
            path(blobby(rx * 0.7, ry * 0.45, -ry * 0.3, 0.1), fill="#9BD88A", op=0.35)]


def house(x, y, s=1.0, roof="#E0674F", roof_dark="#C4523E"):
    return [ellipse(x, y, 58 * s, 10 * s, fill="#000000", fo=0.2),
            rect(x - 40 * s, y - 54 * s, 80 * s, 56 * s, 6 * s, fill="#FFF1D6", stroke=OUT, sw=3.5),
            rect(x + 16 * s, y - 52 * s, 22 * s, 52 * s, 3 * s, fill="#F2DDB4"),
            path("M%s %s a%s %s 0 0 1 %s 0 V%s Z" % (fmt(x - 11 * s), fmt(y + 2 * s), fmt(11 * s), fmt(11 * s), fmt(22 * s),
                                                    fmt(y + 2 * s)), fill="#A8703F", stroke=OUT, sw=3),
            path("M%s %s V%s" % (fmt(x - 11 * s), fmt(y + 2 * s), fmt(y - 24 * s)), stroke=OUT, sw=3),
            rect(x - 34 * s, y - 40 * s, 16 * s, 16 * s, 3 * s, fill="#4FB6E3", stroke=OUT, sw=3),
            rect(x + 18 * s, y - 40 * s, 16 * s, 16 * s, 3 * s, fill="#4FB6E3", stroke=OUT, sw=3),
            path(poly([(x - 54 * s, y - 50 * s), (x - 36 * s, y - 96 * s), (x + 36 * s, y - 96 * s), (x + 54 * s, y - 50 * s)]),
                 fill=roof, stroke=OUT, sw=3.5),
            path(poly([(x + 20 * s, y - 96 * s), (x + 36 * s, y - 96 * s), (x + 54 * s, y - 50 * s), (x + 36 * s, y - 50 * s)]),
                 fill=roof_dark, op=0.7),
            path("M%s %s H%s" % (fmt(x - 56 * s), fmt(y - 50 * s), fmt(x + 56 * s)), stroke=OUT, sw=9 * s),
            path("M%s %s H%s" % (fmt(x - 55 * s), fmt(y - 50 * s), fmt(x + 55 * s)), stroke=roof_dark, sw=4 * s)]


def loading_screen():
    W, H = 1920, 1080
    d = Doc(W, H)
    sky = d.linear([(0, "#BFEAF8"), (1, "#E6F7FC")], 0, 0, 0, 1)
    sea = d.linear([(0, "#6CC4EA"), (0.35, "#4FB6E3"), (1, "#2C7FB5")], 0, 0, 0, 1)
    sun = d.radial([(0, "#FFF6C8", 1), (0.5, "#FFE08A", 0.7), (1, "#FFE08A", 0)], 0.5, 0.5, 0.5)
    d.add(rect(0, 0, W, 340, 0, fill=sky),
          circle(1580, 150, 190, fill=sun),
          circle(1580, 150, 70, fill="#FFF1B0", stroke="#FFE08A", sw=8),
          rect(0, 320, W, H - 320, 0, fill=sea),
          path("M0 322 H1920", stroke="#DFF4FB", sw=6, so=0.8))
    # far islands on the horizon
    d.add(path("M220 330 q60 -40 130 -10 q50 -30 110 0 z", fill="#6FA8B8"),
          path("M1240 330 q40 -26 90 -6 q40 -20 80 6 z", fill="#6FA8B8"))
    d.add(cloud(300, 150, 1.2, 0.95), cloud(980, 90, 0.8, 0.9), cloud(1780, 300, 0.9, 0.9), cloud(620, 260, 0.6, 0.85))
    # sparkles on the water
    for (x, y, w) in ((160, 420, 40), (420, 520, 30), (1200, 420, 36), (1700, 520, 44), (900, 380, 28),
                      (1500, 880, 40), (260, 960, 36), (1800, 980, 30), (700, 1000, 34), (1100, 1020, 40)):
        d.add(path("M%d %d q%d -%d %d 0" % (x - w / 2, y, w / 4, w / 5, w / 2) + " q%d -%d %d 0" % (w / 4, w / 5, w / 2),
                   stroke="#DFF4FB", sw=5, so=0.7))
    # islands: a small one left, one right, the home island in the middle
    d.add(island(d, 300, 720, 210, 110, 1))
    d.add(tree(250, 720, 0.9, 1), tree(340, 700, 1.0, 0), tree(200, 770, 0.8, 0))
    # a sandbar links the home island to the right one
    d.add(path("M1300 760 Q1420 690 1520 650", stroke="#DFF4FB", sw=70, so=0.6),
          path("M1300 760 Q1420 690 1520 650", stroke="#E3C383", sw=48),
          path("M1300 752 Q1420 682 1520 642", stroke="#F2DDA4", sw=36))
    d.add(island(d, 1640, 620, 230, 120, 2))
    d.add(tree(1580, 620, 1.0, 1), tree(1700, 600, 0.9, 1), tree(1660, 690, 0.85, 0))
    d.add(cloud(1680, 560, 1.0, 0.55))
    d.add(island(d, 960, 790, 430, 190, 3))
    # farm plots
    for i in range(3):
        x = 700 + i * 70
        d.add(rect(x, 820, 58, 48, 10, fill="#8A5630", stroke=OUT, sw=3),
              path("M%d 834 H%d M%d 848 H%d" % (x + 8, x + 50, x + 8, x + 50), stroke="#A8703F", sw=6),
              path("M%d 832 q4 -12 8 0 M%d 846 q4 -12 8 0 M%d 832 q4 -12 8 0" % (x + 14, x + 28, x + 38), stroke="#4FA34A", sw=4))
    d.add(house(880, 760, 1.15), house(1120, 740, 1.0, "#8E6BBF", "#7657A6"))
    d.add(tree(640, 760, 1.1, 0), tree(1260, 790, 1.0, 1), tree(1010, 900, 0.9, 0), tree(760, 930, 0.8, 0),
          tree(1200, 880, 0.9, 0))
    # a drone flying over
    d.add(group(icons.drone_head(0, 0, 1.0), tf="translate(1330 470) scale(1.2) rotate(-6)"),
          ellipse(1330, 640, 30, 7, fill="#000000", fo=0.12))
    # a sail boat
    d.add(path("M470 930 H600 L580 960 H490 Z", fill="#A8703F", stroke=OUT, sw=4),
          path("M534 930 V840", stroke=OUT, sw=5),
          path("M538 846 L588 920 H538 Z", fill="#FFFFFF", stroke=OUT, sw=4),
          path("M530 856 L494 920 H530 Z", fill="#F2A541", stroke=OUT, sw=4),
          path("M460 968 q20 -10 40 0 q20 10 40 0 q20 -10 40 0 q20 10 40 0", stroke="#DFF4FB", sw=5))
    # gentle vignette at the bottom for the bar
    vig = d.linear([(0, "#000000", 0), (1, "#000000", 0.28)], 0, 0, 0, 1)
    d.add(rect(0, 880, W, 200, 0, fill=vig))
    save(d, UI, "Loading_Background")

    f = Doc(1000, 80)
    f.add(rect(4, 10, 992, 66, 33, fill="#000000", fo=0.2),
          rect(3, 3, 994, 70, 35, fill=PANEL_BORDER, stroke=OUT, sw=5),
          rect(13, 13, 974, 50, 25, fill="#5A3E2B"),
          rect(20, 17, 960, 8, 4, fill="#3B2A22", op=0.6))
    save(f, UI, "Loading_BarFrame")
    fill = Doc(970, 46)
    g = fill.linear([(0, "#FFE08A"), (0.5, "#F2A541"), (1, "#D98A2B")], 0, 0, 0, 1)
    fill.add(rect(1.5, 1.5, 967, 43, 21.5, fill=g, stroke=OUT, sw=3),
             rect(20, 7, 930, 8, 4, fill="#FFFFFF", op=0.55))
    save(fill, UI, "Loading_BarFill")


def main():
    joystick()
    hud_buttons()
    slots()
    resource_bar()
    task_panel()
    resource_icons()
    icon_set()
    window_panel()
    ribbon()
    close_button()
    rect_buttons()
    cost_lines()
    sliders()
    fishing()
    toggles()
    toast()
    loading_screen()
