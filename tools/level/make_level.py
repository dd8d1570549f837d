#!/usr/bin/env python3
"""Writes the level, content/level/Level.json: a Tiled 1.8 map that src/world/LevelBuilder builds.

    python3 tools/level/make_level.py            # check the layout, then write the map
    python3 tools/level/make_level.py --check    # check only
    python3 tools/level/make_level.py --preview /tmp/level.png [--island N] [--scale F] [--no-clouds]

The layout is the data at the top of this file: the islands drawn as text, one character per cell,
the bridges with their link points, and the places of everything else in island cells. The code
below the data lays the autotiles, works out the blocking cells and writes tile layers and objects
the way the level builder reads them (docs/level.md). Python 3 standard library only; the preview
also needs build/tarnwick_svgsheet to turn its SVG into a PNG.
"""
import argparse
import json
import math
import os
import random
import re
import subprocess
import sys

# ================================================================================================
# The world
# ================================================================================================

MAP_W, MAP_H = 82, 90  # cells; open water all round, so the camera never shows the map's edge
SEED = 7               # varied tiles and sprinkled decorations: same data, same map

# Island cells, one character each, the top row first (north is up). Cell (x, y) of an island is
# column x from the left and row y from the bottom; `origin` is the world cell of its (0, 0).
#   .  water              s  sand                 g  grass
#   #  path on grass      :  path on sand
#   t  tree point         o  stone point          a  wild animal point     (on grass)
#   T  tree point         O  stone point          A  wild animal point     (on sand)
#   P  palm (sand)        k  small rock (sand)    ~  shell (sand)
#   b  bush   B  berry bush   u  stump   *  flowers   ,  grass tuft        (on grass)
#   F  fence (grass): a run of F is one fence from the run's left edge to its right edge
#   [  ]  fence side (grass): posts down the cell's left / right edge, meeting the fence ends
#   G  gate (path): an opening in a fence that the player walks through and livestock do not
# Fences block the player (they are blocking cells); a pasture is a fenced yard in front of its
# barn, where the pasture's livestock appear and stay.
# Points (t o a T O A) are cells where the map grows trees and stones and lets wild animals
# appear, on open islands only. Keep them apart, off paths and off the shore's rim; PLACES below
# must not cover them. Land is two cells wide everywhere and grass has sand all round it; the
# check names the cell of any drawing that breaks a rule.
ISLANDS = {
    0: dict(origin=(16, 16), rows="""
....ssssssss..ssssss......
...ssssssssssssssssssss...
.sssggggtgtgggggggggggss..
.sFFFFFFFFFFggggggggaggPs.
.s[gggggggg]ggggggggggags.
ss[gggggggg]ggggggggagggss
Ps[gggggggg]ggggggggggoass
.s[g####ggg]gggggggggaggks
.s[gggg#ggg]ggggggggggggss
ssFFFFFGFFFF*g#gggg#ggbgss
ssggggg#################:s
ssgtgtg#gBggg*gg,#ggogggss
.sgggbg#ggggggggg#ggggtgss
.sggggg#ggggggggg#gtggggss
.kggggg#gggggoggg#gggtgss.
.s##########ggggg#uggggss.
.ssggoggggogbggBg#ggtgss..
..ssPs~ssssssksss:sP~ss...
...sssss.....sssssssss....
"""),
    1: dict(origin=(46, 18), rows="""
......sssssssss.....
...ssssgg#gggtssss..
.sssgtggg#gtggggtss.
.sgtggggo#ggggggggss
ssggggggg#gtgggggggP
sgtgggggg#gggggggtgs
sgggogg#########gggs
sgg*ggggg#ggggggtggs
sgggbgogg#gbgggggggs
s#########gggggggogs
ssggg#,ggggggggbgggs
ksggo#ggggogBgggaggs
.stgg#ggtgggggaggass
.Psgg#ggggtggugagss.
..sOs:ssssssOsssPs..
...sssss...sssk.....
"""),
    2: dict(origin=(44, 38), rows="""
.......ssssssss.......
.Psssssstgggtgssssss..
.ssFFFFFFFFFFFFgtggAk.
sAg[gggggggggg]gggagss
sgg[gggggggggg]ggtgggP
stg[gggggggggg]ggggggs
sag[g#####gggg]gaggtas
sgg[ggggg#gggg]ggggggs
stgFFFFFFGFFFFFggggogs
sgb################ggs
Pggggg*uggg#gbg#g,gtgs
sgtggogggtb#gog#gggBgs
sggggggoggg#ggg#gggggs
ssggtBggggg#gggggogogs
.sgggggtggg#ggogggggss
.skTggggggg#ggggoggks.
...ssPsssOs:ssOssPss..
......sssssssssss.....
"""),
    3: dict(origin=(20, 41), rows="""
......ssssssssss......
...sssssgggggggsssss..
..ssgtggggtgg#gtgggss.
.ssggggoggggg#gggoggss
.sgtggggggggg#gggggtgs
ssgggggggggg,#gggggggs
sggogggggtgg*#ggtggoss
sggggggggggg*#gggggggs
sgtggggggggbg#gggggggs
sggggggggggg,#ggggggbs
sgtgggggggggg#gggggggs
sg###################s
sggggggogggggtgggoggts
sgoggtggg*gggggtgggggs
ssgggggggggogggggtggss
.ssgtggggggggggggggss.
..ssssssPssssss~sssss.
"""),
    4: dict(origin=(20, 62), rows="""
....sssssssssssssss...
..sssgggtgggggtgggss..
.ssgggggggggggggggoss.
.sgFFFFFFFFFFggtggggs.
ssg[gggggggg]gggggtgss
stg[gggggggg]ggoggggss
sgg[gggggggg]gggggggts
sgg[g####ggg]ggtggggss
sgg[gggg#ggg]ggggogggs
sgtFFFFFGFFFFgggggggbs
sggggggg#############s
sgtggoggggggg#gggtgggs
sggggggtgggog#gggggogs
sgoggggggg*gg#gtgggggs
ssgggtggggggg#gggggtss
.ssssssssssss:sssssss.
..sssPssssssssss~sss..
"""),
    5: dict(origin=(46, 62), rows="""
......ssssssssssss......
...sssssggtgggggtssss...
..ssgggggggggoggggggsss.
.ssgtggggtggggggggtgggs.
.sggggogg#gggggtggggogs.
ssgtggggg#ggggggggtgggss
sgggggggg#ggggogggggggss
sgggggggg#gggggggtgggggs
sgggggggg#gggogggggggtgs
sgggggggg#gtgggbgggggggs
sgggggggg#ggggggggggogbs
s##################gggts
sggtgggoggggtgggggoggggs
sggggggggtgggggggggggggs
sgoggg*ggggggtggggggoggs
ssggggggtgggggggggogggss
.ssssssssssssssssssssss.
..ssssPssssssss~sssss...
"""),
}

