// The browser side of the game's runtime, compiled into tarnwick.js ahead of emscripten's own
// code: the save folder kept in IndexedDB, and the sound started at the first touch or key.

Module["preRun"] = Module["preRun"] || [];

// The save folder. /save is emscripten's IDBFS: files in memory, copied to and from IndexedDB
// by FS.syncfs. It is filled from IndexedDB before the game starts, and copied back whenever the
// game syncs a file there: SQLite syncs the save at every commit, so every save is followed by
// a copy to IndexedDB. Nothing waits for the page's unload.
Module["preRun"].push(function keepSaveInBrowser() {
  var dir = "/save";
  var EIO = 29;  // WASI's EIO, what a failed fsync() returns
  var state = { synced: 0, failed: 0, running: false, again: false, broken: false, lastError: "" };
  Module["saveSync"] = state;

  function report(err) {
    var text = String(err && (err.message || err.name) || err);
    state.lastError = text;
    console.log("[error] the save could not be copied to the browser's storage: " + text);
  }

  function sync() {
    if (state.running) {
      state.again = true;  // a write came during a copy: copy again after it
      return;
    }
    state.running = true;
    FS.syncfs(false, function (err) {
      state.running = false;
      if (err) {
        state.failed++;
        state.broken = true;
        report(err);
      } else {
        state.synced++;
        state.broken = false;
      }
      if (state.again) {
        state.again = false;
        sync();
      }
    });
  }

  var scheduled = false;
  function syncSoon() {
    // Once the running call (the frame that committed) has returned: the commit is then whole.
    if (scheduled) return;
    scheduled = true;
    Promise.resolve().then(function () {
      scheduled = false;
      sync();
    });
  }

  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  // A file synced under /save: the copy is started; while the last copy failed, the sync fails
  // as a disk's would, so the game's commit fails and the player is told, as on the desktop.
  // (The operations of MEMFS's files, and so IDBFS's, are those of the table MEMFS made when it
  // made its first file, which the mount above has done.)
  MEMFS.ops_table.file.stream.fsync = function (stream) {
    if (!stream.node || stream.node.mount.type !== IDBFS) return 0;
    syncSoon();
    return state.broken ? EIO : 0;
  };

  addRunDependency("save-from-indexeddb");
  FS.syncfs(true, function (err) {
    if (err) {
      // Private windows and blocked storage: the game plays on, and its first save says so.
      state.broken = true;
      report(err);
    }
    removeRunDependency("save-from-indexeddb");
  });
});

// Browsers let a page make sound only after a touch, click or key. SDL opens its output during the
// loading screen and resumes it at the first touchstart, mousedown or keydown; but a touchstart
// does not count as the gesture (a finger's touchend does), so on a phone that first try fails
// and SDL does not try again. This goes on trying at each gesture until the sound runs. Nothing
// is said about sound before then.
(function resumeSoundOnGesture() {
  if (typeof window === "undefined") return;
  var kinds = ["pointerup", "touchend", "keydown", "mousedown"];
  function resume() {
    var sdl = Module["SDL2"];
    var context = sdl && sdl.audioContext;
    if (context && context.state === "suspended") context.resume();
    if (context && context.state !== "suspended") {
      kinds.forEach(function (k) { window.removeEventListener(k, resume, true); });
    }
  }
  kinds.forEach(function (k) { window.addEventListener(k, resume, true); });
})();
