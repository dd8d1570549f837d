// The chest values of content/settings.json: each one that is missing or does not fit falls back
// to the built-in value alone, in one clause naming the setting and what applies instead.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "framework/GameSettings.h"

namespace {

/// The four chest values, with `key` set to the JSON text `value` (left out when `value` is empty).
std::string WithChests(const std::string& key = "", const std::string& value = "") {
    // The values are JSON text and go into the object as they stand, so a caller who wants a JSON
    // string must bring the quotes along, as in R"("7")". The numbers here are repeated as
    // expectations in the tests below (7, 4, fr, ar, 5000) and have to be changed together with
    // them.
    const std::vector<std::pair<std::string, std::string>> members = {{"chestFreeWeight", "7"},
                                                                      {"chestAdvertWeight", "4"},
                                                                      {"chestFreeRange", "[3, 17]"},
                                                                      {"chestAdvertRange", "[21, 43]"},
                                                                      {"chestHeldCeiling", "5000"}};
    // Built by hand rather than with a JSON library, so that a case can write members of the wrong
    // type or shape.
    std::string text;
    for (const auto& [name, given] : members) {
        // With the default empty `key` no name matches, so each member keeps its given value. With
        // a key and an empty value, `v` is empty and the next line drops the member, which is how
        // the "missing" cases are made.
        const std::string v = name == key ? value : given;
        if (v.empty()) continue;
        // The comma goes in front of a member and only when something is already written, so
        // dropping the first one still gives valid JSON: without chestFreeWeight the text starts
        // {"chestAdvertWeight": 4, ...
        text += std::string(text.empty() ? "" : ", ") + "\"" + name + "\": " + v;
    }
    return "{" + text + "}";
}

}  // namespace

