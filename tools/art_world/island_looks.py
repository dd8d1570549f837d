"""The looks of the outer islands (3 to 5) and the goods found there, drawn from the home islands'
pictures with their materials recoloured: the same shapes, outline and light, a palette of their
own. Each picture names its source and the recolouring in its comment, so it can be made again.

    python3 tools/art_world/island_looks.py

A recolouring is a list of rules, each taking the colours whose hue falls in a range (and that are
coloured enough to be a material, not the outline, a shadow or white) to a new hue, saturation and
lightness; the rest of the picture stays as drawn. The new islands' characters are drawn with
characters.py's figure in looks of their own.
"""
import colorsys
import os
import re

import characters

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "sprites")
OUTLINE = "#3B2A22"
GROUND_TILES = ([f"Grass_{i}" for i in range(4)] +
                [f"GrassEdge_{s}" for s in ("N", "E", "S", "W", "NE", "SE", "SW", "NW")] +
                [f"GrassEdge_{s}_In" for s in ("NE", "SE", "SW", "NW")])


def rule(hue_lo, hue_hi, hue=None, sat=1.0, light=0.0, min_sat=0.18):
    """Colours with a hue in [hue_lo, hue_hi) degrees: hue set to `hue` (kept when None),
    saturation scaled by `sat`, lightness moved by `light` (-1..1)."""
    return (hue_lo, hue_hi, hue, sat, light, min_sat)


GREEN = (70, 170)     # grass and leaves
GREY = None           # the stones' blue-greys are hardly coloured: chosen by their value instead


def recolour_hex(hexcol, rules, greys=None):
    if hexcol.upper() == OUTLINE:
        return hexcol
    r, g, b = (int(hexcol[i:i + 2], 16) / 255 for i in (1, 3, 5))
    h, light, s = colorsys.rgb_to_hls(r, g, b)
    deg = h * 360
    if greys is not None and s < 0.2 and 0.35 < light < 0.9:
        hue, sat, shift = greys
        nr, ng, nb = colorsys.hls_to_rgb(hue / 360, min(1.0, max(0.0, light + shift)), sat)
        return "#%02X%02X%02X" % (round(nr * 255), round(ng * 255), round(nb * 255))
    for lo, hi, hue, sat, shift, min_sat in rules:
        if lo <= deg < hi and s >= min_sat:
            nh = (hue if hue is not None else deg) / 360
            nl = min(1.0, max(0.0, light + shift))
            ns = min(1.0, max(0.0, s * sat))
            nr, ng, nb = colorsys.hls_to_rgb(nh, nl, ns)
            return "#%02X%02X%02X" % (round(nr * 255), round(ng * 255), round(nb * 255))
    return hexcol


def make(source, target, rules, what, greys=None, extra="", exact=None):
    with open(os.path.join(ROOT, source + ".svg"), encoding="utf-8") as f:
        text = f.read()
    for old, new in (exact or {}).items():
        text = re.sub(old, new, text, flags=re.I)
    text = re.sub(r"#[0-9A-Fa-f]{6}\b", lambda m: recolour_hex(m.group(0), rules, greys), text)
    text = re.sub(r"<!--.*?-->", f"<!-- {what}: {source} recoloured by tools/art_world/island_looks.py -->", text,
                  count=1, flags=re.S)
    if extra:
        text = text.replace("</svg>", extra + "</svg>")
    out = os.path.join(ROOT, target + ".svg")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


# ---- the islands' ground, trees and stones ------------------------------------------------------
LOOKS = {
    # island 3: an autumn isle, golden grass, red maples, warm sandstone
    "Amber": dict(grass=[rule(*GREEN, hue=45, sat=1.3, light=0.04)],
                  tree=("Tree_Oak", "Tree_Maple", [rule(*GREEN, hue=16, sat=1.25, light=0.12)]),
                  stone=("Stone_Grey", "Stone_Sand", (30, 0.42, 0.02))),
    # island 4: a frosty isle, snow on the ground, blue-green firs with snow on their tiers, ice
    "Frost": dict(grass=[rule(*GREEN, hue=200, sat=0.35, light=0.28)],
                  tree=("Tree_Pine", "Tree_Fir", [rule(*GREEN, hue=172, sat=0.75, light=-0.02)]),
                  stone=("Stone_Grey", "Stone_Ice", (198, 0.55, 0.06))),
    # island 5: a spring isle, mint meadows, pink blossom trees, jade
    "Blossom": dict(grass=[rule(*GREEN, hue=138, sat=0.85, light=0.05)],
                    tree=("Tree_Oak", "Tree_Blossom", [rule(*GREEN, hue=338, sat=1.0, light=0.16)]),
                    stone=("Stone_Grey", "Stone_Jade", (150, 0.38, 0.0))),
}

