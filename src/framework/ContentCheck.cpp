/*
 * Checks a content folder in two independent ways. CheckContent builds the level, then each
 * template and window layout, in a temporary scene, and gathers the build errors as text; at the
 * end it adds the captured log errors whose text is not in the list yet. MissingContent builds
 * nothing and only tests that the needed files and folders exist. In both, an empty result means
 * that nothing was found wrong.
 */
#include "framework/ContentCheck.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/AssetStore.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLoader.h"
#include "world/LevelBuilder.h"

namespace fs = std::filesystem;

std::vector<std::string> CheckContent(const std::string& contentDir, const engine::ComponentRegistry& registry) {
    std::vector<std::string> problems;
    engine::Dispatcher dispatcher(1);
    engine::AssetStore assets(dispatcher, contentDir);
    // Templates named inside other content are looked up in the same store, so references between
    // files are tested too.
    engine::TemplateLoader loader({&registry, [&assets](const std::string& key) { return assets.FindTemplate(key); }});
    engine::Scene scene;
    // Objects are built but never run: the check reads content, it does not play it.
    engine::LogCapture log;

    LevelBuilder::Build(scene, loader, contentDir, "Level", &problems, false);

    auto buildAll = [&](const char* folder, const char* what) {
        fs::path dir = fs::path(contentDir) / folder;
        std::error_code ec;
        // A missing folder adds no problem here; MissingContent is the one that names it.
        if (!fs::is_directory(dir, ec)) return;
        std::vector<fs::path> files;
        for (auto& e : fs::directory_iterator(dir, ec))
            if (e.path().extension() == ".json") files.push_back(e.path());
        // Directory order is unspecified; sorting keeps the report in the same order from run to
        // run.
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            // The store is asked by the bare stem, so templates/Tree.json is read as Tree; the
            // folder appears only in the label given to the loader.
            engine::JsonAsset a = assets.ReadJsonNow(f.stem().string());
            if (!a.ok) {
                problems.push_back(std::string(what) + " " + f.filename().string() + ": " + a.error);
                continue;
            }
            engine::BuildReport report;
            engine::SceneObject* o = loader.Build(scene, a.json, nullptr, std::string(folder) + "/" + f.filename().string(), &report, false);
            problems.insert(problems.end(), report.errors.begin(), report.errors.end());
            if (o) o->Destroy();
            // Clears this file's objects before the next file is built.
            scene.FlushDestroys();
        }
    };
    buildAll("templates", "template");
    buildAll("ui", "window layout");
    // Errors logged on the way (missing pictures named by fields, asset failures) count too.
    for (auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error &&
            std::find(problems.begin(), problems.end(), line.text) == problems.end())
            problems.push_back(line.text);
    return problems;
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
        // With an error code the tests do not throw, so a path that cannot be examined counts as
        // missing.
        std::error_code ec;
        const fs::path p = fs::path(contentDir) / n.path;
        // The kind has to match as well: a plain file named tables does not pass for the folder.
        const bool there = n.folder ? fs::is_directory(p, ec) : fs::is_regular_file(p, ec);
        if (!there) missing.push_back(std::string(n.path) + (n.folder ? "/" : ""));
    }
    return missing;
}
