// The installed game: `cmake --install` into a temporary prefix, then the installed binary run from
// another folder, the menu entry, the metainfo, the icons, the manual page and the package's
// documents checked as installed; the Debian package built, read, linted and run unpacked.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "app/CommandLine.h"
#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppId = "io.tarnwick.Islands";

struct Command {
    int status = -1;
    std::string out;  ///< stdout and stderr together
};

Command RunShell(const std::string& cmd) {
    Command c;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return c;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) c.out.append(buf.data(), n);
    int status = pclose(p);
    c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return c;
}

std::string Quote(const fs::path& p) {
    return "'" + p.string() + "'";
}

/// A file compressed as Debian wants it (gzip -9n): a gzip stream whose header keeps neither the
/// original name nor a time stamp, so the same source always gives the same bytes.
::testing::AssertionResult IsReproducibleGzip(const fs::path& path) {
    std::string bytes = ReadTextFile(path);
    if (bytes.size() < 10 || static_cast<unsigned char>(bytes[0]) != 0x1f ||
        static_cast<unsigned char>(bytes[1]) != 0x8b)
        return ::testing::AssertionFailure() << path << " is not gzip";
    constexpr unsigned char kNameFlag = 0x08;
    if (static_cast<unsigned char>(bytes[3]) & kNameFlag)
        return ::testing::AssertionFailure() << path << " keeps the original file name";
    if (bytes.compare(4, 4, std::string(4, '\0')) != 0)
        return ::testing::AssertionFailure() << path << " keeps a time stamp";
    return ::testing::AssertionSuccess();
}

/// What a gzip file holds; empty when it cannot be read.
std::string Gunzip(const fs::path& path) {
    Command c = RunShell("gzip -dc " + Quote(path));
    return c.status == 0 ? c.out : std::string();
}

/// The version of the first entry of a Debian changelog ("tarnwick (1.2.3) unstable; ...").
std::string ChangelogVersion(const std::string& changelog) {
    std::smatch m;
    return std::regex_search(changelog, m, std::regex("^tarnwick \\(([^)]+)\\) ")) ? m[1].str() : "";
}

/// Checks the copyright file and the changelog of the package's documentation folder.
void ExpectPackageDocuments(const fs::path& docDir) {
    // The machine-readable copyright format: one MIT (Expat) licence over every file.
    std::string copyright = ReadTextFile(docDir / "copyright");
    EXPECT_EQ(
        copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
        0u)
        << copyright;
    EXPECT_NE(copyright.find("\nFiles: *\nCopyright: "), std::string::npos) << copyright;
    EXPECT_NE(copyright.find("\nLicense: Expat\n Permission is hereby granted"), std::string::npos);
    EXPECT_TRUE(IsReproducibleGzip(docDir / "changelog.gz"));
    EXPECT_EQ(ChangelogVersion(Gunzip(docDir / "changelog.gz")), TARNWICK_VERSION);
}