# Places, in island cells (x right, y up; a cell (x, y) spans x..x+1, y..y+1). Standing things are
# placed by their base (the middle of their bottom edge); buildings and the shop are 3 x 3, block
# the 3 x 3 cells above their base line and stand FRONT_INSET in front of it, so that the player
# stops in front of them (and a walk to them ends there).
PLACES = {
    0: dict(
        start=(14.5, 7.3),                      # the player, near the middle
        shop=(14.5, 10),                        # counter faces south, onto the plaza path
        buildings={
            0: dict(at=(3.5, 4), crop=1,        # the farm, south-west; its plots (cells), plot 0 first
                    plots=[(8, 5), (9, 5), (10, 5), (8, 4), (9, 4), (10, 4)]),
            1: dict(at=(4.5, 12), livestock=["Livestock_Hen"]),  # the pasture, in its yard
        },
        tips={1: (12.5, 6.6), 2: (17.9, 9.3), 3: (23.4, 9.3), 4: (6.0, 4.4), 6: (18.6, 2.4),
              7: (18.5, 12.5)},                 # 7 by the meadow where the wild animals roam
        docks={1: (17, -1), 3: (5, -1)},        # fishing spot n: the water cell its jetty stands in
        fruiters={1: (19.5, 10.2)},
        npcs={1: [(8.5, 3.45), (11.5, 3.45)],   # walking between these points
              4: [(17.5, 4.45), (17.5, 7.0)]},
        trees=[("Tree_Oak", (15.5, 4.5))],
        stones=[("Stone_Grey", (11.5, 6.3)), ("Stone_Grey", (2.5, 2.3))],
        grove=[(13.6, 15.2), (15.6, 14.2), (17.4, 15.4)],  # the AutoInitResource group (oaks)
        hints=[("Shop", (12.6, 8.55, 16.4, 10.0), (15.35, 11.35), "ui/Icon_Coin"),
               ("Dock_1", (16.7, -1.0, 18.3, 1.6), (18.2, 0.6), "ui/Icon_Fish")],
    ),
    1: dict(
        buildings={
            2: dict(at=(14.5, 10), crop=3, plots=[(12, 7), (13, 7), (14, 7), (12, 6), (13, 6), (14, 6)]),
        },
        tips={5: (2.6, 7.4)},
        docks={2: (5, -1)},
        fruiters={2: (6.5, 9.2), 4: (3.5, 4.3)},
        npcs={2: [(6.4, 2.45), (9.4, 2.45)], 5: [(10.6, 8.45), (13.4, 8.45)]},
        trees=[("Tree_Pine", (14.5, 13.3)), ("Tree_Pine", (6.5, 12.4)), ("Tree_Pine", (12.5, 3.4))],
        stones=[],
        hints=[("Dock_2", (4.7, -1.0, 6.3, 1.6), (6.2, 0.6), "ui/Icon_Fish")],
    ),
    2: dict(
        buildings={
            3: dict(at=(5.5, 12), livestock=["Livestock_Cow", "Livestock_Sheep", "Livestock_Hen"]),
        },
        tips={8: (17.5, 12.4)},                 # the far end of the islands
        docks={4: (7, -1)},                     # on the beach west of the bridge, in view on arrival
        fruiters={3: (16.5, 9.3)},
        npcs={3: [(15.5, 5.4), (15.5, 8.4)], 6: [(5.5, 8.45), (9.0, 8.45)]},
        trees=[],
        stones=[("Stone_Ore", (13.5, 4.4)), ("Stone_Ore", (16.5, 3.5)), ("Stone_Ore", (18.5, 5.3)),
                ("Stone_Ore", (12.5, 2.4))],    # the quarry
        hints=[("Dock_4", (6.7, -1.0, 8.3, 1.6), (8.2, 0.6), "ui/Icon_Fish")],
    ),
    3: dict(   # the autumn isle: carrots, pears, salmon, maples and sandstone
        buildings={
            4: dict(at=(6.5, 7), crop=2, plots=[(8, 8), (9, 8), (10, 8), (8, 7), (9, 7), (10, 7)]),
        },
        tips={9: (19.5, 6.4), 10: (5.5, 12.4)},
        docks={5: (10, -1)},
        fruiters={5: (18.5, 8.3)},
        npcs={7: [(8.5, 6.45), (11.5, 6.45)], 8: [(16.5, 9.45), (16.5, 12.2)]},
        trees=[("Tree_Maple", (15.5, 13.3)), ("Tree_Maple", (8.5, 14.4)), ("Tree_Maple", (10.5, 11.4))],
        stones=[("Stone_Sand", (17.5, 3.4)), ("Stone_Sand", (3.5, 2.4))],
        hints=[("Dock_5", (9.7, -1.0, 11.3, 1.6), (11.2, 0.6), "ui/Icon_Fish")],
    ),
    4: dict(   # the frosty isle: goats in a yard, persimmons, ice cod, firs and ice
        buildings={
            5: dict(at=(6.5, 10), livestock=["Livestock_Goat", "Livestock_Sheep"]),
        },
        tips={11: (14.6, 1.4), 12: (19.5, 7.4)},
        docks={6: (8, -1)},
        fruiters={6: (15.5, 12.3)},
        npcs={9: [(14.5, 10.45), (18.5, 10.45)], 10: [(6.5, 2.45), (10.5, 2.45)]},
        trees=[("Tree_Fir", (10.5, 14.4)), ("Tree_Fir", (3.5, 5.4)), ("Tree_Fir", (16.5, 4.4))],
        stones=[("Stone_Ice", (9.5, 4.4)), ("Stone_Ice", (18.5, 2.4))],
        hints=[("Dock_6", (7.7, -1.0, 9.3, 1.6), (9.2, 0.6), "ui/Icon_Fish")],
    ),
    5: dict(   # the spring isle, the last: pumpkins, cherries, koi, blossom trees and jade
        buildings={
            6: dict(at=(3.5, 9), crop=4, plots=[(5, 10), (6, 10), (7, 10), (5, 9), (6, 9), (7, 9)]),
        },
        tips={13: (2.5, 5.4), 14: (20.5, 12.4)},   # 14: the far end of the islands
        docks={7: (12, -1)},
        fruiters={7: (19.5, 9.3)},
        npcs={11: [(12.5, 12.45), (16.5, 12.45)], 12: [(2.5, 7.45), (6.5, 7.45)]},
        trees=[("Tree_Blossom", (11.5, 14.4)), ("Tree_Blossom", (17.5, 3.4)), ("Tree_Blossom", (5.5, 13.4))],
        stones=[("Stone_Jade", (14.5, 4.4)), ("Stone_Jade", (4.5, 2.4)), ("Stone_Jade", (21.5, 4.4))],
        hints=[("Dock_7", (11.7, -1.0, 13.3, 1.6), (13.2, 0.6), "ui/Icon_Fish")],
    ),
}
# The ground of each island drawn in its own look (world/ground/<look>/...); the home islands use
# the plain pictures.
GROUND_LOOK = {3: "Amber/", 4: "Frost/", 5: "Blossom/"}

# The ways between islands, in world cells. A bridge runs from one island's shore cell to the
# next one's; the deck cells in `blocked` stay closed until the island is paid for, and the link
# point (its sign, by the sign's foot) stands at the near edge of that barrier, where the player
# stops. Prices follow the pace in docs/level.md.
BRIDGES = [
    dict(opens=1, cost=470, start=(41, 24), end=(46, 24), blocked=[(44, 24), (45, 24)], sign=(43.8, 24.45)),
    dict(opens=2, cost=900, start=(55, 33), end=(55, 38), blocked=[(55, 36), (55, 37)], sign=(55.5, 35.6)),
    # west from island 2: the player comes from the east and stops at the barrier's east edge
    dict(opens=3, cost=2200, start=(44, 46), end=(41, 46), blocked=[(42, 46), (43, 46)], sign=(44.2, 46.45)),
    dict(opens=4, cost=3600, start=(33, 57), end=(33, 62), blocked=[(33, 60), (33, 61)], sign=(33.5, 59.6)),
    dict(opens=5, cost=4800, start=(41, 68), end=(46, 68), blocked=[(44, 68), (45, 68)], sign=(43.8, 68.45)),
]

# Island areas (MapManager.mapResouceUpdateBounds), world x0, y0, x1, y1: each island with its
# shore water; they touch but do not overlap, and no cell centre or corner lies on an edge.
AREAS = [(0, (15.25, 14.25, 43.75, 35.75)),
         (1, (43.75, 16.25, 67.25, 35.75)),
         (2, (42.75, 35.75, 67.25, 57.25)),
         (3, (18.25, 38.25, 42.75, 59.75)),
         (4, (18.25, 59.75, 43.75, 81.75)),
         (5, (43.75, 59.75, 71.75, 82.75))]

# Cloud cover of the closed islands, world x0, y0, x1, y1 (banks of clouds filling each box).
# Island 1's bank also hides the channel to island 2, so island 2's link point shows only once
# island 1 is open; it leaves the rows of its own link point's bridge free.
CLOUDS = {1: [(45.0, 14.5, 68.5, 39.0)], 2: [(41.5, 37.0, 68.5, 58.5)], 3: [(18.5, 39.5, 42.5, 59.5)],
          4: [(18.5, 59.5, 43.5, 81.0)], 5: [(44.0, 59.5, 72.0, 82.0)]}

FRONT_INSET = 0.3  # units between a building's (or the shop's) base and its blocked cells
# How far the drawn water reaches into a walkable cell, in units, on each side that faces open
# water: the shore tiles draw their water line 40 px (0.31) in from the cell side, a jetty's planks
# leave 16 px of water at each side and end 0.72 above the foot of its cell, and a bridge's deck
# leaves 17 px of water below it. The player's feet (a circle of 0.18, 0.14 above its foot) stop at
# these strips, so its foot stays on the sand, planks or deck. Water to the north needs no strip: the
# feet meet the blocking cell there with the foot 0.32 inside the cell, behind the water line.
SHORE_STRIP = {"S": 0.28, "E": 0.12, "W": 0.12}
JETTY_SIDE, JETTY_END, DECK_BELOW = 0.125, 0.62, 0.08
# Character ID -> Store_NpcConfig Model (picture set characters/npc/Npc<Model>_*).
NPC_MODELS = {i: i for i in range(1, 13)}
# How the characters walk their paths (PathFollower): units a second, seconds at each end.
NPC_SPEED, NPC_WAIT = 0.8, 2.5
# Fruit tree ID -> (Store_FruiterConfig ID, fruit item shown on the branches).
FRUITERS = {1: (1, 1301), 2: (2, 1302), 3: (3, 1303), 4: (1, 1301), 5: (4, 1304), 6: (5, 1305), 7: (6, 1306)}
# Fishing spot -> (Store_FishingConfig ID, the player faces left while fishing there).
FISHING = {1: (1, False), 2: (2, True), 3: (1, True), 4: (3, False), 5: (4, False), 6: (5, True), 7: (6, False)}
# Building ID -> its template and its locked and open pictures (Store_BuildingConfig by position).
BUILDINGS = {0: ("Building_Farm", "production/Building_Farm_0_Locked", "production/Building_Farm_0"),
             1: ("Building_Pasture", "production/Building_Pasture_1_Locked", "production/Building_Pasture_1"),
             2: ("Building_Farm", "production/Building_Farm_2_Locked", "production/Building_Farm_2"),
             3: ("Building_Pasture", "production/Building_Pasture_3_Locked", "production/Building_Pasture_3"),
             4: ("Building_Farm", "production/Building_Farm_4_Locked", "production/Building_Farm_4"),
             5: ("Building_Pasture", "production/Building_Pasture_5_Locked", "production/Building_Pasture_5"),
             6: ("Building_Farm", "production/Building_Farm_6_Locked", "production/Building_Farm_6")}

# Pools of PoolManager (docs/scene-layout.md): pool name -> template of its prototype.
POOLS = [("Pool_DropItem", "DropItem"), ("Pool_Drone", "Drone"), ("Pool_Chest", "Chest"),
         ("Pool_Fruit", "Fruit"), ("Pool_Tree_Oak", "Tree_Oak"), ("Pool_Tree_Pine", "Tree_Pine"),
         ("Pool_Stone_Grey", "Stone_Grey"), ("Pool_Stone_Ore", "Stone_Ore"),
         ("Pool_Animal_Rabbit", "Animal_Rabbit"), ("Pool_Animal_Boar", "Animal_Boar")]
# The random passes pick a pool uniformly from these lists; the oak grove's own pool is one of
# the tree pools, so oaks grow twice as often as pines and felled grove oaks are reused.
TREE_POOLS = ["Managers/PoolManager/Pool_Tree_Oak", "Managers/PoolManager/Pool_Tree_Pine",
              "World/ground_Resource/Grove_Oak"]
STONE_POOLS = ["Managers/PoolManager/Pool_Stone_Grey", "Managers/PoolManager/Pool_Stone_Ore"]
ANIMAL_POOLS = ["Managers/PoolManager/Pool_Animal_Rabbit", "Managers/PoolManager/Pool_Animal_Boar"]
# The outer islands grow trees and stones of their own (IslandResourcePools): island -> the
# templates of its trees and of its stones; each gets a pool IslandPool_<template>.
ISLAND_KINDS = {3: (["Tree_Maple"], ["Stone_Sand"]), 4: (["Tree_Fir"], ["Stone_Ice"]),
                5: (["Tree_Blossom"], ["Stone_Jade"])}

# Behaviour that later work adds to objects placed here with their art only. Take a name out
# when its component exists and regenerate: the object then gets the component with the fields
# given in place_objects(), its tag and its trigger.
BEHAVIOUR_LATER = set()

