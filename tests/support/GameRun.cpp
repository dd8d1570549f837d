/*
 * Starts the game through a shell, drains its standard output from a pipe, and reads the standard
 * error back from a file in the save directory once the process has ended. A scripted run first
 * writes its script into that directory and then takes the same path. The JSON helpers work on the
 * captured output: one picks the dump out of it, the other looks up a record in that dump.
 */
#include "support/GameRun.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/storage/SqliteStore.h"
#include "support/GameFixture.h"

GameRun RunGame(const std::string& args, const std::string& saveDir) {
    const std::string errFile = saveDir + "/stderr.txt";
    const std::string cmd = std::string(TARNWICK_BINARY) + " " + args + " 2>" + errFile;
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // pclose waits for the process and yields a wait status, not an exit code: on Linux an exit
    // with 3 arrives as 768 until WEXITSTATUS unpacks it.
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = ReadTextFile(errFile);
    return r;
}

std::string ReadTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

engine::Json LastJsonLine(const std::string& out) {
    std::istringstream lines(out);
    std::string line, last;
    while (std::getline(lines, line))
        if (!line.empty() && line[0] == '{') last = line;
    auto parsed = engine::ParseJson(last);
    return parsed ? *parsed : engine::Json();
}

engine::Json DumpRecord(const engine::Json& dump, const std::string& key) {
    if (!dump.is_object() || !dump.contains(key)) return engine::Json();
    const engine::Json& r = dump[key];
    if (!r.is_string()) return r;
    // A record held as text is parsed a second time: "{\"a\":1}" becomes the object {"a":1}.
    auto parsed = engine::ParseJson(r.get<std::string>());
    return parsed ? *parsed : engine::Json();
}

GameRun RunScript(const TempDir& save, const std::string& script, const std::string& extra) {
    save.Write("play.txt", script);
    return RunGame(
        "--headless --seed 7 --save-dir " + save.Path() + " --script " + save.Path() + "/play.txt " + extra,
        save.Path());
}

bool XvfbRunAvailable() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

void SeedRecord(const std::string& saveDir, const std::string& key, const std::string& json) {
    std::string error;
    auto store = engine::SqliteStore::Open(saveDir + "/save.db", &error);
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(store) << error;
    store->Set(key, json);
}
