#pragma once
// Reads a Tiled map (Tiled 1.8 JSON, orthogonal, finite, uncompressed CSV-style "data" arrays) into
// plain data in world terms: world +y is up and one cell is one unit, so Tiled's row r of a map H
// rows high is world row H - 1 - r, and an object at Tiled pixel (px, py) sits at world
// (px / tileWidth, H - py / tileHeight).
#include <map>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace engine {

struct TiledProperty {
    std::string name;
    std::string type;  ///< "string", "int", "float", "bool", "color", "file", "object"
    Json value;
};

struct TiledTile {
    int x = 0, y = 0;   ///< world cell
    std::string image;  ///< the tile's picture, as a path relative to the content folder
};

struct TiledObject {
    int id = 0;
    std::string name;
    std::string type;  ///< Tiled's "type" (1.8) or "class" (later versions)
    Vec2 position;     ///< world position of the object's Tiled origin (bottom-left of a rectangle,
                       ///< the point itself for a point object)
    Vec2 size;         ///< world units (0 for points)
    bool visible = true;
    std::vector<TiledProperty> properties;
    const TiledProperty* Property(const std::string& name) const;
};

struct TiledLayer {
    enum class Kind { Tiles, Objects, Group } kind = Kind::Tiles;
    std::string name;
    bool visible = true;
    std::vector<TiledProperty> properties;
    std::vector<TiledTile> tiles;      ///< tile layers
    std::vector<TiledObject> objects;  ///< object layers
    std::vector<TiledLayer> layers;    ///< group layers
    const TiledProperty* Property(const std::string& name) const;
};

struct TiledMap {
    /// The largest side of a map, in cells, and of a tile, in pixels: far past any island chain,
    /// yet a map beyond them (a slip of the editor, or no map of this game) would place the world
    /// where the physics cannot hold it.
    static constexpr int kMaxCells = 1024;
    static constexpr int kMaxTilePixels = 4096;
    int width = 0, height = 0;  ///< cells
    /// The map cannot be played as a whole (a size out of range): it holds no layers, and the
    /// errors say why.
    bool refused = false;
    int tileWidth = 128, tileHeight = 128;
    std::vector<TiledProperty> properties;
    std::vector<TiledLayer> layers;
};

/// Parses the map text. `mapDir` is the map file's folder relative to the content folder (e.g.
/// "level"), so tile images given relative to the map resolve to content paths. Problems are put
/// into `errors` (one line each, naming the layer or object); what can be read is kept.
TiledMap ParseTiledMap(const Json& map, const std::string& mapDir, std::vector<std::string>& errors);

}  // namespace engine
