"""Review aid: lays finished pictures out as the game would (the HUD over the loading picture, a
window, a farm corner) in one SVG each under /tmp, for tarnwick_svgsheet to rasterise.

    python3 tools/art_production_ui/mockup.py && build/tarnwick_svgsheet -o /tmp/mock.png /tmp/mock_*.svg
"""
import os
import re

from svg import SPRITES

_n = [0]


def inline(ref, x, y, w=None, h=None):
    """The picture `ref` ("set/Name") as a group placed at (x, y), scaled to w x h when given."""
    with open(os.path.join(SPRITES, ref + ".svg")) as f:
        text = f.read()
    m = re.search(r'<svg[^>]*viewBox="([\d.\- ]+)"[^>]*>', text)
    vx, vy, vw, vh = (float(v) for v in m.group(1).split())
    body = text[m.end():text.rindex("</svg>")]
    _n[0] += 1
    p = "m%d_" % _n[0]
    body = re.sub(r'id="', 'id="' + p, body)
    body = body.replace("url(#", "url(#" + p)
    sx = (w / vw) if w else 1.0
    sy = (h / vh) if h else sx
    if w and not h:
        sy = sx
    return '<g transform="translate(%g %g) scale(%g %g) translate(%g %g)">%s</g>' % (x, y, sx, sy, -vx, -vy, body)


def doc(w, h, parts):
    return '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n</svg>\n' % (
        w, h, w, h, "\n".join(parts))


def hud():
    p = [inline("ui/Loading_Background", 0, 0)]
    # top left: resource bar; top right: settings
    p.append(inline("ui/HUD_ResourceBar", 24, 20, 980, 104))
    for i, icon in enumerate(("Icon_Gold", "Icon_Wood", "Icon_Stone")):
        x = 40 + i * 320
        p.append(inline("ui/HUD_ResourcePill", x, 28))
        p.append(inline("ui/" + icon, x - 4, 24, 96))
    p.append(inline("ui/HUD_Btn_Settings", 1776, 24))
    p.append(inline("ui/HUD_Btn_Backpack", 1620, 14))
    # task line under the resource bar
    p.append(inline("ui/HUD_TaskPanel", 24, 150))
    p.append(inline("ui/Icon_Task", 40, 160, 92))
    # joystick bottom left
    p.append(inline("ui/HUD_Joystick_Base", 90, 700))
    p.append(inline("ui/HUD_Joystick_Knob", 190, 790))
    # item bar bottom centre
    p.append(inline("ui/HUD_ItemBar", 600, 912))
    for i in range(5):
        x = 622 + i * 136
        name = "HUD_Slot_Selected" if i == 1 else "HUD_Slot"
        off = -8 if i == 1 else 0
        p.append(inline("ui/" + name, x + off, 926 + off))
    for i, item in enumerate(("Item_1", "Item_2", "Item_1001", "Item_1201")):
        p.append(inline("ItemSpriteAssets/" + item, 622 + i * 136 + 16, 938, 88))
    # right side: context, attack, talk, hint, fruit buttons, collect-all with badge
    p.append(inline("ui/HUD_Btn_Context_Axe", 1660, 800))
    p.append(inline("ui/HUD_Btn_Attack", 1480, 880))
    p.append(inline("ui/HUD_Btn_Talk", 1500, 700))
    p.append(inline("ui/HUD_Btn_Hint", 1700, 620))
    p.append(inline("ui/HUD_Btn_FruitPick", 1340, 900))
    p.append(inline("ui/HUD_Btn_FruitAdvert", 1340, 740))
    p.append(inline("ui/HUD_Btn_CollectAll", 1760, 200))
    p.append(inline("ui/HUD_Badge", 1850, 196))
    p.append(inline("ui/Win_Toast", 580, 430))
    return doc(1920, 1080, p)


