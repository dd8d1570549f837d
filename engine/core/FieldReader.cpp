/*
 * Turns the JSON of one component into typed values and reports what does not fit through the
 * build context. Lookups go through Field, so a typed read of an absent field changes nothing, and
 * a value of the wrong form is reported without stopping the remaining reads. Plain values are
 * written at once. References to objects are only checked for form here: their paths are queued on
 * the context's deferred list and looked up from its root when that list is run. The context and
 * the variables the references fill must therefore outlive the reader itself.
 */
#include "engine/core/FieldReader.h"

#include <optional>

#include "engine/core/BuildContext.h"
#include "engine/core/JsonNumber.h"

namespace engine {

// The elements are checked before `out` is written, so a bad one cannot leave it half filled: [1,
// "a"] returns false, while [1, 2] gives (1, 2, 0).
bool ReadVec3(const Json& j, Vec3& out) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
    for (auto& v : j)
        if (!v.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.f};
    return true;
}

bool ReadBounds(const Json& j, Bounds& out) {
    Vec3 c, e;
    // The contains tests must come first, because operator[] on a const Json requires the key to
    // exist. Both vectors go into locals, so bad extents do not leave a new center in `out`.
    if (!j.is_object() || !j.contains("center") || !j.contains("extents") || !ReadVec3(j["center"], c) ||
        !ReadVec3(j["extents"], e))
        return false;
    out = {c, e};
    return true;
}

// Only the two strings are owned. The JSON, the context and the object are held by reference and
// must outlive the reader.
FieldReader::FieldReader(const Json& data, BuildContext& ctx, SceneObject& object, std::string objectPath,
                         std::string typeName)
    : data_(data),
      ctx_(ctx),
      object_(object),
      objectPath_(std::move(objectPath)),
      typeName_(std::move(typeName)) {}

const Json* FieldReader::Field(const char* name) const {
    // The lookup is noted before the search, so a key the code asks for is listed even when this
    // component's data lacks it.
    if (ctx_.fieldsLooked) ctx_.fieldsLooked->insert(typeName_ + "." + name);
    // On JSON that is not an object, find returns end(), so its fields count as absent instead of
    // raising an exception.
    auto it = data_.find(name);
    return it == data_.end() ? nullptr : &*it;
}

bool FieldReader::Has(const char* name) const {
    return Field(name) != nullptr;
}

const Json& FieldReader::Raw(const char* name) const {
    // The null is static because a reference to it is returned. For a field that exists, the
    // reference points into the component's JSON and lasts only as long as that does.
    static const Json kNull;
    const Json* f = Field(name);
    return f ? *f : kNull;
}

void FieldReader::Error(const char* field, const std::string& message) {
    ctx_.Error(objectPath_, "component '" + typeName_ + "' field '" + field + "': " + message);
}

// The names are copied into the closure, since it may run after this reader is gone. The context
// is held by pointer and must still exist then.
std::function<void(const std::string&)> FieldReader::ErrorLater(const char* field) const {
    return [ctx = &ctx_, objectPath = objectPath_, type = typeName_,
            name = std::string(field)](const std::string& m) {
        ctx->Error(objectPath, "component '" + type + "' field '" + name + "': " + m);
    };
}

