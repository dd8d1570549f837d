#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with.
# Quick and silent when everything is there; as root it installs what is missing,
# otherwise it prints the exact command to run as root (the same one) and fails.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git python3
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev
  fonts-wqy-microhei
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  xvfb xauth xdotool
  desktop-file-utils appstream man-db dpkg-dev file lintian
  clang libclang-rt-14-dev llvm clang-format-14
  # The browser build (docs/web.md): the toolchain, the tools that build its libraries from
  # Debian's sources, the font cutter, and the browser its test drives.
  emscripten tcl patch python3-fonttools chromium python3-websocket
  # The pace chart (tools/pace/pace_chart.py).
  python3-matplotlib
)

# --list: print the packages, one a line, and do nothing else (tools/setup/bare_size.py reads them).
if [ "${1:-}" = --list ]; then
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

# `apt-get source` (scripts/web-deps.sh) needs Debian's source lists, which an installation may
# leave out: they are added beside the binary ones, from the same mirrors.
have_source_lists() {
  grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/
}
if ! have_source_lists; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "setup: enabling Debian's source lists (deb-src) for scripts/web-deps.sh"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
        >/etc/apt/sources.list.d/tarnwick-deb-src.sources
    elif [ -f /etc/apt/sources.list ]; then
      sed -n -e 's/^deb /deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/tarnwick-deb-src.list
    fi
    apt-get update -q
  else
    echo "setup: Debian's source lists (deb-src) are not enabled; scripts/web-deps.sh needs them:" >&2
    echo "  add deb-src lines for your mirror (or 'Types: deb deb-src' in /etc/apt/sources.list.d/debian.sources)," >&2
    echo "  then, as root: apt-get update" >&2
  fi
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

# Root runs these two commands; anyone else is shown the same two. The packages come without their
# recommendations: the build and the tests need none.
UPDATE=(apt-get update -q)
INSTALL=(apt-get install -y -q --no-install-recommends)

if [ "$(id -u)" -eq 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${UPDATE[@]}"
  "${INSTALL[@]}" "${missing[@]}"
else
  echo "setup: these Debian packages are missing: ${missing[*]}" >&2
  echo "setup: install them as root (su -, or sudo where it is set up) with:" >&2
  echo "  ${UPDATE[*]} && ${INSTALL[*]} ${missing[*]}" >&2
  exit 1
fi
