/*
 * Finds objects and spawn cells of a Tiled map that lie off the ground. A first walk over the
 * layers gathers the ground cells into a set, and a second walk tests everything else against that
 * set. Object positions are relative to a parent, so each object's world position is remembered
 * under its path for the children that come later in the file. Distances are measured in cells,
 * and the limit depends on the layer that the topmost parent belongs to.
 */
#include "app/ContentCheckGround.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "engine/assets/TiledMap.h"

namespace {

using Cell = std::pair<int, int>;

/// Object layers whose things belong over the water: held to `kWaterReach` of the ground.
bool OverTheWaterByDesign(std::string_view layer) {
    // Layers are known by exact name, so a renamed layer falls back to the strict ground limit.
    return layer == "FishingPoints" || layer == "WaterEdges" || layer == "CloudMasks";
}

/// Tile layers whose cells are where trees, stones and animals appear.
bool SpawnLayer(std::string_view layer) {
    return layer == "tile_TreeResourcePoint" || layer == "tile_StoneResourcePoint" ||
           layer == "tile_NeutralAnimalPoint";
}

// Two decimals are enough to find the spot in an editor. A text too long for the buffer is cut
// short, still properly ended.
std::string Position(engine::Vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f, %.2f", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

// Made for a single Run. It keeps references to the map and the file name, so both must outlive
// it.
class GroundCheck {
  public:
    GroundCheck(const engine::TiledMap& map, const std::string& file) : map_(map), file_(file) {}

    std::vector<std::string> Run() {
        // Tile layers first: objects may come before the ground in the file.
        ForEachLayer(map_.layers, "", [&](const engine::TiledLayer& layer, const std::string&) {
            if (layer.kind != engine::TiledLayer::Kind::Tiles) return;
            // The layer's name decides, at any depth of groups. Cells drawn by several ground
            // layers fall together in the set.
            if (std::find(std::begin(kGroundLayers), std::end(kGroundLayers), layer.name) !=
                std::end(kGroundLayers))
                for (const engine::TiledTile& t : layer.tiles) ground_.insert({t.x, t.y});
        });
        // Without any ground every object would be reported, so one line names the cause and the
        // second walk is skipped.
        if (ground_.empty()) {
            problems_.push_back(file_ +
                                ": no tile layer draws an island's ground (tile_Shore, tile_Ground, "
                                "tile_Path): no object can stand anywhere");
            return problems_;
        }
        ForEachLayer(map_.layers, "", [&](const engine::TiledLayer& layer, const std::string& path) {
            if (layer.kind == engine::TiledLayer::Kind::Tiles && SpawnLayer(layer.name)) {
                // A spawn cell must itself be a ground cell; no tolerance applies, since both are
                // whole cell numbers.
                for (const engine::TiledTile& t : layer.tiles)
                    if (!ground_.count({t.x, t.y}))
                        problems_.push_back(file_ + ": tile layer '" + layer.name + "': the spawn cell " +
                                            std::to_string(t.x) + ", " + std::to_string(t.y) +
                                            " is over no island's ground");
            } else if (layer.kind == engine::TiledLayer::Kind::Objects) {
                for (const engine::TiledObject& o : layer.objects) CheckObject(o, layer.name, path);
            }
        });
        return problems_;
    }

  private:
    // Visits a layer before the layers inside it and hands each its path. The visitor is copied on
    // the way down, which is fine for callbacks that capture by reference.
    template <typename Visit>
    void ForEachLayer(const std::vector<engine::TiledLayer>& layers, const std::string& parent, Visit visit) {
        for (const engine::TiledLayer& layer : layers) {
            std::string path = parent;
            // A "parent" property replaces the inherited path instead of extending it: layer Trees
            // in group World has the path World/Trees, but with the parent A/B it becomes
            // A/B/Trees.
            if (const engine::TiledProperty* p = layer.Property("parent"); p && p->value.is_string())
                path = p->value.get<std::string>();
            path = path.empty() ? layer.name : path + "/" + layer.name;
            visit(layer, path);
            if (layer.kind == engine::TiledLayer::Kind::Group) ForEachLayer(layer.layers, path, visit);
        }
    }

    // Works out the world position, records it, then judges it. Parents must come earlier in the
    // file: a parent not yet recorded is taken for a layer, and the position is used as it stands.
    void CheckObject(const engine::TiledObject& o, const std::string& layerName,
                     const std::string& layerPath) {
        // Positions are local to the parent (an object made earlier, or a layer at the origin).
        std::string parent = layerPath;
        if (const engine::TiledProperty* p = o.Property("parent"); p && p->value.is_string())
            parent = p->value.get<std::string>();
        // An object with an area is judged by its middle: size 2 by 1 at 4, 6 gives 5, 6.5. Points
        // use their position directly.
        const bool rect = o.size.x > 0 && o.size.y > 0;
        engine::Vec2 at = rect ? o.position + o.size * 0.5f : o.position;
        auto base = placed_.find(parent);
        const bool underObject = base != placed_.end();
        // The parent's stored position is already in world terms, so one addition is enough at any
        // depth: a child at 1.5, -1 under a parent at 10, 4 stands at 11.5, 3.
        if (underObject) at = base->second.world + at;
        const std::string path = parent + "/" + o.name;
        const std::string& layer = underObject ? base->second.layer : layerName;
        // Stored before any return below, so children of an object at the corner or off the ground
        // still get their true position. A later object with the same path replaces the earlier
        // one. Inserting into a map leaves references to other entries valid, so the layer name
        // read above stays good.
        placed_[path] = {at, layer};
        // An object at the map's corner is placed nowhere: the managers, the pools, the groups of
        // a grove or of a character's walk sit there; what they hold is checked on its own.
        if (at.x == 0 && at.y == 0) return;
        const float distance = DistanceToGround(at);
        const bool overWater = OverTheWaterByDesign(layer);
        // At a distance of 2.6 cells a cloud passes and a tree does not.
        if (overWater ? distance <= kWaterReach : distance <= kGroundTolerance) return;
        problems_.push_back(file_ + ": layer '" + layerName + "': object '" +
                            (o.name.empty() ? std::string("(no name)") : o.name) + "' (id " +
                            std::to_string(o.id) + ") at " + Position(at) +
                            (overWater ? " lies more than " + std::to_string(static_cast<int>(kWaterReach)) +
                                             " cells out in the sea"
                                       : " stands over no island's ground"));
    }

    /// The distance from `p` to the nearest ground cell (0 inside one).
    float DistanceToGround(engine::Vec2 p) const {
        // The reach of 3 becomes 4, so 9 by 9 cells around the point are searched. Ground farther
        // off is not seen, which changes nothing, as it is past both limits anyway.
        const int reach = static_cast<int>(std::ceil(kWaterReach)) + 1;
        // Converting a float too large for an int is undefined, so such positions leave here.
        // Written as a negation, the test also catches NaN.
        if (!(std::fabs(p.x) < 1e6f && std::fabs(p.y) < 1e6f)) return INFINITY;
        const int cx = static_cast<int>(std::floor(p.x)), cy = static_cast<int>(std::floor(p.y));
        float best = INFINITY;
        for (int x = cx - reach; x <= cx + reach; ++x)
            for (int y = cy - reach; y <= cy + reach; ++y) {
                if (!ground_.count({x, y})) continue;
                // The gap along one axis, or 0 when the point is within the cell's span: for x =
                // 5.25 and the cell from 3 to 4 it is 1.25.
                const float dx =
                    std::max({static_cast<float>(x) - p.x, 0.f, p.x - static_cast<float>(x + 1)});
                const float dy =
                    std::max({static_cast<float>(y) - p.y, 0.f, p.y - static_cast<float>(y + 1)});
                best = std::min(best, std::sqrt(dx * dx + dy * dy));
            }
        // Still infinite if no ground cell was in the window, which fails either limit.
        return best;
    }

    struct Placed {
        engine::Vec2 world;
        std::string layer;  ///< the object layer of the topmost object it hangs from
    };
    const engine::TiledMap& map_;
    const std::string& file_;
    std::set<Cell> ground_;
    // Keyed by full path, layer first and then each object down to this one.
    std::map<std::string, Placed> placed_;
    std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> ObjectsOffTheIslands(const engine::Json& tiledMap, const std::string& file) {
    std::vector<std::string> ignored;  // the level's own reading errors are reported by its build
    const engine::TiledMap map = engine::ParseTiledMap(tiledMap, "level", ignored);
    // A refused map gives no lines here, because the level's build already reports why.
    if (map.refused) return {};
    return GroundCheck(map, file).Run();
}
