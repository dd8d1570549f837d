/*
 * Turns a JSON tree into scene objects by recursion: a plain node creates its object, then reads
 * its members, components and children, while a node naming a template builds that template first
 * and lays its own members over the copy. One BuildContext travels through the whole build,
 * carrying the depth, the object count, the current root and the deferred references. Those
 * references run once the tree they belong to stands, and the creation hooks come last.
 */
#include "engine/core/TemplateLoader.h"

#include <algorithm>

#include "engine/core/BuildContext.h"
#include "engine/core/FieldReader.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// Serves fresh objects and template copies alike. An absent or malformed member leaves the
// object's present value alone, so a copy keeps what its template gave it. BuildNode handles
// "active" itself.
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
        // is_number_integer also turns away a number written as 3.0, which JSON parsing stores as
        // a float.
        if (std::optional<int> layer = WholeInt(*it); layer && it->is_number_integer())
            o.SetLayer(*layer);
        else
            ctx.Error(path, "field 'layer': expected a whole number, not " + it->dump());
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
            // A scale of [2, 3] becomes (2, 3, 1); a z of 0 would flatten the z offsets of the
            // children.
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
    // With `existing` set, this instance is just a sample for the type comparison: it is not
    // attached and dies on return.
    auto made = reg->Create(type);
    Component* target = made.get();
    if (existing) {
        // Changing a component of a copy: the first component of the same type on the object.
        target = nullptr;
        for (auto& c : o.Components()) {
            if (!made) break;
            // typeid gives the dynamic type only through a reference to the object, not through a
            // pointer. Of two components of one type, "set" reaches the first.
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

// Returns nullptr when no object was made. Each return after the depth increment must undo it, or
// later siblings would start too deep.
SceneObject* BuildNode(const Json& data, SceneObject* parent, BuildContext& ctx,
                       const std::string& parentPath) {
    if (!data.is_object()) {
        ctx.Error(parentPath.empty() ? "(root)" : parentPath, "a child entry is not an object");
        return nullptr;
    }
    if (ctx.tooMany) return nullptr;
    // A template reference takes one level and the node it names the next. Instantiating a
    // template whose only child is a copy of itself makes 32 objects, at depths 1, 3 and so on to
    // 63, before depth 65 is refused.
    if (++ctx.depth > TemplateLoader::kMaxDepth) {
        --ctx.depth;
        // Once a build: a template that lists itself several times meets the limit at every leaf.
        if (!ctx.tooDeep)
            ctx.Error(parentPath, "templates nest too deeply (a template that contains itself?)");
        ctx.tooDeep = true;
        return nullptr;
    }
    SceneObject* made = nullptr;
    // contains comes first because operator[] on a const object requires the key to exist. A name
    // of another type counts as empty here and is reported by ApplyObjectMembers.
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
        // The outer build's pending references are set aside so that the loop after the copy runs
        // the copy's alone. Clearing the root as well lets the first object created inside the
        // copy become the root its references start from.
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
            // Worked out again because ApplyObjectMembers may have renamed the copy; messages from
            // here on carry the new name.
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
                        // Rebuilds the shape of a component entry: {"PathFollower": {"speed": 2}}
                        // becomes {"speed": 2, "type": "PathFollower"}. The key overrides a "type"
                        // among the fields, and a value that is not an object counts as having no
                        // fields.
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

    // Template references return above and are not counted, only the objects they lead to. Object
    // 100000 is still made; the next one sets tooMany, which ends the remaining nodes at the top
    // of BuildNode, and the objects already built stay in the scene.
    if (++ctx.objects > TemplateLoader::kMaxObjectsPerBuild) {
        ctx.tooMany = true;
        ctx.Error(parentPath.empty() ? "(root)" : parentPath,
                  "the build makes more than " + std::to_string(TemplateLoader::kMaxObjectsPerBuild) +
                      " objects (a template that lists itself?): the rest is left out");
        --ctx.depth;
        return nullptr;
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

// Follows BuildNode's walk without touching a scene: a template reference counts as the template
// it names, not as an object more, and nodes beyond the depth limit count 0. Depth starts at 1, as
// it does in BuildNode after the increment.
size_t CountNode(const Json& data, const TemplateEnvironment& env, size_t limit, int depth) {
    if (!data.is_object() || depth > TemplateLoader::kMaxDepth) return 0;
    size_t n = 1;
    if (auto it = data.find("template"); it != data.end()) {
        const Json* tpl =
            it->is_string() && env.findTemplate ? env.findTemplate(it->get<std::string>()) : nullptr;
        n = tpl ? CountNode(*tpl, env, limit, depth + 1) : 0;
    }
    if (auto it = data.find("children"); it != data.end() && it->is_array())
        for (const Json& child : *it) {
            if (n >= limit) return limit;
            // The child gets what is left of the limit: with a limit of 10 and 4 counted, it
            // returns at most 6. This stops a template that lists itself twice from doubling
            // through all the levels.
            n += CountNode(child, env, limit - n, depth + 1);
        }
    return std::min(n, limit);
}

}  // namespace

size_t TemplateLoader::CountObjects(const Json& data, size_t limit) const {
    return CountNode(data, env_, limit, 1);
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
    // These run before the hooks so that a reference may name an object built later than its
    // holder, and hooks find the references already resolved.
    for (auto& fn : ctx.deferred) fn();
    if (root && runHooks) root->RunCreateHooks();
    return root;
}

SceneObject* TemplateLoader::Instantiate(Scene& scene, const std::string& key, SceneObject* parent,
                                         BuildReport* report) const {
    // An unknown key is met before a BuildContext exists, so the message goes to the log and the
    // optional report directly.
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
