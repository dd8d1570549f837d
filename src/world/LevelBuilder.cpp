/*
 * Turns a Tiled map into a JSON object tree and has the template loader build that tree in the
 * scene. `Read` loads and parses the file, `ObjectTreeOf` first records the path of each named map
 * object and then converts the layers, and `Build` logs the collected errors before it hands the
 * tree to the loader. Tiles travel through the tree as the data of a `LevelTiles` component, which
 * has to be registered through `RegisterComponents` before a build. Content errors are collected
 * along the way and do not stop the conversion; a missing, unparsable or refused map yields no
 * tree.
 */
#include "world/LevelBuilder.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/assets/TiledMap.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/render/TileMap.h"

namespace {

using engine::Json;

/// Puts the tiles the level carries into the TileMap on the same object when it is created.
class LevelTiles : public engine::Component {
  public:
    std::vector<engine::TiledTile> tiles;

  protected:
    // Copies the tiles over once and then frees the list, since the TileMap holds them from here
    // on; without a TileMap nothing happens.
    void Created() override {
        auto* map = Owner().GetComponent<engine::TileMap>();
        if (!map) return;
        for (auto& t : tiles) map->SetTile(t.x, t.y, t.image);
        tiles.clear();
        tiles.shrink_to_fit();
    }
};

// Turns a Tiled property into the JSON value a component field reads. An object property whose id
// is unknown, or belongs to an unnamed object, becomes null.
Json Value(const engine::TiledProperty& p, const std::map<int, std::string>& pathsById) {
    if (p.type == "object") {
        int id = p.value.is_number_integer() ? p.value.get<int>() : 0;
        auto it = pathsById.find(id);
        return it == pathsById.end() ? Json() : Json{{"ref", it->second}};
    }
    if (p.value.is_string()) {
        std::string s = p.value.get<std::string>();
        if (s.rfind("ref:", 0) == 0) return Json{{"ref", s.substr(4)}};
        if (!s.empty() && (s[0] == '[' || s[0] == '{')) {
            // Text that looks like JSON but does not parse falls through and stays a plain string.
            auto parsed = engine::ParseJson(s);
            if (parsed) return *parsed;
        }
    }
    return p.value;
}

/// The object at `path` below `root` in the tree being made, made (as plain objects) when missing.
Json& NodeAt(Json& root, const std::string& path) {
    // Walks one level per path part and skips empty parts and ".", so "a//b" equals "a/b" and an
    // empty path returns the root itself.
    Json* cur = &root;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/')) {
        if (part.empty() || part == ".") continue;
        Json& children = (*cur)["children"];
        if (!children.is_array()) children = Json::array();
        // The loop runs to the end, so among children of the same name the one added last is
        // taken.
        Json* found = nullptr;
        for (auto& c : children)
            if (c.value("name", "") == part) found = &c;
        if (!found) {
            children.push_back(Json{{"name", part}});
            // Taken after the push, because growing the array can move its elements. The returned
            // reference likewise holds only until an array above it grows.
            found = &children.back();
        }
        cur = found;
    }
    return *cur;
}

// Returns the first component of that type, or appends one holding just its type. The reference is
// valid until the node gets another component.
Json& ComponentOf(Json& node, const std::string& type) {
    Json& comps = node["components"];
    if (!comps.is_array()) comps = Json::array();
    for (auto& c : comps)
        if (c.value("type", "") == type) return c;
    comps.push_back(Json{{"type", type}});
    return comps.back();
}

// Appends the listed components to those the node already has. The property may be a JSON array or
// a string holding one; text that does not parse turns into null and so ends in the same error as
// any other non-array.
void AddComponentsProperty(Json& node, const engine::TiledProperty* prop, const std::string& where,
                           std::vector<std::string>& errors) {
    if (!prop) return;
    Json list = prop->value.is_string() ? engine::ParseJson(prop->value.get<std::string>()).value_or(Json())
                                        : prop->value;
    if (!list.is_array()) {
        errors.push_back(where + ": property 'components' is not a JSON array");
        return;
    }
    Json& comps = node["components"];
    if (!comps.is_array()) comps = Json::array();
    for (auto& c : list) comps.push_back(c);
}

// Writes layers and objects into the tree. `pathsById` must be complete before the first `Layer`
// call, since `Value` looks object references up in it.
struct Converter {
    const engine::TiledMap& map;
    std::vector<std::string>& errors;
    std::map<int, std::string> pathsById;

