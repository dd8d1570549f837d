#!/usr/bin/env python3
"""Measures the pace of the game: plays it with the autoplayer over several seeds and profiles and
prints (or writes) the table of milestones against their targets.

    tools/pace/measure_pace.py                     # both profiles, seeds 1-5, table to stdout
    tools/pace/measure_pace.py --write docs/pace.md
    tools/pace/measure_pace.py --profiles sensible --seeds 7 --minutes 30
    tools/pace/measure_pace.py --reports /tmp/a   # keeps every run's report (diff two builds)

Each run is `build/tarnwick --headless --autoplay PROFILE --seed N --frames F` in a fresh save
folder; the runs go in parallel. A milestone a run never reached counts as missing (shown as
"-" in its min/max, and the median is taken only when at least half of the runs reached it).
"""
import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

MILESTONES = ["first sale", "farm unlocked", "island 1 open", "pasture unlocked", "island 2 open",
              "every building unlocked", "every island open", "all tasks done"]
# Targets in minutes of play (../ CONTENT direction and the pace issue):
# (profile, milestone) -> text, earliest, latest (None: no bound on that side).
TARGETS = {
    ("sensible", "first sale"): ("within 2:00", None, 2),
    ("sensible", "farm unlocked"): ("within 10:00", None, 10),
    ("sensible", "island 1 open"): ("5:00 to 8:00", 5, 8),
    ("sensible", "island 2 open"): ("20:00 to 25:00", 20, 25),
    ("sensible", "every building unlocked"): ("about 45:00", 40, 50),
    ("sensible", "every island open"): ("within about 45:00", None, 50),
    ("sensible", "all tasks done"): ("within the playthrough", None, 50),
    ("wander", "island 1 open"): ("within 12:00", None, 12),
    ("wander", "every building unlocked"): ("within 90:00", None, 90),
    ("wander", "every island open"): ("within 90:00", None, 90),
}


def clock(seconds):
    if seconds is None:
        return "-"
    s = int(seconds)
    return f"{s // 60}:{s % 60:02d}"


def run(binary, profile, seed, minutes, keep=None):
    with tempfile.TemporaryDirectory(prefix="tarnwick-pace-") as save:
        report = os.path.join(save, "report.json")
        cmd = [binary, "--headless", "--autoplay", profile, "--seed", str(seed),
               "--frames", str(int(minutes * 60 * 60)), "--save-dir", save, "--autoplay-report", report]
        done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            raise RuntimeError(f"{' '.join(cmd)} exited with {done.returncode}: {done.stderr.strip()}")
        with open(report, encoding="utf-8") as f:
            text = f.read()
        data = json.loads(text)
        if keep:
            with open(os.path.join(keep, f"{profile}-{seed}.json"), "w", encoding="utf-8") as f:
                f.write(text)
    return profile, seed, {m["name"]: m["seconds"] for m in data["milestones"]}


def table(results, profiles, seeds):
    lines = ["| profile | milestone | target | median | min | max | reached |",
             "|---|---|---|---|---|---|---|"]
    for profile in profiles:
        for name in MILESTONES:
            if profile == "wander" and name == "all tasks done":
                continue
            times = [results[(profile, s)].get(name) for s in seeds]
            got = sorted(t for t in times if t is not None)
            median = statistics.median(got) if len(got) * 2 >= len(times) and got else None
            target = TARGETS.get((profile, name), ("", None))[0]
            lines.append(f"| {profile} | {name} | {target} | {clock(median)} | "
                         f"{clock(got[0] if got else None)} | {clock(got[-1] if got else None)} | "
                         f"{len(got)}/{len(times)} |")
    return "\n".join(lines)


def misses(results, profiles, seeds):
    out = []
    for (profile, name), (text, earliest, latest) in TARGETS.items():
        if profile not in profiles:
            continue
        times = [results[(profile, s)].get(name) for s in seeds]
        got = sorted(t for t in times if t is not None)
        if len(got) * 2 < len(times):
            out.append(f"{profile}: {name} misses its target ({text}): fewer than half the runs got there")
            continue
        median = statistics.median(got)
        if latest is not None and median > latest * 60:
            out.append(f"{profile}: {name} misses its target ({text}): too late")
        if earliest is not None and median < earliest * 60:
            out.append(f"{profile}: {name} misses its target ({text}): too early")
    return out


def rows_of(text):
    """(profile, milestone) -> (median, min, max, reached) of a table as table() writes it."""
    rows = {}
    for line in text.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) == 7 and cells[0] in ("sensible", "wander"):
            rows[(cells[0], cells[1])] = tuple(cells[3:])
    return rows


def moved_text(old_page, new_table):
    """One line on what moved against the table of the page written last time."""
    old, new = rows_of(old_page), rows_of(new_table)
    if not old:
        return "There was no earlier measure on this page to compare with."
    medians = [f"{p} {m} {old[(p, m)][0]} -> {row[0]}" for (p, m), row in new.items()
               if (p, m) in old and old[(p, m)][0] != row[0]]
    spreads = [f"{p} {m}" for (p, m), row in new.items()
               if (p, m) in old and old[(p, m)][0] == row[0] and old[(p, m)][1:] != row[1:]]
    if not medians and not spreads:
        return ("Since the last measure nothing moved: every median, minimum, maximum and count is what "
                "it was.")
    text = "Since the last measure "
    text += ("the medians moved: " + "; ".join(medians) + "." if medians else "no median moved.")
    if spreads:
        text += " With the same median, single runs moved in: " + "; ".join(spreads) + "."
    return text