# Snow lying on the fir's four tiers (the pine's tier tops, 179 x 282 canvas).
FIR_SNOW = "".join(
    f'<path d="M{x - w} {y + h} Q{x - w / 2} {y + h - 4} {x} {y - 2} Q{x + w / 2} {y + h - 4} {x + w} {y + h} '
    f'Q{x + w / 2} {y + h + 6} {x} {y + h + 2} Q{x - w / 2} {y + h + 6} {x - w} {y + h} Z" fill="#FFFFFF" '
    f'stroke="{OUTLINE}" stroke-width="2" stroke-linejoin="round"/>'
    for x, y, w, h in ((89.5, 22, 12, 14), (89.5, 54, 16, 16), (89.5, 94, 20, 18), (89.5, 136, 24, 20)))


def islands():
    for look, palette in LOOKS.items():
        for tile in GROUND_TILES:
            make(f"world/ground/{tile}", f"world/ground/{look}/{tile}", palette["grass"], f"{look} ground tile 1x1")
        src, dst, rules = palette["tree"]
        make(f"world/resources/{src}", f"world/resources/{dst}", rules, f"{dst} (pivot bottom middle)",
             extra=FIR_SNOW if dst == "Tree_Fir" else "")
        src, dst, greys = palette["stone"]
        for suffix in ("", "_Damaged"):
            make(f"world/resources/{src}{suffix}", f"world/resources/{dst}{suffix}", [], f"{dst}{suffix}", greys=greys)


# ---- goods of the outer islands -----------------------------------------------------------------
WARM = (0, 70)
ALL = (0, 360)
ITEMS = [
    # fish
    ("Item_1202", "Item_1204", [rule(*ALL, hue=8, sat=1.1, light=0.12)], "salmon"),
    ("Item_1201", "Item_1205", [], "ice cod", (205, 0.45, 0.04)),
    ("Item_1203", "Item_1206", [rule(*WARM, hue=350, sat=1.0, light=0.0)], "rainbow koi"),
    # fruit
    ("Item_1301", "Item_1304", [rule(0, 40, hue=62, sat=0.8, light=0.1)], "pear"),
    ("Item_1302", "Item_1305", [rule(15, 60, hue=18, sat=1.1, light=-0.04)], "persimmon"),
    ("Item_1303", "Item_1306", [rule(0, 40, hue=350, sat=1.2, light=-0.1)], "cherries"),
    # finds in the outer islands' stones
    ("Item_1402", "Item_1403", [rule(*ALL, hue=34, sat=1.2, light=0.0)], "amber"),
    ("Item_1402", "Item_1404", [rule(*ALL, hue=195, sat=0.9, light=0.05)], "ice crystal"),
    ("Item_1402", "Item_1405", [rule(*ALL, hue=150, sat=0.8, light=-0.02)], "jade"),
    # goat's milk
    ("Item_1102", "Item_1106", [rule(180, 220, hue=30, sat=0.7, light=0.0)], "goat's milk"),
]


