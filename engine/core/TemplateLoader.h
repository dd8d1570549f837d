#pragma once
// Builds scene objects from JSON object trees (templates and the level's objects).
//
// An object is {"name", "tag", "layer", "active", "position": [x, y, z], "scale": [x, y, z],
// "rotation", "components": [{"type": "...", <fields>}], "children": [...]}; every member is
// optional. {"template": "Key", ...} builds the named template and then applies the members given
// beside it (name, tag, layer, active, position, scale, rotation, and "set": {"Child/Path": {
// "ComponentType": {fields}}} to change editor values of components inside the copy).
// A field that refers to another object is {"ref": "Child/Path"}: a path from the root of the
// build ("" or "." for the root itself). References are resolved once the whole tree exists.
// Inside a template copy its own references resolve from the copy's root; references given
// beside the template ("set", children) resolve from the root of the outer build.
// Problems are reported as one error each, naming the source file, the object and the field; the
// rest of the tree is built.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Scene;
class SceneObject;

/// What a build needs besides the data: the registry and a way to find other templates.
struct TemplateEnvironment {
    const ComponentRegistry* registry = nullptr;
    /// The template stored under a key, or nullptr.
    std::function<const Json*(const std::string& key)> findTemplate;
};

struct BuildReport {
    std::vector<std::string> errors;
    bool Ok() const { return errors.empty(); }
};

class TemplateLoader {
  public:
    /// The most objects one build makes, far above the whole level's: a template that lists
    /// itself twice doubles at every level of nesting and would fill the memory long before the
    /// nesting limit ends it. The rest of such a build is left out, with one error.
    static constexpr size_t kMaxObjectsPerBuild = 100000;
    /// The deepest nesting of objects and templates one build follows.
    static constexpr int kMaxDepth = 64;

    explicit TemplateLoader(TemplateEnvironment env) : env_(std::move(env)) {}

    /// How many objects building `data` would make, following the templates it names, counted
    /// without building and up to `limit` (returned as soon as it is reached).
    size_t CountObjects(const Json& data, size_t limit = kMaxObjectsPerBuild) const;

    /// Builds `data` under `parent` (nullptr: a root of `scene`) and runs the creation hooks.
    /// `source` names the file in error messages. Returns the new root, or nullptr when `data`
    /// is not an object.
    /// With runHooks false nothing of the new objects runs (content checks read content only).
    SceneObject* Build(Scene& scene, const Json& data, SceneObject* parent, const std::string& source,
                       BuildReport* report = nullptr, bool runHooks = true) const;
    /// Builds the template stored under `key`.
    SceneObject* Instantiate(Scene& scene, const std::string& key, SceneObject* parent,
                             BuildReport* report = nullptr) const;

  private:
    TemplateEnvironment env_;
};

}  // namespace engine