def chest_text():
    """The chest settings the measurement ran with, and why they are what they are."""
    with open(os.path.join(ROOT, "content", "settings.json"), encoding="utf-8") as f:
        settings = json.load(f)
    free, advert = settings["chestFreeWeight"], settings["chestAdvertWeight"]
    (f0, f1), (a0, a1) = settings["chestFreeRange"], settings["chestAdvertRange"]
    return f"""
## Chests
Without a remote configuration (the usual case) the chests follow `content/settings.json`; a value
the server sends wins. Every felling, harvest and collection draws a number from 0 to 99: up to
`chestFreeWeight` ({free}) gives a chest that spills its reward ({free + 1} in 100), the next
`chestAdvertWeight` ({advert}) a chest whose reward can be doubled by an advert ({advert} in 100). A gold,
wood or stone reward is a percentage of what the player holds plus `ChestResource` (50, `Store_Common`):
{f0}-{f1} % for the spilling chest (`chestFreeRange`), {a0}-{a1} % for the advert chest
(`chestAdvertRange`), which *sensible* doubles. The items come from the record (gold, wood,
stone at weights 1, 1, 1, whose draw never reaches the last: two rewards in three are gold, one
wood). A chest lives `chestLifetime`
({settings.get("chestLifetime", 30)} s), long enough to walk to. So a chest turns up every few minutes and
pays about a minute of play: a pleasant bonus, not the economy.

Why so little: a reward that grows with the gold held grows the gold with itself. The record's
own defaults (30 and 30 in 100, 20-50 % and 100-200 % doubled) paid more than play did once chests
could be reached: island 2 opened at about 6 minutes and *wander* finished near 29. With the values
above, chests bring island 2 a few minutes earlier than a game without them, and the rest of the pace
comes from gathering, selling, tasks and buildings.
"""


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "tarnwick"))
    ap.add_argument("--profiles", default="sensible,wander")
    ap.add_argument("--seeds", default="1,2,3,4,5")
    ap.add_argument("--minutes", type=float, default=100, help="game minutes a run may last at most")
    ap.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    ap.add_argument("--write", help="write the page (docs/pace.md) instead of printing the table")
    ap.add_argument("--note", default="", help="why the figures moved, written after what moved")
    ap.add_argument("--reports", help="keep each run's report as PROFILE-SEED.json in this folder (to compare "
                    "two builds run for run)")
    args = ap.parse_args()
    profiles = [p for p in args.profiles.split(",") if p]
    seeds = [int(s) for s in args.seeds.split(",") if s]
    if not os.access(args.binary, os.X_OK):
        sys.exit(f"measure_pace: no game at {args.binary} (make build)")
    results = {}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        if args.reports:
            os.makedirs(args.reports, exist_ok=True)
        jobs = [pool.submit(run, args.binary, p, s, args.minutes, args.reports) for p in profiles for s in seeds]
        for job in concurrent.futures.as_completed(jobs):
            profile, seed, milestones = job.result()
            results[(profile, seed)] = milestones
    text = table(results, profiles, seeds)
    missed = misses(results, profiles, seeds)
    if not args.write:
        print(text)
        for m in missed:
            print(m)
        return
    seed_text = ", ".join(str(s) for s in seeds)
    page = f"""# Pace of play

Measured by `tools/pace/measure_pace.py --write docs/pace.md`: the autoplayer (docs/autoplay.md)
plays a new game with each profile over seeds {seed_text}, for at most {args.minutes:g} minutes of
game time each, and this table gives the game time (minutes:seconds) at which each milestone was
reached. "reached" counts the runs that got there; the median is shown when at least half did.

{text}

"""
    page += ("Every target is met.\n" if not missed else
             "Targets missed in this measurement:\n\n" + "\n".join(f"- {m}" for m in missed) + "\n")
    old_page = ""
    if os.path.exists(args.write):
        with open(args.write, encoding="utf-8") as f:
            old_page = f.read()
    page += "\n" + moved_text(old_page, text) + (" " + args.note if args.note else "") + "\n"
    page += chest_text()
    page += """
## Reading it
- *sensible* follows the tutorial, gathers, hunts, sells, takes and hands in tasks, shakes fruit
  trees, fishes now and then, unlocks, upgrades drones and watches rewarded adverts.
- *wander* only fells trees, breaks stones, sells and unlocks: it shows that gathering alone carries
  a player through the game.
- The levers are the tables: the drops of trees and stones (`Store_DropConfig` 1 to 4), sale prices
  (`Store_ItemConfig.Money`), task rewards, building costs (`Store_BuildingConfig`), drone costs
  (`Store_DroneLevelConfig`), link-point prices (the level's `IslandLinkPoint.cost`) and growth
  times (`Store_ProductionConfig.Period`), and the chest settings above. Change one, rerun the
  command, and compare: a small change moves single runs a lot (a chest or a task a minute earlier
  changes what comes next), so read the medians.
"""
    with open(args.write, "w", encoding="utf-8") as f:
        f.write(page)
    print(text)
    for m in missed:
        print(m)


if __name__ == "__main__":
    main()