def window():
    p = [inline("ui/Loading_Background", 0, 0)]
    p.append('<rect x="0" y="0" width="1920" height="1080" fill="#000000" fill-opacity="0.45"/>')
    p.append(inline("ui/Win_Panel", 560, 200))
    p.append(inline("ui/Win_TitleRibbon", 600, 140))
    p.append(inline("ui/Win_Close", 1300, 170))
    for i, (bg, icon) in enumerate((("Good", "Icon_Gold"), ("Bad", "Icon_Wood"), ("Good", "Icon_Stone"))):
        y = 300 + i * 106
        p.append(inline("ui/Win_CostLine_%s" % bg, 680, y))
        p.append(inline("ui/" + icon, 700, y + 4, 84))
        p.append(inline("ui/Icon_Tick" if bg == "Good" else "ui/Icon_Cross", 1150, y + 14, 64))
    p.append(inline("ui/Win_Btn_Grey", 600, 640, 300, 110))
    p.append(inline("ui/Win_Btn_Green", 1020, 640, 300, 110))
    p.append(inline("ui/Win_Toggle_On", 1420, 260))
    p.append(inline("ui/Win_Toggle_Off", 1420, 380))
    p.append(inline("ui/Win_Slider_Track", 560, 860))
    p.append(inline("ui/Win_Slider_Fill", 560, 860, 360, 44))
    p.append(inline("ui/Win_Slider_Handle", 876, 838))
    p.append(inline("ui/Win_Fishing_Bar", 500, 960))
    p.append(inline("ui/Win_Fishing_CatchZone", 850, 968))
    p.append(inline("ui/Win_Fishing_Marker", 1060, 940, 40))
    p.append(inline("ui/Loading_BarFrame", 1300, 520, 500, 40))
    p.append(inline("ui/Win_Btn_Orange", 1440, 700, 300, 110))
    p.append(inline("ui/HUD_VideoMark", 1460, 722, 56))
    return doc(1920, 1080, p)


def farm():
    w, h = 1280, 768  # 10 x 6 units at 128 px
    p = ['<rect x="0" y="0" width="%d" height="%d" fill="#7CC46A"/>' % (w, h)]
    for i in range(12):
        p.append('<ellipse cx="%d" cy="%d" rx="10" ry="4" fill="#5FAE55"/>' % (60 + i * 103 % 1200, 40 + (i * 197) % 700))
    p.append(inline("production/Building_Farm_0", 40, 40))
    p.append(inline("production/Building_LockRoot", 160, 0))
    p.append(inline("production/Building_Pasture_1", 820, 40))
    p.append(inline("production/Stock_Frame", 930, 20, 144, 192))
    crops = ["Crop_Wheat_3", "Crop_Carrot_2", "Crop_Corn_3", "Crop_Pumpkin_3", "Crop_Wheat_1", "Crop_Corn_0"]
    for i, c in enumerate(crops):
        x = 440 + (i % 3) * 128
        y = 420 + (i // 3) * 128
        p.append(inline("production/Farm_Plot", x, y))
        p.append(inline("ProductionSpriteAssets/" + c, x, y - 50))
    p.append(inline("production/Drone_GetUp_0", 568, 220))
    p.append(inline("production/Drone_Carry_1", 300, 420))
    p.append(inline("production/Livestock_Cow_Walk_0", 900, 500))
    p.append(inline("production/Livestock_Sheep_Idle_0", 1100, 560))
    p.append(inline("production/Livestock_Hen_Walk_1", 1000, 640))
    p.append(inline("production/Livestock_Ready", 960, 420))
    p.append(inline("production/Coin_0", 700, 680))
    p.append(inline("production/Coin_1", 760, 690))
    return doc(w, h, p)


def overview(width=2400):
    """Every production and interface picture on one sheet, packed in rows (world art at 1x,
    interface art at 0.6x, the loading picture at 0.3x)."""
    import glob
    parts = []
    x, y, row_h, gap = 16, 16, 0, 16
    for folder, scale in (("production", 1.0), ("ProductionSpriteAssets", 1.0), ("ui", 0.6)):
        for f in sorted(glob.glob(os.path.join(SPRITES, folder, "*.svg"))):
            name = os.path.splitext(os.path.basename(f))[0]
            with open(f) as fh:
                head = fh.read(400)
            m = re.search(r'width="([\d.]+)" height="([\d.]+)"', head)
            w, h = float(m.group(1)), float(m.group(2))
            k = 0.3 if name == "Loading_Background" else scale
            w, h = w * k, h * k
            if x + w > width - 16:
                x, y, row_h = 16, y + row_h + gap, 0
            parts.append('<rect x="%g" y="%g" width="%g" height="%g" fill="#FFFFFF" fill-opacity="0.5"/>' % (x, y, w, h))
            parts.append(inline(folder + "/" + name, x, y, w, h))
            x += w + gap
            row_h = max(row_h, h)
        x, y, row_h = 16, y + row_h + gap * 2, 0
    total = y + 16
    return doc(width, int(total), ['<rect x="0" y="0" width="%d" height="%d" fill="#E9E2D2"/>' % (width, total)] + parts)


if __name__ == "__main__":
    with open("/tmp/mock_overview.svg", "w") as f:
        f.write(overview())
    for name, fn in (("hud", hud), ("window", window), ("farm", farm)):
        with open("/tmp/mock_%s.svg" % name, "w") as f:
            f.write(fn())
