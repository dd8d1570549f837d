#!/usr/bin/env bash
# Fails when a tracked C++ source differs from the project's .clang-format; lists each file.
# Fix with: git ls-files '*.cpp' '*.h' | xargs clang-format-14 -i
set -uo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
    echo "format check: clang-format is not installed (scripts/setup.sh installs it)" >&2
    exit 1
fi
bad=0
while IFS= read -r file; do
    if ! "$format" --dry-run -Werror "$file" >/dev/null 2>&1; then
        echo "format check: $file differs from .clang-format" >&2
        bad=$((bad + 1))
    fi
done < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc')
if [ "$bad" -gt 0 ]; then
    echo "format check: $bad file(s) to format" >&2
    exit 1
fi
echo "format check: every tracked source matches .clang-format"
