#pragma once
// Reading a component's editor values from its JSON, for the component registry's readers: each
// Read names the field and the component in the error it reports; references to other objects
// are resolved once the whole tree is built.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class BuildContext;

/// [x, y] or [x, y, z] (z is 0 when left out) as a vector; false, leaving `out` as it was, for
/// anything else.
bool ReadVec3(const Json& j, Vec3& out);
/// {"center": [x, y, z], "extents": [x, y, z]} as a box; false, leaving `out` as it was, for
/// anything else.
bool ReadBounds(const Json& j, Bounds& out);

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

}  // namespace engine
