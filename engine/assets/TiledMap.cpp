/*
 * Turns the JSON of a Tiled map into a TiledMap in world cells, with y pointing up. ParseTiledMap
 * checks the sizes first, then collects the tilesets, then hands each layer to ReadLayer, which
 * calls itself for groups. That order matters: ReadLayer divides by the tile sizes and looks up
 * cell ids in the finished tileset list. Problems are appended to the caller's error list and
 * reading goes on where it can; only a root that is no object or a size out of range ends the
 * parse early.
 */
#include "engine/assets/TiledMap.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <tuple>

#include "engine/core/JsonNumber.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Entries that are not objects or have no name are skipped without an error. A missing type reads
// as "string", and a missing value is kept as a null Json, so the property can still be found by
// name.
std::vector<TiledProperty> ReadProperties(const Json& owner) {
    std::vector<TiledProperty> out;
    auto it = owner.find("properties");
    if (it == owner.end() || !it->is_array()) return out;
    for (auto& p : *it) {
        if (!p.is_object() || !p.contains("name")) continue;
        TiledProperty prop;
        prop.name = p.value("name", "");
        prop.type = p.value("type", "string");
        prop.value = p.contains("value") ? p["value"] : Json();
        out.push_back(std::move(prop));
    }
    return out;
}

// The first match wins when a name occurs twice. The result points into `props`, so it holds only
// while that vector is alive and unchanged.
const TiledProperty* Find(const std::vector<TiledProperty>& props, const std::string& name) {
    for (auto& p : props)
        if (p.name == name) return &p;
    return nullptr;
}

// One embedded tileset. A cell's global id minus firstGid is the local id that keys `images`.
struct Tileset {
    int firstGid = 1;
    std::map<int, std::string> images;  // local id -> content path
};

// Works on the text of the path alone, without touching the disk: "level" and "../sprites/a.png"
// give "sprites/a.png", with forward slashes on every platform.
std::string ContentPath(const std::string& mapDir, const std::string& image) {
    fs::path p = fs::path(mapDir) / image;
    return p.lexically_normal().generic_string();
}

