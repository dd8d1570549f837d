// The preferences record: its own key beside the game's four records, read by the record
// convention, broken texts kept aside, values out of range put back to their defaults one by one.
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "engine/core/Log.h"
#include "engine/storage/MemoryStore.h"
#include "save/PreferencesStore.h"

namespace {

// Builds a valid record that the tests save, load, spoil and compare against what PreferencesStore
// makes of it. A load ends in one of three ways: absent gives defaults, unreadable text is moved
// aside and gives defaults, and readable text is loaded with bad members replaced singly. Sanitise
// applies the range rules to a record in place and returns one entry per correction. Its values
// differ from the fallbacks, so a test that starts from it can tell a reset from a record left
// untouched.
PreferencesData Chosen() {
    PreferencesData p;
    p.windowWidth = 1000;
    p.windowHeight = 640;
    p.windowPlaced = true;
    p.windowX = -200;  // a display left of the main one
    p.windowY = 30;
    p.fullScreen = true;
    p.language = "en";
    p.musicVolume = 0.25f;
    p.effectsVolume = 0.0f;
    p.textSize = 150;
    return p;
}

// Sample texts under the game's own keys. They are compared after preferences are saved or found
// broken, to show that neither touches them.
const std::map<std::string, std::string> kGameRecords = {
    {"UserDatas", R"({"resources":[99,1,2]})"},
    {"MapData", R"({"unlockMapChunks":[0,1]})"},
    {"BuildingData", R"({"0":{"unlock":true}})"},
    {"ProductionData", R"({"farmStages":[1]})"},
};

}  // namespace

TEST(PreferencesStore, RoundTripLeavesTheGameRecordsAsTheyAre) {
    engine::MemoryStore store;
    for (const auto& [key, text] : kGameRecords) store.Set(key, text);

    ASSERT_TRUE(PreferencesStore::Save(store, Chosen()));
    // Starts from the defaults, so equality with Chosen() can come only from the stored text.
    PreferencesData read;
    EXPECT_EQ(PreferencesStore::Load(store, read), RecordLoad::Loaded);
    EXPECT_EQ(read, Chosen());

    for (const auto& [key, text] : kGameRecords) EXPECT_EQ(store.Get(key), text) << key;
    EXPECT_EQ(store.Keys().size(), kGameRecords.size() + 1) << "one key of its own, nothing else";
}

TEST(PreferencesStore, AbsentGivesTheDefaultsAndWritesNothing) {
    engine::MemoryStore store;
    // Filled with other values beforehand, so the comparison proves that Load resets its output
    // when there is no record.
    PreferencesData read = Chosen();
    EXPECT_EQ(PreferencesStore::Load(store, read), RecordLoad::Absent);
    EXPECT_EQ(read, PreferencesData{});
    EXPECT_TRUE(store.Keys().empty());
}

TEST(PreferencesStore, AbsentMembersKeepTheirDefaults) {
    engine::MemoryStore store;
    // "someday" is a member the store does not know; it is passed over without making the record
    // corrupt.
    store.Set(PreferencesStore::kSaveKey, R"({"language":"en","musicVolume":0.5,"someday":1})");
    PreferencesData read;
    EXPECT_EQ(PreferencesStore::Load(store, read), RecordLoad::Loaded);
    PreferencesData expected;
    expected.language = "en";
    expected.musicVolume = 0.5f;
    EXPECT_EQ(read, expected);
}

TEST(PreferencesStore, BrokenTextIsKeptAsideOnceAndTheDefaultsApply) {
    // Three ways to be broken: an object cut off before its brace, valid JSON that is an array
    // instead of an object, and a control character between the value and the closing brace.
    for (const char* text : {R"({"windowWidth":10)", "[1,2]",
                             R"({"language":"en")"
                             "\x01"
                             R"(})"}) {
        SCOPED_TRACE(text);
        engine::MemoryStore store;
        for (const auto& [key, record] : kGameRecords) store.Set(key, record);
        store.Set(PreferencesStore::kSaveKey, text);
        engine::LogCapture log;

        PreferencesData read = Chosen();
        EXPECT_EQ(PreferencesStore::Load(store, read), RecordLoad::Corrupt);
        EXPECT_EQ(read, PreferencesData{});
        // The key has a suffix after this prefix, so the copy is found by prefix and its text
        // compared whole.
        auto aside = store.Keys("Preferences.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(store.Get(aside[0]), text);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"Preferences\""), 1);

        // The next start finds no record rather than copying the same text aside again.
        EXPECT_EQ(PreferencesStore::Load(store, read), RecordLoad::Absent);
        EXPECT_EQ(store.Keys("Preferences.corrupt-").size(), 1u);
        for (const auto& [key, record] : kGameRecords) EXPECT_EQ(store.Get(key), record) << key;
    }
}