# Physics layers (docs/scene-layout.md) and the masks MapManager searches with.
LAYER_BLOCKING, LAYER_BUILDING, LAYER_RESOURCE, LAYER_AUTOHIDE, LAYER_ANIMAL = 4, 8, 10, 12, 15
RESOURCE_MASK = [LAYER_RESOURCE]                                        # collect-all: trees, stones
ANIMAL_BLOCK_MASK = [LAYER_BLOCKING, LAYER_BUILDING, LAYER_RESOURCE, LAYER_ANIMAL]  # no animal appears there


# ================================================================================================
# Reading the layout
# ================================================================================================

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
CONTENT = os.path.join(REPO, "content")
OUT = os.path.join(CONTENT, "level", "Level.json")
SVGSHEET = os.path.join(REPO, "build", "tarnwick_svgsheet")
PPU = 128

SAND, GRASS = 1, 2
GROUND_OF = {".": None, "s": SAND, "g": GRASS, "#": GRASS, ":": SAND, "t": GRASS, "T": SAND, "o": GRASS,
             "O": SAND, "a": GRASS, "A": SAND, "P": SAND, "k": SAND, "~": SAND, "b": GRASS, "B": GRASS,
             "u": GRASS, "*": GRASS, ",": GRASS, "F": GRASS, "[": GRASS, "]": GRASS, "G": GRASS}
POINT_OF = {"t": "tree", "T": "tree", "o": "stone", "O": "stone", "a": "animal", "A": "animal"}
STANDING_DECOR = {"P": "world/decor/Palm", "b": "world/decor/Bush_0", "B": "world/decor/Bush_Berry",
                  "u": "world/resources/Tree_Stump", "k": "world/decor/Rock_Small_0"}
TILE_DECOR = {"*": ["world/decor/Flower_Red", "world/decor/Flower_Yellow", "world/decor/Flower_Purple"],
              ",": ["world/decor/Grass_Tuft"], "~": ["world/decor/Shell"]}
N4 = {"N": (0, 1), "E": (1, 0), "S": (0, -1), "W": (-1, 0)}


