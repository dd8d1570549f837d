#include "engine/core/TemplateLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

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
};

namespace {

bool ReadVec3(const Json& j, Vec3& out) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
    for (auto& v : j)
        if (!v.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.f};
    return true;
}

SceneObject* ResolvePath(SceneObject* root, const std::string& path) {
    if (!root) return nullptr;
    if (path.empty() || path == "." || path == "/") return root;
    return root->Find(path);
}

void ApplyObjectMembers(const Json& data, SceneObject& o, BuildContext& ctx, const std::string& path) {
    if (auto it = data.find("name"); it != data.end()) {
        if (it->is_string())
            o.SetName(it->get<std::string>());
        else
            ctx.Error(path, "field 'name': expected a string");
    }
    if (auto it = data.find("tag"); it != data.end()) {
        if (it->is_string())
            o.SetTag(it->get<std::string>());
        else
            ctx.Error(path, "field 'tag': expected a string");
    }
    if (auto it = data.find("layer"); it != data.end()) {
        if (it->is_number_integer())
            o.SetLayer(it->get<int>());
        else
            ctx.Error(path, "field 'layer': expected an integer");
    }
    if (auto it = data.find("position"); it != data.end()) {
        Vec3 p;
        if (ReadVec3(*it, p))
            o.transform().SetLocalPosition(p);
        else
            ctx.Error(path, "field 'position': expected [x, y] or [x, y, z]");
    }
    if (auto it = data.find("scale"); it != data.end()) {
        Vec3 s;
        if (ReadVec3(*it, s)) {
            if (it->size() == 2) s.z = 1;
            o.transform().SetLocalScale(s);
        } else {
            ctx.Error(path, "field 'scale': expected [x, y] or [x, y, z]");
        }
    }
    if (auto it = data.find("rotation"); it != data.end()) {
        if (it->is_number())
            o.transform().SetLocalRotation(it->get<float>());
        else
            ctx.Error(path, "field 'rotation': expected a number");
    }
}

void ReadComponent(const Json& comp, SceneObject& o, BuildContext& ctx, const std::string& path,
                   bool existing) {
    if (!comp.is_object()) {
        ctx.Error(path, "a component entry is not an object");
        return;
    }
    auto typeIt = comp.find("type");
    if (typeIt == comp.end() || !typeIt->is_string()) {
        ctx.Error(path, "a component has no \"type\"");
        return;
    }
    std::string type = typeIt->get<std::string>();
    const ComponentRegistry* reg = ctx.env.registry;
    if (!reg || !reg->Has(type)) {
        ctx.Error(path, "unknown component type '" + type + "'");
        return;
    }
    auto made = reg->Create(type);
    Component* target = made.get();
    if (existing) {
        // Changing a component of a copy: the first component of the same type on the object.
        target = nullptr;
        for (auto& c : o.Components()) {
            if (!made) break;
            const Component& have = *c;
            const Component& want = *made;
            if (typeid(have) == typeid(want)) {
                target = c.get();
                break;
            }
        }
        if (!target) {
            ctx.Error(path, "no component '" + type + "' to change");
            return;
        }
    } else {
        target = &o.Attach(std::move(made), false);
    }
    FieldReader fields(comp, ctx, o, path, type);
    reg->Read(type, *target, fields);
}

SceneObject* BuildNode(const Json& data, SceneObject* parent, BuildContext& ctx,
                       const std::string& parentPath);

void BuildChildren(const Json& data, SceneObject& o, BuildContext& ctx, const std::string& path) {
    auto it = data.find("children");
    if (it == data.end()) return;
    if (!it->is_array()) {
        ctx.Error(path, "field 'children': expected an array");
        return;
    }
    for (auto& child : *it) BuildNode(child, &o, ctx, path);
}