TEST(PreferencesStore, AMemberOfTheWrongTypeFallsBackAloneAndTheOthersAreKept) {
    PreferencesData english;
    english.language = "en";
    PreferencesData fullScreen;
    fullScreen.fullScreen = true;
    // Each text pairs one member of the wrong type with one good member, and the expected record
    // is the defaults plus the good one. The roles are swapped between the cases, so neither
    // member is favoured.
    const std::pair<const char*, PreferencesData> cases[] = {
        {R"({"fullScreen":"yes","language":"en"})", english},
        {R"({"language":5,"fullScreen":true})", fullScreen},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        engine::MemoryStore store;
        store.Set(PreferencesStore::kSaveKey, text);
        engine::LogCapture log;
        PreferencesData read;
        // A wrong type counts as loaded, not corrupt: nothing is moved aside, and one error is
        // logged for the member.
        EXPECT_EQ(PreferencesStore::Load(store, read), RecordLoad::Loaded);
        EXPECT_TRUE(store.Keys("Preferences.corrupt-").empty());
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"Preferences\""), 1);
        EXPECT_EQ(read, expected) << "the good member is kept, the bad one has its default";
    }
}

TEST(PreferencesStore, ValuesOutOfRangeFallBackOneByOne) {
    // `spoil` breaks one thing in a chosen record, and `expect` applies to a second copy the
    // correction that Sanitise should make.
    struct Case {
        const char* name;
        void (*spoil)(PreferencesData&);
        void (*expect)(PreferencesData&);  // what the chosen record becomes
    };
    // Some fields fall back as a group. A width of 10 also clears the valid height of 640, because
    // half a window size is of no use, while the window's place stays as chosen. A NaN needs a
    // case of its own, as it compares false with any bound and so slips past a plain "too low or
    // too high" test.
    const Case cases[] = {
        {"window too small", [](PreferencesData& p) { p.windowWidth = 10; },
         [](PreferencesData& p) { p.windowWidth = p.windowHeight = 0; }},
        {"window without a height", [](PreferencesData& p) { p.windowHeight = 0; },
         [](PreferencesData& p) { p.windowWidth = p.windowHeight = 0; }},
        {"window too large", [](PreferencesData& p) { p.windowHeight = 100000; },
         [](PreferencesData& p) { p.windowWidth = p.windowHeight = 0; }},
        {"place far away", [](PreferencesData& p) { p.windowX = 2000000000; },
         [](PreferencesData& p) {
             // Only x is out of range, but y and the placed flag go with it, so no half-valid
             // position remains.
             p.windowPlaced = false;
             p.windowX = p.windowY = 0;
         }},
        {"unknown language", [](PreferencesData& p) { p.language = "fr"; },
         [](PreferencesData& p) { p.language = ""; }},
        {"music too loud", [](PreferencesData& p) { p.musicVolume = 1.5f; },
         [](PreferencesData& p) { p.musicVolume = 1.0f; }},
        {"effects below 0", [](PreferencesData& p) { p.effectsVolume = -0.1f; },
         [](PreferencesData& p) { p.effectsVolume = 1.0f; }},
        {"music not a number",
         [](PreferencesData& p) { p.musicVolume = std::numeric_limits<float>::quiet_NaN(); },
         [](PreferencesData& p) { p.musicVolume = 1.0f; }},
        {"text size not offered", [](PreferencesData& p) { p.textSize = 110; },
         [](PreferencesData& p) { p.textSize = 100; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreferencesData spoilt = Chosen(), expected = Chosen();
        c.spoil(spoilt);
        c.expect(expected);
        // One entry although up to three fields change: a group counts as a single correction.
        EXPECT_EQ(PreferencesStore::Sanitise(spoilt).size(), 1u);
        EXPECT_EQ(spoilt, expected);
    }
    // The chosen record holds values near the edges, such as an effects volume of 0 and a negative
    // window x. They are valid and must come through unchanged with nothing reported.
    PreferencesData fine = Chosen();
    EXPECT_TRUE(PreferencesStore::Sanitise(fine).empty());
    EXPECT_EQ(fine, Chosen());
}

TEST(PreferencesStore, OutOfRangeStoredValueIsLoggedAndTheRestIsKept) {
    engine::MemoryStore store;
    // 175 is a well-formed number but not an accepted text size, so this shows that Load applies
    // the range rules itself, without a separate call to Sanitise.
    store.Set(PreferencesStore::kSaveKey,
              R"({"windowWidth":900,"windowHeight":600,"textSize":175,"language":"cn"})");
    engine::LogCapture log;
    PreferencesData read;
    EXPECT_EQ(PreferencesStore::Load(store, read), RecordLoad::Loaded);
    EXPECT_EQ(read.textSize, 100);
    EXPECT_EQ(read.windowWidth, 900);
    EXPECT_EQ(read.language, "cn");
    // The message names the member, so the log tells which setting was put back.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "textSize"), 1);
}
