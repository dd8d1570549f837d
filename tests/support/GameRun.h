#pragma once
// Runs the real game binary for whole-game tests and reads what it leaves behind.
#include <filesystem>
#include <string>

#include "engine/core/Json.h"

class TempDir;

struct GameRun {
    int status = -1;  ///< the exit status; -1 when the game did not end normally
    std::string out;  ///< stdout
    std::string err;  ///< stderr
};

/// Runs build/tarnwick with `args`; stderr goes to `saveDir`/stderr.txt and into the result.
GameRun RunGame(const std::string& args, const std::string& saveDir);
/// The whole text of a file, or "" when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& path);
/// The last line of `out` that starts with "{", parsed (null when there is none): the save dump.
engine::Json LastJsonLine(const std::string& out);
/// One record of a save dump, whether the dump holds it as an object or as its JSON text (null
/// when it is absent or not JSON).
engine::Json DumpRecord(const engine::Json& dump, const std::string& key);
/// Runs the game headless with seed 7 on `script`, written to `save`/play.txt first; `extra`
/// arguments follow (--dump-saves, --content DIR, ...).
GameRun RunScript(const TempDir& save, const std::string& script, const std::string& extra = "");
/// True when xvfb-run is installed (the tests that open a window skip without it).
bool XvfbRunAvailable();
/// Writes one record into the save in `saveDir` before a run, as an earlier session would have
/// left it.
void SeedRecord(const std::string& saveDir, const std::string& key, const std::string& json);