def goods():
    for entry in ITEMS:
        src, dst, rules, what = entry[:4]
        greys = entry[4] if len(entry) > 4 else None
        make(f"ItemSpriteAssets/{src}", f"ItemSpriteAssets/{dst}", rules, f"item icon: {what}", greys=greys)
    # The goat: the sheep's build with a brown and cream coat.
    coat = {"#F6F1E8": "#C9A27A", "#FFFFFF": "#E8D2B4", "#E4DACB": "#A8805A", "#D8CDBD": "#94704C"}
    for pose in ("Idle_0", "Idle_1", "Walk_0", "Walk_1", "Walk_2", "Walk_3"):
        make(f"production/Livestock_Sheep_{pose}", f"production/Livestock_Goat_{pose}", [],
             "goat, pivot bottom middle", exact=coat)
    # The outer islands' buildings: the farm and pasture pictures with roofs of their own.
    for src, dst, hue in (("Building_Farm_0", "Building_Farm_4", 28), ("Building_Pasture_3", "Building_Pasture_5", 205),
                          ("Building_Farm_2", "Building_Farm_6", 330)):
        for suffix in ("", "_Locked"):
            make(f"production/{src}{suffix}", f"production/{dst}{suffix}", [rule(340, 360, hue=hue), rule(0, 20, hue=hue)],
                 f"{dst}{suffix}")


# ---- the outer islands' characters ---------------------------------------------------------------
SKIN, OUT_RED, OUT_RED_DARK = characters.SKIN, characters.RED, characters.RED_DARK
NEW_CHARACTERS = [
    (7, dict(  # Farmer Wen, island 3: carrots and the harvest
        skin=("#E8B48A", "#CF9670"), hair=("#3B2A22", "#5A3E2B"), hair_style="short", top=("#E0674F", "#B8483A"),
        top_light="#F08A6E", bottom=("#8A5630", "#6B3F22"), shoes=characters.WOOD[2], hat="straw",
        apron=("#F2DDA4", "#E3C383")), "#F6DDB0"),
    (8, dict(  # Rosa the Painter, island 3
        skin=SKIN, hair=("#B8483A", "#8A3328"), hair_style="bun", top=("#F2A541", "#D98A2B"), top_light="#FFD77A",
        bottom=("#4FB6E3", "#3A9BD0"), shoes=characters.WOOD[2], skirt=True, hat="beanie",
        hat_color=("#8E6BBF", "#6F5199")), "#FBE2C8"),
    (9, dict(  # Grandpa Yuki, island 4: the goatherd
        skin=SKIN, hair=("#E6E1DA", "#C9C2B8"), hair_style="short", top=("#3A9BD0", "#2C7FB5"), top_light="#7FCDEB",
        bottom=("#6B3F22", "#54311A"), shoes="#3B3A40", hat="beanie", hat_color=("#FFFFFF", "#DCE6EC"),
        beard=("#E6E1DA", "#C9C2B8")), "#DDEFF7"),
    (10, dict(  # Mira the Ice Fisher, island 4
        skin=("#D9A27A", "#BF865F"), hair=("#3B2A22", "#5A3E2B"), hair_style="bun", top=("#8E6BBF", "#6F5199"),
        top_light="#A88BD6", bottom=("#2C5F85", "#234B6B"), shoes="#3B3A40", hat="scarf",
        hat_color=("#4FB6E3", "#3A9BD0"), carry_rod=True), "#E3E6F7"),
    (11, dict(  # Lord Pim, island 5: keeper of the blossom gardens
        skin=("#F5C9A0", "#E0A77E"), hair=("#6B3F22", "#8A5630"), hair_style="short", top=("#F3EADD", "#DCCFBC"),
        top_light="#FFFFFF", vest=("#4FA34A", "#3D8A3C"), bottom=("#3B3A40", "#2A292E"), shoes=characters.WOOD[2],
        hat="captain"), "#E4F4DE"),
    (12, dict(  # Little Lan, island 5
        skin=SKIN, hair=("#2E2019", "#4A3325"), hair_style="bun", top=("#F7B3C8", "#E68FAE"), top_light="#FFD1DF",
        bottom=("#FFF6E5", "#E8DCC6"), shoes=characters.WOOD[2], skirt=True, hat="scarf",
        hat_color=("#F2A541", "#D98A2B")), "#FBE0EA"),
]


def people():
    for model, look, backdrop in NEW_CHARACTERS:
        characters.npc(model, look)
        characters.portrait(model, look, backdrop)


if __name__ == "__main__":
    islands()
    goods()
    people()
    print("island looks: written")