// Fills `layer` in place. A layer that fails a check returns early with its name, visibility and
// properties kept, so it still holds its place in the parent's list.
void ReadLayer(const Json& j, const TiledMap& map, const std::vector<Tileset>& tilesets, TiledLayer& layer,
               std::vector<std::string>& errors) {
    layer.name = j.value("name", "");
    layer.visible = j.value("visible", true);
    layer.properties = ReadProperties(j);
    std::string type = j.value("type", "");
    if (type == "tilelayer") {
        layer.kind = TiledLayer::Kind::Tiles;
        // A layer that does not state its size takes the map's.
        int w = WholeIntValue(j, "width", map.width), h = WholeIntValue(j, "height", map.height);
        int ox = WholeIntValue(j, "x", 0), oy = WholeIntValue(j, "y", 0);
        // An offset beyond the map's own size places no cell on it (and could pass the int range).
        if (std::abs(static_cast<int64_t>(ox)) > TiledMap::kMaxCells ||
            std::abs(static_cast<int64_t>(oy)) > TiledMap::kMaxCells) {
            errors.push_back("tile layer '" + layer.name + "': its offset " + std::to_string(ox) + ", " +
                             std::to_string(oy) + " lies beyond the map");
            return;
        }
        auto data = j.find("data");
        if (data == j.end() || !data->is_array()) {
            errors.push_back("tile layer '" + layer.name +
                             "': no \"data\" array (save the map with CSV or JSON layer format)");
            return;
        }
        // The size comes from the file: a layer of no width cannot place a cell, and a product
        // past the int range must not wrap.
        if (w <= 0 || h <= 0) {
            errors.push_back("tile layer '" + layer.name + "': width and height must be above 0, not " +
                             std::to_string(w) + " x " + std::to_string(h));
            return;
        }
        const int64_t cells = static_cast<int64_t>(w) * h;
        // A wrong count is only reported; the loop below runs over the cells that are really
        // there.
        if (static_cast<int64_t>(data->size()) != cells) {
            errors.push_back("tile layer '" + layer.name + "': \"data\" holds " +
                             std::to_string(data->size()) + " cells, not " + std::to_string(cells));
        }
        int unknown = 0;
        for (size_t i = 0; i < data->size(); ++i) {
            const Json& cell = (*data)[i];
            if (!cell.is_number_unsigned() && !cell.is_number_integer()) continue;
            // Unsigned 64-bit, since a flagged id passes the int range: 2147483653 (0x80000005)
            // becomes 5. The tile is then placed without its flip.
            uint64_t gid = cell.get<uint64_t>() & 0x0FFFFFFFull;  // drop Tiled's flip flags
            // Id 0 is Tiled's empty cell.
            if (gid == 0) continue;
            const Tileset* set = nullptr;
            // The owner is the set with the highest firstGid not above the id, whatever the order
            // of the list. With sets starting at 1 and 10, id 12 belongs to the second, as its
            // local tile 2.
            for (auto& t : tilesets)
                if (static_cast<uint64_t>(t.firstGid) <= gid && (!set || t.firstGid > set->firstGid))
                    set = &t;
            const std::string* image = nullptr;
            if (set) {
                auto img = set->images.find(static_cast<int>(gid - set->firstGid));
                if (img != set->images.end()) image = &img->second;
            }
            if (!image) {
                // Counted rather than reported here, so a layer gives one line instead of one per
                // cell.
                ++unknown;
                continue;
            }
            // Cells run row by row from the top left. In a layer 10 wide without offset, i = 23 is
            // column 3, row 2; on a map 8 high that becomes world y = 5. The division relies on
            // the check above that w is over 0.
            int col = static_cast<int>(i % w) + ox, row = static_cast<int>(i / w) + oy;
            layer.tiles.push_back({col, map.height - 1 - row, *image});
        }
        if (unknown > 0)
            errors.push_back("tile layer '" + layer.name + "': " + std::to_string(unknown) +
                             " cell(s) name a tile that no tileset holds");
    } else if (type == "objectgroup") {
        layer.kind = TiledLayer::Kind::Objects;
        auto objs = j.find("objects");
        if (objs == j.end() || !objs->is_array()) return;
        for (auto& o : *objs) {
            if (!o.is_object()) continue;
            TiledObject obj;
            obj.id = WholeIntValue(o, "id", 0);
            obj.name = o.value("name", "");
            obj.type = o.contains("class") ? o.value("class", "") : o.value("type", "");
            obj.visible = o.value("visible", true);
            float px = o.value("x", 0.0f), py = o.value("y", 0.0f);
            float pw = o.value("width", 0.0f), ph = o.value("height", 0.0f);
            // An object a map's size or more off the map (or past the float range) is no part of
            // the world, and the physics could not hold it.
            const float farX = 2.f * static_cast<float>(map.width) * map.tileWidth;
            const float farY = 2.f * static_cast<float>(map.height) * map.tileHeight;
            // Written as a negated "all in range" so that a NaN, which fails every comparison, is
            // rejected as well.
            if (!(std::fabs(px) <= farX && std::fabs(py) <= farY && pw >= 0 && pw <= farX && ph >= 0 &&
                  ph <= farY)) {
                // An unnamed object is reported by its id. The numbers are printed from the JSON
                // itself, so they appear as the file has them even when a float cannot hold them.
                errors.push_back("object '" + (obj.name.empty() ? "#" + std::to_string(obj.id) : obj.name) +
                                 "' at " + o.value("x", Json()).dump() + ", " + o.value("y", Json()).dump() +
                                 " (size " + o.value("width", Json()).dump() + " x " +
                                 o.value("height", Json()).dump() + ") lies far off the map: it is left out");
                continue;
            }
            // The tile sizes are at least 1 here, because ParseTiledMap returns before reading
            // layers otherwise.
            obj.size = {pw / map.tileWidth, ph / map.tileHeight};
            // Tiled places a rectangle by its top-left corner; ours is its bottom-left.
            obj.position = {px / map.tileWidth, map.height - (py + ph) / map.tileHeight};
            obj.properties = ReadProperties(o);
            layer.objects.push_back(std::move(obj));
        }
    } else if (type == "group") {
        layer.kind = TiledLayer::Kind::Group;
        auto subs = j.find("layers");
        if (subs == j.end() || !subs->is_array()) return;
        for (auto& s : *subs) {
            TiledLayer sub;
            // Each sublayer keeps its own visible flag; a hidden group does not change those of
            // its children.
            ReadLayer(s, map, tilesets, sub, errors);
            layer.layers.push_back(std::move(sub));
        }
    } else {
        // The layer is still kept by the caller, with the default kind Tiles and no tiles in it.
        errors.push_back("layer '" + layer.name + "': unsupported layer type '" + type + "'");
    }
}

}  // namespace

