"""What each picture is, its pivot or 9-slice border: written as the first-line comment of every
file (docs/art-production-ui.md lists the same)."""
import re

# (name pattern, note). World art: pivot as SpriteRenderer.pivot from the bottom left. Interface
# art: 9-slice border as Image.border (left, bottom, right, top) in picture pixels.
NOTES = [
    (r"Building_(Farm|Pasture)_\d+_Locked", "locked look: greyed, boarded, padlock; pivot bottom middle"),
    (r"Building_(Farm|Pasture)_\d+", "unlocked look; pivot bottom middle"),
    (r"Building_LockRoot", "badge shown while the building is locked; pivot bottom middle"),
    (r"Stock_Frame_Top", "stock frame top piece; stack Top, Middle (stretch), Bottom"),
    (r"Stock_Frame_Middle", "stock frame middle piece, stretches vertically"),
    (r"Stock_Frame_Bottom", "stock frame bottom piece with the pointer; pivot bottom middle"),
    (r"Stock_Frame", "stock frame; 9-slice border 36 36 36 36; pivot bottom middle"),
    (r"Farm_Plot", "tilled plot lying on the ground; pivot centre"),
    (r"Crop_\w+_\d+", "crop stage; pivot bottom middle"),
    (r"Livestock_Ready\w*", "floats above ready livestock; pivot bottom middle"),
    (r"Livestock_\w+_(Idle|Walk)_\d+", "facing left; pivot bottom middle"),
    (r"Drone_\w+_\d+", "drone frame, body floats above its shadow; pivot bottom middle"),
    (r"Coin_\d+", "world coin, turning; pivot bottom middle"),
    (r"HUD_Btn_\w+", "HUD round button"),
    (r"HUD_Joystick_\w+", "joystick"),
    (r"HUD_Badge", "count badge; 9-slice border 30 30 30 30"),
    (r"HUD_VideoMark", "advert mark"),
    (r"HUD_ItemBar", "item bar backing; 9-slice border 56 56 56 56"),
    (r"HUD_Slot_Select", "selection frame over a slot"),
    (r"HUD_Slot\w*", "item slot; 9-slice border 30 30 30 30"),
    (r"HUD_ResourcePill", "resource entry; 9-slice border 90 40 44 40"),
    (r"HUD_ResourceBar", "resource bar backing; 9-slice border 52 52 52 52"),
    (r"HUD_TaskPanel", "task line panel; 9-slice border 48 48 48 48"),
    (r"Icon_\w+", "icon"),
    (r"Win_Panel", "window panel; 9-slice border 60 72 60 60"),
    (r"Win_Inset", "inset panel; 9-slice border 32 32 32 32"),
    (r"Win_TitleRibbon", "title ribbon; 9-slice border 128 60 128 60"),
    (r"Win_Close", "close button"),
    (r"Win_Btn_\w+", "button; 9-slice border 56 66 56 56"),
    (r"Win_CostLine_\w+", "cost line background; 9-slice border 44 44 44 44"),
    (r"Win_Slider_Handle", "slider handle"),
    (r"Win_Slider_\w+", "slider bar; 9-slice border 24 20 24 20"),
    (r"Win_Fishing_Bar", "fishing bar, best catch in the middle; 9-slice border 56 50 56 46"),
    (r"Win_Fishing_CatchZone", "catch zone overlay; 9-slice border 28 28 28 28"),
    (r"Win_Fishing_Marker", "moving marker; pivot centre"),
    (r"Win_Toggle_\w+", "toggle"),
    (r"Win_Toast\w*", "toast panel; 9-slice border 56 56 56 56"),
    (r"Loading_Background", "loading screen"),
    (r"Loading_BarFrame", "loading bar frame; 9-slice border 40 40 40 38"),
    (r"Loading_BarFill", "loading bar fill; 9-slice border 23 23 23 23"),
]


def note(folder, name, w, h):
    w, h = float(w), float(h)
    what = ""
    for pat, text in NOTES:
        if re.fullmatch(pat, name):
            what = text
            break
    if folder == "ui":
        size = "%gx%g px at 1920x1080" % (w, h)
    else:
        size = "%gx%g units" % (round(w / 128.0, 3), round(h / 128.0, 3))
    return "<!-- %s %s, %s -->" % (name, size, what) if what else "<!-- %s %s -->" % (name, size)
