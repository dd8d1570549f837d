/*
 * Collects faults in a content folder as lines of text, at three depths: a full check that builds
 * things in a scratch scene, a start-up check that only counts objects, and a test that the needed
 * files and folders exist. The full check passes one problem list through every step and keeps
 * each JSON tree it reads, so that the picture check at its end can search them all. A log capture
 * is open meanwhile, and its errors join the list once the other checks have run. The helpers
 * therefore may return quietly on a failure that the asset store has logged.
 */
#include "app/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "app/ContentCheckGround.h"
#include "app/FormatKeyCheck.h"
#include "app/PictureCheck.h"
#include "app/TableCheck.h"
#include "app/TableCheckBounds.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/WavInfo.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLoader.h"
#include "framework/GameSettings.h"
#include "tasks/TaskTextCheck.h"
#include "ui/base/UIBase.h"
#include "world/LevelBuilder.h"

namespace fs = std::filesystem;

namespace {

void CheckSettings(engine::AssetStore& assets, std::vector<std::string>& problems) {
    engine::TextAsset text = assets.ReadTextNow("settings.json");  // a missing file is logged
    if (!text.ok) return;
    std::string error;
    // The settings object itself is dropped; only the error text matters here.
    GameSettings::FromJson(text.text, &error);
    if (!error.empty()) problems.push_back("settings.json: " + error);
}

void CheckAudio(const std::string& contentDir, std::vector<std::string>& problems) {
    const fs::path dir = fs::path(contentDir) / "audio";
    // With an error code, the file system calls answer false on a failure instead of throwing, so
    // one bad path cannot end the whole check.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        problems.push_back("audio/: missing (the music and the sounds live there)");
        return;
    }
    std::ifstream in(dir / "audio.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    // A file that did not open leaves the stream false, so its empty text is not parsed and the
    // error becomes "cannot be read" rather than a parser's message.
    std::optional<engine::Json> list = in ? engine::ParseJson(text.str(), &error) : std::nullopt;
    if (!in) error = "cannot be read";
    // Text can parse and still be the wrong kind: a file holding only [] leaves the error empty
    // and is reported as "not a JSON object".
    if (!list || !list->is_object()) {
        problems.push_back("audio/audio.json: " + (error.empty() ? std::string("not a JSON object") : error));
        return;
    }
    for (const char* group : {"music", "sounds"}) {
        // A group that is absent comes back as null, fails the list test and is reported, so both
        // groups must be there, even if empty.
        const engine::Json& entries = (*list)[group];
        if (!entries.is_array()) {
            problems.push_back(std::string("audio/audio.json: \"") + group + "\" is not a list of clips");
            continue;
        }
        for (const engine::Json& e : entries) {
            const engine::Json& file = e.is_object() ? e["file"] : engine::Json();
            if (!file.is_string()) {
                problems.push_back(std::string("audio/audio.json: an entry of \"") + group +
                                   "\" has no file");
                continue;
            }
            std::string why;
            std::optional<engine::WavInfo> info =
                engine::WavInfo::Read((dir / file.get<std::string>()).string(), &why);
            // Only a header that declares more than the file holds is a fault: 4000 declared bytes
            // with 1000 present is reported, while 1000 declared with 4000 present passes.
            if (!info)
                problems.push_back("audio/" + file.get<std::string>() + ": " + why);
            else if (info->declaredDataBytes > info->dataBytes)
                problems.push_back("audio/" + file.get<std::string>() + ": the header promises " +
                                   std::to_string(info->declaredDataBytes) +
                                   " bytes of samples, the file holds " + std::to_string(info->dataBytes) +
                                   " (cut short, or a header that lies)");
        }
    }
}

// Walks the whole tree depth first and keeps each string found under a "name" key, at any depth.
// The set folds repeats, so the caller learns that a name occurs but not how often or where.
void GatherNames(const engine::Json& j, std::set<std::string>& names) {
    if (j.is_object()) {
        if (auto it = j.find("name"); it != j.end() && it->is_string()) names.insert(it->get<std::string>());
        // The children are visited whether or not this object has a name, so a named object inside
        // a nameless one is still found.
        for (const auto& v : j) GatherNames(v, names);
    } else if (j.is_array()) {
        for (const auto& v : j) GatherNames(v, names);
    }
}

/// A level the builder can read may still lack what the game cannot start without: the layers
/// the map manager reads and the objects the managers and the player are placed by.
void CheckLevelHolds(const engine::Json& tree, std::vector<std::string>& problems) {
    // Names are compared exactly, letter case included, so renaming one of these objects in the
    // level needs the same change here.
    static const char* kNeeded[] = {"tile_Collider",
                                    "tile_TreeResourcePoint",
                                    "tile_StoneResourcePoint",
                                    "tile_NeutralAnimalPoint",
                                    "Shop",
                                    "Player",
                                    "MapManager",
                                    "PlayerManager",
                                    "GameManager",
                                    "PoolManager"};
    std::set<std::string> names;
    GatherNames(tree, names);
    std::string missing;
    // All missing names share one line, in the order of the list above: without Shop and Player it
    // reads "holds no Shop, Player".
    for (const char* n : kNeeded)
        if (!names.count(n)) missing += (missing.empty() ? "" : ", ") + std::string(n);
    if (!missing.empty()) problems.push_back("level/Level.json: holds no " + missing);
}

/// Every window class the window manager can open needs its layout.
void CheckWindowLayouts(const std::string& contentDir, const engine::ComponentRegistry& registry,
                        std::vector<std::string>& problems) {
    // UILoading is put in by hand because it lacks the "UI_" prefix that the loop below asks for.
    std::vector<std::string> windows{"UILoading"};
    for (const std::string& name : registry.TypeNames()) {
        if (name.rfind("UI_", 0) != 0) continue;
        // The prefix alone does not make a window, so an instance is made just to ask whether it
        // derives from UIBase. It is freed at the end of each pass, and a null instance fails the
        // cast and is skipped.
        std::unique_ptr<engine::Component> c = registry.Create(name);
        if (dynamic_cast<UIBase*>(c.get())) windows.push_back(name);
    }
    for (const std::string& name : windows) {
        std::error_code ec;
        // A folder that happens to have the layout's name does not count as the layout.
        if (!fs::is_regular_file(fs::path(contentDir) / "ui" / (name + ".json"), ec))
            problems.push_back("ui/" + name + ".json: missing: the window " + name + " cannot open");
    }
}

}  // namespace

