#!/usr/bin/env python3
"""Renames C++ names across the tracked sources, knowing what is a name and what only looks like one.

    tools/rename/rename.py OLD=NEW [OLD=NEW ...]      rename these names
    tools/rename/rename.py --file OLD.h=NEW.h ...     also move files and rewrite their includes

A name is replaced where it stands as a whole identifier token and, in comments, as a whole word;
never inside a string or character literal, so the keys that saves, tables, layouts and scripts
spell (often in quotes beside the member) stay as they are. An include of a moved file is
rewritten to its new path. Prints what it changed; the compiler and the tests then confirm it.
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cpp_tokens import tokens  # noqa: E402

SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".cc")


def tracked_sources():
    out = subprocess.check_output(["git", "ls-files"], text=True)
    return [f for f in out.split() if f.endswith(SOURCE_SUFFIXES) and os.path.isfile(f)]


def rename_text(text, names, includes):
    word = re.compile(r"\b(" + "|".join(map(re.escape, names)) + r")\b") if names else None
    parts = []
    line_start = ""  # what the current line holds so far, to tell an include's path
    for kind, piece in tokens(text):
        if kind == "ident" and piece in names:
            piece = names[piece]
        elif kind == "comment" and word:
            piece = word.sub(lambda m: names[m.group(1)], piece)
        elif kind == "string" and line_start.strip() == "#include" and piece.strip('"') in includes:
            piece = '"' + includes[piece.strip('"')] + '"'
        parts.append(piece)
        line_start = piece.rsplit("\n", 1)[-1] if "\n" in piece else line_start + piece
    return "".join(parts)


def include_paths(moves):
    """The include spellings of each moved header: the path under src/ or from the root."""
    paths = {}
    for old, new in moves.items():
        for root in ("src/", ""):
            if old.startswith(root):
                paths[old[len(root):]] = new[len(root):]
    return paths


def main(argv):
    names, moves = {}, {}
    args = iter(argv)
    for a in args:
        if a == "--file":
            old, new = next(args).split("=")
            moves[old] = new
        else:
            old, new = a.split("=")
            names[old] = new
    for old, new in moves.items():
        os.makedirs(os.path.dirname(new) or ".", exist_ok=True)
        subprocess.check_call(["git", "mv", old, new])
        print(f"moved {old} -> {new}")
    includes = include_paths(moves)
    for path in tracked_sources():
        with open(path, encoding="utf-8") as f:
            text = f.read()
        new_text = rename_text(text, names, includes)
        if new_text != text:
            with open(path, "w", encoding="utf-8") as f:
                f.write(new_text)
            print(f"changed {path}")


if __name__ == "__main__":
    main(sys.argv[1:])