TEST(GameSettings, ChestValuesAreReadAndEachUnfittingOneFallsBackAlone) {
    const GameSettings builtIn;
    // Each case states all four weights and ranges, not just the one it changes. That is what
    // proves the "alone" part: a bad value must not pull its neighbours back to the built-in ones.
    struct Case {
        const char* name;
        std::string text;
        int freeWeight, advertWeight;
        std::vector<int> freeRange, advertRange;
        const char* errorFragment;  // nullptr: no error
    };
    // The same ranges as WithChests() writes.
    const std::vector<int> fr{3, 17}, ar{21, 43};
    // A fallback is only seen when the written values differ from the built-in ones.
    ASSERT_NE(builtIn.chestFreeWeight, 7);
    ASSERT_NE(builtIn.chestAdvertWeight, 4);
    ASSERT_NE(builtIn.chestFreeRange, fr);
    ASSERT_NE(builtIn.chestAdvertRange, ar);
    // Accepted edges are tested beside the first refused value: weights 0 and 100 fit, -1 and 101
    // do not; a range may have equal ends, [0, 0], but not reversed ones, [17, 3]. For 101 as
    // chestFreeWeight the expected result is the built-in weight, while 4, [3, 17] and [21, 43]
    // are still read from the text.
    const std::vector<Case> cases = {
        {"all given", WithChests(), 7, 4, fr, ar, nullptr},
        {"edges fit", WithChests("chestFreeWeight", "0"), 0, 4, fr, ar, nullptr},
        {"a weight of 100", WithChests("chestAdvertWeight", "100"), 7, 100, fr, ar, nullptr},
        {"a range of one value", WithChests("chestFreeRange", "[0, 0]"), 7, 4, {0, 0}, ar, nullptr},
        {"a weight above 100", WithChests("chestFreeWeight", "101"), builtIn.chestFreeWeight, 4, fr, ar,
         "'chestFreeWeight' must be a whole number from 0 to 100, not 101"},
        {"a negative weight", WithChests("chestAdvertWeight", "-1"), 7, builtIn.chestAdvertWeight, fr, ar,
         "'chestAdvertWeight' must be"},
        {"a fractional weight", WithChests("chestFreeWeight", "7.5"), builtIn.chestFreeWeight, 4, fr, ar,
         "not 7.5"},
        {"a weight as text", WithChests("chestFreeWeight", R"("7")"), builtIn.chestFreeWeight, 4, fr, ar,
         "'chestFreeWeight' must be"},
        {"a missing weight", WithChests("chestFreeWeight", ""), builtIn.chestFreeWeight, 4, fr, ar,
         "'chestFreeWeight' is missing: the built-in"},
        {"a range upside down", WithChests("chestFreeRange", "[17, 3]"), 7, 4, builtIn.chestFreeRange, ar,
         "'chestFreeRange' must be [low, high]"},
        {"a range of three", WithChests("chestAdvertRange", "[21, 30, 43]"), 7, 4, fr,
         builtIn.chestAdvertRange, "'chestAdvertRange' must be"},
        {"a range above the highest percentage", WithChests("chestAdvertRange", "[21, 1001]"), 7, 4, fr,
         builtIn.chestAdvertRange, "not [21,1001]"},
        {"a negative percentage", WithChests("chestFreeRange", "[-3, 17]"), 7, 4, builtIn.chestFreeRange, ar,
         "'chestFreeRange' must be"},
        {"a range as a number", WithChests("chestFreeRange", "15"), 7, 4, builtIn.chestFreeRange, ar,
         "'chestFreeRange' must be"},
        {"a missing range", WithChests("chestAdvertRange", ""), 7, 4, fr, builtIn.chestAdvertRange,
         "'chestAdvertRange' is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.text);
        std::string error;
        // FromJson hands back usable settings even when it reports an error, so the values are
        // checked in both kinds of case.
        const GameSettings s = GameSettings::FromJson(c.text, &error);
        EXPECT_EQ(s.chestFreeWeight, c.freeWeight);
        EXPECT_EQ(s.chestAdvertWeight, c.advertWeight);
        EXPECT_EQ(s.chestFreeRange, c.freeRange);
        EXPECT_EQ(s.chestAdvertRange, c.advertRange);
        if (c.errorFragment) {
            // Only a fragment is compared: the full message also names the value that applies
            // instead, and that changes whenever the built-in values are tuned.
            EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
            EXPECT_NE(error.find("applies"), std::string::npos) << "names what is used instead: " << error;
            // Each case spoils a single member, so a semicolon would mean that a second value was
            // reported along with it.
            EXPECT_EQ(error.find(';'), std::string::npos) << "one clause for one value: " << error;
        } else {
            // The text holds the chest members of WithChests() and nothing else, so an empty error
            // also shows that leaving out other settings, chestLifetime among them, is not
            // reported here.
            EXPECT_EQ(error, "");
        }
    }
}

TEST(GameSettings, TheChestCeilingIsReadAndAnUnfittingOneFallsBackAlone) {
    const GameSettings builtIn;
    // If the built-in ceiling were 5000 too, the "given" case would pass even when the value was
    // never read.
    ASSERT_NE(builtIn.chestHeldCeiling, 5000);
    struct Case {
        const char* name;
        std::string value;
        int ceiling;
        const char* errorFragment;  // nullptr: no error
    };
    // Unlike the weights, the ceiling starts at 1, so zero is refused. The case 100000001 is a
    // literal and must stay above kMaxChestHeldCeiling if that limit is ever raised. 99999999999
    // is larger than a 32-bit int can hold and has to end in the same fallback, not in a wrapped
    // number.
    for (const Case& c : std::vector<Case>{
             {"given", "5000", 5000, nullptr},
             {"the lowest", "1", 1, nullptr},
             {"the highest", std::to_string(GameSettings::kMaxChestHeldCeiling),
              GameSettings::kMaxChestHeldCeiling, nullptr},
             {"zero", "0", builtIn.chestHeldCeiling, "'chestHeldCeiling' must be a whole number from 1 to"},
             {"negative", "-200", builtIn.chestHeldCeiling, "not -200"},
             {"above the highest", "100000001", builtIn.chestHeldCeiling, "'chestHeldCeiling' must be"},
             {"beyond an int", "99999999999", builtIn.chestHeldCeiling, "'chestHeldCeiling' must be"},
             {"fractional", "2000.5", builtIn.chestHeldCeiling, "not 2000.5"},
             {"text", R"("2000")", builtIn.chestHeldCeiling, "'chestHeldCeiling' must be"},
             {"missing", "", builtIn.chestHeldCeiling, "'chestHeldCeiling' is missing: the built-in"},
         }) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.value);
        std::string error;
        const GameSettings s = GameSettings::FromJson(WithChests("chestHeldCeiling", c.value), &error);
        EXPECT_EQ(s.chestHeldCeiling, c.ceiling);
        // One neighbour stands for the rest; the test above covers the weights and ranges in full.
        EXPECT_EQ(s.chestFreeWeight, 7) << "the other chest values stay";
        if (c.errorFragment) {
            EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
            EXPECT_NE(error.find("applies"), std::string::npos) << error;
        } else {
            EXPECT_EQ(error, "");
        }
    }
}

TEST(GameSettings, TheShippedSettingsHoldEveryChestValueAndFitTheBuiltInOnes) {
    // The path starts at the source folder, so the test reads the checkout's own file whatever the
    // working directory is.
    std::ifstream in(std::string(TARNWICK_SOURCE_DIR) + "/content/settings.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const GameSettings s = GameSettings::FromJson(text.str(), &error);
    // This check carries the ones below. A value that is left out or does not fit falls back to
    // the built-in one and would then compare equal to it, so without an empty error the
    // comparisons would prove nothing.
    EXPECT_EQ(error, "");
    // The built-in values are the fallback of a broken file: they must be the tuned ones.
    const GameSettings builtIn;
    // Tuning a chest value means changing it in two places, content/settings.json and the defaults
    // of GameSettings; these lines fail when only one of them was changed.
    EXPECT_EQ(s.chestFreeWeight, builtIn.chestFreeWeight);
    EXPECT_EQ(s.chestAdvertWeight, builtIn.chestAdvertWeight);
    EXPECT_EQ(s.chestFreeRange, builtIn.chestFreeRange);
    EXPECT_EQ(s.chestAdvertRange, builtIn.chestAdvertRange);
    EXPECT_EQ(s.chestLifetime, builtIn.chestLifetime);
    EXPECT_EQ(s.chestHeldCeiling, builtIn.chestHeldCeiling);
}