SceneObject* BuildNode(const Json& data, SceneObject* parent, BuildContext& ctx,
                       const std::string& parentPath) {
    if (!data.is_object()) {
        ctx.Error(parentPath.empty() ? "(root)" : parentPath, "a child entry is not an object");
        return nullptr;
    }
    if (++ctx.depth > 64) {
        --ctx.depth;
        ctx.Error(parentPath, "templates nest too deeply (a template that contains itself?)");
        return nullptr;
    }
    SceneObject* made = nullptr;
    std::string name =
        data.contains("name") && data["name"].is_string() ? data["name"].get<std::string>() : "";
    auto tplIt = data.find("template");
    if (tplIt != data.end()) {
        std::string key = tplIt->is_string() ? tplIt->get<std::string>() : "";
        const Json* tpl = ctx.env.findTemplate && !key.empty() ? ctx.env.findTemplate(key) : nullptr;
        if (!tpl) {
            ctx.Error(parentPath + "/" + (name.empty() ? key : name), "unknown template '" + key + "'");
            --ctx.depth;
            return nullptr;
        }
        // The copy's references resolve inside the copy.
        SceneObject* savedRoot = ctx.root;
        auto savedDeferred = std::move(ctx.deferred);
        ctx.deferred.clear();
        ctx.root = nullptr;
        made = BuildNode(*tpl, parent, ctx, parentPath);
        // The copy's own references resolve inside the copy; what is given beside the template
        // ("set", children) belongs to the outer tree and resolves from its root.
        for (auto& fn : ctx.deferred) fn();
        ctx.deferred = std::move(savedDeferred);
        ctx.root = savedRoot ? savedRoot : made;  // an outermost template is the build's root
        if (made) {
            std::string path = parentPath.empty() ? made->Name() : parentPath + "/" + made->Name();
            ApplyObjectMembers(data, *made, ctx, path);
            path = parentPath.empty() ? made->Name() : parentPath + "/" + made->Name();
            if (auto it = data.find("active"); it != data.end()) {
                if (it->is_boolean())
                    made->SetActiveFlagSilently(it->get<bool>());  // no hook has run on the copy yet
                else
                    ctx.Error(path, "field 'active': expected true or false");
            }
            if (auto setIt = data.find("set"); setIt != data.end() && setIt->is_object()) {
                for (auto& [childPath, comps] : setIt->items()) {
                    SceneObject* target = ResolvePath(made, childPath);
                    if (!target) {
                        ctx.Error(path, "field 'set': no child '" + childPath + "'");
                        continue;
                    }
                    if (!comps.is_object()) {
                        ctx.Error(path, "field 'set': entry '" + childPath + "' is not an object");
                        continue;
                    }
                    for (auto& [type, fields] : comps.items()) {
                        Json c = fields.is_object() ? fields : Json::object();
                        c["type"] = type;
                        ReadComponent(c, *target, ctx, path + "/" + childPath, true);
                    }
                }
            }
            BuildChildren(data, *made, ctx, path);
        }
        --ctx.depth;
        return made;
    }

    SceneObject& o = ctx.scene.CreateObject(name.empty() ? "Object" : name, parent);
    if (!ctx.root) ctx.root = &o;
    std::string path = parentPath.empty() ? o.Name() : parentPath + "/" + o.Name();
    bool active = true;
    if (auto it = data.find("active"); it != data.end()) {
        if (it->is_boolean())
            active = it->get<bool>();
        else
            ctx.Error(path, "field 'active': expected true or false");
    }
    // Built inactive-free: hooks run only after the whole tree exists (RunCreateHooks).
    o.SetActiveFlagSilently(active);
    ApplyObjectMembers(data, o, ctx, path);
    if (auto it = data.find("components"); it != data.end()) {
        if (!it->is_array())
            ctx.Error(path, "field 'components': expected an array");
        else
            for (auto& comp : *it) ReadComponent(comp, o, ctx, path, false);
    }
    BuildChildren(data, o, ctx, path);
    --ctx.depth;
    return &o;
}

}  // namespace

