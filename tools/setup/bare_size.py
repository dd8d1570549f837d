#!/usr/bin/env python3
"""What scripts/setup.sh downloads and installs on a bare Debian 12 that has only git and make.

Nothing is downloaded or installed: apt works out the figures from the package lists this machine
already has (run `apt-get update` first for current ones). The bare system is the smallest one
debootstrap makes (every package of priority "required" or marked essential, and apt, without
recommendations) with `apt-get install git make` on top, as a newcomer would type it.

    python3 tools/setup/bare_size.py
"""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def apt_get(status, *args):
    """apt-get against the dpkg status file `status` instead of this machine's own."""
    cmd = ["apt-get", "-o", "Dir::State::status=" + status, "-o", "Debug::NoLocking=1", *args]
    return subprocess.run(cmd, capture_output=True, text=True, env=dict(os.environ, LC_ALL="C")).stdout


def planned(status, *args):
    """The (name, version) pairs a simulated install would add."""
    out = apt_get(status, "-s", "install", *args)
    return re.findall(r"^Inst (\S+) \((\S+)", out, re.MULTILINE)


def write_status(path, packages):
    """A dpkg status file in which exactly `packages` are installed."""
    shown = subprocess.run(["apt-cache", "show", *(f"{n}={v}" for n, v in packages)],
                           capture_output=True, text=True).stdout
    stanzas = {}
    for stanza in shown.strip().split("\n\n"):
        key = (re.search(r"^Package: (\S+)", stanza, re.MULTILINE).group(1),
               re.search(r"^Version: (\S+)", stanza, re.MULTILINE).group(1))
        lines = stanza.split("\n")
        lines.insert(1, "Status: install ok installed")
        stanzas.setdefault(key, "\n".join(lines))
    missing = set(packages) - set(stanzas)
    if missing:
        sys.exit(f"bare_size: apt-cache knows no {sorted(missing)}")
    with open(path, "w") as f:
        f.write("\n\n".join(stanzas.values()) + "\n\n")


def main():
    available = subprocess.run(["apt-cache", "dumpavail"], capture_output=True, text=True).stdout
    base_names = {"apt"}
    for stanza in available.split("\n\n"):
        name = re.search(r"^Package: (\S+)", stanza, re.MULTILINE)
        if name and re.search(r"^(Priority: required|Essential: yes)$", stanza, re.MULTILINE):
            base_names.add(name.group(1))
    setup = subprocess.run(["bash", os.path.join(ROOT, "scripts", "setup.sh"), "--list"],
                           capture_output=True, text=True, check=True).stdout.split()

    with tempfile.TemporaryDirectory() as tmp:
        empty, base, bare = (os.path.join(tmp, n) for n in ("empty", "base", "bare"))
        open(empty, "w").close()
        base_packages = planned(empty, "--no-install-recommends", *sorted(base_names))
        write_status(base, base_packages)
        write_status(bare, base_packages + planned(base, "git", "make"))
        # The very options setup.sh installs with; --assume-no stops before anything is fetched.
        summary = apt_get(bare, "install", "--no-install-recommends", "--assume-no", *setup)

    count = re.search(r"(\d+) newly installed", summary)
    download = re.search(r"Need to get (?:[\d.,]+ \S+/)?([\d.,]+ \S+) of archives", summary)
    disk = re.search(r"After this operation, ([\d.,]+ \S+) of additional disk space", summary)
    if not (count and download and disk):
        sys.exit("bare_size: apt-get did not say what it would do:\n" + summary)
    print(f"setup.sh's {len(setup)} packages on a bare Debian 12 with git and make: "
          f"{count.group(1)} packages to install, {download.group(1)} to download, "
          f"{disk.group(1)} on disk once installed")


if __name__ == "__main__":
    main()
