"""A test island with objects on it, for judging the set together."""
import os
import re
import sys

import preview_island as pi
from compose import inline, write

pi.MAPS["scene"] = """
................
..SSSSSSSSSS....
.SSGGGGGGGGSS...
.SGGGGGGGGGGSSS.
.SGGGGGGGGGGGGS.
.SGGGGPPPPGGGGS.
.SSGGGGGGGGGGSS.
..SSGGGGGGGGSS..
...SSSSSSSSSS...
................
"""


def main(out, crop=None):
    pi.main("/tmp/sheets/_ground.svg", "scene")
    ground = open("/tmp/sheets/_ground.svg").read()
    m = re.search(r'width="(\d+)" height="(\d+)"', ground)
    W, H = int(m.group(1)), int(m.group(2))
    body = ground[ground.index(">", ground.index("<svg")) + 1: ground.rindex("</svg>")]
    U = 128
    objs = [  # (picture, x in cells, y of the base in cells, flip)
        ("world/resources/Tree_Oak", 3.0, 3.6), ("world/resources/Tree_Pine", 4.3, 3.2),
        ("world/resources/Tree_Oak", 2.6, 6.3), ("world/resources/Fruiter_Apple", 11.0, 3.5),
        ("world/resources/Tree_Stump", 4.0, 5.0), ("world/resources/Stone_Grey", 12.4, 6.2),
        ("world/resources/Stone_Ore", 11.4, 6.7), ("world/resources/Stone_Grey_Damaged", 13.2, 5.2),
        ("world/props/Shop", 8.0, 4.4), ("world/props/Hint_Sign", 5.6, 6.4),
        ("characters/player/Player_idle_0", 7.0, 6.3), ("characters/npc/Npc1_idle_0", 9.6, 6.5),
        ("characters/animals/Rabbit_idle_0", 4.6, 7.2), ("characters/animals/Boar_move_1", 6.2, 7.6),
        ("world/props/Chest_Closed", 10.4, 7.6), ("world/decor/Bush_0", 2.6, 4.8),
        ("world/decor/Flower_Red", 5.3, 4.6), ("world/decor/Flower_Yellow", 5.8, 4.9),
        ("world/decor/Fence_H", 12.5, 4.0), ("world/decor/Fence_H", 13.5, 4.0),
        ("world/props/Drop_Bubble", 8.4, 7.2), ("ItemSpriteAssets/Item_1", 8.4, 7.1),
        ("world/props/LinkPoint_Sign", 14.3, 4.3), ("world/decor/Palm", 1.6, 3.0),
        ("world/props/Fishing_Dock", 7.5, 9.6), ("world/props/Fishing_Ripple_0", 6.6, 9.9),
        ("world/props/TaskMark_Offer", 9.6, 5.3), ("world/decor/Shell", 9.0, 8.5),
        ("world/props/Cloud_L", 13.6, 9.6), ("world/props/Cloud_M", 15.4, 8.0),
    ]
    objs.sort(key=lambda o: (o[0].startswith("world/props/Cloud"), o[2] + (0.2 if "Item_" in o[0] else 0)))
    parts = [body]
    for rel, x, y, *rest in objs:
        txt = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "sprites", rel + ".svg")).read()
        mm = re.search(r'width="(\d+)" height="(\d+)"', txt)
        w, h = int(mm.group(1)), int(mm.group(2))
        centred = any(k in rel for k in ("Bubble", "Ripple", "Cloud", "Item_"))
        px = x * U - w / 2
        py = y * U - (h / 2 if centred else h)
        parts.append(inline(rel, px, py)[0])
    if crop:
        x0, y0, cw, ch = crop
        write(out, cw, ch, [f'<g transform="translate({-x0} {-y0})">' + "\n".join(parts) + "</g>"])
    else:
        write(out, W, H, parts)


if __name__ == "__main__":
    crop = tuple(int(v) for v in sys.argv[2].split(",")) if len(sys.argv) > 2 else None
    main(sys.argv[1], crop)