// Runs every check and goes on after a failed one, so that a single run shows as many faults as
// possible. The locals depend on each other and are destroyed in reverse order, so their order of
// declaration matters.
std::vector<std::string> CheckContent(const std::string& contentDir,
                                      const engine::ComponentRegistry& registry) {
    std::vector<std::string> problems;
    engine::Dispatcher dispatcher(1);
    engine::AssetStore assets(dispatcher, contentDir);
    // The loader finds templates through a reference to the asset store, so the store must be
    // declared before it and outlive it.
    engine::TemplateLoader loader(
        {&registry, [&assets](const std::string& key) { return assets.FindTemplate(key); }});
    engine::Scene scene;
    // Objects are built but never run: the check reads content, it does not play it.
    engine::LogCapture log;
    // Pairs each tree with the file name to show for it, from the level, the templates and the
    // layouts.
    std::vector<PictureSource> pictureSources;

    LevelBuilder::Build(scene, loader, contentDir, "Level", &problems, false);
    {
        // The level is read once more as plain JSON, because the checks in this block need its
        // data and not the built objects. If it cannot be read they are skipped.
        engine::JsonAsset level = assets.ReadJsonNow("Level");
        std::vector<std::string> ignored;  // the build above has reported them
        if (level.ok) {
            // This check takes the Tiled map as stored, with its layers and cells, so it gets the
            // JSON before the conversion to an object tree.
            for (std::string& p : ObjectsOffTheIslands(level.json, "level/Level.json"))
                problems.push_back(std::move(p));
            engine::Json tree = LevelBuilder::ToObjectTree(level.json, contentDir + "/level", ignored);
            // Must come before the tree is moved into the picture sources on the next line.
            CheckLevelHolds(tree, problems);
            pictureSources.push_back({"level/Level.json", std::move(tree)});
        }
    }

    // Checks every JSON file of one folder by building it once. A fault in one file moves on to
    // the next. If the folder is absent nothing is added here; for ui/ the window check below then
    // names each missing layout.
    auto buildAll = [&](const char* folder, const char* what) {
        fs::path dir = fs::path(contentDir) / folder;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) return;
        std::vector<fs::path> files;
        for (auto& e : fs::directory_iterator(dir, ec))
            if (e.path().extension() == ".json") files.push_back(e.path());
        // A directory is listed in no fixed order, so sorting keeps the report the same from run
        // to run.
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            engine::JsonAsset a = assets.ReadJsonNow(f.stem().string());
            const std::string shown = std::string(folder) + "/" + f.filename().string();
            if (!a.ok) {
                problems.push_back(std::string(what) + " " + f.filename().string() + ": " + a.error);
                continue;
            }
            // The count comes before the build, because a template that contains itself would
            // otherwise grow until the limit. Reaching the limit exactly is already refused, as
            // the message's "or more" says.
            if (loader.CountObjects(a.json) >= engine::TemplateLoader::kMaxObjectsPerBuild) {
                problems.push_back(shown + ": one copy would make " +
                                   std::to_string(engine::TemplateLoader::kMaxObjectsPerBuild) +
                                   " objects or more (a template that lists itself?)");
                continue;
            }
            engine::BuildReport report;
            engine::SceneObject* o = loader.Build(scene, a.json, nullptr, shown, &report, false);
            problems.insert(problems.end(), report.errors.begin(), report.errors.end());
            // Each copy is removed before the next file is built, so copies do not pile up in the
            // scratch scene. A build may return null, hence the test.
            if (o) o->Destroy();
            scene.FlushDestroys();
            // The JSON is moved away last, after the count and the build have read it.
            pictureSources.push_back({shown, std::move(a.json)});
        }
    };
    buildAll("templates", "template");
    buildAll("ui", "window layout");
    CheckWindowLayouts(contentDir, registry, problems);
    // These checks append to the same list and must stay ahead of the log loop below, which can
    // only pick up errors logged before it runs.
    CheckTables(assets, problems);
    CheckTableBounds(assets, problems);
    CheckLanguageRows(assets, problems);
    CheckTaskTexts(assets, problems);
    CheckFormatKeys(assets, problems);
    CheckSettings(assets, problems);
    // The log loop that follows skips a logged line whose text is already in the list word for
    // word, so a fault both reported and logged appears once.
    CheckAudio(contentDir, problems);

    // Errors logged on the way (missing pictures named by fields, asset failures, table rows of the
    // wrong shape) count too.
    for (auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error &&
            std::find(problems.begin(), problems.end(), line.text) == problems.end())
            problems.push_back(line.text);
    // The pictures report for themselves: the cache's own lines would only repeat them.
    CheckPictures(contentDir, pictureSources, problems);
    return problems;
}

