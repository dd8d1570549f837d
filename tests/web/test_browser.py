#!/usr/bin/python3
"""The browser build played in headless Chromium, driven over the DevTools protocol.

Starts build-web/ from a loopback server, seeds the browser's storage with a save the desktop
game wrote (goods in the backpack), and checks, in order:

  - the page loads, the loading bar moves and the HUD appears;
  - a finger on the joystick walks the player, and while it still holds the stick a second finger
    presses the backpack button, which opens the backpack;
  - a held mouse button on the joystick walks the player into the shop, which buys the goods;
  - a key opens the backpack and another closes it;
  - hidden behind another tab, the game stops its frames and saves at once;
  - the save is kept: after a reload the gold and the player's place are back, and the desktop
    game reads the browser's save;
  - at a phone's size, portrait then landscape, every HUD button lies inside the page
    (screenshots of both are written for a person to look at);
  - the remote configuration comes by the browser's fetch from another origin that allows it by
    CORS, and one that does not is reported and the defaults kept;
  - with the browser's storage refused the player is told the progress cannot be kept.

    test_browser.py --build build-web --desktop build/tarnwick [--shots DIR]

Prints one line per check and "browser: N passed, N failed" last; exits 1 when one failed. A
missing browser or toolchain is a failure, not a skip: scripts/setup.sh installs both.
"""
import argparse
import base64
import http.server
import json
import math
import os
import re
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "web"))

import browser  # noqa: E402
import serve  # noqa: E402

