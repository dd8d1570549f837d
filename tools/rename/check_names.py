#!/usr/bin/env python3
"""Fails when a C++ name in src/, engine/, tests/, bench/ or tools/ still holds a misspelling that
tools/rename/names.py corrects (strings, where stored and content keys keep their spelling, are
not names and are not looked at)."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cpp_tokens import tokens  # noqa: E402
from names import corrected  # noqa: E402


def main():
    root = subprocess.check_output(["git", "rev-parse", "--show-toplevel"], text=True).strip()
    os.chdir(root)
    files = subprocess.check_output(["git", "ls-files", "src", "engine", "tests", "bench", "tools"], text=True)
    found = []
    for path in files.split():
        if not path.endswith((".cpp", ".h", ".hpp", ".cc")) or not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8") as f:
            text = f.read()
        line = 1
        for kind, piece in tokens(text):
            if kind == "ident" and corrected(piece) != piece:
                found.append(f"{path}:{line}: {piece} (correct: {corrected(piece)})")
            line += piece.count("\n")
    for f in found:
        print(f)
    if found:
        print(f"check_names: {len(found)} misspelled name(s); see docs/names.md")
        return 1
    print("check_names: every name is spelled as docs/names.md says")
    return 0


if __name__ == "__main__":
    sys.exit(main())