    // Adds one object for the layer, then descends. `path` is handed down as the default parent of
    // what the layer holds; a "parent" property replaces the inherited one.
    void Layer(const engine::TiledLayer& layer, Json& root, const std::string& basePath) {
        std::string parent = basePath;
        if (auto* p = layer.Property("parent"); p && p->value.is_string())
            parent = p->value.get<std::string>();
        Json& under = NodeAt(root, parent);
        Json& children = under["children"];
        if (!children.is_array()) children = Json::array();
        children.push_back(Json{{"name", layer.name}});
        Json& node = children.back();
        std::string path = parent.empty() ? layer.name : parent + "/" + layer.name;
        std::string where = "layer '" + layer.name + "'";
        if (auto* p = layer.Property("tag"); p && p->value.is_string()) node["tag"] = p->value;
        if (auto* p = layer.Property("layer"); p && p->value.is_number_integer()) node["layer"] = p->value;

        switch (layer.kind) {
            case engine::TiledLayer::Kind::Tiles: {
                Json tiles = Json::array();
                // The triple [x, y, image] is the form that the reader in `RegisterComponents`
                // accepts.
                for (auto& t : layer.tiles) tiles.push_back(Json::array({t.x, t.y, t.image}));
                node["components"] = Json::array({Json{{"type", "LevelTiles"}, {"tiles", std::move(tiles)}}});
                // A layer hidden in the editor keeps its tiles and only loses the drawing, so its
                // cells can still be queried.
                Json tileMap{{"type", "TileMap"}, {"drawEnabled", layer.visible}};
                if (auto* p = layer.Property("sortingOrder"); p && p->value.is_number_integer())
                    tileMap["sortingOrder"] = p->value;
                node["components"].push_back(tileMap);
                AddComponentsProperty(node, layer.Property("components"), where, errors);
                break;
            }
            case engine::TiledLayer::Kind::Objects:
                // Done before the loop: an object with its own "parent" can grow the array that
                // holds `node`, which would leave this reference dangling.
                AddComponentsProperty(node, layer.Property("components"), where, errors);
                for (auto& o : layer.objects) Object(o, root, path);
                break;
            case engine::TiledLayer::Kind::Group:
                for (auto& sub : layer.layers) Layer(sub, root, path);
                break;
        }
    }

    // Builds the whole node apart from the tree and attaches it at the end, so that no reference
    // into the tree has to survive the growth of an array.
    void Object(const engine::TiledObject& o, Json& root, const std::string& layerPath) {
        std::string parent = layerPath;
        if (auto* p = o.Property("parent"); p && p->value.is_string()) parent = p->value.get<std::string>();
        std::string where = "object '" + (o.name.empty() ? "#" + std::to_string(o.id) : o.name) + "'";
        Json node = Json::object();
        if (!o.name.empty()) node["name"] = o.name;
        bool rect = o.size.x > 0 && o.size.y > 0;
        // A rectangle at (2, 1) with size (4, 2) is placed at its centre (4, 2).
        engine::Vec2 pos = rect ? o.position + o.size * 0.5f : o.position;
        // Positions are local to the parent; the group objects of layers sit at the origin.
        node["position"] = Json::array({pos.x, pos.y});
        // Fields wait here until all properties are read, because whether they become overrides or
        // components depends on "template", which may come after them.
        Json set = Json::object();
        for (auto& p : o.properties) {
            if (p.name == "template") {
                if (p.value.is_string()) node["template"] = p.value;
            } else if (p.name == "tag" || p.name == "layer" || p.name == "active") {
                node[p.name] = p.value;
            } else if (p.name == "components") {
                AddComponentsProperty(node, &p, where, errors);
            } else if (p.name == "parent") {
            } else if (auto dot = p.name.find('.'); dot != std::string::npos) {
                // Split at the first dot: "Fruiter.fruiterID" gives type "Fruiter" and field
                // "fruiterID"; a later dot stays in the field.
                std::string type = p.name.substr(0, dot), field = p.name.substr(dot + 1);
                set[type][field] = Value(p, pathsById);
            } else {
                errors.push_back(where + ": property '" + p.name +
                                 "' is not one the level knows (use Type.field)");
            }
        }
        bool isTemplate = node.contains("template");
        for (auto& [type, fields] : set.items()) {
            if (isTemplate) {
                // A templated object carries its fields as overrides of the template; otherwise
                // they are written straight into the node's own components.
                node["set"]["."][type] = fields;
            } else {
                Json& c = ComponentOf(node, type);
                for (auto& [k, v] : fields.items()) c[k] = v;
            }
        }
        // Runs after the fields are merged, so a size given as "BoxCollider2D.size" is already
        // there and wins.
        if (rect && !isTemplate && node.contains("components")) {
            for (auto& c : node["components"])
                if (c.value("type", "") == "BoxCollider2D" && !c.contains("size"))
                    c["size"] = Json::array({o.size.x, o.size.y});
        }
        Json& under = NodeAt(root, parent);
        Json& children = under["children"];
        if (!children.is_array()) children = Json::array();
        children.push_back(std::move(node));
    }
};

}  // namespace

