// Where the binary looks for its content: the installed folder first, then a checkout's.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ContentLocation.h"
#include "support/GameFixture.h"

namespace fs = std::filesystem;

TEST(ContentLocation, CandidatesInOrderFromTheBinarysFolder) {
    // Installed as a game (<prefix>/games/tarnwick), the content is <prefix>/share/tarnwick.
    auto c = ContentCandidates("/opt/game/games/tarnwick", "share/tarnwick", "/src/content");
    EXPECT_EQ(c, (std::vector<std::string>{"/opt/game/share/tarnwick", "/opt/game/content",
                                           "/opt/game/games/content", "/src/content"}));
}

TEST(ContentLocation, TheFirstFolderWithSettingsWins) {
    TempDir root;
    const fs::path base = root.Path();
    fs::create_directories(base / "empty");
    root.Write("installed/settings.json", "{}");
    root.Write("checkout/settings.json", "{}");
    const std::string empty = (base / "empty").string(), installed = (base / "installed").string(),
                      checkout = (base / "checkout").string();
    // A folder without settings.json (a half-removed install) does not count.
    EXPECT_EQ(FindContentDir({empty, installed, checkout}), fs::weakly_canonical(installed).string());
    EXPECT_EQ(FindContentDir({checkout, installed}), fs::weakly_canonical(checkout).string());
    EXPECT_EQ(FindContentDir({empty, (base / "missing").string()}), "");
}