FieldReader::FieldReader(const Json& data, BuildContext& ctx, SceneObject& object, std::string objectPath,
                         std::string typeName)
    : data_(data),
      ctx_(ctx),
      object_(object),
      objectPath_(std::move(objectPath)),
      typeName_(std::move(typeName)) {}

const Json* FieldReader::Field(const char* name) const {
    auto it = data_.find(name);
    return it == data_.end() ? nullptr : &*it;
}

bool FieldReader::Has(const char* name) const {
    return Field(name) != nullptr;
}

const Json& FieldReader::Raw(const char* name) const {
    static const Json kNull;
    const Json* f = Field(name);
    return f ? *f : kNull;
}

void FieldReader::Error(const char* field, const std::string& message) {
    ctx_.Error(objectPath_, "component '" + typeName_ + "' field '" + field + "': " + message);
}

std::function<void(const std::string&)> FieldReader::ErrorLater(const char* field) const {
    return [ctx = &ctx_, objectPath = objectPath_, type = typeName_,
            name = std::string(field)](const std::string& m) {
        ctx->Error(objectPath, "component '" + type + "' field '" + name + "': " + m);
    };
}

void FieldReader::Read(const char* name, int& out) {
    if (const Json* f = Field(name)) {
        if (f->is_number_integer() ||
            (f->is_number_float() && f->get<double>() == static_cast<int>(f->get<double>())))
            out = f->get<int>();
        else
            Error(name, "expected an integer");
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
                try {
                    unsigned long v = std::stoul(s, nullptr, 16);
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
                out = {(*f)[0].get<float>(), (*f)[1].get<float>(), (*f)[2].get<float>(),
                       f->size() == 4 ? (*f)[3].get<float>() : 1.f};
                return;
            }
        }
        Error(name, "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
    }
}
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
    if (const Json* f = Field(name)) {
        Vec3 c, e;
        if (f->is_object() && f->contains("center") && f->contains("extents") &&
            ReadVec3((*f)["center"], c) && ReadVec3((*f)["extents"], e)) {
            out = {c, e};
            return;
        }
        Error(name, "expected {\"center\": [x, y, z], \"extents\": [x, y, z]}");
    }
}

void FieldReader::ReadRef(const char* name, Ref<SceneObject>& out) {
    ReadObjectRef(name, [&out](SceneObject* o) { out = Ref<SceneObject>(o); });
}

static bool RefPath(const Json& f, std::string& path) {
    if (f.is_object() && f.contains("ref") && f["ref"].is_string()) {
        path = f["ref"].get<std::string>();
        return true;
    }
    return false;
}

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
        SceneObject* target = ResolvePath(this_ctx->root, path);
        if (!target)
            this_ctx->Error(objectPath,
                            "component '" + type + "' field '" + field + "': no object at '" + path + "'");
        assign(target);
    });
}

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
        assign(objects);
    });
}

SceneObject* TemplateLoader::Build(Scene& scene, const Json& data, SceneObject* parent,
                                   const std::string& source, BuildReport* report, bool runHooks) const {
    BuildContext ctx(scene, env_, source, report);
    if (!data.is_object()) {
        ctx.Error("(root)", "the template is not a JSON object");
        return nullptr;
    }
    SceneObject* root = BuildNode(data, parent, ctx, "");
    if (!ctx.root) ctx.root = root;
    for (auto& fn : ctx.deferred) fn();
    if (root && runHooks) root->RunCreateHooks();
    return root;
}

SceneObject* TemplateLoader::Instantiate(Scene& scene, const std::string& key, SceneObject* parent,
                                         BuildReport* report) const {
    const Json* tpl = env_.findTemplate ? env_.findTemplate(key) : nullptr;
    if (!tpl) {
        std::string line = "unknown template '" + key + "'";
        Log::Error(line);
        if (report) report->errors.push_back(line);
        return nullptr;
    }
    return Build(scene, *tpl, parent, "template " + key, report);
}

}  // namespace engine
