#pragma once
// What one build of an object tree carries along (inside the template loader and its field
// reader only): the scene, the environment, the source named in errors, the root that
// references resolve from, and the reference assignments deferred until the tree exists.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateLoader.h"

namespace engine {

class BuildContext {
  public:
    BuildContext(Scene& scene, const TemplateEnvironment& env, std::string source, BuildReport* report)
        : scene(scene), env(env), source(std::move(source)), report(report) {}

    void Error(const std::string& objectPath, const std::string& what) {
        std::string line = "content error in " + source + ": object '" + objectPath + "': " + what;
        Log::Error(line);
        if (report) report->errors.push_back(line);
    }

    Scene& scene;
    const TemplateEnvironment& env;
    std::string source;
    BuildReport* report;
    SceneObject* root = nullptr;
    std::vector<std::function<void()>> deferred;
    int depth = 0;
    size_t objects = 0;    ///< made so far
    bool tooMany = false;  ///< kMaxObjectsPerBuild was reached: nothing more is made
    bool tooDeep = false;  ///< the nesting limit was met (reported once)
    /// When set, every field a component reader looks up, as "Type.field" (the key list that
    /// shows which content keys the code reads).
    std::set<std::string>* fieldsLooked = nullptr;
};

/// The object at a reference path from `root` ("", "." or "/": the root itself).
inline SceneObject* ResolvePath(SceneObject* root, const std::string& path) {
    if (!root) return nullptr;
    if (path.empty() || path == "." || path == "/") return root;
    return root->Find(path);
}

}  // namespace engine
