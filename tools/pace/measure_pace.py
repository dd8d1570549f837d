#!/usr/bin/env python3
"""Measures the pace of the game: plays it with the autoplayer over seeds and profiles and prints
(or writes) the table of milestones against their target windows, seed by seed.

    tools/pace/measure_pace.py                     # both profiles, seeds 1-25, table to stdout
    tools/pace/measure_pace.py --write docs/pace.md --chart docs/pace.png
    tools/pace/measure_pace.py --profiles sensible --seeds 7 --minutes 30
    tools/pace/measure_pace.py --reports /tmp/a   # keeps every run's report and log (diff two builds)
    tools/pace/measure_pace.py --keep-playing 240 --write-keep docs/pace.md   # the long-play report

Each run is `build/tarnwick --headless --autoplay PROFILE --seed N --frames F` in a fresh save
folder; the runs go in parallel. A milestone a run never reached counts as missing (shown as
"-" in its min/max, and the median is taken only when at least half of the runs reached it).
A target holds when at least 20 of 25 runs (four in five) reach the milestone inside its window.
A run that stalled (the autoplayer saw no milestone and no change of gold, wood or stone for five
minutes of play) fails the command.
"""
import argparse
import concurrent.futures
import json
import math
import os
import re
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

MILESTONES = ["first sale", "farm unlocked", "island 1 open", "pasture unlocked", "island 2 open",
              "island 3 open", "island 4 open", "island 5 open", "every building unlocked",
              "every island open", "all tasks done"]
# Targets in minutes of play (the content direction): (profile, milestone) -> text, earliest,
# latest (None: no bound on that side). "About" allows 15 % either way.
ABOUT = 0.15


def about(minutes):
    return (f"about {minutes}:00", minutes * (1 - ABOUT), minutes * (1 + ABOUT))


TARGETS = {
    ("sensible", "first sale"): ("within 2:00", None, 2),
    ("sensible", "farm unlocked"): ("within 10:00", None, 10),
    ("sensible", "island 1 open"): ("5:00 to 8:00", 5, 8),
    ("sensible", "island 2 open"): ("20:00 to 25:00", 20, 25),
    ("sensible", "island 3 open"): about(40),
    ("sensible", "island 4 open"): about(60),
    ("sensible", "island 5 open"): about(85),
    ("sensible", "every building unlocked"): about(120),
    ("sensible", "every island open"): ("within about 120:00", None, 120 * (1 + ABOUT)),
    ("sensible", "all tasks done"): ("within about 120:00", None, 120 * (1 + ABOUT)),
    ("wander", "island 1 open"): ("within 12:00", None, 12),
    ("wander", "every building unlocked"): ("within 4 hours", None, 240),
    ("wander", "every island open"): ("within 4 hours", None, 240),
}
# A target holds when at least this share of the runs lands inside its window.
INSIDE_SHARE = 0.8


def clock(seconds):
    if seconds is None:
        return "-"
    s = int(seconds)
    return f"{s // 60}:{s % 60:02d}"


def run(binary, profile, seed, minutes, keep=None, extra=()):
    with tempfile.TemporaryDirectory(prefix="tarnwick-pace-") as save:
        report = os.path.join(save, "report.json")
        cmd = [binary, "--headless", "--autoplay", profile, "--seed", str(seed),
               "--frames", str(int(minutes * 60 * 60)), "--save-dir", save, "--autoplay-report", report, *extra]
        done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if done.returncode != 0:
            raise RuntimeError(f"{' '.join(cmd)} exited with {done.returncode}: {done.stdout[-2000:].strip()}")
        with open(report, encoding="utf-8") as f:
            text = f.read()
        data = json.loads(text)
        if keep:
            with open(os.path.join(keep, f"{profile}-{seed}.json"), "w", encoding="utf-8") as f:
                f.write(text)
            with open(os.path.join(keep, f"{profile}-{seed}.log"), "w", encoding="utf-8") as f:
                f.write(done.stdout)
    data["log"] = done.stdout
    return profile, seed, data


def inside(seconds, target):
    _, earliest, latest = target
    if seconds is None:
        return False
    return (earliest is None or seconds >= earliest * 60) and (latest is None or seconds <= latest * 60)


