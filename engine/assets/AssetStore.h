#pragma once
// Content by key, loaded asynchronously: files are read and parsed on a worker thread and the
// completion runs on the main thread in a later frame, never inside the call.
//
// Keys resolve to files under the content folder:
//   "Store_<Row>"   -> tables/Store_<Row>.json
//   "UI_<Class>" and "UILoading" -> ui/<key>.json
//   a picture set   -> sprites/<key>/ (a folder; the file names without extension are the names)
//   anything else   -> the first of templates/<key>.json, level/<key>.json, <key>.json that exists
// A missing or unreadable asset logs one error naming the key and the path and completes as a
// failure, so nothing waits forever.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace engine {

class Dispatcher;

struct TextAsset {
    bool ok = false;
    std::string key;
    std::string path;
    std::string text;
    std::string error;
};

struct JsonAsset {
    bool ok = false;
    std::string key;
    std::string path;
    Json json;
    std::string error;
};

struct PictureEntry {
    std::string name;  ///< file name without its extension, e.g. "Item_1001"
    std::string path;  ///< full path of the picture file
};

struct PictureSetAsset {
    bool ok = false;
    std::string key;
    std::string path;
    std::vector<PictureEntry> pictures;  ///< sorted by name
    std::string error;
};

class AssetStore {
  public:
    AssetStore(Dispatcher& dispatcher, std::string contentRoot);

    const std::string& ContentRoot() const { return root_; }
    /// The file (or folder, for picture sets) that `key` resolves to; it may not exist.
    std::string PathForKey(const std::string& key) const;
    std::string PictureSetPath(const std::string& key) const;

    void LoadText(const std::string& key, std::function<void(const TextAsset&)> done);
    /// Reads and parses on the worker; a text that is not JSON completes as a failure.
    void LoadJson(const std::string& key, std::function<void(const JsonAsset&)> done);
    void LoadPictureSet(const std::string& key, std::function<void(const PictureSetAsset&)> done);

    /// Blocking reads for start-up code that cannot wait a frame (the level, templates, settings).
    TextAsset ReadTextNow(const std::string& key) const;
    JsonAsset ReadJsonNow(const std::string& key) const;

    /// Templates kept in memory once read; nullptr (with one logged error) when missing or broken.
    const Json* FindTemplate(const std::string& key);

  private:
    Dispatcher& dispatcher_;
    std::string root_;
    std::mutex templatesMutex_;
    std::map<std::string, std::unique_ptr<Json>> templates_;
};

}  // namespace engine
