// The whole game on a save folder whose disk is full from the start: it plays on (saving into
// memory and saying so), and once space returns the next occasion puts the whole session on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Json.h"
#include "engine/storage/SqliteStore.h"
#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace {

struct FullDiskRun {
    int status = -1;
    std::string out, err;
    bool freed = false;  ///< the space was given back while the game ran
};

/// Runs the game with `args` in a mount namespace of its own, its save folder `mount`/save on a
/// 256 KB tmpfs filled up before the start. When the game first reports an occasion that did not
/// reach the disk, it is stopped, the filler is removed (through the namespace's view in /proc)
/// and it goes on. The save folder is copied to `copyTo` after the game ends (the tmpfs goes with
/// the namespace).
FullDiskRun PlayOnAFullDisk(const std::string& mount, const std::string& copyTo, const std::string& args,
                            const std::string& outFile) {
    const std::string cmd = "mount -t tmpfs -o size=256k tarnwick-full " + mount +
                            " && { dd if=/dev/zero of=" + mount + "/filler bs=4096 2>/dev/null; " +
                            TARNWICK_BINARY + " " + args + " --save-dir " + mount + "/save >" + outFile +
                            "; s=$?; cp -a " + mount + "/save " + copyTo + "/; exit $s; }";
    FullDiskRun run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return run;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return run;
    if (child == 0) {
        setpgid(0, 0);  // the shell and the game: stopped and resumed together
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execlp("unshare", "unshare", "-m", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    FILE* err = fdopen(pipeFds[0], "r");
    char line[4096];
    while (err && std::fgets(line, sizeof line, err)) {
        run.err += line;
        if (!run.freed && std::string(line).find("存档失败") != std::string::npos) {
            kill(-child, SIGSTOP);
            std::error_code ec;
            fs::remove("/proc/" + std::to_string(child) + "/root" + mount + "/filler", ec);
            run.freed = !ec;
            kill(-child, SIGCONT);
        }
    }
    if (err) std::fclose(err);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = ReadTextFile(outFile);
    return run;
}

TEST(FullDiskPlay, TheGamePlaysOnAFullDiskAndSavesTheWholeSessionOnceSpaceReturns) {
    if (std::system("unshare -m true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no mount namespaces here";
    TempDir dir;
    const std::string mount = dir.Path() + "/mnt", copy = dir.Path() + "/copy";
    fs::create_directories(mount);
    fs::create_directories(copy);
    // Two minutes of the autoplayer: the save occasion at one minute cannot reach the disk (a new
    // player's save cannot even be made), the space returns, the one at two minutes and the quit
    // write the file.
    FullDiskRun r =
        PlayOnAFullDisk(mount, copy, "--headless --lang en --seed 3 --autoplay --frames 7300 --dump-saves",
                        dir.Path() + "/out.txt");
    if (r.status == 32 && r.err.find("mount") != std::string::npos)
        GTEST_SKIP() << "no tmpfs can be mounted here: " << r.err;
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(r.freed) << "no occasion failed while the disk was full: " << r.err;
    EXPECT_NE(r.err.find("save toast 20091"), std::string::npos) << "the player was told: " << r.err;
    const size_t failed = r.err.find("存档失败"), writable = r.err.find("存档恢复可写");
    ASSERT_NE(writable, std::string::npos) << r.err;
    EXPECT_LT(failed, writable);

    // Everything the session ended with is in the file, record for record.
    const engine::Json dump = LastJsonLine(r.out);
    ASSERT_TRUE(dump.is_object()) << r.out;
    std::string error;
    auto saved = engine::SqliteStore::OpenReadOnly(copy + "/save/save.db", &error);
    ASSERT_TRUE(saved) << error;
    for (const char* key : {"UserDatas", "MapData", "BuildingData", "ProductionData"}) {
        SCOPED_TRACE(key);
        const std::optional<std::string> text = saved->Get(key);
        ASSERT_TRUE(text);
        EXPECT_EQ(engine::Json::parse(*text), DumpRecord(dump, key));
    }
    // The minute played on the full disk is in it: the tutorial done, things gathered.
    const engine::Json user = DumpRecord(dump, "UserDatas");
    EXPECT_EQ(user["guideComplete"], true);
    EXPECT_NE(user["resources"], engine::Json::parse("[10,0,0]")) << user.dump();
}

}  // namespace
