#!/usr/bin/env python3
"""Runs check_layers.py on small made-up trees: each case is a set of files (under src/, or under
engine/ where the path says so), a known list and the outcome the check must give."""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DOC = """# layers
```layers
base    core/* scene/Low.h scene/low/*
data    data/*
scene   scene/* main.cpp
```
```engine-layers
core      core/*
render    render/*
platform  platform/*
```
"""

CASES = [
    # name, files {path: text}, known lines, expected exit code, text the output must contain
    ("downward only", {"core/A.h": "", "data/B.h": '#include "core/A.h"\n', "scene/C.cpp": '#include "data/B.h"\n'},
     [], 0, "strict"),
    ("upward include fails when strict", {"core/A.h": '#include "data/B.h"\n', "data/B.h": ""}, [], 1,
     "base includes data/B.h of data"),
    ("cycle is reported", {"core/A.h": '#include "data/B.h"\n', "data/B.h": '#include "core/A.h"\n'}, [], 1,
     "cycle between modules: base data"),
    ("known upward include passes", {"core/A.h": '#include "data/B.h"\n', "data/B.h": ""}, ["base -> data/B.h"],
     0, "1 known"),
    ("new upward include beside a known one fails",
     {"core/A.h": '#include "data/B.h"\n#include "scene/C.h"\n', "data/B.h": "", "scene/C.h": ""},
     ["base -> data/B.h"], 1, "base includes scene/C.h"),
    ("known line that no longer occurs fails", {"core/A.h": "", "data/B.h": ""}, ["base -> data/B.h"], 1,
     "no longer occurs"),
    ("neighbour include without a folder", {"data/B.h": '#include "C.h"\n', "data/C.h": "", "core/A.h": ""},
     [], 0, "strict"),
    ("file in no module fails", {"core/A.h": "", "other/X.h": ""}, [], 1, "other/X.h: in no module"),
    ("the top module is the composition root: a known include of it still fails",
     {"core/A.h": "", "data/B.h": '#include "scene/C.h"\n', "scene/C.h": ""}, ["data -> scene/C.h"], 1,
     "the composition root, which nothing includes"),
    ("modules in order but folders in a loop fails",
     {"scene/Low.h": "", "data/B.h": '#include "scene/Low.h"\n', "scene/C.h": '#include "data/B.h"\n'}, [], 1,
     "cycle between folders: data scene (data/B.h:1 includes scene/Low.h; scene/C.h:1 includes data/B.h)"),
    ("a subfolder is a folder of its own",
     {"scene/low/L.h": "", "data/B.h": '#include "scene/low/L.h"\n', "scene/C.h": '#include "data/B.h"\n'}, [], 0,
     "strict"),
    ("engine includes are not checked", {"core/A.h": '#include "engine/core/Log.h"\n'}, [], 0, "strict"),
    # scene/Low.h is in base, its neighbour scene/C.h in scene: a bare name still goes up.
    ("upward include written as a bare file name",
     {"scene/Low.h": '#include "C.h"\n', "scene/C.h": "", "core/A.h": ""}, [], 1, "base includes scene/C.h"),
    ("subfolder that no module names", {"core/A.h": "", "core/deep/X.h": ""}, [], 1,
     "core/deep/X.h: in no module"),
    # base -> data is known, data -> base is downward: no upward include is new, and no folder
    # loops (core -> data -> scene), yet the modules form a cycle that must be named.
    ("cycle that runs only through known links",
     {"core/A.h": '#include "data/B.h"\n', "data/B.h": '#include "scene/Low.h"\n', "scene/Low.h": ""},
     ["base -> data/B.h"], 0, "cycle between modules: base data"),
    # engine/ against its own order, strict.
    ("engine: downward includes pass",
     {"engine/core/Log.h": "", "engine/render/Draw.h": '#include "engine/core/Log.h"\n#include "Near.h"\n',
      "engine/render/Near.h": "", "engine/platform/App.cpp": '#include "engine/render/Draw.h"\n'}, [], 0,
     "engine/ strict"),
    ("engine: an upward include fails", {"engine/core/Scene.h": '#include "engine/render/Draw.h"\n',
                                         "engine/render/Draw.h": ""}, [], 1,
     "engine/core/Scene.h:1: core includes engine/render/Draw.h of render, which sits above it"),
    ("engine: a cycle fails, with one include of each link",
     {"engine/core/Scene.h": '#include "engine/render/Draw.h"\n', "engine/render/Draw.h": '#include "engine/core/Scene.h"\n'},
     [], 1, "cycle between engine folders: core render (engine/core/Scene.h:1 includes engine/render/Draw.h; "
     "engine/render/Draw.h:1 includes engine/core/Scene.h)"),
    ("engine: a cycle through three folders", {"engine/core/A.h": '#include "engine/platform/C.h"\n',
                                               "engine/render/B.h": '#include "engine/core/A.h"\n',
                                               "engine/platform/C.h": '#include "engine/render/B.h"\n'}, [], 1,
     "cycle between engine folders: core render platform"),
    ("engine: a folder outside the order fails", {"engine/extra/X.h": ""}, [], 1,
     "engine/extra/X.h: in no folder of the engine-layers block"),
    ("engine: a subfolder is not its parent's", {"engine/core/deep/X.h": ""}, [], 1,
     "engine/core/deep/X.h: in no folder"),
    ("engine: an include of the game fails", {"engine/core/A.h": '#include "data/B.h"\n', "data/B.h": ""}, [], 1,
     "engine/core/A.h:1: includes data/B.h of the game"),
    ("engine: SDL and Box2D are the engine's", {"engine/platform/Window.cpp": "#include <SDL2/SDL.h>\n",
                                                "engine/core/Body.cpp": "#include <box2d/box2d.h>\n"}, [], 0,
     "strict"),
] + [(f"game code that includes {header} fails", {"scene/C.cpp": f"#include {header}\n"}, [], 1,
      "scene/C.cpp:1: includes " + header.strip('<>"') + "; only engine/ sees SDL and Box2D")
     for header in ("<SDL2/SDL.h>", "<SDL.h>", '"SDL_image.h"', "<box2d/box2d.h>")]


def run(files, known):
    with tempfile.TemporaryDirectory() as tmp:
        os.makedirs(os.path.join(tmp, "engine"))
        for rel, text in files.items():
            path = os.path.join(tmp, rel if rel.startswith("engine/") else os.path.join("src", rel))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            open(path, "w").write(text)
        open(os.path.join(tmp, "arch.md"), "w").write(DOC)
        open(os.path.join(tmp, "known.txt"), "w").write("".join(l + "\n" for l in known))
        p = subprocess.run([sys.executable, os.path.join(HERE, "check_layers.py"), "--src",
                            os.path.join(tmp, "src"), "--engine", os.path.join(tmp, "engine"), "--doc", os.path.join(tmp, "arch.md"), "--known",
                            os.path.join(tmp, "known.txt")], capture_output=True, text=True)
        return p.returncode, p.stdout + p.stderr


failed = 0
for name, files, known, code, text in CASES:
    got, out = run(files, known)
    if got != code or text not in out:
        failed += 1
        print(f"FAIL {name}: exit {got} (wanted {code}), output:\n{out}")
print(f"check_layers self-test: {len(CASES) - failed} of {len(CASES)} cases pass")
sys.exit(1 if failed else 0)
