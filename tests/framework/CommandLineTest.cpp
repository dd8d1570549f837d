/*
 * Feeds argument lists straight to CommandLine::Parse and checks both outcomes: a filled result
 * whose fields hold the parsed values, or an empty one with a message in the caller's error
 * string. Accepted input is compared field by field, while refused input is checked by searching
 * the message for a phrase such as the option's name. Most tests walk a table of cases, so a new
 * rule usually needs just one more row.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

TEST(CommandLine, ReadsEveryOption) {
    std::string error;
    // The list starts at the first real argument, with no program name in front. Options with a
    // value and bare switches are mixed, so a switch that swallowed its neighbour would upset a
    // later field.
    auto c = CommandLine::Parse({"--headless",
                                 "--frames",
                                 "240",
                                 "--seed",
                                 "7",
                                 "--save-dir",
                                 "/tmp/s",
                                 "--content",
                                 "/tmp/c",
                                 "--lang",
                                 "en",
                                 "--remote-config-url",
                                 "http://127.0.0.1:9",
                                 "--script",
                                 "s.txt",
                                 "--screenshot",
                                 "a.png",
                                 "--dump-saves",
                                 "--window",
                                 "800x600",
                                 "--fullscreen",
                                 "--renderer",
                                 "gpu"},
                                error);
    // Stops the test here on a refusal, since the checks below dereference the result.
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->headless);
    EXPECT_EQ(c->frames, 240);
    EXPECT_EQ(c->seed, 7u);
    EXPECT_EQ(c->saveDir, "/tmp/s");
    EXPECT_EQ(c->contentDir, "/tmp/c");
    EXPECT_EQ(c->lang, "en");
    EXPECT_EQ(c->remoteConfigUrl, "http://127.0.0.1:9");
    EXPECT_EQ(c->script, "s.txt");
    EXPECT_EQ(c->screenshot, "a.png");
    EXPECT_TRUE(c->dumpSaves);
    EXPECT_EQ(c->renderer, "gpu");
    // One argument fills two fields: "800x600" is split at the x into width 800 and height 600.
    EXPECT_EQ(c->windowWidth, 800);
    EXPECT_EQ(c->windowHeight, 600);
    EXPECT_TRUE(c->fullscreen);
}

// A value must be present, well formed and in range: "12x" fails on its trailing letter, "10x10"
// has the right form but is still refused, and "--headless" after --save-dir is not taken as a
// path.
TEST(CommandLine, BadArgumentsNameTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--frames"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--seed", "-1"}, "--seed"},
        {{"--lang", "fr"}, "--lang"},
        {{"--window", "800"}, "--window"},
        {{"--renderer", "opengl"}, "--renderer"},
        {{"--renderer"}, "--renderer"},
        {{"--window", "10x10"}, "--window"},
        {{"--save-dir", "--headless"}, "--save-dir"},
        // An empty path would play on the player's own save or be ignored.
        {{"--save-dir", ""}, "--save-dir needs a value, not an empty one"},
        {{"--script", ""}, "--script needs a value, not an empty one"},
        {{"--content", ""}, "--content needs a value, not an empty one"},
        {{"--screenshot", ""}, "--screenshot needs a value, not an empty one"},
        {{"--autoplay", "--autoplay-report", ""}, "--autoplay-report needs a value, not an empty one"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "+5"}, "--seed"},
        {{"--seed", ""}, "--seed"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.args, error)) << c.args[0];
        // The match is on part of the message, so wording around the phrase may change. The
        // empty-path rows hold a longer phrase, which pins that part of the wording too.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

// Unlike the path options, this one accepts an empty value and keeps it.
TEST(CommandLine, AnEmptyRemoteAddressSwitchesTheFetchOff) {
    std::string error;
    auto c = CommandLine::Parse({"--remote-config-url", ""}, error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->remoteConfigUrl, "");
}

// The word after --autoplay is its profile unless it is another option; then the profile is
// "sensible", as when nothing follows.
TEST(CommandLine, AutoplayTakesAnOptionalProfileAndAReport) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> profile;
        std::string report;
        bool keepPlaying = false;
    } cases[] = {
        {{"--autoplay"}, "sensible", ""},
        {{"--autoplay", "wander", "--frames", "60"}, "wander", ""},
        {{"--autoplay", "--headless"}, "sensible", ""},
        {{"--autoplay", "sensible", "--autoplay-report", "r.json"}, "sensible", "r.json"},
        {{"--autoplay", "--autoplay-keep-playing", "--frames", "9"}, "sensible", "", true},
        {{"--headless"}, std::nullopt, ""},
    };
    for (auto& c : cases) {
        std::string error;
        auto parsed = CommandLine::Parse(c.args, error);
        ASSERT_TRUE(parsed) << error;
        // The profile is optional, so a run without --autoplay must leave it unset, not set to the
        // default.
        EXPECT_EQ(parsed->autoplay, c.profile) << c.args[0];
        EXPECT_EQ(parsed->autoplayReport, c.report);
        EXPECT_EQ(parsed->autoplayKeepPlaying, c.keepPlaying);
    }
    struct Bad {
        std::vector<std::string> args;
        std::string mentions;
    } bad[] = {
        {{"--autoplay", "lazy"}, "lazy"},
        {{"--autoplay-report", "r.json"}, "--autoplay"},
        {{"--autoplay", "--script", "s.txt"}, "--script"},
        {{"--autoplay", "--autoplay-report"}, "--autoplay-report"},
        {{"--autoplay-keep-playing"}, "--autoplay"},
    };
    for (auto& c : bad) {
        std::string error;
        // Several rows begin with --autoplay, so the last argument is printed to tell them apart.
        EXPECT_FALSE(CommandLine::Parse(c.args, error)) << c.args.back();
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

// The largest value accepted is 2^64 - 1; one more is refused in the bad-argument table above.
TEST(CommandLine, TheSeedTakesTheWholeRangeItHolds) {
    // The first pair spells out its type so the bare braces after it can convert to the same one.
    for (const auto& [text, seed] : {std::pair<const char*, unsigned long long>{"0", 0},
                                     {"9223372036854775808", 9223372036854775808ull},
                                     {"18446744073709551615", 18446744073709551615ull}}) {
        std::string error;
        auto c = CommandLine::Parse({"--seed", text}, error);
        ASSERT_TRUE(c) << text << ": " << error;
        EXPECT_EQ(c->seed, seed) << text;
    }
}
