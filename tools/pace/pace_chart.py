#!/usr/bin/env python3
"""Draws the pace chart: each milestone's spread over the seeds (one dot a run, red outside its
window, the bar the median) against its target window (the green band).

    pace_chart.py DATA.json OUT.png

DATA is what measure_pace.py writes: {"seeds": [...], "rows": [{"label": ..., "times": [seconds or
null, ...], "window": [earliest or null, latest or null] or null}, ...]} (window in minutes). Needs
matplotlib (Debian's python3-matplotlib; scripts/setup.sh installs it).
"""
import json
import statistics
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def main():
    data = json.load(open(sys.argv[1], encoding="utf-8"))
    rows = data["rows"]
    longest = max([t / 60 for r in rows for t in r["times"] if t is not None] + [60])
    span = max(60, -(-longest // 30) * 30)
    fig, ax = plt.subplots(figsize=(12, 0.42 * len(rows) + 1.4), dpi=100)
    for i, row in enumerate(rows):
        y = len(rows) - 1 - i
        window = row["window"]
        if window:
            lo = window[0] or 0
            hi = window[1] if window[1] is not None else span
            ax.barh(y, hi - lo, left=lo, height=0.6, color="#7CC46A", alpha=0.45, zorder=1)
        xs, ys, colours = [], [], []
        for k, t in enumerate(row["times"]):
            if t is None:
                continue
            minutes = t / 60
            ok = not window or ((window[0] is None or minutes >= window[0]) and
                                (window[1] is None or minutes <= window[1]))
            xs.append(min(minutes, span))
            ys.append(y + ((k * 7) % 11 - 5) * 0.035)
            colours.append("#3A9BD0" if ok else "#FA0C11")
        ax.scatter(xs, ys, s=16, c=colours, zorder=3, alpha=0.85)
        got = [t for t in row["times"] if t is not None]
        if got and len(got) * 2 >= len(row["times"]):
            m = statistics.median(got) / 60
            ax.plot([m, m], [y - 0.32, y + 0.32], color="#3B2A22", linewidth=2.5, zorder=4)
    ax.set_yticks(range(len(rows)))
    ax.set_yticklabels([r["label"] for r in reversed(rows)], fontsize=9)
    ax.set_xlim(0, span)
    ax.set_xlabel("minutes of play")
    ax.set_title(f"Milestones over seeds {data['seeds'][0]}-{data['seeds'][-1]}: a dot a run (red: outside "
                 "its window), the bar the median, the band the target", fontsize=10)
    ax.grid(axis="x", color="#C9A27A", linewidth=0.5)
    ax.set_facecolor("#FFF6E5")
    fig.tight_layout()
    fig.savefig(sys.argv[2])


if __name__ == "__main__":
    main()