class Layout:
    """The world in cells, read from the data above; `errors` collects every broken rule."""

    def __init__(self):
        self.errors = []
        self.ground = {}        # land cell -> SAND / GRASS
        self.island_of = {}     # land cell -> island
        self.paths = set()
        self.points = {"tree": [], "stone": [], "animal": []}
        self.decor = []         # (char, cell)
        self.bridge = {}        # cell -> "H" / "V" (shore cells included)
        self.docks = {}         # water cell -> fishing spot
        self.footprints = {}    # cell -> what stands there and blocks it
        self.standing = {}      # cell -> placed object name (its base)
        self.doors = {}         # cell in front of a building or the shop -> its name (its trigger reaches there)
        self.fences = set()     # fence cells (blocking)
        self.gates = []         # livestock gates (walkable)
        for iid, isl in ISLANDS.items():
            self.read_island(iid, isl)
        self.read_bridges()
        self.read_places()

    def err(self, cell, msg):
        iid = self.island_of.get(cell)
        where = f"cell {cell}"
        if iid is not None:
            ox, oy = ISLANDS[iid]["origin"]
            where = f"island {iid} cell ({cell[0] - ox}, {cell[1] - oy}) [world {cell}]"
        self.errors.append(f"{where}: {msg}")

    def world(self, iid, x, y):
        ox, oy = ISLANDS[iid]["origin"]
        return (ox + x, oy + y)

    def read_island(self, iid, isl):
        rows = [r for r in isl["rows"].strip("\n").split("\n")]
        width = len(rows[0])
        for i, r in enumerate(rows):
            if len(r) != width:
                self.errors.append(f"island {iid}: row {i + 1} from the top has {len(r)} cells, not {width}")
        h = len(rows)
        for r, line in enumerate(rows):
            for x, c in enumerate(line):
                y = h - 1 - r
                cell = self.world(iid, x, y)
                if c not in GROUND_OF:
                    self.errors.append(f"island {iid} cell ({x}, {y}): unknown character {c!r}")
                    continue
                g = GROUND_OF[c]
                if g is None:
                    continue
                if not (0 <= cell[0] < MAP_W and 0 <= cell[1] < MAP_H):
                    self.errors.append(f"island {iid} cell ({x}, {y}): outside the map")
                    continue
                if cell in self.ground:
                    self.errors.append(f"island {iid} cell ({x}, {y}): overlaps island {self.island_of[cell]}")
                self.ground[cell] = g
                self.island_of[cell] = iid
                if c in "#:G":
                    self.paths.add(cell)
                if c == "G":
                    self.gates.append(cell)
                if c in "F[]":
                    self.fences.add(cell)
                if c in POINT_OF:
                    self.points[POINT_OF[c]].append(cell)
                if c in STANDING_DECOR or c in TILE_DECOR or c in "F[]":
                    self.decor.append((c, cell))

    def land(self, c):
        return c in self.ground

    def grass(self, c):
        return self.ground.get(c) == GRASS

    def rim(self, c):
        return self.land(c) and any(not self.land((c[0] + dx, c[1] + dy)) for dx, dy in N4.values())

    def read_bridges(self):
        for b in BRIDGES:
            (x0, y0), (x1, y1) = b["start"], b["end"]
            if x0 != x1 and y0 != y1:
                self.errors.append(f"bridge to island {b['opens']}: not straight")
                continue
            kind = "H" if y0 == y1 else "V"
            cells = [(x, y0) for x in range(min(x0, x1), max(x0, x1) + 1)] if kind == "H" else \
                    [(x0, y) for y in range(min(y0, y1), max(y0, y1) + 1)]
            for end in (cells[0], cells[-1]):
                if not self.rim(end):
                    self.err(end, f"bridge to island {b['opens']} must start and end on a shore cell")
            for c in cells[1:-1]:
                if self.land(c):
                    self.err(c, f"bridge to island {b['opens']} crosses land")
            for c in cells:
                self.bridge[c] = kind
            b["cells"] = cells
            for c in b["blocked"]:
                if c not in cells[1:-1]:
                    self.err(c, f"a blocked cell of link point {b['opens']} is not on its bridge's deck over water")

    def read_places(self):
        for iid, p in PLACES.items():
            W = lambda x, y, iid=iid: (ISLANDS[iid]["origin"][0] + x, ISLANDS[iid]["origin"][1] + y)
            p["_w"] = W
            if "shop" in p:
                self.footprint(W(*p["shop"]), "the shop")
            for bid, b in p.get("buildings", {}).items():
                self.footprint(W(*b["at"]), f"building {bid}")
                for (x, y) in b.get("plots", []):
                    self.stand(W(x + 0.5, y + 0.5), f"a plot of building {bid}", flat=True)
            for sid, (x, y) in p.get("docks", {}).items():
                cell = W(x, y)
                above = (cell[0], cell[1] + 1)
                if self.land(cell) or not self.rim(above) or self.land((cell[0], cell[1] - 1)):
                    self.err(cell, f"fishing spot {sid}: its jetty needs a water cell below a south-facing shore")
                if any((cell[0] + dx, cell[1] + dy) in self.bridge for dx in (-1, 0, 1) for dy in (-1, 0)):
                    self.err(cell, f"fishing spot {sid}: its jetty stands on or beside a bridge")
                self.docks[cell] = sid
            for tid, at in p.get("tips", {}).items():
                self.stand(W(*at), f"hint sign {tid}")
            for fid, at in p.get("fruiters", {}).items():
                self.stand(W(*at), f"fruit tree {fid}")
            for nid, path in p.get("npcs", {}).items():
                for at in path:
                    self.stand(W(*at), f"character {nid}", shared=True)
            for kind, at in p.get("trees", []) + p.get("stones", []):
                self.stand(W(*at), kind)
            for at in p.get("grove", []):
                self.stand(W(*at), "grove oak")
            if "start" in p:
                self.stand(W(*p["start"]), "the player's start")

    def footprint(self, base, what):
        bx, by = base
        for x in range(int(math.floor(bx - 1.5)), int(math.floor(bx - 1.5)) + 3):
            for y in range(int(round(by)), int(round(by)) + 3):
                c = (x, y)
                if not self.grass(c):
                    self.err(c, f"{what} must stand on grass")
                if y == int(round(by)):
                    self.doors[(x, y - 1)] = what
                if c in self.footprints:
                    self.err(c, f"{what} overlaps {self.footprints[c]}")
                self.footprints[c] = what

    def stand(self, pos, what, flat=False, shared=False):
        c = (int(math.floor(pos[0])), int(math.floor(pos[1])))
        if not self.land(c):
            self.err(c, f"{what} stands in the water")
        if c in self.footprints:
            self.err(c, f"{what} stands under {self.footprints[c]}")
        if c in self.standing and not shared:
            self.err(c, f"{what} and {self.standing[c]} share a cell")
        self.standing.setdefault(c, what)
        if c in self.paths and flat:
            self.err(c, f"{what} lies on a path")

    # -------------------------------------------------------------------------------------------
    def check(self):
        pts_all = {c: k for k, cs in self.points.items() for c in cs}
        decor_cells = {c for _, c in self.decor}
        for c, g in self.ground.items():
            x, y = c
            if (not self.land((x, y + 1)) and not self.land((x, y - 1))) or \
               (not self.land((x + 1, y)) and not self.land((x - 1, y))):
                self.err(c, "land must be at least two cells wide (water on both sides)")
            if g == GRASS and not all(self.land((x + dx, y + dy)) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                self.err(c, "grass needs a sand cell between it and the water")
        for c in self.paths:
            x, y = c
            for dx, dy in ((0, 0), (-1, 0), (0, -1), (-1, -1)):
                block = [(x + dx + i, y + dy + j) for i in (0, 1) for j in (0, 1)]
                if all(b in self.paths for b in block) and (x + dx, y + dy) == c:
                    self.err(c, "paths are one cell wide (a 2 x 2 block of path leaves holes)")
        for c, kind in pts_all.items():
            if self.rim(c):
                self.err(c, f"{kind} point on the shore's rim")
            if c in self.paths:
                self.err(c, f"{kind} point on a path")
            if c in self.footprints:
                self.err(c, f"{kind} point under {self.footprints[c]}")
            if c in self.standing:
                self.err(c, f"{kind} point under {self.standing[c]}")
            if c in self.doors:
                self.err(c, f"{kind} point in front of {self.doors[c]}: what grows there takes the door's taps")
            if kind != "animal":
                for dx in (-1, 0, 1):
                    for dy in (-1, 0, 1):
                        o = (c[0] + dx, c[1] + dy)
                        if o != c and pts_all.get(o) in ("tree", "stone") and o < c:
                            self.err(c, f"{kind} point next to the {pts_all[o]} point at {o}: keep them apart")
            if area_of((c[0] + 0.5, c[1] + 0.5)) != self.island_of.get(c) or area_of(c) != self.island_of.get(c):
                self.err(c, f"{kind} point outside its island's area")
        trees = self.points["tree"]
        if trees:
            x0, x1 = min(c[0] for c in trees), max(c[0] for c in trees)
            y0, y1 = min(c[1] for c in trees), max(c[1] for c in trees)
            for c in self.points["stone"]:
                if not (x0 <= c[0] <= x1 and y0 <= c[1] <= y1):
                    self.err(c, "stone point outside the rectangle of the tree points (the map scans stones there)")
        for c, what in self.standing.items():
            if c in decor_cells:
                self.err(c, f"{what} stands on a decoration")
        for c, what in self.footprints.items():
            if c in self.paths:
                self.err(c, f"{what} stands on a path")
            if c in decor_cells:
                self.err(c, f"{what} stands on a decoration")
        # Every link point's box must take exactly its own blocked cells.
        blocking = self.blocking()
        for b in BRIDGES:
            box = link_box(b)
            inside = sorted(c for c in blocking if box_has(box, c))
            if inside != sorted(b["blocked"]):
                self.errors.append(f"link point {b['opens']}: its box holds the blocking cells {inside}, "
                                   f"not {sorted(b['blocked'])}")
        return self.errors

    # -------------------------------------------------------------------------------------------
    def walkable(self):
        w = set(self.ground)
        w |= set(self.bridge)
        w |= set(self.docks)
        return w

    def water_edges(self):
        """Thin blocking boxes (world x0, y0, x1, y1) over the drawn water inside walkable cells:
        along the shores, beside and beyond the jetties and below horizontal bridge decks. Boxes of
        neighbouring cells along one side are merged into one run."""
        walk = self.walkable()
        bits = []   # (side, fixed line, start, end) unit pieces before merging
        for c in sorted(self.ground):
            x, y = c
            for side, (dx, dy) in N4.items():
                if side not in SHORE_STRIP or (x + dx, y + dy) in walk:
                    continue
                d = SHORE_STRIP[side]
                if side == "S":
                    bits.append(("S", y, x, x + 1, d))
                elif side == "E":
                    bits.append(("E", x + 1, y, y + 1, d))
                else:
                    bits.append(("W", x, y, y + 1, d))
            below = (x, y - 1)
            if below in self.docks:   # the water beside the planks where they meet the shore
                bits.append(("S", y, x, x + JETTY_SIDE, SHORE_STRIP["S"]))
                bits.append(("S", y, x + 1 - JETTY_SIDE, x + 1, SHORE_STRIP["S"]))
        boxes = []
        # An inner corner toward the south-east or south-west (land below and beside, water on
        # the diagonal) draws a bite of water in the cell's lower corner; the strips of the cells
        # around it end there, and the feet slipped round their ends into the bite.
        for (x, y) in sorted(self.ground):
            for side, dx in (("E", 1), ("W", -1)):
                if (x, y - 1) in walk and (x + dx, y) in walk and (x + dx, y - 1) not in walk:
                    x0 = x + 1 - SHORE_STRIP[side] if side == "E" else x
                    boxes.append((x0, y, x0 + SHORE_STRIP[side], y + SHORE_STRIP["S"]))
        for (x, y) in sorted(self.docks):
            boxes.append((x, y, x + JETTY_SIDE, y + 1))
            boxes.append((x + 1 - JETTY_SIDE, y, x + 1, y + 1))
            boxes.append((x + JETTY_SIDE, y, x + 1 - JETTY_SIDE, y + JETTY_END))
        for (x, y), kind in sorted(self.bridge.items()):
            if kind == "H" and not self.land((x, y)) and (x, y - 1) not in walk:
                bits.append(("S", y, x, x + 1, DECK_BELOW))
        runs = {}
        for side, line, a, b, d in sorted(bits):
            key = (side, line, d)
            if key in runs and abs(runs[key][-1][1] - a) < 1e-9:
                runs[key][-1][1] = b
            else:
                runs.setdefault(key, []).append([a, b])
        for (side, line, d), spans in sorted(runs.items()):
            for a, b in spans:
                if side == "S":
                    boxes.append((a, line, b, line + d))
                elif side == "E":
                    boxes.append((line - d, a, line, b))
                else:
                    boxes.append((line, a, line + d, b))
        return boxes

    def blocking(self):
        """Water next to anything walkable, the closed link cells and the cells under buildings."""
        walk = self.walkable()
        out = set()
        for (x, y) in walk:
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    c = (x + dx, y + dy)
                    if c not in walk and 0 <= c[0] < MAP_W and 0 <= c[1] < MAP_H:
                        out.add(c)
        for b in BRIDGES:
            out |= set(b["blocked"])
        out |= set(self.footprints)
        out |= self.fences
        return out


def area_of(p):
    for iid, (x0, y0, x1, y1) in AREAS:
        if x0 <= p[0] <= x1 and y0 <= p[1] <= y1:
            return iid
    return None


def link_box(b):
    """The link point's trigger box (world x0, y0, x1, y1): it holds the lower-left corner of each
    blocked cell, which is what the map tests, and no corner of a neighbouring cell."""
    xs = [c[0] for c in b["blocked"]]
    ys = [c[1] for c in b["blocked"]]
    x0, y0, x1, y1 = min(xs) - 0.4, min(ys) - 0.4, max(xs) + 0.95, max(ys) + 0.95
    # A player coming from the east or the north stops at the barrier's far side from the cells'
    # corners: the box reaches out to it there (over walkable cells only, which block nothing).
    if b["start"][0] > max(xs):
        x1 = max(xs) + 1.45
    if b["start"][1] > max(ys):
        y1 = max(ys) + 1.45
    return (x0, y0, x1, y1)


def box_has(box, c):
    return box[0] <= c[0] <= box[2] and box[1] <= c[1] <= box[3]


# ================================================================================================
# Tiles
# ================================================================================================

def autotile(c, solid):
    """The side piece for a cell of a raised ground (docs/art.md), or None for the plain tile."""
    x, y = c
    n, e, s, w = solid((x, y + 1)), solid((x + 1, y)), solid((x, y - 1)), solid((x - 1, y))
    for side, lower in (("NE", not n and not e), ("SE", not e and not s), ("SW", not s and not w),
                        ("NW", not w and not n), ("N", not n), ("E", not e), ("S", not s), ("W", not w)):
        if lower:
            return side
    for side, (dx, dy) in (("NE_In", (1, 1)), ("SE_In", (1, -1)), ("SW_In", (-1, -1)), ("NW_In", (-1, 1))):
        if not solid((x + dx, y + dy)):
            return side
    return None


def pick(rng, weighted):
    total = sum(w for _, w in weighted)
    r = rng.uniform(0, total)
    for v, w in weighted:
        r -= w
        if r <= 0:
            return v
    return weighted[-1][0]


G = "world/ground/"
MARK = {"block": "level/markers/Marker_Block", "tree": "level/markers/Marker_Tree",
        "stone": "level/markers/Marker_Stone", "animal": "level/markers/Marker_Animal"}


def lay_tiles(L, rng):
    """Tile layers: name -> {cell: picture}, pictures as content paths without ".svg"."""
    t = {k: {} for k in ("tile_Water", "tile_Shore", "tile_Ground", "tile_Path", "tile_Decor", "tile_Collider",
                         "tile_TreeResourcePoint", "tile_StoneResourcePoint", "tile_NeutralAnimalPoint")}
    sprite = lambda p: "sprites/" + p
    shore_side = {c: autotile(c, L.land) for c in L.ground}
    for x in range(MAP_W):
        for y in range(MAP_H):
            c = (x, y)
            if c in L.ground and shore_side[c] is None:
                continue  # covered by opaque sand
            t["tile_Water"][c] = sprite(G + pick(rng, [("Water_Deep_0", 1), ("Water_Deep_1", 1)]))
    for c in sorted(L.ground):
        side = shore_side[c]
        t["tile_Shore"][c] = sprite(G + ("Shore_" + side if side else
                                         pick(rng, [("Sand_0", 45), ("Sand_1", 45), ("Sand_2", 10)])))
        if L.grass(c):
            side = autotile(c, L.grass)
            t["tile_Ground"][c] = sprite(G + GROUND_LOOK.get(L.island_of[c], "") + ("GrassEdge_" + side if side else
                                              pick(rng, [("Grass_0", 34), ("Grass_1", 30), ("Grass_2", 26), ("Grass_3", 10)])))
    joins = L.paths | set(L.bridge)
    for c in sorted(L.paths):
        sides = "".join(s for s, (dx, dy) in N4.items() if (c[0] + dx, c[1] + dy) in joins)
        order = {"N": 0, "E": 1, "S": 2, "W": 3}
        sides = "".join(sorted(sides, key=order.get))
        t["tile_Path"][c] = sprite(G + "Path_" + (sides or "Dot"))
    for c, kind in sorted(L.bridge.items()):
        t["tile_Path"][c] = sprite(G + "Bridge_" + kind)
    for ch, c in L.decor:
        if ch in TILE_DECOR:
            t["tile_Decor"][c] = sprite(rng.choice(TILE_DECOR[ch]))
    for c in sorted(L.blocking()):
        t["tile_Collider"][c] = MARK["block"]
    for kind, layer in (("tree", "tile_TreeResourcePoint"), ("stone", "tile_StoneResourcePoint"),
                        ("animal", "tile_NeutralAnimalPoint")):
        for c in L.points[kind]:
            t[layer][c] = MARK[kind]
    return t, shore_side


# ================================================================================================
# Objects
# ================================================================================================

class Obj:
    """One map object: `layer` is the object layer's scene path, `parent` a scene path that
    overrides it (its position is then local to that object). `art` lists what the preview draws:
    (picture, world position, pivot, size or None, sorting order, opacity)."""

    def __init__(self, layer, name, pos=None, rect=None, parent=None, template=None, tag=None, phys=None,
                 active=True, fields=None, comps=None, art=None):
        self.layer, self.name, self.pos, self.rect, self.parent = layer, name, pos, rect, parent
        self.template, self.tag, self.phys, self.active = template, tag, phys, active
        self.fields = fields or {}   # "Type.field" -> value ("ref:Path" for references)
        self.comps = comps or []     # whole components (JSON objects)
        self.art = art or []

    @property
    def path(self):
        base = self.layer if self.parent is None else self.parent
        return (base + "/" if base else "") + self.name

    def world(self):
        if self.rect:
            x0, y0, x1, y1 = self.rect
            return ((x0 + x1) / 2, (y0 + y1) / 2)
        return self.pos


def sr(sprite, pivot=(0.5, 0), order=None, size=None, color=None):
    c = {"type": "SpriteRenderer", "sprite": sprite, "pivot": list(pivot)}
    if order is not None:
        c["sortingOrder"] = order
    if size is not None:
        c["size"] = list(size)
    if color is not None:
        c["color"] = color
    return c


def trigger(size, offset=(0, 0)):
    return {"type": "BoxCollider2D", "isTrigger": True, "size": list(size), "offset": list(offset)}


def r2(v):
    return round(v, 3)


class Objects:
    def __init__(self):
        self.items = []
        self.by_path = {}

    def add(self, o):
        if o.path in self.by_path:
            raise SystemExit(f"two objects at {o.path}")
        if o.parent and o.parent not in self.by_path and o.parent not in LAYER_PATHS + ["World", "Ground"]:
            raise SystemExit(f"{o.path}: its parent {o.parent} comes later or does not exist")
        self.items.append(o)
        self.by_path[o.path] = o
        return o

    def art(self, o, pic, pos, pivot=(0.5, 0), size=None, order=0, alpha=1.0):
        o.art.append((pic, pos, pivot, size, order, alpha))


# Object layers (Tiled, bottom first) and the scene path of each one's group object; the group
# objects of some carry a manager that looks after their direct children.
LAYER_COMPONENTS = {"World/Buildings": [{"type": "BuildingManager"}], "World/Plots": [{"type": "ProductionManager"}],
                    "World/NPCs": [{"type": "NpcManager"}]}
LAYER_PATHS = ["World/Decor", "World/ground_Resource", "World/Plots", "World/Buildings", "World/Tips", "World/FishingPoints",
               "World/Fruiters", "World/NPCs", "World/AutoHide", "World/WaterEdges", "World/IslandLinkPoints",
               "World/CloudMasks",
               "Managers", "Actors"]


def behaviour(o, component, fields, tag=None, phys=None, trig=None):
    """Behaviour that later work adds (BEHAVIOUR_LATER): left out until its component exists."""
    if component.split(":")[0] in BEHAVIOUR_LATER:
        return
    if tag:
        o.tag = tag
    if phys is not None:
        o.phys = phys
    if trig:
        o.comps.append(trig)
    c = {"type": component.split(":")[-1]}
    c.update(fields)
    o.comps.append(c)


def place_objects(L, rng, shore_side):
    O = Objects()
    D = "World/Decor"
    # -- decorations ------------------------------------------------------------------------------
    n = [0]

    def decor(pic, pos, order=0, pivot=(0.5, 0)):
        n[0] += 1
        o = O.add(Obj(D, f"Decor_{n[0]}", pos=(r2(pos[0]), r2(pos[1])), comps=[sr(pic, pivot, order if order else None)]))
        O.art(o, pic, o.pos, pivot, None, order)

    rows = {}
    for ch, c in L.decor:
        x, y = c
        j = lambda a=0.12: rng.uniform(-a, a)
        if ch == "P":
            decor("world/decor/Palm", (x + 0.5 + j(), y + 0.3 + j(0.1)))
        elif ch == "b":
            decor(rng.choice(["world/decor/Bush_0", "world/decor/Bush_1"]), (x + 0.5 + j(), y + 0.3 + j(0.1)))
        elif ch == "B":
            decor("world/decor/Bush_Berry", (x + 0.5 + j(), y + 0.3 + j(0.1)))
        elif ch == "u":
            decor("world/resources/Tree_Stump", (x + 0.5 + j(), y + 0.35 + j(0.1)))
        elif ch == "k":
            decor(rng.choice(["world/decor/Rock_Small_0", "world/decor/Rock_Small_1"]), (x + 0.5 + j(), y + 0.4 + j()), -50)
        elif ch == "F":
            rows.setdefault(y, []).append(x)
        elif ch in "[]":
            px = x if ch == "[" else x + 1
            decor("world/decor/Fence_Post", (px, y + 0.3))
            decor("world/decor/Fence_Post", (px, y + 0.8))
    for y, xs in sorted(rows.items()):
        xs = sorted(xs)
        run = [xs[0]]
        for x in xs[1:] + [None]:
            if x is not None and x == run[-1] + 1:
                run.append(x)
                continue
            for fx in run:
                decor("world/decor/Fence_H", (fx + 0.5, y + 0.3))
            decor("world/decor/Fence_Post", (run[-1] + 1, y + 0.3))
            if x is not None:
                run = [x]
    # Pasture gates: the player walks through (its feet meet only layer 4), livestock turn back
    # (they look ahead for solid colliders on layers 0 and 4).
    for i, (x, y) in enumerate(L.gates):
        O.add(Obj(D, f"PastureGate_{i}", pos=(x + 0.5, y + 0.5), phys=0,
                  comps=[{"type": "BoxCollider2D", "size": [1, 1]}]))
    # Sprinkled flowers, tufts and shells on plain ground nothing else uses.
    used = set(L.paths) | set(L.footprints) | set(L.standing) | {c for _, c in L.decor}
    for kind in L.points.values():
        used |= set(kind)
    for c in sorted(L.ground):
        if c in used or shore_side[c] is not None:
            continue
        x, y = c
        if L.grass(c) and autotile(c, L.grass) is None:
            if rng.random() < 0.13:
                pic = pick(rng, [("world/decor/Flower_Red", 2), ("world/decor/Flower_Yellow", 2),
                                 ("world/decor/Flower_Purple", 2), ("world/decor/Grass_Tuft", 5)])
                decor(pic, (x + rng.uniform(0.25, 0.75), y + rng.uniform(0.2, 0.7)), -50)
        elif not L.grass(c) and rng.random() < 0.06:
            pic = pick(rng, [("world/decor/Shell", 3), ("world/decor/Rock_Small_0", 1), ("world/decor/Rock_Small_1", 1)])
            decor(pic, (x + rng.uniform(0.25, 0.75), y + rng.uniform(0.2, 0.7)), -50)

    # -- hand-placed trees and stones -----------------------------------------------------------------
    GR = "World/ground_Resource"
    count = {}
    for iid, p in PLACES.items():
        W = p["_w"]
        for kind, at in p.get("trees", []) + p.get("stones", []):
            count[kind] = count.get(kind, 0) + 1
            O.add(Obj(GR, f"{kind}_{count[kind] - 1}", pos=W(*at), template=kind))
    # The grove's oaks start with the game and return to the grove's own pool, one of the tree pools.
    grove = O.add(Obj(GR, "Grove_Oak", pos=(0, 0), comps=[{"type": "SinglePool", "template": "Tree_Oak"},
                                                          {"type": "AutoInitResource"}]))
    for iid, p in PLACES.items():
        for i, at in enumerate(p.get("grove", [])):
            O.add(Obj(GR, f"Tree_Oak_{i}", pos=p["_w"](*at), parent=grove.path, template="Tree_Oak"))

    # -- the shop, buildings and plots ----------------------------------------------------------------
    B, PL = "World/Buildings", "World/Plots"
    area_id = 0
    for iid, p in PLACES.items():
        W = p["_w"]
        if "shop" in p:
            at = W(p["shop"][0], p["shop"][1] - FRONT_INSET)
            shop = O.add(Obj(B, "Shop", pos=at, parent="World", tag="Shop",
                             comps=[sr("world/props/Shop"), trigger((2.8, 0.8), (0, -0.3))]))
            O.art(shop, "world/props/Shop", at)
            O.add(Obj(B, "CollectPoint", pos=(at[0], at[1] + 0.5), parent="World/Shop"))
        for bid, b in p.get("buildings", {}).items():
            kind, locked, opened = BUILDINGS[bid]
            plots = []
            for (x, y) in b.get("plots", []):
                o = O.add(Obj(PL, f"ProductionArea_{area_id}", pos=W(x + 0.5, y + 0.5), template="ProductionArea_Farm",
                              fields={"ProductionArea_Farm.areaID": area_id,
                                      "ProductionArea_Farm.productionID": b["crop"]}))
                plots.append({"ref": o.path})
                area_id += 1
            fields = {f"{kind}.buildingID": bid, f"{kind}.lockSprite": locked, f"{kind}.unlockSprite": opened}
            if plots:
                fields[f"{kind}.productionAreas"] = plots
            if "livestock" in b:
                fields[f"{kind}.animalPrototypes"] = b["livestock"]
                # The livestock live beside the barn in the scene, not inside it: walking to the
                # barn then means reaching its door, not the first hen touched on the way.
                herd = O.add(Obj(B, f"Livestock_{bid}", pos=W(b["at"][0], b["at"][1] - FRONT_INSET - 0.4)))
                fields[f"{kind}.animalRoot"] = "ref:" + herd.path
            o = O.add(Obj(B, f"Building_{bid}", pos=W(b["at"][0], b["at"][1] - FRONT_INSET), template=kind,
                          fields=fields))
            O.art(o, locked, o.pos)

    # -- hint signs, fishing spots, fruit trees, characters ---------------------------------------------
    for iid, p in PLACES.items():
        W = p["_w"]
        for tid, at in p.get("tips", {}).items():
            o = O.add(Obj("World/Tips", f"Tips_{tid}", pos=W(*at),
                          comps=[sr("world/props/Hint_Sign"), {"type": "SortingGroup"}]))
            O.art(o, "world/props/Hint_Sign", o.pos)
            mark = O.add(Obj("World/Tips", "GuideMark", pos=(o.pos[0], o.pos[1] + 1.2), parent=o.path, active=False,
                             comps=[sr("world/props/TaskMark_Offer")]))
            # Sign n shows the title key 40000 + 2n - 1 and the text key 40000 + 2n (docs/language-keys.md).
            behaviour(o, "TipsObject", {"tipsID": tid, "tipsTileLanguage": str(40000 + 2 * tid - 1),
                                        "tipsLanguage": str(40000 + 2 * tid), "guideObject": {"ref": mark.path}},
                      tag="Tips", trig=trigger((1.4, 1.2), (0, 0.3)))
        for sid, (x, y) in p.get("docks", {}).items():
            at = W(x + 0.5, y + 0.3)   # the jetty's top end rests on the shore's sand
            o = O.add(Obj("World/FishingPoints", f"FishingPoint_{sid}", pos=at,
                          comps=[sr("world/props/Fishing_Dock", (0.5, 0), -50)]))
            O.art(o, "world/props/Fishing_Dock", at, (0.5, 0), None, -50)
            rip = O.add(Obj("World/FishingPoints", "Ripple", pos=(at[0], at[1] - 0.45), parent=o.path, comps=[
                sr("world/props/Fishing_Ripple_0", (0.5, 0.5), -50),
                {"type": "ClipPlayer", "clips": [{"name": "ripple", "fps": 4, "loop": True,
                                                  "frames": [f"world/props/Fishing_Ripple_{i}" for i in range(3)]}]}]))
            O.art(rip, "world/props/Fishing_Ripple_0", rip.pos, (0.5, 0.5), None, -50)
            kind, left = FISHING[sid]
            behaviour(o, "FishingPoint", {"pointID": kind, "isLeft": left}, tag="FishingPoint",
                      trig=trigger((0.9, 0.9), (0, 0.5)))
        for fid, at in p.get("fruiters", {}).items():
            kind, item = FRUITERS[fid]
            # "tree_shake": a short wobble of the whole tree, fruit included, at every shake.
            shake = {"type": "AnimStateMachine", "defaultState": "still", "states": [
                {"name": "still", "loop": True, "scale": [[0, 1, 1]]},
                {"name": "tree_shake", "loop": False,
                 "scale": [[0, 1, 1], [0.07, 1.05, 0.96], [0.14, 0.96, 1.04], [0.21, 1.02, 0.99], [0.28, 1, 1]]}]}
            o = O.add(Obj("World/Fruiters", f"Fruiter_{fid}", pos=W(*at),
                          comps=[sr("world/resources/Fruiter_Tree"), {"type": "SortingGroup"}, shake]))
            O.art(o, "world/resources/Fruiter_Tree", o.pos)
            slots = []
            for i, (sx, sy) in enumerate([(-0.35, 1.45), (0.20, 1.52), (-0.49, 1.05), (-0.02, 1.19), (0.45, 1.08),
                                          (-0.21, 0.83), (0.26, 0.81), (0.01, 1.69)]):
                s = O.add(Obj("World/Fruiters", f"Slot_{i}", pos=(r2(o.pos[0] + sx), r2(o.pos[1] + sy)), parent=o.path,
                              comps=[sr(f"ItemSpriteAssets/Item_{item}", (0.5, 0.5), 1, (0.26, 0.26))]))
                O.art(s, f"ItemSpriteAssets/Item_{item}", s.pos, (0.5, 0.5), (0.26, 0.26), 0.5)
                slots.append({"ref": s.path})
            behaviour(o, "Fruiter", {"ID": fid, "fruiterID": kind, "anim": {"ref": o.path}, "items": slots}, tag="Fruiter",
                      trig=trigger((1.8, 1.0), (0, 0.3)))
        for nid, path in p.get("npcs", {}).items():
            m = NPC_MODELS[nid]
            pts = [W(*q) for q in path]
            o = O.add(Obj("World/NPCs", f"NPC_{nid}", pos=pts[0], comps=[{"type": "SortingGroup"}]))
            frames = lambda s, k: [f"characters/npc/Npc{m}_{s}_{i}" for i in range(k)]
            O.add(Obj("World/NPCs", "Root", pos=pts[0], parent=o.path, comps=[
                sr(frames("idle", 1)[0]),
                {"type": "AnimStateMachine", "defaultState": "idle", "parameters": {"State": 0}, "states": [
                    {"name": "idle", "frames": frames("idle", 2), "fps": 2, "loop": True, "when": {"State": 0}},
                    {"name": "move", "frames": frames("move", 4), "fps": 8, "loop": True, "when": {"State": 1}}]}]))
            O.art(o, frames("idle", 1)[0], pts[0])
            marks = {}
            for child, pic, dx, dy, piv in (("AcceptTask", "TaskMark_Offer", 0, 1.3, (0.5, 0)),
                                            ("CommitTask", "TaskMark_HandIn", 0, 1.3, (0.5, 0)),
                                            ("TalkFrame", "Speech_Bubble_Talk", 0.25, 1.15, (0.24, 0.06))):
                marks[child] = O.add(Obj("World/NPCs", child, pos=(r2(pts[0][0] + dx), r2(pts[0][1] + dy)),
                                         parent=o.path, active=False, comps=[sr("world/props/" + pic, piv, 1)]))
            way = O.add(Obj("World/NPCs", f"NPC_{nid}_Path", pos=(0, 0)))
            points = [O.add(Obj("World/NPCs", f"W{i}", pos=(r2(q[0]), r2(q[1])), parent=way.path))
                      for i, q in enumerate(pts)]
            behaviour(o, "NPC:PathFollower", {"waypoints": [{"ref": w.path} for w in points], "speed": NPC_SPEED,
                                              "waitTime": NPC_WAIT, "loopType": "PingPong"})
            behaviour(o, "NPC", {"ID": nid, "root": {"ref": o.path + "/Root"}, "anim": {"ref": o.path + "/Root"},
                                 "talkFrame": {"ref": marks["TalkFrame"].path},
                                 "acceptTaskObject": {"ref": marks["AcceptTask"].path},
                                 "commitTaskObject": {"ref": marks["CommitTask"].path}},
                      tag="NPC", trig=trigger((1.2, 1.0), (0, 0.4)))

    # -- auto-hide areas: a bubble over something worth doing, shown while the player is near --------
    for iid, p in PLACES.items():
        W = p["_w"]
        for name, (x0, y0, x1, y1), bub, icon in p.get("hints", []):
            (wx0, wy0), (wx1, wy1) = W(x0, y0), W(x1, y1)
            area = O.add(Obj("World/AutoHide", f"AutoHide_{name}", rect=(wx0, wy0, wx1, wy1), phys=LAYER_AUTOHIDE,
                             comps=[{"type": "BoxCollider2D", "isTrigger": True}]))
            bp = W(*bub)
            bubble = O.add(Obj("World/AutoHide", "Bubble", pos=bp, parent=area.path, active=False,
                               comps=[sr("world/props/Speech_Bubble", (0.24, 0.06), 0), {"type": "SortingGroup", "sortingOrder": 50}]))
            O.add(Obj("World/AutoHide", "Icon", pos=(r2(bp[0] + 0.23), r2(bp[1] + 0.4)), parent=bubble.path,
                      comps=[sr(icon, (0.5, 0.5), 1, (0.42, 0.42))]))
            area.fields["AutoHideObject.hideObject"] = "ref:" + bubble.path

    # -- the water's edge: the player's feet stay out of the water drawn inside walkable cells ---------
    for i, (x0, y0, x1, y1) in enumerate(L.water_edges()):
        O.add(Obj("World/WaterEdges", f"WaterEdge_{i}", rect=(r2(x0), r2(y0), r2(x1), r2(y1)), phys=LAYER_BLOCKING,
                  comps=[{"type": "BoxCollider2D"}]))

    # -- link points and clouds ------------------------------------------------------------------------
    for b in BRIDGES:
        sx, sy = b["sign"]
        x0, y0, x1, y1 = link_box(b)
        o = O.add(Obj("World/IslandLinkPoints", f"IslandLinkPoint_{b['opens']}", pos=(sx, sy), template="IslandLinkPoint",
                      fields={"IslandLinkPoint.mapID": b["opens"], "IslandLinkPoint.cost": b["cost"],
                              "BoxCollider2D.size": [r2(x1 - x0), r2(y1 - y0)],
                              "BoxCollider2D.offset": [r2((x0 + x1) / 2 - sx), r2((y0 + y1) / 2 - sy)]}))
    # Cloud banks: staggered rows of the cloud template, overlapping, nudged a little so the bank
    # does not look like a grid. A cloud that would cover its island's link point, the sign's
    # caption or the deck leading to it moves aside (or goes), so the way on stays in view.
    crng = random.Random(SEED + 1)
    parts = [(pic, off, piv, size) for pic, off, piv, size, _ in template_art("CloudMask")] or \
            [("world/props/Cloud_XL", (0, 0), (0.5, 0.5), None)]

    def cloud_rects(cx, cy):
        out = []
        for pic, (dx, dy), piv, size in parts:
            w, h = (size[0], size[1]) if size else (picture_size(pic)[0] / PPU, picture_size(pic)[1] / PPU)
            x, y = cx + dx - piv[0] * w, cy + dy - piv[1] * h
            out.append((x + 0.1 * w, y + 0.1 * h, x + 0.9 * w, y + 0.9 * h))  # puffs leave the corners empty
        return out

    def overlaps(a, b):
        return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]

    clear = {}
    for b in BRIDGES:
        (sx, sy), cells = b["sign"], b["cells"]
        if cells[0] != tuple(b["start"]):
            cells = cells[::-1]      # from the island the player comes from
        first = min(cells.index(tuple(c)) for c in b["blocked"])
        free = [c for c in cells[: first + 1]]
        clear.setdefault(b["opens"], []).append((sx - 0.8, sy - 0.3, sx + 0.8, sy + 2.1))
        clear[b["opens"]].append((min(c[0] for c in free) - 0.2, min(c[1] for c in free) - 0.2,
                                  max(c[0] for c in free) + 1.2, max(c[1] for c in free) + 1.2))
    nudges = sorted(((dx * 0.5, dy * 0.5) for dx in range(-10, 11) for dy in range(-6, 7)),
                    key=lambda d: (abs(d[0]) + abs(d[1]), d))
    for mid, x0, y0, x1, y1 in [(m, *b) for m, boxes in CLOUDS.items() for b in boxes]:
        cw, ch, dx, dy = 8.0, 4.5, 5.4, 2.6   # the template's big middle cloud, and the spacing
        ny = max(1, int(math.ceil((y1 - y0 - ch) / dy)) + 1)
        k = sum(1 for q in O.items if q.name.startswith(f"CloudMask_{mid}_"))
        for j in range(ny):
            cy = y0 + ch / 2 + (y1 - y0 - ch) * (j / (ny - 1) if ny > 1 else 0.5)
            shift = (j % 2) * dx / 2
            nx = max(1, int(math.ceil((x1 - x0 - cw - shift) / dx)) + 1)
            xs = [x0 + cw / 2 + shift + (x1 - x0 - cw - shift) * (i / (nx - 1) if nx > 1 else 0.5) for i in range(nx)]
            if shift:
                xs.insert(0, x0 + cw / 2)   # the shifted rows close the left edge too
            for cx in xs:
                cx = min(max(cx + crng.uniform(-0.5, 0.5), x0 + cw / 2), x1 - cw / 2)
                cy2 = min(max(cy + crng.uniform(-0.3, 0.3), y0 + ch / 2), y1 - ch / 2)
                spot = next(((cx + ndx, cy2 + ndy) for ndx, ndy in nudges
                             if not any(overlaps(r, c) for r in cloud_rects(cx + ndx, cy2 + ndy)
                                        for c in clear.get(mid, []))), None)
                if spot is None:
                    continue
                O.add(Obj("World/CloudMasks", f"CloudMask_{mid}_{k}", pos=(r2(spot[0]), r2(spot[1])),
                          template="CloudMask", fields={"MapCloudMask.mapID": mid}))
                k += 1

    # -- managers ----------------------------------------------------------------------------------------
    M = "Managers"
    bounds = []
    for iid, (x0, y0, x1, y1) in AREAS:
        bounds.append({"mapID": iid, "bounds": {"center": [r2((x0 + x1) / 2), r2((y0 + y1) / 2), 0],
                                                "extents": [r2((x1 - x0) / 2), r2((y1 - y0) / 2), 1]}})
    O.add(Obj(M, "MapManager", pos=(0, 0), fields={
        "MapManager.tile_Collider": "ref:Ground/tile_Collider",
        "MapManager.islandLinkPointRoot": "ref:World/IslandLinkPoints",
        "MapManager.cloudMaskRoot": "ref:World/CloudMasks",
        "MapManager.shopTransform": "ref:World/Shop",
        "MapManager.tipsRoot": "ref:World/Tips",
        "MapManager.fishingPointRoot": "ref:World/FishingPoints",
        "MapManager.fruiterRoot": "ref:World/Fruiters",
        "MapManager.mapResouceUpdateBounds": bounds,
        "MapManager.tile_TreeResourcePoint": "ref:Ground/tile_TreeResourcePoint",
        "MapManager.tile_StoneResourcePoint": "ref:Ground/tile_StoneResourcePoint",
        "MapManager.tile_NeutralAnimalPoint": "ref:Ground/tile_NeutralAnimalPoint",
        "MapManager.ground_Resource": "ref:World/ground_Resource",
        "MapManager.worldResrouceCreateLayerMask": RESOURCE_MASK,
        "MapManager.neutralAnimalCreateLayerMask": ANIMAL_BLOCK_MASK,
        "MapManager.playerObject": "ref:Player"}))
    pool_path = lambda name: f"{M}/PoolManager/{name}"
    O.add(Obj(M, "PoolManager", pos=(0, 0), fields={
        "PoolManager.dropItemPool": "ref:" + pool_path("Pool_DropItem"),
        "PoolManager.dronePool": "ref:" + pool_path("Pool_Drone"),
        "PoolManager.chestPool": "ref:" + pool_path("Pool_Chest"),
        "PoolManager.fruitPool": "ref:" + pool_path("Pool_Fruit"),
        "PoolManager.treeWorldResourcePools": [{"ref": p} for p in TREE_POOLS],
        "PoolManager.stoneWorldResourcePools": [{"ref": p} for p in STONE_POOLS],
        "PoolManager.neutralAnimalPools": [{"ref": p} for p in ANIMAL_POOLS]}))
    for name, tpl in POOLS:
        O.add(Obj(M, name, pos=(0, 0), parent=f"{M}/PoolManager", comps=[{"type": "SinglePool", "template": tpl}]))
    for iid, (trees, stones) in sorted(ISLAND_KINDS.items()):
        for tpl in trees + stones:
            O.add(Obj(M, f"IslandPool_{tpl}", pos=(0, 0), parent=f"{M}/PoolManager",
                      comps=[{"type": "SinglePool", "template": tpl}]))
        O.add(Obj(M, f"IslandPools_{iid}", pos=(0, 0), parent=f"{M}/PoolManager", comps=[{
            "type": "IslandResourcePools", "mapID": iid,
            "treePools": [{"ref": f"{M}/PoolManager/IslandPool_{tpl}"} for tpl in trees],
            "stonePools": [{"ref": f"{M}/PoolManager/IslandPool_{tpl}"} for tpl in stones]}]))
    O.add(Obj(M, "GameManager", pos=(0, 0), fields={"GameManager.mainCamera": "ref:MainCamera"}))
    O.add(Obj(M, "PlayerManager", pos=(0, 0), fields={"PlayerManager.player": "ref:Player"}))

    # -- the player and the cameras -------------------------------------------------------------------
    start = PLACES[0]["_w"](*PLACES[0]["start"])
    O.add(Obj("Actors", "Player", pos=start, parent="", template="Player"))
    O.add(Obj("Actors", "MainCamera", pos=start, parent="", template="MainCamera",
              fields={"BasicCameraFollow.followTarget": "ref:Player"}))
    O.add(Obj("Actors", "MiniMapCamera", pos=start, parent="", template="MiniMapCamera",
              fields={"MiniMapCamera.followTarget": "ref:Player"}))
    return O