# Goods the shop buys (item 1001 sells for 2 gold each), put in the first backpack slot.
SEEDED_GOODS = {"id": 1001, "count": 5}
HUD = "UI_ControlMenu"


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Game:
    """The page of the game in one Chromium tab, and what it says on its console."""

    def __init__(self, page, origin):
        self.page = page
        self.origin = origin

    # ---- the game's own reports ----------------------------------------------------------------
    def _report(self, function, argument, end):
        start = len(self.page.console)
        self.page.evaluate(f"Module.ccall({json.dumps(function)}, null, ['string'], [{json.dumps(argument)}])")
        index, _ = self.page.wait_console(lambda l: l.endswith(end), 10, start)
        return [l.split("] ", 1)[-1] for l in self.page.console[start:index]]

    def objects(self, name):
        """World positions (x, y) of the active objects named `name`; widgets as page rects."""
        found = []
        for line in self._report("TarnwickReportObjects", name, "objects end"):
            parts = line.split()
            if parts[0] == "object" and parts[1] == name:
                found.append(("object", tuple(float(v) for v in parts[2:4])))
            elif parts[0] == "widget" and parts[1] == name:
                found.append(("widget", tuple(float(v) for v in parts[2:6])))
        return found

    def position(self, name):
        places = [p for kind, p in self.objects(name) if kind == "object"]
        check(places, f"no active object named {name}")
        return places[0]

    def widget(self, name):
        rects = [r for kind, r in self.objects(name) if kind == "widget"]
        check(rects, f"no widget named {name} is shown")
        return rects[0]

    def buttons(self, under=HUD):
        """{name: (x, y, w, h, interactable)} of the shown controls under `under`."""
        found = {}
        for line in self._report("TarnwickReportButtons", under, "buttons end"):
            parts = line.split()
            if parts[0] == "button":
                found[parts[1]] = tuple(float(v) for v in parts[2:6]) + (parts[6] == "1",)
        return found

    def wait_line(self, pattern, timeout, start=0):
        regex = re.compile(pattern)
        return self.page.wait_console(lambda l: regex.search(l) is not None, timeout, start)

    # ---- the save --------------------------------------------------------------------------------
    def save_now(self):
        """A focus loss, as when the player switches away: a save occasion. Waits until the copy
        of the save into IndexedDB that follows a changed save is done, and returns the records.
        (An occasion that changed nothing writes nothing, and nothing is copied.)"""
        self.page.evaluate("window.dispatchEvent(new FocusEvent('blur'))")
        self.page.pump(0.3)
        end = time.monotonic() + 10
        while self.page.evaluate("Module.saveSync.running || Module.saveSync.again"):
            check(time.monotonic() < end, "the copy of the save to IndexedDB did not end within 10 s")
            self.page.pump(0.05)
        check(not self.page.evaluate("Module.saveSync.broken"),
              "the copy to IndexedDB failed: " + str(self.page.evaluate("Module.saveSync.lastError")))
        self.page.evaluate("window.dispatchEvent(new FocusEvent('focus'))")
        return self.records()

    def save_files(self):
        """{name: bytes} of the save: save.db and, while it has one, its write-ahead log."""
        found = self.page.evaluate("""(() => {
            const out = {};
            for (const name of ['save.db', 'save.db-wal']) {
                const path = '/save/' + name;
                if (!FS.analyzePath(path).exists) continue;
                const bytes = FS.readFile(path);
                let s = '';
                for (let i = 0; i < bytes.length; i += 8192)
                    s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
                out[name] = btoa(s);
            }
            return out;
        })()""")
        return {name: base64.b64decode(text) for name, text in found.items()}

    def records(self):
        return read_records(self.save_files())

    # ---- input -----------------------------------------------------------------------------------
    def touch(self, kind, points):
        self.page.send("Input.dispatchTouchEvent", type=kind,
                       touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in points.items()])

    def mouse(self, kind, x, y, held):
        self.page.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                       buttons=1 if held else 0, clickCount=1 if kind != "mouseMoved" else 0)

    def key(self, key, code, key_code):
        for kind in ("keyDown", "keyUp"):
            self.page.send("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                           windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)
            self.page.pump(0.1)

    def steer(self, press, move, release, target, until, seconds=20):
        """Holds the joystick (through `press` and `move`) and walks the player towards the
        object named `target` in short pushes, the stick back at its centre between them (still
        held), until `until()` is true. Returns the stick's centre, the stick still held; lets go
        (`release`) only when it fails."""
        stick = self.widget("Joystick")
        centre = (stick[0] + stick[2] / 2, stick[1] + stick[3] / 2)
        radius = stick[2] * 0.45
        press(centre)
        end = time.monotonic() + seconds
        aim = self.position(target)
        try:
            while not until():
                check(time.monotonic() < end, f"the player did not reach {target} within {seconds} s")
                at = self.position("Player")
                dx, dy = aim[0] - at[0], aim[1] - at[1]
                length = math.hypot(dx, dy) or 1
                # World y grows upwards, the page's downwards. Shorter pushes nearer the target.
                move((centre[0] + dx / length * radius, centre[1] - dy / length * radius))
                self.page.pump(min(0.25, max(0.04, length / 12)))
                move(centre)
                self.page.pump(0.05)
            return centre
        except BaseException:
            release()
            raise


def start_config_server(cors):
    """A remote configuration server on the loopback, answering with CORS headers or without."""
    asked = []

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            asked.append(self.path)
            body = json.dumps({"code": 0, "data": {"DroneAD": 1}}).encode()
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            if cors:
                self.send_header("Access-Control-Allow-Origin", "*")
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.asked = asked
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def write_save(files, folder):
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def read_records(files):
    with tempfile.TemporaryDirectory() as folder:
        write_save(files, folder)
        db = sqlite3.connect(os.path.join(folder, "save.db"))
        try:
            return {k: json.loads(v) for k, v in db.execute("SELECT key, value FROM kv")}
        finally:
            db.close()


def desktop_save(desktop, folder):
    """A new game's save from the desktop build, with goods in the first backpack slot."""
    subprocess.run([desktop, "--headless", "--frames", "30", "--save-dir", folder], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    path = os.path.join(folder, "save.db")
    db = sqlite3.connect(path)
    user = json.loads(db.execute("SELECT value FROM kv WHERE key = 'UserDatas'").fetchone()[0])
    user["userItemDatas"][0] = SEEDED_GOODS
    db.execute("UPDATE kv SET value = ? WHERE key = 'UserDatas'", (json.dumps(user),))
    db.commit()
    db.close()
    with open(path, "rb") as f:
        return f.read()


def seed_browser_storage(page, origin, data):
    """Puts `data` in the browser's storage as the page's /save/save.db (IDBFS's own layout: one
    database per mount point, a record per file), from another page of the same origin."""
    page.send("Page.navigate", url=f"{origin}/wqy-microhei-copyright.txt")
    page.pump(1)
    result = page.evaluate("""(async (text) => {
        const bytes = Uint8Array.from(atob(text), c => c.charCodeAt(0));
        const db = await new Promise((ok, no) => {
            const r = indexedDB.open('/save', 21);
            r.onupgradeneeded = () => {
                const store = r.result.createObjectStore('FILE_DATA');
                store.createIndex('timestamp', 'timestamp', {unique: false});
            };
            r.onsuccess = () => ok(r.result);
            r.onerror = () => no(r.error);
        });
        const tx = db.transaction(['FILE_DATA'], 'readwrite');
        tx.objectStore('FILE_DATA').put({timestamp: new Date(), mode: 33188, contents: bytes}, '/save/save.db');
        await new Promise((ok, no) => { tx.oncomplete = ok; tx.onerror = () => no(tx.error); });
        db.close();
        return 'seeded';
    })(%s)""" % json.dumps(base64.b64encode(data).decode()))
    check(result == "seeded", f"could not seed the browser's storage: {result}")


def open_game(game, width, height, mobile=False):
    page = game.page
    page.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
              deviceScaleFactor=3 if mobile else 1, mobile=mobile)
    page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    start = len(page.console)
    page.send("Page.navigate", url=f"{game.origin}/index.html")
    return start


def wait_for_hud(game, start, timeout=60):
    game.wait_line(r"window open: " + HUD, timeout, start)
    return game.wait_line(r"loading: \d+ of \d+ loaded \(100%\)", 5, start)


def guide_step(game, start=0):
    steps = [int(m.group(1)) for l in game.page.console[start:]
             for m in [re.search(r"guide pointer: step (\d+)", l)] if m]
    return steps[-1] if steps else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build-web")
    parser.add_argument("--desktop", default="build/tarnwick")
    parser.add_argument("--shots", default=None, help="where the screenshots go (default BUILD/browser-shots)")
    args = parser.parse_args()
    shots = args.shots or os.path.join(args.build, "browser-shots")
    os.makedirs(shots, exist_ok=True)

    results = []

    def step(name, fn):
        if results and not results[-1][1]:
            results.append((name, False, "not run: an earlier check failed"))
            print(f"FAIL {name}: not run, an earlier check failed", flush=True)
            return
        started = time.monotonic()
        try:
            fn()
            results.append((name, True, ""))
            print(f"ok   {name} ({time.monotonic() - started:.1f} s)", flush=True)
        except Exception as e:  # noqa: BLE001 - every failure is reported the same way
            detail = str(e) if isinstance(e, (Failure, browser.BrowserError)) else traceback.format_exc()
            results.append((name, False, detail))
            print(f"FAIL {name}: {detail}", flush=True)

    for needed in ("index.html", "tarnwick.js", "tarnwick.wasm", "tarnwick.worker.js", "tarnwick.data"):
        if not os.path.exists(os.path.join(args.build, needed)):
            print(f"FAIL the page is built: {needed} is missing in {args.build} (make web)")
            print("browser: 0 passed, 1 failed")
            return 1

    server = serve.start(os.path.abspath(args.build))
    origin = f"http://127.0.0.1:{server.server_address[1]}"
    state = {}
    work = tempfile.mkdtemp(prefix="tarnwick-browser-test-")
    try:
        with browser.Chromium() as chromium:
            game = Game(chromium.page(), origin)

            def loads():
                seed_browser_storage(game.page, origin, desktop_save(args.desktop, work))
                start = open_game(game, 1280, 720)
                wait_for_hud(game, start)
                lines = game.page.console[start:]
                shown = [int(m.group(1)) for l in lines for m in [re.search(r"loading: \d+ of \d+ loaded \((\d+)%\)", l)] if m]
                check(len(set(shown)) >= 2 and shown == sorted(shown) and shown[0] < 100,
                      f"the loading bar did not move: {shown}")
                check(any("first frame drawn" in l for l in lines), "no first frame was reported")
                hud_at = next(i for i, l in enumerate(lines) if "window open: " + HUD in l)
                first_loading = next(i for i, l in enumerate(lines) if "loading: " in l)
                check(first_loading < hud_at, "the HUD came before the loading screen")
                state["start"] = start
                save_errors = [l for l in lines if "[error]" in l and "save" in l]
                check(not save_errors, "the save did not open: " + "; ".join(save_errors))
                # What the game writes at its first save comes from what it read.
                records = game.save_now()
                check(records["UserDatas"]["userItemDatas"][0] == SEEDED_GOODS,
                      "the desktop's save was not read: " + json.dumps(records["UserDatas"]["userItemDatas"][:2]))

            def fingers_steer_and_press():
                # One finger walks the player with the joystick; while it still holds the stick
                # pushed, a second finger presses the backpack button, which opens the backpack.
                start = len(game.page.console)
                before = game.position("Player")
                stick = game.widget("Joystick")
                centre = (stick[0] + stick[2] / 2, stick[1] + stick[3] / 2)
                pushed = (centre[0] - stick[2] * 0.4, centre[1])  # to the left, along the path
                game.touch("touchStart", {0: centre})
                game.page.pump(0.1)
                game.touch("touchMove", {0: pushed})
                game.page.pump(0.5)
                walking = game.position("Player")
                check(math.dist(before, walking) > 0.5, f"the stick did not walk the player: {before} -> {walking}")
                x, y, w, h, _ = game.buttons()["openPackerButton"]
                second = (x + w / 2, y + h / 2)
                game.touch("touchStart", {0: pushed, 1: second})
                game.page.pump(0.15)
                game.touch("touchEnd", {1: second})
                game.wait_line(r"window open: UI_Packer", 5, start)
                game.touch("touchEnd", {0: pushed})
                after = game.position("Player")
                check(after[0] < walking[0], f"the player did not walk on while the button was pressed: {walking} -> {after}")
                game.key("Escape", "Escape", 27)
                game.wait_line(r"window closed: UI_Packer", 5, start)

            def mouse_drag_sells():
                records = game.save_now()
                gold = records["UserDatas"]["resources"][0]
                held = {}

                def sold():
                    return guide_step(game) == 2

                def press(p):
                    held["at"] = p
                    game.mouse("mouseMoved", *p, held=False)
                    game.mouse("mousePressed", *p, held=True)

                def move(p):
                    held["at"] = p
                    game.mouse("mouseMoved", *p, held=True)

                def release():
                    game.mouse("mouseReleased", *held["at"], held=False)

                game.steer(press, move, release, "Shop", sold)
                release()
                game.page.pump(1.5)
                records = game.save_now()
                user = records["UserDatas"]
                check(user["resources"][0] == gold + 2 * SEEDED_GOODS["count"],
                      f"the sale did not pay: gold {gold} -> {user['resources'][0]}")
                check(user["userItemDatas"][0]["id"] == -1, "the goods are still in the backpack")
                state["gold"] = user["resources"][0]

            def keys_work():
                start = len(game.page.console)
                game.key("b", "KeyB", 66)
                game.wait_line(r"window open: UI_Packer", 5, start)
                game.key("Escape", "Escape", 27)
                game.wait_line(r"window closed: UI_Packer", 5, start)

            def hidden_tab_pauses_and_saves():
                # Another tab in front hides the page: no more animation frames, yet the pause and
                # its save happen at once, as when a desktop window is minimised.
                game.page.send("Input.dispatchKeyEvent", type="keyDown", key="ArrowLeft", code="ArrowLeft",
                               windowsVirtualKeyCode=37, nativeVirtualKeyCode=37)
                game.page.pump(0.4)
                game.page.send("Input.dispatchKeyEvent", type="keyUp", key="ArrowLeft", code="ArrowLeft",
                               windowsVirtualKeyCode=37, nativeVirtualKeyCode=37)
                game.page.pump(0.3)
                place = game.position("Player")
                before = game.records()["UserDatas"]
                check(math.dist(place, (before["playerPositionX"], before["playerPositionY"])) > 0.1,
                      "the player did not walk away from the saved place before the tab was hidden")
                game.page.evaluate("Module.ccall('TarnwickReportFrameTimes', null, [], [])")
                front = game.page.send("Target.createTarget", url="about:blank")
                try:
                    game.page.pump(1.0)
                    check(game.page.evaluate("document.visibilityState") == "hidden", "the page was not hidden")
                    start = len(game.page.console)
                    game.page.evaluate("Module.ccall('TarnwickReportFrameTimes', null, [], [])")
                    _, line = game.wait_line(r"frames \d+", 5, start)
                    frames = int(re.search(r"frames (\d+)", line).group(1))
                    check(frames <= 2, f"the hidden page went on running frames: {line}")
                    user = game.records()["UserDatas"]
                    saved = (user["playerPositionX"], user["playerPositionY"])
                    check(math.dist(saved, place) < 0.05, f"the pause saved the player at {saved}, not at {place}")
                    check(not game.page.evaluate("Module.saveSync.running || Module.saveSync.again"),
                          "the copy to IndexedDB did not finish while hidden")
                finally:
                    game.page.send("Target.closeTarget", targetId=front["targetId"])
                    game.page.pump(0.5)

            def save_survives_reload():
                records = game.save_now()
                user = records["UserDatas"]
                place = (user["playerPositionX"], user["playerPositionY"])
                check(user["resources"][0] == state["gold"], "the gold changed before the reload")
                start = len(game.page.console)
                game.page.send("Page.reload", ignoreCache=True)
                wait_for_hud(game, start)
                game.page.pump(0.5)
                at = game.position("Player")
                check(math.dist(at, place) < 0.05, f"the player is not where the save left it: {at}, saved {place}")
                again = game.save_now()["UserDatas"]
                check(again["resources"][0] == state["gold"],
                      f"the gold after the reload is {again['resources'][0]}, not {state['gold']}")
                # The same records, readable by the desktop game.
                folder = os.path.join(work, "from-browser")
                write_save(game.save_files(), folder)
                dumped = subprocess.run([args.desktop, "--headless", "--frames", "1", "--save-dir", folder,
                                         "--dump-saves"], capture_output=True, text=True, timeout=120)
                check(dumped.returncode == 0, f"the desktop game could not open the browser's save: {dumped.stderr}")
                desktop_user = json.loads(dumped.stdout.strip().splitlines()[-1])["UserDatas"]
                check(desktop_user["resources"][0] == state["gold"], "the desktop reads another gold")

            def phone(width, height, name):
                def run():
                    game.page.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                                   deviceScaleFactor=3, mobile=True)
                    game.page.pump(1.5)
                    size = game.page.evaluate("[innerWidth, innerHeight, Module.canvas.width, Module.canvas.height]")
                    check(size == [width, height, width, height], f"the canvas does not fill the page: {size}")
                    shot = game.page.send("Page.captureScreenshot", format="png")
                    with open(os.path.join(shots, f"{name}.png"), "wb") as f:
                        f.write(base64.b64decode(shot["data"]))
                    buttons = game.buttons()
                    check(len(buttons) >= 5, f"the HUD shows too few buttons: {sorted(buttons)}")
                    outside = {n: b[:4] for n, b in buttons.items()
                               if b[0] < 0 or b[1] < 0 or b[0] + b[2] > width + 0.5 or b[1] + b[3] > height + 0.5}
                    check(not outside, f"HUD buttons outside the {width}x{height} page: {outside}")
                return run

            def remote_configuration_by_fetch():
                # The configuration server is another origin than the page: the browser's fetch
                # gets its answer where it allows the page by CORS, and the game falls back to its
                # defaults, saying why, where it does not.
                for cors in (True, False):
                    config = start_config_server(cors)
                    url = f"http://127.0.0.1:{config.server_address[1]}"
                    added = game.page.send("Page.addScriptToEvaluateOnNewDocument", source="""
                        Object.defineProperty(window, 'Module', {configurable: true,
                            set(m) { m.arguments.push('--remote-config-url', %s);
                                     Object.defineProperty(window, 'Module', {value: m, writable: true}); }});
                    """ % json.dumps(url))
                    try:
                        start = len(game.page.console)
                        game.page.send("Page.reload", ignoreCache=True)
                        wait_for_hud(game, start)
                        if cors:
                            _, line = game.wait_line(r"获取的Bms|获取Bms失败", 10, start)
                            check("获取的Bms" in line and "DroneAD" in line, f"the configuration was not used: {line}")
                            check(config.asked and "/common/config/info?version=" in config.asked[0],
                                  f"the server was asked {config.asked}")
                        else:
                            _, line = game.wait_line(r"获取的Bms|获取Bms失败", 10, start)
                            check("获取Bms失败" in line and "CORS" in line,
                                  f"a refused answer was not reported as such: {line}")
                    finally:
                        game.page.send("Page.removeScriptToEvaluateOnNewDocument", identifier=added["identifier"])
                        config.shutdown()
                state["config_from"] = start

            def refused_storage_is_told():
                # As in a private window or with the storage full: IndexedDB refuses the page. The
                # game plays on a save in memory and says so as the desktop does of a save folder
                # it cannot write.
                game.page.send("Emulation.setDeviceMetricsOverride", width=1280, height=720,
                               deviceScaleFactor=1, mobile=False)
                added = game.page.send("Page.addScriptToEvaluateOnNewDocument", source="""
                    IDBFactory.prototype.open = function () {
                        throw new DOMException('refused by the test', 'QuotaExceededError'); };""")
                try:
                    start = len(game.page.console)
                    game.page.send("Page.reload", ignoreCache=True)
                    wait_for_hud(game, start)
                    game.page.evaluate("window.dispatchEvent(new FocusEvent('blur'))")
                    _, line = game.wait_line(r"save toast \d+", 10, start)
                    desktop_key = "save toast 20091"  # the desktop's toast of an unwritable save folder
                    check(desktop_key in line, f"another toast than a failed save's: {line}")
                    game.page.evaluate("window.dispatchEvent(new FocusEvent('focus'))")
                finally:
                    game.page.send("Page.removeScriptToEvaluateOnNewDocument", identifier=added["identifier"])
                state["refused_from"] = start

            def nothing_went_wrong():
                # Up to the remote configuration, whose refused answer is the point of its check.
                lines = game.page.console[:state.get("config_from", len(game.page.console))]
                bad = [l for l in lines
                       if l.startswith("uncaught") or ("[error]" in l and "异步加载完成" not in l)
                       or ("toast" in l and ("sound" in l or "audio" in l))]
                check(not bad, "errors on the console:\n  " + "\n  ".join(bad[:20]))

            step("the page loads, its loading bar moves and the HUD appears", loads)
            step("a finger steers on the joystick while a second one presses a button",
                 fingers_steer_and_press)
            step("a mouse drag on the joystick walks into the shop, which buys the goods", mouse_drag_sells)
            step("keys open and close the backpack", keys_work)
            step("a hidden tab pauses the game and saves at once", hidden_tab_pauses_and_saves)
            step("after a reload the gold and the player's place are back", save_survives_reload)
            step("a phone held upright (390x844): the HUD is whole", phone(390, 844, "phone-portrait"))
            step("the phone turned (844x390): the HUD is whole", phone(844, 390, "phone-landscape"))
            step("no errors on the console", nothing_went_wrong)
            step("the remote configuration comes by fetch, from another origin where CORS allows it",
                 remote_configuration_by_fetch)
            step("storage refused (a private window, a full disk): the player is told", refused_storage_is_told)
            with open(os.path.join(shots, "console.txt"), "w") as f:
                f.write("\n".join(game.page.console) + "\n")
    except browser.BrowserError as e:
        results.append(("the browser starts", False, str(e)))
        print(f"FAIL the browser starts: {e}")
    finally:
        server.shutdown()

    passed = sum(1 for _, ok, _ in results if ok)
    failed = len(results) - passed
    print(f"screenshots and the page's console in {shots}")
    print(f"browser: {passed} passed, {failed} failed")
    return 0 if failed == 0 and passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
