// The command line against the remembered preferences: an option given wins for the run and is not
// remembered; what it leaves open comes from the preferences, else the defaults.
#include <gtest/gtest.h>

#include "app/LaunchPreferences.h"

namespace {

// Uses EXPECT and not ASSERT because gtest's ASSERT macros need a function returning void. When
// parsing fails the test is marked as failed and goes on with a default command line, so an empty
// result is never dereferenced.
CommandLine Cli(std::vector<std::string> args) {
    std::string error;
    auto c = CommandLine::Parse(args, error);
    EXPECT_TRUE(c) << error;
    return c ? *c : CommandLine{};
}

// Size, placement and full screen all differ from what is expected with nothing remembered (1280 x
// 720, not placed, windowed), so a result shows which source it came from.
PreferencesData Remembered() {
    PreferencesData p;
    p.windowWidth = 1000;
    p.windowHeight = 600;
    p.windowPlaced = true;
    p.windowX = 40;
    p.windowY = 20;
    p.fullScreen = true;
    p.language = "en";
    return p;
}

}  // namespace

TEST(LaunchPreferences, WindowFromTheCommandLineThePreferencesOrTheDefaults) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        PreferencesData prefs;
        int width, height;
        bool placed, fullscreen;
    };
    // Needed for the --fullscreen cases: with full screen already remembered, they would pass even
    // if the option were ignored.
    PreferencesData windowed = Remembered();
    windowed.fullScreen = false;
    // Either window option sets aside the remembered window as a whole, not just the field it
    // names: --fullscreen over a remembered 1000 x 600 at (40, 20) gives 1280 x 720 and no
    // placement.
    const Case cases[] = {
        {"nothing remembered", {}, PreferencesData{}, 1280, 720, false, false},
        {"remembered", {}, Remembered(), 1000, 600, true, true},
        {"remembered windowed", {}, windowed, 1000, 600, true, false},
        // --window means a window of that size, centred, even when full screen was remembered.
        {"--window wins", {"--window", "800x500"}, Remembered(), 800, 500, false, false},
        {"--fullscreen wins", {"--fullscreen"}, windowed, 1280, 720, false, true},
        {"both", {"--window", "640x400", "--fullscreen"}, windowed, 640, 400, false, true},
        // The renderer is no window preference: it changes nothing else, whatever was remembered.
        {"--renderer", {"--renderer", "software"}, Remembered(), 1000, 600, true, true},
        {"--renderer beside --window",
         {"--window", "800x500", "--renderer", "gpu"},
         Remembered(),
         800,
         500,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::WindowOptions w = LaunchPreferences::Window(Cli(c.args), c.prefs);
        EXPECT_EQ(w.width, c.width);
        EXPECT_EQ(w.height, c.height);
        EXPECT_EQ(w.placed, c.placed);
        EXPECT_EQ(w.fullscreen, c.fullscreen);
        // The expected renderer is read from the last argument, so a case that uses --renderer
        // must put it at the end. The size check keeps back() away from an empty list.
        const bool software = c.args.size() > 1 && c.args.back() == "software";
        const bool gpu = c.args.size() > 1 && c.args.back() == "gpu";
        EXPECT_EQ(w.renderer, software ? engine::RendererOption::Software
                              : gpu    ? engine::RendererOption::Gpu
                                       : engine::RendererOption::Automatic);
        // The position only counts for a placed window; for the others x and y are left unchecked.
        if (c.placed) {
            EXPECT_EQ(std::make_pair(w.x, w.y), std::make_pair(40, 20));
        }
    }
}

TEST(LaunchPreferences, LanguageFromTheCommandLineThePreferencesOrTheBuildSetting) {
    PreferencesData none, en = Remembered(), cn = Remembered();
    cn.language = "cn";
    EXPECT_EQ(LaunchPreferences::TextLanguage(Cli({}), none, Language::CN), Language::CN);
    EXPECT_EQ(LaunchPreferences::TextLanguage(Cli({}), none, Language::EN), Language::EN);
    EXPECT_EQ(LaunchPreferences::TextLanguage(Cli({}), en, Language::CN), Language::EN);
    EXPECT_EQ(LaunchPreferences::TextLanguage(Cli({}), cn, Language::EN), Language::CN);
    // Here both lower ranks say EN, so CN can only come from the command line; the next line is
    // the mirror image. In the same way the two lines above set the remembered language against
    // the build setting.
    EXPECT_EQ(LaunchPreferences::TextLanguage(Cli({"--lang", "cn"}), en, Language::EN), Language::CN);
    EXPECT_EQ(LaunchPreferences::TextLanguage(Cli({"--lang", "en"}), cn, Language::CN), Language::EN);
}

TEST(LaunchPreferences, TheWindowIsRememberedUnlessTheCommandLineChoseIt) {
    // Every value but `placed` differs from Remembered(), so a field that was not copied shows up
    // below.
    engine::WindowOptions shown;
    shown.width = 1111;
    shown.height = 666;
    shown.placed = true;
    shown.x = 7;
    shown.y = 9;
    shown.fullscreen = false;

    PreferencesData p = Remembered();
    LaunchPreferences::RememberWindow(Cli({}), shown, p);
    EXPECT_EQ(p.windowWidth, 1111);
    EXPECT_EQ(p.windowHeight, 666);
    EXPECT_TRUE(p.windowPlaced);
    EXPECT_EQ(p.windowX, 7);
    EXPECT_EQ(p.windowY, 9);
    EXPECT_FALSE(p.fullScreen);
    EXPECT_EQ(p.language, "en") << "the window leaves the other choices alone";

    // One option is enough to keep back the whole window: --fullscreen says nothing about size,
    // yet the shown 1111 x 666 must not replace the remembered 1000 x 600. Comparing the whole
    // struct catches a change to any field that its comparison covers.
    for (auto args :
         {std::vector<std::string>{"--window", "800x500"}, std::vector<std::string>{"--fullscreen"}}) {
        PreferencesData kept = Remembered();
        LaunchPreferences::RememberWindow(Cli(args), shown, kept);
        EXPECT_EQ(kept, Remembered()) << args[0];
    }
}