# ================================================================================================
# The Tiled map
# ================================================================================================

_sizes = {}


def picture_size(p):
    """Pixel size of a picture ("sprites/..." / "level/..." content paths, or "<Set>/<Name>" keys)."""
    if p not in _sizes:
        f = os.path.join(CONTENT, p + ".svg") if p.startswith(("sprites/", "level/")) else \
            os.path.join(CONTENT, "sprites", p + ".svg")
        text = open(f).read(600)
        m = re.search(r'<svg[^>]*\swidth="([\d.]+)"[^>]*\sheight="([\d.]+)"', text)
        _sizes[p] = (float(m.group(1)), float(m.group(2)))
    return _sizes[p]


def prop(name, value):
    if isinstance(value, bool):
        return {"name": name, "type": "bool", "value": value}
    if isinstance(value, int):
        return {"name": name, "type": "int", "value": value}
    if isinstance(value, float):
        return {"name": name, "type": "float", "value": value}
    if isinstance(value, str):
        return {"name": name, "type": "string", "value": value}
    return {"name": name, "type": "string", "value": json.dumps(value, separators=(", ", ": "))}


TILE_LAYERS = [  # name, visible, properties
    ("tile_Water", True, {"sortingOrder": -110}),
    ("tile_Shore", True, {"sortingOrder": -105}),
    ("tile_Ground", True, {"sortingOrder": -100}),
    ("tile_Path", True, {"sortingOrder": -95}),
    ("tile_Decor", True, {"sortingOrder": -50}),
    ("tile_Collider", False, {"layer": LAYER_BLOCKING, "components": [{"type": "TilemapCollider2D"},
                                                                   {"type": "HideTilemapColliderOnPlay"}]}),
    ("tile_TreeResourcePoint", False, {"components": [{"type": "AutoCloseTileRenderer"}]}),
    ("tile_StoneResourcePoint", False, {"components": [{"type": "AutoCloseTileRenderer"}]}),
    ("tile_NeutralAnimalPoint", False, {"components": [{"type": "AutoCloseTileRenderer"}]}),
]


