// Whole-game runs of the real binary, headless, checking what it leaves in the save.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/storage/SqliteStore.h"
#include "support/GameFixture.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    std::string out;
};

/// Runs the game with `args`; stdout is returned, stderr goes to a file in the save folder.
RunResult RunGame(const std::string& args, const std::string& saveDir) {
    std::string cmd = std::string(TARNWICK_BINARY) + " " + args + " 2>" + saveDir + "/stderr.txt";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

engine::Json LastJsonLine(const std::string& out) {
    std::istringstream lines(out);
    std::string line, last;
    while (std::getline(lines, line))
        if (!line.empty() && line[0] == '{') last = line;
    return engine::Json::parse(last);
}

}  // namespace

TEST(HeadlessRun, ANewGameQuitAfter240FramesDumpsTheDefaults) {
    TempDir save;
    RunResult r = RunGame("--headless --frames 240 --save-dir " + save.Path() + " --dump-saves", save.Path());
    ASSERT_EQ(r.status, 0) << ReadFile(fs::path(save.Path()) / "stderr.txt");
    engine::Json dump = LastJsonLine(r.out);

    const auto& user = dump["UserDatas"];
    ASSERT_TRUE(user.is_object()) << r.out;
    EXPECT_EQ(user["resources"], engine::Json::parse("[10,0,0]"));
    ASSERT_EQ(user["userItemDatas"].size(), 10u);
    for (auto& slot : user["userItemDatas"]) EXPECT_EQ(slot, engine::Json::parse(R"({"id":-1,"count":0})"));
    EXPECT_EQ(user["enableMusic"], true);
    EXPECT_EQ(user["guideStep"], 0);
    EXPECT_EQ(user["guideComplete"], false);

    EXPECT_EQ(dump["MapData"]["unlockMapChunks"], engine::Json::parse("[0]"));
    EXPECT_EQ(dump["BuildingData"], engine::Json::object());
    const auto& production = dump["ProductionData"];
    ASSERT_TRUE(production.is_object());
    EXPECT_EQ(production["farmIsClearings"], engine::Json(std::vector<bool>(10, true)));
    EXPECT_EQ(production["farmStages"], engine::Json(std::vector<int>(10, 0)));

    std::string log = ReadFile(fs::path(save.Path()) / "tarnwick.log");
    EXPECT_NE(log.find("所有服务/管理器的异步加载完成"), std::string::npos);
}

TEST(HeadlessRun, ACorruptRecordIsKeptAsideAndTheGameStartsAfresh) {
    TempDir save;
    const std::string corrupt = "{\"resources\": [10, 0";  // cut off mid-write
    {
        std::string error;
        auto store = engine::SqliteStore::Open(save.Path() + "/save.db", &error);
        ASSERT_TRUE(store) << error;
        store->Set("UserDatas", corrupt);
    }
    RunResult r = RunGame("--headless --frames 240 --save-dir " + save.Path() + " --dump-saves", save.Path());
    ASSERT_EQ(r.status, 0) << ReadFile(fs::path(save.Path()) / "stderr.txt");
    engine::Json dump = LastJsonLine(r.out);
    EXPECT_EQ(dump["UserDatas"]["resources"], engine::Json::parse("[10,0,0]"));

    std::string error;
    auto store = engine::SqliteStore::Open(save.Path() + "/save.db", &error);
    ASSERT_TRUE(store) << error;
    auto aside = store->Keys("UserDatas.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(store->Get(aside[0]), corrupt);
    std::string log = ReadFile(fs::path(save.Path()) / "tarnwick.log");
    EXPECT_NE(log.find("\"UserDatas\""), std::string::npos) << "the error names the record";
}

TEST(HeadlessRun, BadArgumentsExitWithStatusTwoAndNameTheOption) {
    TempDir save;
    RunResult r = RunGame("--headless --no-such-thing --save-dir " + save.Path(), save.Path());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(ReadFile(fs::path(save.Path()) / "stderr.txt").find("--no-such-thing"), std::string::npos);
}
