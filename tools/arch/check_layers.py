#!/usr/bin/env python3
"""Checks that the includes of src/ and engine/ point one way, in the orders of docs/architecture.md.

The order is the fenced block tagged `layers` in docs/architecture.md: one module a line, bottom
first, `name  pattern pattern ...`, patterns relative to src/ (shell-style, `*` does not cross a
`/`). A file belongs to the lowest module with a matching pattern. An include from a module into a
higher one is an upward include; a module may include itself and any module below it. The last
module is the composition root: nothing outside it may include it, listed or not.

While tools/arch/known_upward.txt lists entries (`module -> included/header.h`), only upward
includes not in the list fail, and entries that no longer occur must be deleted (`--prune` does
it), so the list only shrinks. Once the list is empty every upward include fails. Cycles between
modules are reported either way (each one contains an upward include). Folders are checked too:
an include chain that leads from a folder of src/ back into it fails, whatever the modules say.

engine/ has an order of its own, the block tagged `engine-layers`, in the same form with patterns
relative to engine/. It is strict: every include from one engine folder into a higher one fails,
and so does every cycle between them. An engine file includes nothing of src/, and no file of src/
includes SDL or Box2D (only engine/ sees them).
"""
import argparse
import fnmatch
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]((?:SDL2?|box2d)/[^">]+|SDL[^/">]*\.h)[">]')


def read_modules(doc, tag="layers"):
    text = open(doc, encoding="utf-8").read()
    block = re.search(r"^```" + re.escape(tag) + r"\n(.*?)^```", text, re.S | re.M)
    if not block:
        sys.exit(f"check_layers: no ```{tag} block in {doc}")
    modules = []
    for line in block.group(1).splitlines():
        line = line.split("#", 1)[0].strip()
        if line:
            name, *patterns = line.split()
            if not patterns:
                sys.exit(f"check_layers: module {name} has no pattern in {doc}")
            modules.append((name, patterns))
    return modules


def module_of(path, modules):
    for rank, (name, patterns) in enumerate(modules):
        for p in patterns:
            if fnmatch.fnmatchcase(path, p) and path.count("/") == p.count("/"):
                return rank
    return None


def read_known(path):
    known = set()
    if os.path.exists(path):
        for line in open(path, encoding="utf-8"):
            line = line.split("#", 1)[0].strip()
            if line:
                mod, _, header = line.partition("->")
                known.add((mod.strip(), header.strip()))
    return known


def find_cycles(edges, count):
    """Strongly connected components of more than one module (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    for v in range(count):
        if v not in index:
            visit(v)
    return out


def source_files(top):
    """{path relative to top: full path} of every .h and .cpp under top."""
    files = {}
    for root, _, fs in os.walk(top):
        for f in fs:
            if f.endswith((".h", ".cpp")):
                full = os.path.join(root, f)
                files[os.path.relpath(full, top).replace(os.sep, "/")] = full
    return files


def check_engine(doc, engine_dir, game_files, errors, listing):
    """The engine's folders against the engine-layers block: strict, no upward include, no cycle,
    nothing of src/ included."""
    modules = read_modules(doc, "engine-layers")
    names = [n for n, _ in modules]
    files = source_files(engine_dir)
    edges, examples = {}, {}  # rank -> {rank}; (from, to) -> "file:line includes header"
    for rel in sorted(files):
        here = module_of(rel, modules)
        if here is None:
            errors.append(f"engine/{rel}: in no folder of the engine-layers block of docs/architecture.md")
            continue
        for num, line in enumerate(open(files[rel], encoding="utf-8"), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            inc = m.group(1)
            if inc.startswith("engine/"):
                inc = inc[len("engine/"):]
            elif "/" not in inc:  # a neighbour in the same folder
                inc = os.path.normpath(os.path.join(os.path.dirname(rel), inc)).replace(os.sep, "/")
            elif inc in game_files:
                errors.append(f"engine/{rel}:{num}: includes {inc} of the game; the engine includes nothing of src/")
                continue
            if inc not in files:
                continue
            there = module_of(inc, modules)
            if there is None or there == here:
                continue
            edges.setdefault(here, set()).add(there)
            examples.setdefault((here, there), f"engine/{rel}:{num} includes engine/{inc}")
            if there > here:
                errors.append(f"engine/{rel}:{num}: {names[here]} includes engine/{inc} of {names[there]}, "
                              "which sits above it in the engine's order")
                if listing:
                    print(f"engine: {names[here]} -> engine/{inc}    (engine/{rel}:{num})")
    for cycle in find_cycles(edges, len(names)):
        inside = set(cycle)
        links = sorted(v for (a, b), v in examples.items() if a in inside and b in inside)
        errors.append("cycle between engine folders: " + " ".join(names[i] for i in cycle) + " (" +
                      "; ".join(links) + ")")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--doc", default=os.path.join(ROOT, "docs/architecture.md"))
    ap.add_argument("--known", default=os.path.join(ROOT, "tools/arch/known_upward.txt"))
    ap.add_argument("--src", default=os.path.join(ROOT, "src"))
    ap.add_argument("--engine", default=os.path.join(ROOT, "engine"))
    ap.add_argument("--prune", action="store_true", help="delete known entries that no longer occur")
    ap.add_argument("--list", action="store_true", help="print every upward include")
    ap.add_argument("--files-up-to", metavar="MODULE",
                    help="print the files of MODULE and every module below it (for the build), ';'-separated")
    args = ap.parse_args()

    modules = read_modules(args.doc)
    names = [n for n, _ in modules]
    files = source_files(args.src)

    if args.files_up_to:
        if args.files_up_to not in names:
            sys.exit(f"check_layers: no module {args.files_up_to} in {args.doc}")
        top = names.index(args.files_up_to)
        below = [rel for rel in sorted(files) if (r := module_of(rel, modules)) is not None and r <= top]
        print(";".join(below))
        return 0

    errors = []
    upward = {}  # (module, header) -> [including files]
    edges = {}
    folders = sorted({os.path.dirname(rel) for rel in files})
    folder_edges = {}  # folder index -> {folder index}
    folder_example = {}  # (from, to) -> "file:line includes header"
    for rel in sorted(files):
        src_rank = module_of(rel, modules)
        if src_rank is None:
            errors.append(f"{rel}: in no module of the layers block of docs/architecture.md")
            continue
        for num, line in enumerate(open(files[rel], encoding="utf-8"), 1):
            if sdl := SYSTEM_INCLUDE.match(line):
                errors.append(f"{rel}:{num}: includes {sdl.group(1)}; only engine/ sees SDL and Box2D")
                continue
            m = INCLUDE.match(line)
            if not m:
                continue
            inc = m.group(1)
            if "/" not in inc:  # a neighbour in the same folder
                inc = os.path.normpath(os.path.join(os.path.dirname(rel), inc)).replace(os.sep, "/")
            if inc.startswith("engine/") or inc not in files:
                continue
            here, there = folders.index(os.path.dirname(rel)), folders.index(os.path.dirname(inc))
            if here != there:
                folder_edges.setdefault(here, set()).add(there)
                folder_example.setdefault((here, there), f"{rel}:{num} includes {inc}")
            dst_rank = module_of(inc, modules)
            if dst_rank is None or dst_rank == src_rank:
                continue
            edges.setdefault(src_rank, set()).add(dst_rank)
            if dst_rank > src_rank:
                upward.setdefault((names[src_rank], inc), []).append(f"{rel}:{num}")

    known = read_known(args.known)
    strict = not known
    new = sorted(k for k in upward if k not in known)
    gone = sorted(k for k in known if k not in upward)

    for cycle in find_cycles(edges, len(names)):
        print("check_layers: cycle between modules: " + " ".join(names[i] for i in cycle))
    # Modules may split a folder (a subsystem's records below its scene classes), so folders are
    # checked on their own: a folder's files may not, through any chain, include their own folder.
    for cycle in find_cycles(folder_edges, len(folders)):
        inside = set(cycle)
        links = sorted(v for (a, b), v in folder_example.items() if a in inside and b in inside)
        errors.append("cycle between folders: " + " ".join(folders[i] or "." for i in cycle) +
                      " (" + "; ".join(links) + ")")
    if args.list:
        for (mod, inc), where in sorted(upward.items()):
            print(f"{mod} -> {inc}    ({', '.join(where)})")
    check_engine(args.doc, args.engine, files, errors, args.list)

    top = len(names) - 1
    for (mod, inc), where in sorted(upward.items()):
        if module_of(inc, modules) == top:
            errors.append(f"{', '.join(where)}: {mod} includes {inc} of {names[top]}, the composition root, "
                          "which nothing includes")
    new = [k for k in new if module_of(k[1], modules) != top]
    for mod, inc in new:
        where = ", ".join(upward[(mod, inc)])
        higher = names[module_of(inc, modules)]
        errors.append(f"{where}: {mod} includes {inc} of {higher}, which sits above it")
    if gone:
        if args.prune:
            keep = [l for l in open(args.known, encoding="utf-8")
                    if (lambda p: (p[0].strip(), p[2].strip()))(l.split("#", 1)[0].partition("->"))
                    not in set(gone)]
            open(args.known, "w", encoding="utf-8").writelines(keep)
            print(f"check_layers: pruned {len(gone)} entr{'y' if len(gone) == 1 else 'ies'} from {args.known}")
        else:
            for mod, inc in gone:
                errors.append(f"{os.path.relpath(args.known, ROOT)}: '{mod} -> {inc}' no longer occurs: "
                              "delete the line (tools/arch/check_layers.py --prune)")

    if errors:
        for e in errors:
            print("check_layers: " + e, file=sys.stderr)
        print(f"check_layers: {len(errors)} problem(s); the order is in docs/architecture.md", file=sys.stderr)
        return 1
    mode = "strict" if strict else f"{len(known) - (len(gone) if args.prune else 0)} known upward include(s) left"
    print(f"check_layers: includes follow docs/architecture.md ({mode}; engine/ strict)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