def write_tiled(tiles, O):
    images = sorted({p for layer in tiles.values() for p in layer.values()})
    gid = {p: i + 1 for i, p in enumerate(images)}
    ts_tiles = []
    for p in images:
        w, h = picture_size(p)
        rel = os.path.relpath(os.path.join(CONTENT, p + ".svg"), os.path.join(CONTENT, "level")).replace(os.sep, "/")
        ts_tiles.append({"id": gid[p] - 1, "image": rel, "imageheight": int(h), "imagewidth": int(w)})
    ids = {"layer": 0, "object": 0}

    def next_id(kind):
        ids[kind] += 1
        return ids[kind]

    ground = []
    for name, visible, props in TILE_LAYERS:
        data = []
        cells = tiles[name]
        for r in range(MAP_H):
            y = MAP_H - 1 - r
            data.extend(gid[cells[(x, y)]] if (x, y) in cells else 0 for x in range(MAP_W))
        ground.append({"data": data, "height": MAP_H, "id": next_id("layer"), "name": name, "opacity": 1,
                       "properties": [prop(k, v) for k, v in props.items()], "type": "tilelayer",
                       "visible": visible, "width": MAP_W, "x": 0, "y": 0})

    def obj_json(o):
        wx, wy = o.world()
        par = O.by_path.get(o.parent) if o.parent else None
        px, py = par.world() if par else (0, 0)
        lx, ly = wx - px, wy - py
        j = {"id": next_id("object"), "name": o.name, "rotation": 0, "type": "", "visible": o.active}
        if o.rect:
            w, h = o.rect[2] - o.rect[0], o.rect[3] - o.rect[1]
            j.update(x=r2((lx - w / 2) * PPU), y=r2((MAP_H - (ly + h / 2)) * PPU), width=r2(w * PPU), height=r2(h * PPU))
        else:
            j.update(x=r2(lx * PPU), y=r2((MAP_H - ly) * PPU), width=0, height=0, point=True)
        props = []
        if o.template:
            props.append(prop("template", o.template))
        if o.parent is not None:
            props.append(prop("parent", o.parent))
        if o.tag:
            props.append(prop("tag", o.tag))
        if o.phys is not None:
            props.append(prop("layer", o.phys))
        if not o.active:
            props.append(prop("active", False))
        if o.comps:
            props.append(prop("components", o.comps))
        for k, v in o.fields.items():
            props.append(prop(k, v))
        j["properties"] = props
        return j

    def object_layer(path):
        name = path.split("/")[-1]
        objs = [obj_json(o) for o in O.items if o.layer == path]
        props = [prop("components", LAYER_COMPONENTS[path])] if path in LAYER_COMPONENTS else []
        return {"draworder": "index", "id": next_id("layer"), "name": name, "objects": objs, "opacity": 1,
                "properties": props, "type": "objectgroup", "visible": path != "World/CloudMasks", "x": 0, "y": 0}

    world = [object_layer(p) for p in LAYER_PATHS if p.startswith("World/")]
    top = [object_layer(p) for p in LAYER_PATHS if "/" not in p]
    layers = [{"id": next_id("layer"), "layers": ground, "name": "Ground", "opacity": 1, "type": "group",
               "visible": True, "x": 0, "y": 0},
              {"id": next_id("layer"), "layers": world, "name": "World", "opacity": 1, "type": "group",
               "visible": True, "x": 0, "y": 0}] + top
    tileset = {"columns": 0, "firstgid": 1, "grid": {"height": 1, "orientation": "orthogonal", "width": 1},
               "margin": 0, "name": "tarnwick", "spacing": 0, "tilecount": len(images),
               "tileheight": int(max(picture_size(p)[1] for p in images)),
               "tilewidth": int(max(picture_size(p)[0] for p in images)), "tiles": ts_tiles}
    m = {"compressionlevel": -1, "height": MAP_H, "infinite": False, "layers": layers,
         "nextlayerid": ids["layer"] + 1, "nextobjectid": ids["object"] + 1, "orientation": "orthogonal",
         "properties": [prop("root", "Level")], "renderorder": "right-down", "tiledversion": "1.8.2",
         "tileheight": PPU, "tilesets": [tileset], "tilewidth": PPU, "type": "map", "version": "1.8",
         "width": MAP_W}
    return m


