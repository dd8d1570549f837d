#pragma once
// Reads and writes the preferences record "Preferences" by the save-record convention: absent
// members keep their defaults, a text that cannot be read is kept aside and the defaults apply.
// A member outside its range (a hand-edited or damaged value) falls back to its default alone,
// with one error naming it, so one bad value never costs the other choices.
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "save/PreferencesData.h"
#include "save/RecordStore.h"

class PreferencesStore {
  public:
    static constexpr const char* kSaveKey = "Preferences";
    static constexpr int kMinWindowSide = 64;
    static constexpr int kMaxWindowSide = 16384;

    /// Reads the record into `out` (defaults when absent or broken; a broken text is kept aside
    /// under "Preferences.corrupt-<unix seconds>" and removed from its key).
    static RecordLoad Load(engine::KeyValueStore& store, PreferencesData& out);
    /// Writes the record; false (the store has logged why) when the write failed.
    static bool Save(engine::KeyValueStore& store, const PreferencesData& preferences);
    /// Puts every member outside its range back to its default; returns the names of those reset.
    static std::vector<std::string> Sanitise(PreferencesData& preferences);
    /// True for a text size the game offers (100, 125 or 150 percent).
    static bool IsTextSize(int percent);
};
