/*
 * Turns a folder's audio.json into lists of loaded music and sound clips. The text is read whole,
 * parsed and mapped onto the manifest structs before the device is asked for any file, so a bad
 * manifest loads no clips. Both lists keep the manifest's order.
 */
#include "engine/audio/AudioLibrary.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct ManifestEntry {
    std::string name;
    std::string file;
};
TW_JSON_FIELDS(ManifestEntry, name, file)

struct Manifest {
    std::vector<ManifestEntry> music;
    std::vector<ManifestEntry> sounds;
};
TW_JSON_FIELDS(Manifest, music, sounds)

std::vector<AudioClipPtr> LoadAll(AudioDevice& device, const std::filesystem::path& folder,
                                  const std::vector<ManifestEntry>& entries) {
    std::vector<AudioClipPtr> clips;
    // A failed load gives null and is skipped, so later clips move up: if the second of three
    // fails, the third lands at index 1.
    for (const ManifestEntry& e : entries)
        if (AudioClipPtr clip = device.LoadClip(e.name, (folder / e.file).string()))
            clips.push_back(std::move(clip));
    return clips;
}

}  // namespace

AudioLibrary AudioLibrary::Load(AudioDevice& device, const std::string& folder) {
    const std::filesystem::path dir(folder);
    const std::string path = (dir / "audio.json").string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("audio: cannot read the clip list " + path);
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<Json> json = ParseJson(text.str(), &error);
    Manifest manifest;
    try {
        // Thrown so that a parse failure shares the handler below with errors from the conversion
        // to Manifest.
        if (!json) throw std::runtime_error(error);
        json->get_to(manifest);
    } catch (const std::exception& ex) {
        Log::Error("audio: the clip list " + path + " is malformed: " + ex.what());
        return {};
    }
    AudioLibrary library;
    library.music = LoadAll(device, dir, manifest.music);
    library.sounds = LoadAll(device, dir, manifest.sounds);
    return library;
}

}  // namespace engine