def dump_map(m):
    """Compact JSON with one tile row per line, so a change shows as a small diff."""
    text = json.dumps(m, indent=1, ensure_ascii=False)

    def rows(match):
        nums = json.loads(match.group(0))
        lines = [", ".join(str(v) for v in nums[i:i + MAP_W]) for i in range(0, len(nums), MAP_W)]
        return "[\n" + ",\n".join(lines) + "]"
    return re.sub(r'(?<="data": )\[[\d,\s]*\]', rows, text) + "\n"


# ================================================================================================
# Preview: the map drawn into one SVG, turned into a PNG by the art tool
# ================================================================================================

_bodies = {}
_template_art = {}


def template_art(key):
    """What a template draws, for the preview: (picture, offset, pivot, size, order) of each
    active sprite in its tree, nested templates included."""
    if key not in _template_art:
        out = []
        f = os.path.join(CONTENT, "templates", key + ".json")

        def walk(node, ox, oy):
            if node.get("active", True) is False:
                return
            pos = node.get("position", [0, 0])
            x, y = ox + pos[0], oy + pos[1]
            if "template" in node:
                for pic, (dx, dy), piv, size, order in template_art(node["template"]):
                    out.append((pic, (x + dx, y + dy), piv, size, order))
            for c in node.get("components", []):
                if c.get("type") == "SpriteRenderer" and c.get("sprite"):
                    out.append((c["sprite"], (x, y), tuple(c.get("pivot", [0.5, 0.5])), c.get("size"),
                                c.get("sortingOrder", 0)))
            for ch in node.get("children", []):
                walk(ch, x, y)
        if os.path.exists(f):
            walk(json.load(open(f)), 0, 0)
        _template_art[key] = out
    return _template_art[key]