def table(results, profiles, seeds):
    lines = ["| profile | milestone | target | median | min | max | reached | inside |",
             "|---|---|---|---|---|---|---|---|"]
    for profile in profiles:
        for name in MILESTONES:
            if profile == "wander" and name == "all tasks done":
                continue
            times = [results[(profile, s)].get(name) for s in seeds]
            got = sorted(t for t in times if t is not None)
            median = statistics.median(got) if len(got) * 2 >= len(times) and got else None
            target = TARGETS.get((profile, name))
            held = f"{sum(inside(t, target) for t in times)}/{len(times)}" if target else ""
            lines.append(f"| {profile} | {name} | {target[0] if target else ''} | {clock(median)} | "
                         f"{clock(got[0] if got else None)} | {clock(got[-1] if got else None)} | "
                         f"{len(got)}/{len(times)} | {held} |")
    return "\n".join(lines)


def misses(results, profiles, seeds, stalls=()):
    out = []
    for (profile, name), target in TARGETS.items():
        if profile not in profiles:
            continue
        times = [results[(profile, s)].get(name) for s in seeds]
        held = sum(inside(t, target) for t in times)
        if held < INSIDE_SHARE * len(times):
            outside = ", ".join(f"{s} ({clock(t)})" for s, t in zip(seeds, times) if not inside(t, target))
            out.append(f"{profile}: {name} ({target[0]}): {held} of {len(times)} runs inside; outside: {outside}")
    for profile, seed, line in stalls:
        out.append(f"{profile} seed {seed} stalled: {line}")
    return out


def rows_of(text):
    """(profile, milestone) -> (median, min, max, reached) of a table as table() writes it."""
    rows = {}
    for line in text.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) in (7, 8) and cells[0] in ("sensible", "wander"):
            rows[(cells[0], cells[1])] = tuple(cells[3:7])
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
wood or stone reward is a percentage of what the player holds, counted up to `chestHeldCeiling`
({settings.get("chestHeldCeiling", 0)}), plus `ChestResource` (50, `Store_Common`):
{f0}-{f1} % for the spilling chest (`chestFreeRange`), {a0}-{a1} % for the advert chest
(`chestAdvertRange`), which *sensible* doubles. The items come from the record (gold, wood,
stone at weights 1, 1, 1, whose draw never reaches the last: two rewards in three are gold, one
wood). A chest lives `chestLifetime`
({settings.get("chestLifetime", 30)} s), long enough to walk to. So a chest turns up every few minutes and
pays about a minute of play: a pleasant bonus, not the economy.

