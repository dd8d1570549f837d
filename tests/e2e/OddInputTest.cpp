// Outside input the game must refuse with a message instead of crashing, hanging or running
// something empty: paths past the system's limits, scripts that are not script files, content
// folders that hold no content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Json.h"
#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace {

struct OddCase {
    const char* name;
    std::string args;  ///< after --headless --frames 5; "@" stands for the test's folder
    int status;
    std::string mustSay;  ///< a part of the message on stderr
};

std::string Expand(std::string s, const std::string& dir) {
    for (size_t at; (at = s.find('@')) != std::string::npos;) s.replace(at, 1, dir);
    return s;
}

/// A folder path under `dir` that the system can just make (4,090 bytes), with unprintable bytes in
/// it; a file in it is past the path limit.
std::string FolderAtThePathLimit(const std::string& dir) {
    std::string path = dir + "/\x1b[2J\x01";
    while (path.size() < 4090) path += "/" + std::string(std::min<size_t>(200, 4089 - path.size()), 'b');
    return path;
}

TEST(OddInput, EachIsRefusedWithItsExitStatusAndAMessage) {
    // Unprintable bytes in the long paths: a message shows them escaped, like every other path.
    const std::string longPath = "/tmp/\x1b[2J\x01" + std::string(5000, 'a');
    const std::string longLine = "wait 1 " + std::string(5000, '#');
    TempDir dir;
    const OddCase cases[] = {
        {"a save folder past the path limit", "--save-dir '" + longPath + "'", 1,
         "save folder '/tmp/\\x1b[2J\\x01a"},
        {"a save file past the path limit: the game plays on in memory",
         "--save-dir '" + FolderAtThePathLimit(dir.Path()) + "'", 0, "/\\x1b[2J\\x01/bb"},
        {"a content folder past the path limit", "--save-dir @/s --content '" + longPath + "'", 1,
         "content folder"},
        {"a script that never ends", "--save-dir @/s --script /dev/zero", 3, "not a regular file"},
        {"a script that is a folder", "--save-dir @/s --script @", 3, "folder"},
        {"a script too large", "--save-dir @/s --script @/big.txt", 3, "bytes"},
        {"a script line too long", "--save-dir @/s --script @/long.txt", 3, "line 2"},
        {"a script path past the limit", "--save-dir @/s --script '" + longPath + "'", 3, "script"},
        {"a content folder without content", "--save-dir @/s --content @/empty", 1, "settings.json"},
        // An empty value is no value: it would play on the player's own save, or be ignored (an
        // empty script never ends).
        {"an empty save folder", "--save-dir ''", 2, "--save-dir needs a value, not an empty one"},
        {"an empty script", "--save-dir @/s --script ''", 2, "--script needs a value"},
        {"an empty content folder", "--save-dir @/s --content ''", 2, "--content needs a value"},
        {"an empty screenshot path", "--save-dir @/s --screenshot ''", 2, "--screenshot needs a value"},
        {"a screenshot on a full disk", "--save-dir @/s --screenshot /dev/full", 1,
         "cannot write the screenshot '/dev/full': No space left on device"},
        {"a language of escape bytes", "--save-dir @/s --lang '\x1b[2J\x01'", 2, "not '\\x1b[2J\\x01'"},
        {"a script that waits for ages", "--save-dir @/s --script @/age.txt", 3, "at most 86400"},
    };
    dir.Write("big.txt", std::string(5u << 20, '#'));
    dir.Write("long.txt", "wait 1\n" + longLine + "\n");
    dir.Write("empty/readme.txt", "nothing here");
    dir.Write("age.txt", "wait 1\nwait 1e12\n");
    // Where the game's default save folder lies for this test: nothing may be written there.
    const std::string home = dir.Path() + "/xdg";
    const char* xdgBefore = std::getenv("XDG_DATA_HOME");
    const std::string xdgKept = xdgBefore ? xdgBefore : "";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    for (const OddCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun r = RunGame("--headless --frames 5 " + Expand(c.args, dir.Path()), dir.Path());
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.mustSay), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("terminate called"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no raw escape byte reaches the terminal";
        EXPECT_FALSE(std::filesystem::exists(home)) << "the default save folder was used";
    }
    if (xdgBefore)
        setenv("XDG_DATA_HOME", xdgKept.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST(OddInput, AContentFolderWithoutContentNamesEverythingItLacks) {
    TempDir dir;
    dir.CopyShippedContent();
    std::filesystem::remove_all(std::filesystem::path(dir.Path()) / "level");
    std::filesystem::remove_all(std::filesystem::path(dir.Path()) / "ui");
    TempDir save;
    GameRun r =
        RunGame("--headless --frames 5 --save-dir " + save.Path() + " --content " + dir.Path(), save.Path());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("level/Level.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("ui/"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("tables/"), std::string::npos) << "what is there is not named: " << r.err;
}

TEST(OddInput, UnprintableBytesOfABadScriptLineAreEscapedInTheMessage) {
    TempDir dir;
    dir.Write("bad.txt", "wait 1\nfly \x1b[2J\x01\xff\n");
    GameRun r =
        RunGame("--headless --save-dir " + dir.Path() + "/s --script " + dir.Path() + "/bad.txt", dir.Path());
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("\\x1b[2J\\x01\\xff"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no raw escape byte reaches the terminal";
}

}  // namespace

namespace {

struct UnplayableCase {
    const char* name;
    void (*breakIt)(const TempDir& content);
    const char* mustSay;
};

void SetMember(const TempDir& content, const std::string& file, const char* member,
               const engine::Json& value) {
    engine::Json j = engine::Json::parse(ReadTextFile(std::filesystem::path(content.Path()) / file));
    j[member] = value;
    content.Write(file, j.dump());
}

}  // namespace

// Content the game cannot play stops start-up with a message naming the file, instead of an abort
// in the physics library or a template copied until the memory is gone.
TEST(OddInput, ContentThatCannotBePlayedStopsStartUpNamingTheFile) {
    const UnplayableCase cases[] = {
        {"a level of absurd size",
         [](const TempDir& c) { SetMember(c, "level/Level.json", "height", 100000000); },
         "level/Level.json: cannot be played: content error in level/Level.json: the map's height must be"},
        {"a template that lists itself twice",
         [](const TempDir& c) {
             c.Write("templates/Twice.json",
                     R"({"name": "Twice", "children": [{"template": "Twice"}, {"template": "Twice"}]})");
         },
         "templates/Twice.json: one copy would make 100000 objects or more"},
    };
    for (const UnplayableCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir content, save;
        content.CopyShippedContent();
        c.breakIt(content);
        GameRun r = RunGame(
            "--headless --frames 5 --save-dir " + save.Path() + " --content " + content.Path(), save.Path());
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(c.mustSay), std::string::npos) << r.err;
    }
}

// A loading time of 1e30 kept the loading screen up for ever (a script never began): the value
// falls back to the built-in one, named in the log.
TEST(OddInput, ALoadingTimeOutOfRangeFallsBackAndTheGameStarts) {
    TempDir content, save;
    content.CopyShippedContent();
    SetMember(content, "settings.json", "loadedWaitingTime", 1e30);
    save.Write("play.txt", "wait 1\nquit\n");
    GameRun r = RunGame("--headless --frames 1200 --save-dir " + save.Path() + " --content " +
                            content.Path() + " --script " + save.Path() + "/play.txt",
                        save.Path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("setting 'loadedWaitingTime' must be from 0 to 60 seconds, not 1e+30"),
              std::string::npos)
        << r.err;
}
