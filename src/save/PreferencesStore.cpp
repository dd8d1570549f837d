#include "save/PreferencesStore.h"

#include <cmath>

#include "engine/core/Log.h"

namespace {

bool InWindowRange(int side) {
    return side >= PreferencesStore::kMinWindowSide && side <= PreferencesStore::kMaxWindowSide;
}

bool IsVolume(float v) {
    return std::isfinite(v) && v >= 0.0f && v <= 1.0f;
}

}  // namespace

bool PreferencesStore::IsTextSize(int percent) {
    return percent == 100 || percent == 125 || percent == 150;
}

std::vector<std::string> PreferencesStore::Sanitise(PreferencesData& p) {
    const PreferencesData defaults;
    std::vector<std::string> reset;
    // A size of 0 means "not chosen"; anything else must be a size a window can have, both sides.
    bool unset = p.windowWidth == 0 && p.windowHeight == 0;
    if (!unset && (!InWindowRange(p.windowWidth) || !InWindowRange(p.windowHeight))) {
        p.windowWidth = defaults.windowWidth;
        p.windowHeight = defaults.windowHeight;
        reset.push_back("windowWidth/windowHeight");
    }
    // Far outside any desktop: let the desktop place the window again.
    if (p.windowPlaced && (std::abs(p.windowX) > kMaxWindowSide || std::abs(p.windowY) > kMaxWindowSide)) {
        p.windowPlaced = false;
        p.windowX = defaults.windowX;
        p.windowY = defaults.windowY;
        reset.push_back("windowX/windowY");
    }
    if (!p.language.empty() && p.language != "cn" && p.language != "en") {
        p.language = defaults.language;
        reset.push_back("language");
    }
    if (!IsVolume(p.musicVolume)) {
        p.musicVolume = defaults.musicVolume;
        reset.push_back("musicVolume");
    }
    if (!IsVolume(p.effectsVolume)) {
        p.effectsVolume = defaults.effectsVolume;
        reset.push_back("effectsVolume");
    }
    if (!IsTextSize(p.textSize)) {
        p.textSize = defaults.textSize;
        reset.push_back("textSize");
    }
    return reset;
}

RecordLoad PreferencesStore::Load(engine::KeyValueStore& store, PreferencesData& out) {
    out = PreferencesData{};
    RecordLoad result = LoadRecord(store, kSaveKey, out);
    // The copy aside is made; the unreadable text goes, so the next start does not copy it again
    // (a run that changes nothing writes no preferences).
    if (result == RecordLoad::Corrupt) store.Delete(kSaveKey);
    for (const std::string& field : Sanitise(out))
        engine::Log::Error(std::string("preferences \"") + kSaveKey + "\": " + field +
                           " is out of range; using the default");
    return result;
}

bool PreferencesStore::Save(engine::KeyValueStore& store, const PreferencesData& preferences) {
    return SaveRecord(store, kSaveKey, preferences);
}