Why so little, and why the ceiling: a reward that grows with the gold held grows the gold with
itself (without the ceiling, four hours of play doubled the gold every 22 minutes, chests paying
99.5 % of it). The record's
own defaults (30 and 30 in 100, 20-50 % and 100-200 % doubled) paid more than play did once chests
could be reached: island 2 opened at about 6 minutes and *wander* finished near 29. With the values
above, chests bring island 2 a few minutes earlier than a game without them, and the rest of the pace
comes from gathering, selling, tasks and buildings.
"""


def chart(results, profiles, seeds, out):
    """Each milestone's spread over the seeds against its target window, drawn by pace_chart.py
    with matplotlib (this interpreter's, or Debian's python3 when this one has none)."""
    rows = []
    for profile in profiles:
        for name in MILESTONES:
            if profile == "wander" and name == "all tasks done":
                continue
            target = TARGETS.get((profile, name))
            rows.append({"label": f"{profile}: {name}", "times": [results[(profile, s)].get(name) for s in seeds],
                         "window": [target[1], target[2]] if target else None})
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False, encoding="utf-8") as f:
        json.dump({"seeds": seeds, "rows": rows}, f)
    python = sys.executable
    if subprocess.run([python, "-c", "import matplotlib"], capture_output=True).returncode != 0:
        python = "/usr/bin/python3"
    try:
        subprocess.run([python, os.path.join(os.path.dirname(os.path.abspath(__file__)), "pace_chart.py"), f.name, out],
                       check=True)
    finally:
        os.remove(f.name)


STATUS = re.compile(r"autoplay: at (\d+):(\d+) gold (-?\d+), wood (-?\d+), stone (-?\d+)(?:.*gold earned (\d+))?")
UPGRADE = re.compile(r"autoplay: upgrade drones at (\S+) for (\d+) at (\d+):(\d+)")
CHEST = re.compile(r"chest opened: kind (\d+), (-?\d+) of item (\d+)")
STOCK = re.compile(r"autoplay: stock of (\S+): (.*) at (\d+):(\d+)")


def keep_playing(binary, minutes, seed, extra=()):
    """The long play after the end: one sensible run with --autoplay-keep-playing; the gold that
    came in each hour (the autoplayer adds up every rise of the gold held: sales, tasks, chests),
    the share of it the chests gave, and what each building's stock held at the end."""
    _, _, data = run(binary, "sensible", seed, minutes, extra=("--autoplay-keep-playing", *extra))
    log = data["log"]
    hours = int(minutes // 60)
    earned = {}     # minute -> gold earned so far
    held = {}
    chests = [0] * (hours + 1)
    last_minute = 0
    for line in log.splitlines():
        m = STATUS.search(line)
        if m:
            last_minute = int(m.group(1)) + int(m.group(2)) / 60
            held[int(m.group(1))] = int(m.group(3))
            if m.group(6) is not None:
                earned[int(m.group(1))] = int(m.group(6))
            continue
        m = CHEST.search(line)
        if m and int(m.group(3)) == 0:
            count = int(m.group(2)) * (2 if m.group(1) == "1" else 1)  # sensible doubles the advert chest
            chests[min(hours, int(last_minute) // 60)] += count
    at = lambda table, minute: table[max(k for k in table if k <= minute)] if any(k <= minute for k in table) else 0
    rows = [(h + 1, at(earned, (h + 1) * 60) - at(earned, h * 60), chests[h]) for h in range(hours)]
    stocks = data.get("stocks", {})
    gold_end = held[max(held)] if held else 0
    done = next((m["seconds"] for m in data["milestones"] if m["name"] == "every building unlocked"), None)
    return rows, gold_end, stocks, data.get("stalls", []), done


def keep_text(rows, gold_end, stocks, minutes, seed, done=None):
    lines = [f"## Four hours of play (`--autoplay-keep-playing`)",
             "",
             f"`tools/pace/measure_pace.py --keep-playing {minutes:g} --write-keep docs/pace.md`: *sensible*, seed {seed},",
             "plays on after everything is done" + (f" (at {clock(done)} here)" if done else "") + ". Gold earned is every",
             "rise of the gold held, added up by the autoplayer (sales, tasks, chests; not net of what",
             "was spent); the chests' part is the gold their rewards gave (an advert chest's doubled).",
             "",
             "| hour | gold earned | a minute | from chests | chest share |",
             "|---|---|---|---|---|"]
    for h, earned, chest in rows:
        share = f"{100 * chest / earned:.0f} %" if earned > 0 else "-"
        lines.append(f"| {h} | {earned} | {earned / 60:.0f} | {chest} | {share} |")
    lines.append("")
    lines.append(f"Gold at the end: {gold_end}.")
    if rows and rows[0][1] > 0:
        lines.append(f"Hour {rows[-1][0]} earns {rows[-1][1] / rows[0][1]:.2f} times what hour 1 did.")
    if stocks:
        lines.append("")
        lines.append("Each building's stock at the end: " +
                     "; ".join(f"{name} {what}" for name, what in sorted(stocks.items())) + ".")
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "tarnwick"))
    ap.add_argument("--profiles", default="sensible,wander")
    ap.add_argument("--seeds", default=",".join(str(s) for s in range(1, 26)))
    ap.add_argument("--minutes", type=float, default=300, help="game minutes a run may last at most")
    ap.add_argument("--content", help="the content folder the game reads (default: the one it finds itself)")
    ap.add_argument("--jobs", type=int, default=max(1, min(6, (os.cpu_count() or 2) // 2)))
    ap.add_argument("--write", help="write the page (docs/pace.md) instead of printing the table")
    ap.add_argument("--chart", help="draw each milestone's spread against its target window into this PNG")
    ap.add_argument("--note", default="", help="why the figures moved, written after what moved")
    ap.add_argument("--reports", help="keep each run's report and log as PROFILE-SEED.json and .log in this folder (to compare "
                    "two builds run for run)")
    ap.add_argument("--from-reports", metavar="DIR",
                    help="write the table from the reports a run kept (--reports DIR) instead of playing; "
                         "a profile without reports there is left out")
    ap.add_argument("--keep-playing", type=float, metavar="MINUTES",
                    help="instead: one sensible run that plays on after the end for MINUTES, reported by the hour")
    ap.add_argument("--write-keep", help="with --keep-playing: put the report into this page (its own section)")
    args = ap.parse_args()
    profiles = [p for p in args.profiles.split(",") if p]
    seeds = [int(s) for s in args.seeds.split(",") if s]
    if not os.access(args.binary, os.X_OK):
        sys.exit(f"measure_pace: no game at {args.binary} (make build)")
    if args.keep_playing:
        rows, gold_end, stocks, stalls, done = keep_playing(args.binary, args.keep_playing, seeds[0],
                                                             ("--content", args.content) if args.content else ())
        text = keep_text(rows, gold_end, stocks, args.keep_playing, seeds[0], done)
        print(text)
        if args.write_keep:
            page = open(args.write_keep, encoding="utf-8").read() if os.path.exists(args.write_keep) else ""
            head = "## Four hours of play"
            if head in page:
                before = page[:page.index(head)]
                after = page[page.index(head):]
                nxt = after.find("\n## ", 3)
                page = before + text + (after[nxt + 1:] if nxt >= 0 else "")
            else:
                page = page.rstrip() + "\n\n" + text
            with open(args.write_keep, "w", encoding="utf-8") as f:
                f.write(page)
        if stalls:
            sys.exit(f"measure_pace: the long play stalled: {stalls}")
        return
    results, stalls = {}, []
    if args.from_reports:
        for profile in list(profiles):
            files = [os.path.join(args.from_reports, f"{profile}-{s}.json") for s in seeds]
            if not any(os.path.exists(f) for f in files):
                profiles.remove(profile)
                continue
            for s, f in zip(seeds, files):
                if not os.path.exists(f):
                    sys.exit(f"measure_pace: {f} is missing")
                with open(f, encoding="utf-8") as fh:
                    data = json.load(fh)
                results[(profile, s)] = {m["name"]: m["seconds"] for m in data["milestones"]}
                stalls += [(profile, s, line) for line in data.get("stalls", [])]
    pool_needed = not args.from_reports
    with concurrent.futures.ThreadPoolExecutor(args.jobs if pool_needed else 1) as pool:
        if args.reports:
            os.makedirs(args.reports, exist_ok=True)
        extra = ("--content", args.content) if args.content else ()
        jobs = [pool.submit(run, args.binary, p, s, args.minutes, args.reports, extra) for p in profiles for s in seeds
                if pool_needed]
        for job in concurrent.futures.as_completed(jobs):
            profile, seed, data = job.result()
            results[(profile, seed)] = {m["name"]: m["seconds"] for m in data["milestones"]}
            stalls += [(profile, seed, s) for s in data.get("stalls", [])]
    text = table(results, profiles, seeds)
    missed = misses(results, profiles, seeds, sorted(stalls))
    if args.chart:
        chart(results, profiles, seeds, args.chart)
    if not args.write:
        print(text)
        for m in missed:
            print(m)
        sys.exit(1 if stalls else 0)
    seed_text = ", ".join(str(s) for s in seeds)
    page = f"""# Pace of play

Measured by `tools/pace/measure_pace.py --write docs/pace.md`: the autoplayer (docs/autoplay.md)
plays a new game with each profile over seeds {seed_text}, for at most {args.minutes:g} minutes of
game time each, and this table gives the game time (minutes:seconds) at which each milestone was
reached. "reached" counts the runs that got there (the median is shown when at least half did),
"inside" the runs that got there inside the target window; a target holds when four runs in five
are inside it. "About" allows 15 % either way.

{text}

{"![Each milestone's spread over the seeds against its target window](" + os.path.relpath(args.chart, os.path.dirname(os.path.abspath(args.write))) + ")" if args.chart else ""}

"""
    page += ("Every target is met and no run stalled.\n" if not missed else
             "Targets missed in this measurement:\n\n" + "\n".join(f"- {m}" for m in missed) + "\n")
    old_page = ""
    if os.path.exists(args.write):
        with open(args.write, encoding="utf-8") as f:
            old_page = f.read()
    old_keep = ""
    if "## Four hours of play" in old_page:
        old_keep = old_page[old_page.index("## Four hours of play"):]
        nxt = old_keep.find("\n## ", 3)
        old_keep = old_keep if nxt < 0 else old_keep[:nxt + 1]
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
  command, and compare run for run (`--reports`): what moves single seeds most is the order in
  which things are bought, so each step's gold price sits above the step before it and its wood
  and stone stay small (docs/level.md, "Prices and pace").
"""
    if old_keep:
        page += "\n" + old_keep
    with open(args.write, "w", encoding="utf-8") as f:
        f.write(page)
    print(text)
    for m in missed:
        print(m)
    sys.exit(1 if stalls else 0)




if __name__ == "__main__":
    main()
