#!/usr/bin/env python3
"""Runs check_layers.py on small made-up trees: each case is a set of files, a known list and the
outcome the check must give."""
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
]


def run(files, known):
    with tempfile.TemporaryDirectory() as tmp:
        for rel, text in files.items():
            path = os.path.join(tmp, "src", rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            open(path, "w").write(text)
        open(os.path.join(tmp, "arch.md"), "w").write(DOC)
        open(os.path.join(tmp, "known.txt"), "w").write("".join(l + "\n" for l in known))
        p = subprocess.run([sys.executable, os.path.join(HERE, "check_layers.py"), "--src",
                            os.path.join(tmp, "src"), "--doc", os.path.join(tmp, "arch.md"), "--known",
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
