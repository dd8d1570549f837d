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

class BuildContext;

/// Reads the editor values of one component.
class FieldReader {
  public:
    FieldReader(const Json& data, BuildContext& ctx, SceneObject& object, std::string objectPath,
                std::string typeName);

    bool Has(const char* name) const;
    /// Each Read leaves `out` unchanged when the field is absent; a field of the wrong type is
    /// reported and also leaves `out` unchanged.
    void Read(const char* name, int& out);
    void Read(const char* name, float& out);
    void Read(const char* name, double& out);
    void Read(const char* name, bool& out);
    void Read(const char* name, std::string& out);
    void Read(const char* name, Vec2& out);
    void Read(const char* name, Vec3& out);
    void Read(const char* name, Color& out);
    void Read(const char* name, std::vector<int>& out);
    void Read(const char* name, std::vector<float>& out);
    void Read(const char* name, std::vector<std::string>& out);
    void Read(const char* name, Bounds& out);
    /// The raw JSON of a field, or null.
    const Json& Raw(const char* name) const;

    /// An object reference; resolved after the tree is built.
    void ReadRef(const char* name, Ref<SceneObject>& out);
    /// A component reference: the T on the referenced object.
    template <typename T>
    void ReadRef(const char* name, Ref<T>& out) {
        ReadObjectRef(name, [error = ErrorLater(name), &out](SceneObject* o) {
            T* c = o ? o->GetComponent<T>() : nullptr;
            if (o && !c) error("the referenced object has no component of the needed type");
            out = Ref<T>(c);
        });
    }
    /// A list of references, in order.
    template <typename T>
    void ReadRefList(const char* name, std::vector<Ref<T>>& out) {
        ReadObjectRefList(name, [error = ErrorLater(name), &out](std::vector<SceneObject*> objects) {
            out.clear();
            for (SceneObject* o : objects) {
                T* c = nullptr;
                if constexpr (std::is_same_v<T, SceneObject>)
                    c = o;
                else
                    c = o ? o->GetComponent<T>() : nullptr;
                if (o && !c) error("a referenced object has no component of the needed type");
                if (c) out.emplace_back(c);
            }
        });
    }

    void Error(const char* field, const std::string& message);
    SceneObject& Object() const { return object_; }

  private:
    /// Reports an error for `field` once references resolve, after this reader is gone.
    std::function<void(const std::string&)> ErrorLater(const char* field) const;
    void ReadObjectRef(const char* name, std::function<void(SceneObject*)> assign);
    void ReadObjectRefList(const char* name, std::function<void(std::vector<SceneObject*>)> assign);
    const Json* Field(const char* name) const;

    const Json& data_;
    BuildContext& ctx_;
    SceneObject& object_;
    std::string objectPath_;
    std::string typeName_;
};

class TemplateLoader {
  public:
    explicit TemplateLoader(TemplateEnvironment env) : env_(std::move(env)) {}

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