/// Width and height from a PNG's header; {0, 0} when the file is not a PNG.
std::pair<int, int> PngSize(const fs::path& path) {
    std::string bytes = ReadTextFile(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](size_t at) {
        int v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

class InstalledGame : public ::testing::Test {
  protected:
    void SetUp() override {
        prefix = fs::path(root.Path()) / "prefix";
        Command install = RunShell(std::string(TARNWICK_CMAKE) + " --install " + Quote(TARNWICK_BUILD_DIR) +
                                   " --prefix " + Quote(prefix));
        ASSERT_EQ(install.status, 0) << install.out;
    }
    TempDir root;
    fs::path prefix;
};

}  // namespace

TEST_F(InstalledGame, RunsHeadlessFromAnotherFolderOnItsInstalledContent) {
    fs::path elsewhere = fs::path(root.Path()) / "elsewhere";
    fs::path save = fs::path(root.Path()) / "save";
    fs::create_directories(elsewhere);
    const fs::path binary = prefix / "games" / "tarnwick";
    ASSERT_TRUE(fs::is_regular_file(binary));
    EXPECT_FALSE(fs::exists(prefix / "bin")) << "a game goes to games/ only";
    ASSERT_TRUE(fs::is_regular_file(prefix / "share" / "tarnwick" / "settings.json"));

    // The content check names the folder it read: the installed one, not the checkout's.
    Command check = RunShell("cd " + Quote(elsewhere) + " && " + Quote(binary) + " --check-content");
    EXPECT_EQ(check.status, 0) << check.out;
    const std::string installed = fs::weakly_canonical(prefix / "share" / "tarnwick").string();
    EXPECT_NE(check.out.find("problem(s) in " + installed + "\n"), std::string::npos) << check.out;

    // Started through PATH by name, as the menu entry does.
    Command run = RunShell("cd " + Quote(elsewhere) + " && PATH=" + Quote(prefix / "games") +
                           ":\"$PATH\" tarnwick --headless --frames 60 --save-dir " + Quote(save));
    EXPECT_EQ(run.status, 0) << run.out;
    std::string log = ReadTextFile(save / "tarnwick.log");
    // 60 frames are within the minimum loading time; every asset has been read by then.
    EXPECT_NE(log.find("loaded (100%)"), std::string::npos) << log;
    EXPECT_EQ(log.find("cannot read"), std::string::npos) << log;

    // --content still wins over the installed content.
    Command other = RunShell(Quote(binary) + " --check-content --content " +
                             Quote(std::string(TARNWICK_SOURCE_DIR) + "/content"));
    EXPECT_NE(other.out.find("problem(s) in " + std::string(TARNWICK_SOURCE_DIR) + "/content"),
              std::string::npos)
        << other.out;
}

TEST_F(InstalledGame, MenuEntryAndMetainfoPassTheirValidators) {
    fs::path desktop = prefix / "share" / "applications" / (std::string(kAppId) + ".desktop");
    fs::path metainfo = prefix / "share" / "metainfo" / (std::string(kAppId) + ".metainfo.xml");
    Command d = RunShell("desktop-file-validate " + Quote(desktop));
    EXPECT_EQ(d.status, 0) << d.out;
    EXPECT_EQ(d.out, "") << "warnings count too";
    // --no-net: the validator must not look up anything; --strict: warnings fail as well.
    Command m = RunShell("appstreamcli validate --no-net --strict " + Quote(metainfo));
    EXPECT_EQ(m.status, 0) << m.out;

    // The entry starts the installed binary by name and shows the installed icon.
    std::string entry = ReadTextFile(desktop);
    EXPECT_NE(entry.find("\nExec=tarnwick\n"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(prefix / "games" / "tarnwick"));
    EXPECT_NE(entry.find("\nIcon=" + std::string(kAppId) + "\n"), std::string::npos);
    EXPECT_NE(
        ReadTextFile(metainfo).find("<launchable type=\"desktop-id\">" + std::string(kAppId) + ".desktop<"),
        std::string::npos);
}

TEST_F(InstalledGame, IconsAtEveryHicolorSize) {
    fs::path hicolor = prefix / "share" / "icons" / "hicolor";
    EXPECT_TRUE(fs::is_regular_file(hicolor / "scalable" / "apps" / (std::string(kAppId) + ".svg")));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        std::string dir = std::to_string(size) + "x" + std::to_string(size);
        fs::path png = hicolor / dir / "apps" / (std::string(kAppId) + ".png");
        EXPECT_EQ(PngSize(png), std::make_pair(size, size)) << png;
    }
}

TEST_F(InstalledGame, ManualPageDescribesEveryOption) {
    fs::path page = prefix / "share" / "man" / "man6" / "tarnwick.6.gz";
    EXPECT_TRUE(IsReproducibleGzip(page));
    std::string text = Gunzip(page);
    ASSERT_FALSE(text.empty()) << page;
    // Every option the game accepts appears in the page (roff writes "-" as "\-").
    std::regex option("--[a-z][a-z-]*");
    std::string usage = CommandLine::Usage();
    std::set<std::string> options(std::sregex_token_iterator(usage.begin(), usage.end(), option),
                                  std::sregex_token_iterator());
    ASSERT_GE(options.size(), 10u);
    for (const std::string& o : options) {
        // Described: an item of its own (".TP", then the option in bold).
        std::string roff = std::regex_replace(o, std::regex("-"), "\\-");
        bool described = false;
        for (const char* macro : {".B ", ".BI ", ".BR "}) {
            std::string head = "\n.TP\n" + std::string(macro) + roff;
            size_t at = text.find(head);
            described = described || (at != std::string::npos &&
                                      std::string(" \n").find(text[at + head.size()]) != std::string::npos);
        }
        EXPECT_TRUE(described) << o << " is not described";
    }
    // man itself reads it without a warning.
    Command man = RunShell("MANWIDTH=80 man --warnings -l " + Quote(page) + " >/dev/null");
    EXPECT_EQ(man.status, 0) << man.out;
    EXPECT_EQ(man.out, "") << man.out;
}

TEST_F(InstalledGame, CopyrightAndChangelogOfThisVersion) {
    ExpectPackageDocuments(prefix / "share" / "doc" / "tarnwick");
}

// The Debian package, built into a folder of its own, its control file read, lintian run on it,
// then unpacked into a temporary root (not installed) and the game started from there.
TEST(DebianPackage, DependsOnRuntimeLibrariesOnlyAndRunsUnpacked) {
    TempDir root;
    const fs::path out = fs::path(root.Path()) / "out";
    Command pack =
        RunShell("cd " + Quote(root.Path()) + " && " + std::string(TARNWICK_CPACK) + " -G DEB --config " +
                 Quote(fs::path(TARNWICK_BUILD_DIR) / "CPackConfig.cmake") + " -B " + Quote(out));
    ASSERT_EQ(pack.status, 0) << pack.out;
    fs::path deb;
    for (const auto& e : fs::directory_iterator(out))
        if (e.path().extension() == ".deb") deb = e.path();
    ASSERT_FALSE(deb.empty()) << pack.out;

    Command depends = RunShell("dpkg-deb -f " + Quote(deb) + " Depends");
    ASSERT_EQ(depends.status, 0) << depends.out;
    std::set<std::string> names;
    std::regex name("(^|, )([a-z0-9][a-z0-9.+-]*)");
    for (std::sregex_iterator it(depends.out.begin(), depends.out.end(), name), end; it != end; ++it)
        names.insert((*it)[2]);
    for (const std::string& n : names)
        EXPECT_EQ(n.find("-dev"), std::string::npos) << n << " in " << depends.out;
    for (const char* needed :
         {"libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-ttf-2.0-0", "libsdl2-mixer-2.0-0", "libbox2d2",
          "libsqlite3-0", "libcurl4", "libstdc++6", "fonts-wqy-microhei"})
        EXPECT_TRUE(names.count(needed)) << needed << " missing from " << depends.out;

    // Debian's own checks of a package: no error and no warning.
    Command lint = RunShell("lintian --allow-root --fail-on error,warning " + Quote(deb));
    EXPECT_EQ(lint.status, 0) << lint.out;
    EXPECT_EQ(lint.out, "") << "lintian's tags";

    const fs::path unpacked = fs::path(root.Path()) / "root";
    Command extract = RunShell("dpkg-deb -x " + Quote(deb) + " " + Quote(unpacked));
    ASSERT_EQ(extract.status, 0) << extract.out;
    const fs::path binary = unpacked / "usr" / "games" / "tarnwick";
    for (const fs::path& file :
         {binary, unpacked / "usr/share/applications" / (std::string(kAppId) + ".desktop"),
          unpacked / "usr/share/metainfo" / (std::string(kAppId) + ".metainfo.xml"),
          unpacked / "usr/share/man/man6/tarnwick.6.gz",
          unpacked / "usr/share/icons/hicolor/48x48/apps" / (std::string(kAppId) + ".png")})
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_FALSE(fs::exists(unpacked / "usr" / "bin")) << "a game goes to /usr/games only";
    ExpectPackageDocuments(unpacked / "usr" / "share" / "doc" / "tarnwick");

    Command check = RunShell("cd " + Quote(root.Path()) + " && " + Quote(binary) + " --check-content");
    EXPECT_EQ(check.status, 0) << check.out;
    const std::string installed = fs::weakly_canonical(unpacked / "usr" / "share" / "tarnwick").string();
    EXPECT_NE(check.out.find("problem(s) in " + installed + "\n"), std::string::npos) << check.out;
    const fs::path save = fs::path(root.Path()) / "save";
    Command run = RunShell("cd " + Quote(root.Path()) + " && " + Quote(binary) +
                           " --headless --frames 60 --save-dir " + Quote(save));
    EXPECT_EQ(run.status, 0) << run.out;
    const std::string log = ReadTextFile(save / "tarnwick.log");
    EXPECT_NE(log.find("loaded (100%)"), std::string::npos) << log;

    // One version: the package's is the one the game it holds reports.
    Command version = RunShell("dpkg-deb -f " + Quote(deb) + " Version");
    ASSERT_EQ(version.status, 0) << version.out;
    std::string packageVersion = version.out.substr(0, version.out.find('\n'));
    EXPECT_EQ(packageVersion, TARNWICK_VERSION);
    EXPECT_NE(log.find("Tarnwick Islands " + packageVersion + " "), std::string::npos) << log;
}
