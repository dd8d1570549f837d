// scripts/setup.sh on a system missing some packages: as root it installs them; as anyone else it
// prints the command to run as root, which must be the very command the root path runs. dpkg-query,
// id and apt-get are stand-ins on PATH, so nothing is installed and nothing is fetched.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace {

struct SetupOutcome {
    int status = -1;
    std::string out;       ///< what the script printed, stdout and stderr together
    std::string aptCalls;  ///< one line per apt-get call: its arguments
};

/// Runs a shell command; its exit status and what it printed, stderr included.
SetupOutcome RunSetupCommand(const std::string& cmd) {
    SetupOutcome outcome;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return outcome;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) outcome.out.append(buf.data(), n);
    int status = pclose(p);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

const std::string kSetupScript = std::string(TARNWICK_SOURCE_DIR) + "/scripts/setup.sh";

/// The script, as root, first adds Debian's source lists when they are missing: that part writes to
/// /etc for real, so the cases below need a system where they are there already (setup.sh, which
/// `make test` runs first, has added them).
bool DebianSourceListsEnabled() {
    return std::system(
               "grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/") ==
           0;
}

class SetupScript : public ::testing::Test {
  protected:
    void SetUp() override {
        bin = fs::path(root.Path()) / "bin";
        // Reports "install ok installed" for the names listed in `installed`, nothing for the others.
        Tool("dpkg-query",
             "pkg=\"${@: -1}\"\n"
             "grep -qx -- \"$pkg\" \"$FAKE_INSTALLED\" && printf 'install ok installed'\n"
             "exit 0\n");
        Tool("id", "[ \"$1\" = -u ] && echo \"$FAKE_UID\"\n");
        Tool("apt-get", "echo \"$*\" >> \"$FAKE_APT_LOG\"\n");
    }

    void Tool(const std::string& name, const std::string& body) {
        root.Write("bin/" + name, "#!/usr/bin/env bash\n" + body);
        fs::permissions(bin / name, fs::perms::owner_all, fs::perm_options::add);
    }

    /// Runs the script as user `uid` with `installed` (one name a line) already on the system.
    SetupOutcome Run(int uid, const std::string& installed) {
        root.Write("installed", installed);
        const fs::path log = fs::path(root.Path()) / "apt.log";
        fs::remove(log);
        SetupOutcome outcome =
            RunSetupCommand("FAKE_UID=" + std::to_string(uid) + " FAKE_INSTALLED='" + root.Path() +
                            "/installed' FAKE_APT_LOG='" + log.string() + "' PATH='" + bin.string() +
                            "':\"$PATH\" bash '" + kSetupScript + "'");
        if (fs::exists(log)) outcome.aptCalls = ReadTextFile(log);
        return outcome;
    }

    /// Every package the script checks, one a line, from its own list.
    std::string AllPackages() { return RunSetupCommand("bash '" + kSetupScript + "' --list").out; }

    TempDir root;
    fs::path bin;
};

}  // namespace

TEST_F(SetupScript, NothingMissingIsQuickAndSilent) {
    if (!DebianSourceListsEnabled())
        GTEST_SKIP() << "setup.sh would add Debian's source lists to this system";
    const std::string everything = AllPackages();
    ASSERT_NE(everything.find("lintian\n"), std::string::npos) << "make package runs lintian";
    for (int uid : {0, 1000}) {
        SetupOutcome done = Run(uid, everything);
        EXPECT_EQ(done.status, 0) << uid;
        EXPECT_EQ(done.out, "") << uid;
        EXPECT_EQ(done.aptCalls, "") << uid;
    }
}

TEST_F(SetupScript, PrintedCommandIsTheOneRootRuns) {
    if (!DebianSourceListsEnabled())
        GTEST_SKIP() << "setup.sh would add Debian's source lists to this system";
    // Everything but two packages is there.
    std::string installed = AllPackages();
    for (const std::string name : {"cmake\n", "xvfb\n"}) installed.erase(installed.find(name), name.size());

    SetupOutcome asRoot = Run(0, installed);
    EXPECT_EQ(asRoot.status, 0) << asRoot.out;
    EXPECT_EQ(asRoot.aptCalls, "update -q\ninstall -y -q --no-install-recommends cmake xvfb\n");

    SetupOutcome asUser = Run(1000, installed);
    EXPECT_EQ(asUser.status, 1) << asUser.out;
    EXPECT_EQ(asUser.aptCalls, "") << "a user cannot install";
    EXPECT_NE(asUser.out.find("as root"), std::string::npos) << asUser.out;
    EXPECT_EQ(asUser.out.find("sudo apt-get"), std::string::npos) << "a minimal system has no sudo";
    // The printed line, run as root, does what the root path did.
    EXPECT_NE(asUser.out.find(
                  "\n  apt-get update -q && apt-get install -y -q --no-install-recommends cmake xvfb\n"),
              std::string::npos)
        << asUser.out;
}