void FieldReader::Read(const char* name, int& out) {
    if (const Json* f = Field(name)) {
        if (std::optional<int> v = WholeInt(*f))
            out = *v;
        else
            Error(name, "expected an integer within the int range, not " + f->dump());
    }
}
void FieldReader::Read(const char* name, float& out) {
    if (const Json* f = Field(name)) {
        if (f->is_number())
            out = f->get<float>();
        else
            Error(name, "expected a number");
    }
}
void FieldReader::Read(const char* name, double& out) {
    if (const Json* f = Field(name)) {
        if (f->is_number())
            out = f->get<double>();
        else
            Error(name, "expected a number");
    }
}
void FieldReader::Read(const char* name, bool& out) {
    if (const Json* f = Field(name)) {
        if (f->is_boolean())
            out = f->get<bool>();
        else
            Error(name, "expected true or false");
    }
}
void FieldReader::Read(const char* name, std::string& out) {
    if (const Json* f = Field(name)) {
        if (f->is_string())
            out = f->get<std::string>();
        else if (f->is_number_integer())
            out = std::to_string(f->get<long long>());
        else
            Error(name, "expected a string");
    }
}
void FieldReader::Read(const char* name, Vec2& out) {
    if (const Json* f = Field(name)) {
        Vec3 v;
        // ReadVec3 also takes three numbers, so [1, 2, 3] is accepted here and its z is dropped.
        if (ReadVec3(*f, v))
            out = v.xy();
        else
            Error(name, "expected [x, y]");
    }
}
void FieldReader::Read(const char* name, Vec3& out) {
    if (const Json* f = Field(name)) {
        Vec3 v;
        if (ReadVec3(*f, v))
            out = v;
        else
            Error(name, "expected [x, y, z]");
    }
}
void FieldReader::Read(const char* name, Color& out) {
    if (const Json* f = Field(name)) {
        if (f->is_string()) {
            std::string s = f->get<std::string>();
            if (!s.empty() && s[0] == '#') s.erase(0, 1);
            if (s.size() == 6 || s.size() == 8) {
                // stoul throws when it finds no number to convert; the empty catch then lets
                // control reach the shared error below, with `out` untouched.
                try {
                    unsigned long v = std::stoul(s, nullptr, 16);
                    // Six digits are moved up to make room for an opaque alpha, so both lengths
                    // unpack alike: "#FF8000" becomes FF8000FF, giving 1, 128/255, 0 and 1.
                    if (s.size() == 6) v = (v << 8) | 0xFF;
                    out = {((v >> 24) & 0xFF) / 255.f, ((v >> 16) & 0xFF) / 255.f, ((v >> 8) & 0xFF) / 255.f,
                           (v & 0xFF) / 255.f};
                    return;
                } catch (...) {
                }
            }
        } else if (f->is_array() && (f->size() == 3 || f->size() == 4)) {
            bool ok = true;
            for (auto& v : *f) ok = ok && v.is_number();
            if (ok) {
                // Array components are taken as they stand, without scaling or clamping. Hex
                // colours come out as 0 to 1, so [1, 0.5, 0] is a similar orange, with alpha 1
                // filled in.
                out = {(*f)[0].get<float>(), (*f)[1].get<float>(), (*f)[2].get<float>(),
                       f->size() == 4 ? (*f)[3].get<float>() : 1.f};
                return;
            }
        }
        Error(name, "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
    }
}
// Collects into a local list and moves it out only at the end, so one bad element leaves `out` as
// it was. An empty array is valid and empties `out`. `check` must admit only elements that get<T>
// can convert.
template <typename T, typename Check>
static bool ReadList(const Json& f, std::vector<T>& out, Check check) {
    if (!f.is_array()) return false;
    std::vector<T> v;
    for (auto& e : f) {
        if (!check(e)) return false;
        v.push_back(e.template get<T>());
    }
    out = std::move(v);
    return true;
}
void FieldReader::Read(const char* name, std::vector<int>& out) {
    if (const Json* f = Field(name))
        if (!ReadList<int>(*f, out, [](const Json& e) { return e.is_number_integer(); }))
            Error(name, "expected an array of integers");
}
void FieldReader::Read(const char* name, std::vector<float>& out) {
    if (const Json* f = Field(name))
        if (!ReadList<float>(*f, out, [](const Json& e) { return e.is_number(); }))
            Error(name, "expected an array of numbers");
}
void FieldReader::Read(const char* name, std::vector<std::string>& out) {
    if (const Json* f = Field(name))
        if (!ReadList<std::string>(*f, out, [](const Json& e) { return e.is_string(); }))
            Error(name, "expected an array of strings");
}
void FieldReader::Read(const char* name, Bounds& out) {
    if (const Json* f = Field(name))
        if (!ReadBounds(*f, out)) Error(name, "expected {\"center\": [x, y, z], \"extents\": [x, y, z]}");
}

void FieldReader::ReadRef(const char* name, Ref<SceneObject>& out) {
    // `out` is captured by reference and written when the deferred list runs, so it must stay at
    // the same address until then.
    ReadObjectRef(name, [&out](SceneObject* o) { out = Ref<SceneObject>(o); });
}

namespace {

bool RefPath(const Json& f, std::string& path) {
    if (f.is_object() && f.contains("ref") && f["ref"].is_string()) {
        path = f["ref"].get<std::string>();
        return true;
    }
    return false;
}

}  // namespace

// An absent or null field queues nothing and leaves the target variable alone. A malformed
// reference is reported at once, but a path that leads nowhere can only be reported when the
// queued step runs.
void FieldReader::ReadObjectRef(const char* name, std::function<void(SceneObject*)> assign) {
    const Json* f = Field(name);
    if (!f || f->is_null()) return;
    std::string path;
    if (!RefPath(*f, path)) {
        Error(name, "expected a reference {\"ref\": \"Child/Path\"}");
        return;
    }
    std::string field = name;
    ctx_.deferred.push_back([this_ctx = &ctx_, path, field, assign, objectPath = objectPath_,
                             type = typeName_] {
        // The root is read from the context when this step runs, not when it is queued, so objects
        // added to the tree in between can be found.
        SceneObject* target = ResolvePath(this_ctx->root, path);
        if (!target)
            this_ctx->Error(objectPath,
                            "component '" + type + "' field '" + field + "': no object at '" + path + "'");
        // This also runs after a failed lookup: `assign` then receives nullptr, so it must accept
        // null, and ReadRef ends up with an empty reference instead of its earlier value.
        assign(target);
    });
}

// One malformed entry rejects the whole list and queues nothing, so the target list keeps its
// contents. An empty array is still queued and passes on an empty list.
void FieldReader::ReadObjectRefList(const char* name, std::function<void(std::vector<SceneObject*>)> assign) {
    const Json* f = Field(name);
    if (!f || f->is_null()) return;
    if (!f->is_array()) {
        Error(name, "expected an array of references");
        return;
    }
    std::vector<std::string> paths;
    for (auto& e : *f) {
        std::string p;
        if (!RefPath(e, p)) {
            Error(name, "expected an array of references {\"ref\": \"Child/Path\"}");
            return;
        }
        paths.push_back(p);
    }
    std::string field = name;
    ctx_.deferred.push_back([this_ctx = &ctx_, paths, field, assign, objectPath = objectPath_,
                             type = typeName_] {
        std::vector<SceneObject*> objects;
        for (auto& p : paths) {
            SceneObject* target = ResolvePath(this_ctx->root, p);
            if (!target)
                this_ctx->Error(objectPath,
                                "component '" + type + "' field '" + field + "': no object at '" + p + "'");
            else
                objects.push_back(target);
        }
        // Paths that were not found are reported and left out, so later entries move up: with A, B
        // and C where B is missing, `assign` gets A and C. Indexes need not match those in the
        // JSON.
        assign(objects);
    });
}

}  // namespace engine