// Only counts objects and builds nothing, so a runaway template is found without paying for its
// objects. The level arrives already read; the templates are parsed here directly from their
// files.
std::vector<std::string> UnplayableContent(const std::string& contentDir,
                                           const engine::TemplateLoader& loader,
                                           const LevelBuilder::LevelFile& level) {
    std::vector<std::string> out;
    const std::string tooMany = " objects or more (a template that lists itself?)";
    // A level without a tree was refused, and only its first error is quoted. Testing this first
    // also keeps the count below from reading an empty tree.
    if (!level.tree) {
        out.push_back(level.relative + ": cannot be played" +
                      (level.errors.empty() ? std::string() : ": " + level.errors.front()));
    } else if (loader.CountObjects(*level.tree) >= engine::TemplateLoader::kMaxObjectsPerBuild) {
        out.push_back(level.relative + ": would make " +
                      std::to_string(engine::TemplateLoader::kMaxObjectsPerBuild) + tooMany);
    }
    std::error_code ec;
    std::vector<fs::path> files;
    // If the folder cannot be opened, the iterator starts at its end and no template is looked at.
    for (auto& e : fs::directory_iterator(fs::path(contentDir) / "templates", ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A template that does not parse adds no line here; CheckContent is the one that reports
        // it.
        std::optional<engine::Json> tree = engine::ParseJson(text.str());
        if (tree && loader.CountObjects(*tree) >= engine::TemplateLoader::kMaxObjectsPerBuild)
            out.push_back("templates/" + f.filename().string() + ": one copy would make " +
                          std::to_string(engine::TemplateLoader::kMaxObjectsPerBuild) + tooMany);
    }
    return out;
}

std::vector<std::string> MissingContent(const std::string& contentDir) {
    struct Needed {
        const char* path;
        bool folder;
    };
    static const Needed kNeeded[] = {{"settings.json", false}, {"tables", true}, {"level/Level.json", false},
                                     {"templates", true},      {"ui", true},     {"sprites", true}};
    std::vector<std::string> missing;
    for (const Needed& n : kNeeded) {
        std::error_code ec;
        const fs::path p = fs::path(contentDir) / n.path;
        // The kind must match too: a plain file called "ui" still counts as a missing folder, and
        // so does a path whose lookup fails.
        const bool there = n.folder ? fs::is_directory(p, ec) : fs::is_regular_file(p, ec);
        // A trailing slash marks a folder in the answer, as in "tables/" beside "settings.json".
        if (!there) missing.push_back(std::string(n.path) + (n.folder ? "/" : ""));
    }
    return missing;
}