def svg_body(p):
    if p not in _bodies:
        f = os.path.join(CONTENT, p + ".svg") if p.startswith(("sprites/", "level/")) else \
            os.path.join(CONTENT, "sprites", p + ".svg")
        text = open(f).read()
        body = text[text.index(">", text.index("<svg")) + 1: text.rindex("</svg>")]
        tag = "p%d_" % len(_bodies)
        body = re.sub(r'id="([^"]+)"', lambda m: f'id="{tag}{m.group(1)}"', body)
        body = re.sub(r'url\(#([^)]+)\)', lambda m: f'url(#{tag}{m.group(1)})', body)
        body = re.sub(r'<!--.*?-->', '', body, flags=re.S)
        _bodies[p] = body
    return _bodies[p]


def preview(tiles, O, out, scale, box, clouds, markers, grown=None):
    x0, y0, x1, y1 = box
    parts = []

    def draw(pic, wx, wy, pivot=(0, 0), size=None, alpha=1.0):
        nw, nh = picture_size(pic)
        w, h = (size[0] * PPU, size[1] * PPU) if size else (nw, nh)
        left, top = wx - pivot[0] * w / PPU, wy - pivot[1] * h / PPU + h / PPU
        if left > x1 or left + w / PPU < x0 or top < y0 or top - h / PPU > y1:
            return
        t = f"translate({r2((left - x0) * PPU)} {r2((y1 - top) * PPU)})"
        if size:
            t += f" scale({r2(w / nw)} {r2(h / nh)})"
        op = f' opacity="{alpha}"' if alpha < 1 else ""
        parts.append(f'<g transform="{t}"{op}>{svg_body(pic)}</g>')

    names = ["tile_Water", "tile_Shore", "tile_Ground", "tile_Path", "tile_Decor"]
    if markers:
        names += ["tile_Collider", "tile_TreeResourcePoint", "tile_StoneResourcePoint", "tile_NeutralAnimalPoint"]
    for name in names:
        for (cx, cy), pic in sorted(tiles[name].items(), key=lambda kv: (-kv[0][1], kv[0][0])):
            draw(pic, cx, cy, alpha=0.6 if "markers" in pic else 1.0)
    items = []
    inactive = [q.path for q in O.items if not q.active]
    for o in O.items:
        if any(o.path == q or o.path.startswith(q + "/") for q in inactive):
            continue
        art = list(o.art)
        if not art and o.template:
            wx, wy = o.world()
            art = [(pic, (wx + dx, wy + dy), piv, size, order, 0.9 if order >= 100 else 1.0)
                   for pic, (dx, dy), piv, size, order in template_art(o.template)]
        for pic, pos, pivot, size, order, alpha in art:
            if order >= 100 and not clouds:
                continue
            items.append((order, -pos[1], len(items), pic, pos, pivot, size, alpha))
    if grown:  # what the points hold once the island has grown: a tree or stone on each, an animal on some
        rng = random.Random(1)
        for kind, pics in (("tree", ["world/resources/Tree_Oak", "world/resources/Tree_Oak", "world/resources/Tree_Pine"]),
                           ("stone", ["world/resources/Stone_Grey", "world/resources/Stone_Ore"]),
                           ("animal", ["characters/animals/Rabbit_idle_0", "characters/animals/Boar_idle_0"])):
            for (cx, cy) in grown.points[kind]:
                own = ISLAND_KINDS.get(grown.island_of.get((cx, cy)))
                choice = pics if not own or kind == "animal" else \
                    ["world/resources/" + k for k in own[0 if kind == "tree" else 1]]
                if kind != "animal" or rng.random() < 0.5:
                    items.append((0, -(cy + 0.5), len(items), rng.choice(choice), (cx + 0.5, cy + 0.5), (0.5, 0), None, 1.0))
    for order, _, _, pic, pos, pivot, size, alpha in sorted(items):
        draw(pic, pos[0], pos[1], pivot, size, alpha)
    W, H = (x1 - x0) * PPU, (y1 - y0) * PPU
    svg = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{int(W * scale)}" height="{int(H * scale)}" '
           f'viewBox="0 0 {int(W)} {int(H)}">'] + parts + ["</svg>"]
    tmp = out + ".svg"
    open(tmp, "w").write("\n".join(svg))
    if not os.path.exists(SVGSHEET):
        sys.exit(f"preview: {SVGSHEET} is missing (build the project first); the SVG is at {tmp}")
    subprocess.run([SVGSHEET, "--gap", "0", "--cols", "1", "-o", out, tmp], check=True)


# ================================================================================================

def build():
    L = Layout()
    errors = L.errors if L.errors else L.check()
    if errors:
        return L, None, None, errors
    rng = random.Random(SEED)
    tiles, shore_side = lay_tiles(L, rng)
    O = place_objects(L, rng, shore_side)
    return L, tiles, O, []


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="check the layout, write nothing")
    ap.add_argument("--preview", metavar="PNG", help="draw the map into a picture instead of writing it")
    ap.add_argument("--island", type=int, help="preview one island")
    ap.add_argument("--scale", type=float, default=0.25, help="preview pixels per picture pixel (0.25: 32 per cell)")
    ap.add_argument("--no-clouds", action="store_true", help="preview without the cloud cover")
    ap.add_argument("--markers", action="store_true", help="preview the blocking cells and the points too")
    ap.add_argument("--grown", action="store_true", help="preview a tree or stone on every point, as in play")
    args = ap.parse_args()
    L, tiles, O, errors = build()
    if errors:
        for e in errors:
            print("level:", e, file=sys.stderr)
        sys.exit(f"level: {len(errors)} problem(s) in the layout; nothing written")
    if args.check:
        print("level: layout ok")
        return
    if args.preview:
        box = (0, 0, MAP_W, MAP_H)
        if args.island is not None:
            box = next(b for i, b in AREAS if i == args.island)
        preview(tiles, O, args.preview, args.scale, box, not args.no_clouds, args.markers, L if args.grown else None)
        return
    m = write_tiled(tiles, O)
    with open(OUT, "w") as f:
        f.write(dump_map(m))
    counts = {k: len(v) for k, v in L.points.items()}
    print(f"level: wrote {os.path.relpath(OUT, REPO)}: {MAP_W} x {MAP_H} cells, {len(O.items)} objects, "
          f"{len(tiles['tile_Collider'])} blocking cells, points {counts}")


if __name__ == "__main__":
    main()