const TiledProperty* TiledObject::Property(const std::string& name) const {
    return Find(properties, name);
}
const TiledProperty* TiledLayer::Property(const std::string& name) const {
    return Find(properties, name);
}

TiledMap ParseTiledMap(const Json& j, const std::string& mapDir, std::vector<std::string>& errors) {
    TiledMap map;
    if (!j.is_object()) {
        errors.push_back("the map is not a JSON object");
        return map;
    }
    // This and the orientation check only report; parsing carries on with whatever the map holds.
    if (j.value("infinite", false))
        errors.push_back("infinite maps are not supported; save the map as a fixed size");
    if (j.value("orientation", "orthogonal") != "orthogonal")
        errors.push_back("only orthogonal maps are supported");
    map.width = WholeIntValue(j, "width", 0);
    map.height = WholeIntValue(j, "height", 0);
    map.tileWidth = WholeIntValue(j, "tilewidth", 128);
    map.tileHeight = WholeIntValue(j, "tileheight", 128);
    const auto within = [](const Json& v, int low, int high) {
        std::optional<int> n = WholeInt(v);
        return n && *n >= low && *n <= high;
    };
    // Checks the JSON values, not the fields set above, which may hold a default. All four are
    // checked before returning, so a width of 0 and a tile height of 5000 give two errors at once.
    for (const auto& [key, low, high] : {std::tuple<const char*, int, int>{"width", 1, TiledMap::kMaxCells},
                                         {"height", 1, TiledMap::kMaxCells},
                                         {"tilewidth", 1, TiledMap::kMaxTilePixels},
                                         {"tileheight", 1, TiledMap::kMaxTilePixels}}) {
        const auto it = j.find(key);
        // True for the two keys that start with "tile": they may be absent, while width and height
        // must be there. A key that is present must be in range either way.
        const bool optional = std::string(key).rfind("tile", 0) == 0;  // tiles default to 128 pixels
        if ((it == j.end() && optional) || (it != j.end() && within(*it, low, high))) continue;
        errors.push_back(std::string("the map's ") + key + " must be a whole number from " +
                         std::to_string(low) + " to " + std::to_string(high) + ", not " +
                         (it == j.end() ? "missing" : it->dump()) + ": the map is refused");
        map.refused = true;
    }
    // Stops before any layer is read: the bounds just checked keep ReadLayer from dividing by zero
    // and its row and column sums within int.
    if (map.refused) return map;
    map.properties = ReadProperties(j);

    std::vector<Tileset> tilesets;
    if (auto ts = j.find("tilesets"); ts != j.end() && ts->is_array()) {
        for (auto& t : *ts) {
            Tileset set;
            set.firstGid = WholeIntValue(t, "firstgid", 1);
            if (t.contains("source")) {
                errors.push_back("tileset '" + t.value("source", "") + "' is external; embed it in the map");
                // The set does not join the list, so no cell resolves through it.
                continue;
            }
            if (auto tiles = t.find("tiles"); tiles != t.end() && tiles->is_array()) {
                // Local ids may have gaps, hence a map and not a vector. Tiles without a picture
                // are left out, and a repeated id keeps the last one.
                for (auto& tile : *tiles)
                    if (tile.contains("image"))
                        set.images[WholeIntValue(tile, "id", 0)] =
                            ContentPath(mapDir, tile.value("image", ""));
            } else if (t.contains("image")) {
                errors.push_back("tileset '" + t.value("name", "") +
                                 "' is a single image; use a collection of images (one picture per tile)");
            }
            // A set without pictures is added too: it still claims its range of ids, so its cells
            // count as unknown instead of falling to an earlier set.
            tilesets.push_back(std::move(set));
        }
    }
    if (auto ls = j.find("layers"); ls != j.end() && ls->is_array()) {
        // Layers keep the file's order, including those that reported errors.
        for (auto& l : *ls) {
            TiledLayer layer;
            ReadLayer(l, map, tilesets, layer, errors);
            map.layers.push_back(std::move(layer));
        }
    }
    return map;
}

}  // namespace engine
