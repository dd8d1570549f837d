#!/usr/bin/python3
"""Figures of the browser build in headless Chromium on this machine (docs/performance.md):

  - what the page downloads: every byte the loopback server sends for one load of the page
    (compressed where the browser takes gzip, as a web server would send it);
  - the first drawn frame: from the page's navigation start to the game's "first frame drawn";
  - the frame's own time over a stretch of play at 1280x720 (the game playing itself, as
    --autoplay does): median, 90th percentile and the longest, drawing and the copy to the
    canvas included, the wait for the browser's next frame not.

    measure.py [--build build-web] [--runs 3] [--play-seconds 60]

Each run starts a fresh browser profile (nothing cached, no save). Prints one line per run and
the medians over the runs.
"""
import argparse
import functools
import os
import re
import statistics
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import browser  # noqa: E402
import serve  # noqa: E402


class CountingHandler(serve.Handler):
    def copyfile(self, source, outputfile):
        data = source.read()
        outputfile.write(data)
        with self.server.lock:
            self.server.sent[self.path] = self.server.sent.get(self.path, 0) + len(data)


def warm(directory):
    """Compresses the page's files once ahead, as a server keeps them, so no run pays for it."""
    for name in os.listdir(directory):
        path = os.path.join(directory, name)
        if name.endswith(serve.COMPRESSED) and os.path.isfile(path):
            serve.compressed(path, int(os.path.getmtime(path)))


def start_counting_server(directory):
    server = serve.Server(("127.0.0.1", 0), functools.partial(CountingHandler, directory=directory))
    server.quiet = True
    server.sent = {}
    server.lock = threading.Lock()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def one_run(build, play_seconds):
    server = start_counting_server(os.path.abspath(build))
    origin = f"http://127.0.0.1:{server.server_address[1]}"
    try:
        with browser.Chromium() as chromium:
            page = chromium.page()
            page.send("Emulation.setDeviceMetricsOverride", width=1280, height=720, deviceScaleFactor=1,
                      mobile=False)
            stamps = []
            original = page._take

            def take(message):
                if message.get("method") == "Runtime.consoleAPICalled":
                    stamps.append(message["params"].get("timestamp", 0))
                original(message)

            page._take = take
            page.send("Page.navigate", url=f"{origin}/index.html?autoplay=sensible")
            index, _ = page.wait_console(lambda l: "first frame drawn" in l, 60)
            first_frame_ms = stamps[index] - page.evaluate("performance.timeOrigin")
            page.wait_console(lambda l: "window open: UI_ControlMenu" in l, 60)
            page.pump(1)
            with server.lock:
                downloaded = sum(server.sent.values())
                files = dict(server.sent)
            page.evaluate("Module.ccall('TarnwickReportFrameTimes', null, [], [])")
            start = len(page.console)
            page.pump(play_seconds)
            page.evaluate("Module.ccall('TarnwickReportFrameTimes', null, [], [])")
            _, line = page.wait_console(lambda l: re.search(r"frames \d+ median", l) is not None, 10, start)
            m = re.search(r"frames (\d+) median ([\d.]+) p90 ([\d.]+) max ([\d.]+)", line)
            return {
                "downloaded": downloaded,
                "files": files,
                "first_frame_ms": first_frame_ms,
                "frames": int(m.group(1)),
                "median_ms": float(m.group(2)),
                "p90_ms": float(m.group(3)),
                "max_ms": float(m.group(4)),
            }
    finally:
        server.shutdown()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build-web")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--play-seconds", type=float, default=60)
    args = parser.parse_args()
    warm(os.path.abspath(args.build))
    runs = []
    for k in range(args.runs):
        r = one_run(args.build, args.play_seconds)
        runs.append(r)
        print(f"run {k + 1}: downloaded {r['downloaded'] / 1e6:.2f} MB, first frame {r['first_frame_ms']:.0f} ms "
              f"after opening, {r['frames']} frames in {args.play_seconds:.0f} s: median {r['median_ms']:.2f} ms, "
              f"p90 {r['p90_ms']:.2f} ms, max {r['max_ms']:.2f} ms", flush=True)
    sizes = ", ".join(f"{path.lstrip('/')} {size / 1e6:.2f} MB" for path, size in sorted(runs[0]["files"].items()))
    print(f"files: {sizes}")
    print(f"medians over {len(runs)} runs: downloaded {statistics.median(r['downloaded'] for r in runs) / 1e6:.2f} MB, "
          f"first frame {statistics.median(r['first_frame_ms'] for r in runs):.0f} ms, frame median "
          f"{statistics.median(r['median_ms'] for r in runs):.2f} ms, p90 "
          f"{statistics.median(r['p90_ms'] for r in runs):.2f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
