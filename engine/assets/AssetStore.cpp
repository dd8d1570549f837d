/*
 * Resolves content keys to paths, then reads and parses the files in one of three ways: blocking,
 * through the dispatcher, or as templates kept in memory. JSON loads pass through PathForKey,
 * ReadFile and ParseAsset, while FindTemplate builds its own path. Failures travel in the `ok` and
 * `error` fields, and the public methods log them, so the helpers stay silent. The template map is
 * the only state that changes after construction, and a mutex guards it.
 */
#include "engine/assets/AssetStore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
bool StartsWith(const std::string& s, const char* prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the string
    // is not scanned.
    return s.rfind(prefix, 0) == 0;
}

TextAsset ReadFile(const std::string& key, const std::string& path) {
    TextAsset a;
    a.key = key;
    a.path = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        a.error = "cannot open the file";
        return a;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // Tests the input stream, not `ss`: inserting an empty buffer sets the fail bit on `ss`, so an
    // empty file still counts as a successful read of empty text.
    if (in.bad()) {
        a.error = "cannot read the file";
        return a;
    }
    a.text = ss.str();
    a.ok = true;
    return a;
}

// Copies the key and path before any check, so a failed asset can still be named in the log. A
// read error is passed on unchanged, and the parser does not run.
JsonAsset ParseAsset(const TextAsset& t) {
    JsonAsset j;
    j.key = t.key;
    j.path = t.path;
    if (!t.ok) {
        j.error = t.error;
        return j;
    }
    std::string err;
    auto parsed = ParseJson(t.text, &err);
    if (!parsed) {
        j.error = "not valid JSON: " + err;
        return j;
    }
    j.json = std::move(*parsed);
    j.ok = true;
    return j;
}

void LogFailure(const std::string& key, const std::string& path, const std::string& error) {
    Log::Error("资源加载失败 asset '" + key + "' (" + path + "): " + error);
}
}  // namespace

AssetStore::AssetStore(Dispatcher& dispatcher, std::string contentRoot)
    : dispatcher_(dispatcher), root_(std::move(contentRoot)) {}

// Prefixed keys are resolved without touching the disk. For other keys a file in templates hides
// one of the same name in level, and the last try joins the key to the root as it is, so it must
// carry its own extension. If nothing exists, the templates path is returned, which gives the
// later error a path to name.
std::string AssetStore::PathForKey(const std::string& key) const {
    fs::path root(root_);
    if (StartsWith(key, "Store_")) return (root / "tables" / (key + ".json")).string();
    if (StartsWith(key, "UI_") || key == "UILoading") return (root / "ui" / (key + ".json")).string();
    for (const char* dir : {"templates", "level"}) {
        fs::path p = root / dir / (key + ".json");
        std::error_code ec;  // a key or root past the system's path limit is just not there
        if (fs::exists(p, ec)) return p.string();
    }
    fs::path direct = root / key;
    std::error_code ec;
    if (fs::exists(direct, ec)) return direct.string();
    return (root / "templates" / (key + ".json")).string();
}

std::string AssetStore::PictureSetPath(const std::string& key) const {
    return (fs::path(root_) / "sprites" / key).string();
}

TextAsset AssetStore::ReadTextNow(const std::string& key) const {
    TextAsset a = ReadFile(key, PathForKey(key));
    if (!a.ok) LogFailure(key, a.path, a.error);
    return a;
}

JsonAsset AssetStore::ReadJsonNow(const std::string& key) const {
    JsonAsset j = ParseAsset(ReadFile(key, PathForKey(key)));
    if (!j.ok) LogFailure(key, j.path, j.error);
    return j;
}

void AssetStore::LoadText(const std::string& key, std::function<void(const TextAsset&)> done) {
    // Both functions hold the shared result: the first fills it, the second reads it once the work
    // is done, and it lives until both are gone.
    auto result = std::make_shared<TextAsset>();
    // Resolved before posting, so the jobs capture copies and do not use the store itself.
    std::string path = PathForKey(key);
    dispatcher_.Post([result, key, path] { *result = ReadFile(key, path); },
                     [result, done = std::move(done)] {
                         if (!result->ok) LogFailure(result->key, result->path, result->error);
                         // Called after a failure too, so the receiver must check `ok`. An empty
                         // function is allowed.
                         if (done) done(*result);
                     });
}

void AssetStore::LoadJson(const std::string& key, std::function<void(const JsonAsset&)> done) {
    auto result = std::make_shared<JsonAsset>();
    std::string path = PathForKey(key);
    dispatcher_.Post([result, key, path] { *result = ParseAsset(ReadFile(key, path)); },
                     [result, done = std::move(done)] {
                         if (!result->ok) LogFailure(result->key, result->path, result->error);
                         if (done) done(*result);
                     });
}

void AssetStore::LoadPictureSet(const std::string& key, std::function<void(const PictureSetAsset&)> done) {
    auto result = std::make_shared<PictureSetAsset>();
    std::string path = PictureSetPath(key);
    dispatcher_.Post(
        [result, key, path] {
            result->key = key;
            result->path = path;
            std::error_code ec;
            if (!fs::is_directory(path, ec)) {
                result->error = "no picture folder";
                return;
            }
            // If the folder cannot be opened, the loop sees no entries and `ec` is handled after
            // it.
            for (auto& entry : fs::directory_iterator(path, ec)) {
                if (!entry.is_regular_file()) continue;
                std::string ext = entry.path().extension().string();
                // Lower-casing applies to the extension only, so "Hen.PNG" is accepted and its
                // name stays "Hen". Hen.svg and Hen.png side by side give two entries of the same
                // name.
                std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
                if (ext != ".svg" && ext != ".png") continue;
                result->pictures.push_back({entry.path().stem().string(), entry.path().string()});
            }
            if (ec) {
                result->error = "cannot list the folder: " + ec.message();
                return;
            }
            std::sort(result->pictures.begin(), result->pictures.end(),
                      [](const PictureEntry& a, const PictureEntry& b) { return a.name < b.name; });
            result->ok = true;
        },
        [result, done = std::move(done)] {
            if (!result->ok) LogFailure(result->key, result->path, result->error);
            if (done) done(*result);
        });
}

// The lock is held while the file is read, so two threads asking for the same key cause one read.
// Each document has its own heap allocation and entries are not erased, so a returned pointer
// stays valid as the map grows.
const Json* AssetStore::FindTemplate(const std::string& key) {
    std::lock_guard lock(templatesMutex_);
    auto it = templates_.find(key);
    if (it != templates_.end()) return it->second.get();
    fs::path path = fs::path(root_) / "templates" / (key + ".json");
    JsonAsset j = ParseAsset(ReadFile(key, path.string()));
    if (!j.ok) {
        LogFailure(key, j.path, j.error);
        // The null entry records the failure: later calls find it and return nullptr without
        // reading or logging again.
        templates_[key] = nullptr;
        return nullptr;
    }
    auto stored = std::make_unique<Json>(std::move(j.json));
    const Json* raw = stored.get();
    templates_[key] = std::move(stored);
    return raw;
}

}  // namespace engine
