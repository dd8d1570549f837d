"""Headless Chromium driven over the DevTools protocol, for the browser build's test and figures.

Chromium is Debian's (/usr/bin/chromium, or CHROMIUM), started so that it talks to nothing but
the loopback: no background networking, component updates, sync, metrics or default apps, and a
host resolver that knows no name but the loopback's. --no-sandbox only when running as root
(Chromium refuses to start as root with its sandbox).
"""
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.request

import websocket  # Debian's python3-websocket

CHROMIUM_FLAGS = [
    "--headless",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--metrics-recording-only",
    "--disable-default-apps",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-extensions",
    "--disable-client-side-phishing-detection",
    "--disable-domain-reliability",
    "--disable-breakpad",
    "--disable-quic",
    "--disable-features=Translate,OptimizationHints,MediaRouter,AutofillServerCommunication",
    "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1",
    "--password-store=basic",
    "--use-mock-keychain",
    "--mute-audio",
]


class BrowserError(RuntimeError):
    pass


def find_chromium():
    path = os.environ.get("CHROMIUM") or shutil.which("chromium") or "/usr/bin/chromium"
    if not os.path.exists(path):
        raise BrowserError("Chromium is missing: scripts/setup.sh installs Debian's chromium")
    return path


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Page:
    """One tab: commands by name, events kept in order, console lines collected."""

    def __init__(self, ws_url, origin):
        self.ws = websocket.create_connection(ws_url, origin=origin, timeout=60)
        self.next_id = 0
        self.events = []
        self.console = []  # every console line and uncaught error, in order

    def close(self):
        self.ws.close()

    def _take(self, message):
        if "method" not in message:
            return
        self.events.append(message)
        params = message.get("params", {})
        if message["method"] == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.append(text)
        elif message["method"] == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            self.console.append("uncaught: " + str(details.get("exception", {}).get("description",
                                                                                 details.get("text"))))

    def send(self, method, **params):
        self.next_id += 1
        wanted = self.next_id
        self.ws.send(json.dumps({"id": wanted, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == wanted:
                if "error" in message:
                    raise BrowserError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._take(message)

    def pump(self, seconds):
        """Reads events for `seconds`."""
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return
            self.ws.settimeout(left)
            try:
                self._take(json.loads(self.ws.recv()))
            except websocket.WebSocketTimeoutException:
                return
            finally:
                self.ws.settimeout(60)

    def wait_console(self, predicate, timeout, start=0):
        """The first console line from index `start` on that `predicate` accepts; waits up to
        `timeout` seconds. Raises with the lines seen when none comes."""
        end = time.monotonic() + timeout
        seen = start
        while True:
            for i in range(seen, len(self.console)):
                if predicate(self.console[i]):
                    return i, self.console[i]
            seen = len(self.console)
            if time.monotonic() >= end:
                tail = "\n  ".join(self.console[-30:])
                raise BrowserError(f"no such console line within {timeout} s; the last lines:\n  {tail}")
            self.pump(min(0.2, max(0.01, end - time.monotonic())))

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression}: {result['exceptionDetails']}")
        return result.get("result", {}).get("value")


class Chromium:
    """A headless Chromium with a fresh profile, ended (and its profile removed) on close."""

    def __init__(self, width=1280, height=720, extra_flags=()):
        self.profile = tempfile.mkdtemp(prefix="tarnwick-chromium-")
        self.port = free_port()
        self.origin = f"http://127.0.0.1:{self.port}"
        flags = CHROMIUM_FLAGS + [
            f"--user-data-dir={self.profile}",
            f"--remote-debugging-port={self.port}",
            "--remote-debugging-address=127.0.0.1",
            f"--remote-allow-origins={self.origin}",
            f"--window-size={width},{height}",
            *extra_flags,
        ]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.log = open(os.path.join(self.profile, "chromium.log"), "w")
        self.process = subprocess.Popen([find_chromium(), *flags, "about:blank"], stdout=self.log,
                                        stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        self._wait_ready()

    def _json(self, path):
        with urllib.request.urlopen(f"{self.origin}{path}", timeout=5) as answer:
            return json.loads(answer.read())

    def _wait_ready(self):
        end = time.monotonic() + 30
        while time.monotonic() < end:
            if self.process.poll() is not None:
                raise BrowserError(f"Chromium ended at start (status {self.process.returncode})")
            try:
                self._json("/json/version")
                return
            except OSError:
                time.sleep(0.1)
        raise BrowserError("Chromium's DevTools did not answer within 30 s")

    def page(self):
        for target in self._json("/json/list"):
            if target.get("type") == "page":
                page = Page(target["webSocketDebuggerUrl"], self.origin)
                page.send("Runtime.enable")
                page.send("Page.enable")
                return page
        raise BrowserError("Chromium has no page")

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