Json LevelBuilder::ToObjectTree(const Json& tiledMap, const std::string& mapDir,
                                std::vector<std::string>& errors) {
    // A member of the wrong type deep in a map must not end the game: the map is refused whole.
    try {
        return ObjectTreeOf(tiledMap, mapDir, errors);
    } catch (const Json::exception& e) {
        errors.push_back(std::string("the map has a member of the wrong type: ") + e.what());
        return Json();
    }
}

Json LevelBuilder::ObjectTreeOf(const Json& tiledMap, const std::string& mapDir,
                                std::vector<std::string>& errors) {
    engine::TiledMap map = engine::ParseTiledMap(tiledMap, mapDir, errors);
    if (map.refused) return Json();
    std::string rootName = "Level";
    for (auto& p : map.properties)
        if (p.name == "root" && p.value.is_string()) rootName = p.value.get<std::string>();
    Json root{{"name", rootName}, {"children", Json::array()}};
    Converter conv{map, errors, {}};
    // Map objects are referred to by path: "<layer path>/<object name>" (objects need names to be
    // referred to).
    std::function<void(const engine::TiledLayer&, const std::string&)> index =
        [&](const engine::TiledLayer& l, const std::string& base) {
            // These steps must match how `Layer` and `Object` choose a parent, or the recorded
            // paths would not lead to the objects they make.
            std::string parent = base;
            if (auto* p = l.Property("parent"); p && p->value.is_string())
                parent = p->value.get<std::string>();
            std::string path = parent.empty() ? l.name : parent + "/" + l.name;
            for (auto& o : l.objects) {
                std::string op = path;
                if (auto* p = o.Property("parent"); p && p->value.is_string())
                    op = p->value.get<std::string>();
                // An object "door" in the top layer "signs" is recorded as "signs/door".
                if (!o.name.empty()) conv.pathsById[o.id] = op + "/" + o.name;
            }
            for (auto& s : l.layers) index(s, path);
        };
    // All paths are recorded before any layer is converted, so a property can refer to an object
    // of a later layer.
    for (auto& l : map.layers) index(l, "");
    for (auto& l : map.layers) conv.Layer(l, root, "");
    return root;
}

LevelBuilder::LevelFile LevelBuilder::Read(const std::string& contentRoot, const std::string& key) {
    namespace fs = std::filesystem;
    LevelFile level;
    level.relative = "level/" + key + ".json";
    fs::path file = fs::path(contentRoot) / level.relative;
    std::ifstream in(file);
    if (!in) {
        level.errors.push_back("关卡加载失败 level '" + key + "' (" + file.string() +
                               "): cannot open the file");
        return level;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string parseError;
    auto parsed = engine::ParseJson(ss.str(), &parseError);
    if (!parsed) {
        level.errors.push_back("关卡加载失败 level '" + key + "' (" + file.string() +
                               "): not valid JSON: " + parseError);
        return level;
    }
    std::vector<std::string> errors;
    level.tree = ToObjectTree(*parsed, "level", errors);
    if (level.tree->is_null()) level.tree.reset();  // refused whole: nothing to build
    for (auto& e : errors) level.errors.push_back("content error in " + level.relative + ": " + e);
    return level;
}

engine::SceneObject* LevelBuilder::Build(engine::Scene& scene, const engine::TemplateLoader& loader,
                                         const std::string& contentRoot, const std::string& key,
                                         std::vector<std::string>* problems, bool runHooks) {
    return Build(scene, loader, Read(contentRoot, key), problems, runHooks);
}

engine::SceneObject* LevelBuilder::Build(engine::Scene& scene, const engine::TemplateLoader& loader,
                                         const LevelFile& level, std::vector<std::string>* problems,
                                         bool runHooks) {
    // Errors do not by themselves stop the build; only the absence of a tree does.
    for (const std::string& line : level.errors) {
        engine::Log::Error(line);
        if (problems) problems->push_back(line);
    }
    if (!level.tree) return nullptr;
    engine::BuildReport report;
    engine::SceneObject* root = loader.Build(scene, *level.tree, nullptr, level.relative, &report, runHooks);
    if (problems) problems->insert(problems->end(), report.errors.begin(), report.errors.end());
    return root;
}

void LevelBuilder::RegisterComponents(engine::ComponentRegistry& registry) {
    // Entries that are not two integers and a string are skipped without an error.
    registry.Register<LevelTiles>("LevelTiles", [](LevelTiles& t, engine::FieldReader& f) {
        const Json& raw = f.Raw("tiles");
        if (!raw.is_array()) return;
        for (auto& cell : raw)
            if (cell.is_array() && cell.size() == 3 && cell[0].is_number_integer() &&
                cell[1].is_number_integer() && cell[2].is_string())
                t.tiles.push_back({cell[0].get<int>(), cell[1].get<int>(), cell[2].get<std::string>()});
    });
}
