#pragma once
// A grid of unit cells with a tile picture in some of them. Cell (x, y) covers x..x+1 and y..y+1
// in the map object's space (its position is the corner of cell (0, 0)). Drawing can be switched
// off (collider and marker maps keep their tiles but show nothing). Changes are published so
// that a tile collider can follow removals.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderItem.h"
#include "engine/rx/Subject.h"

namespace engine {

struct CellPos {
    int x = 0, y = 0;
    bool operator==(const CellPos&) const = default;
};

/// Cells from (xMin, yMin) inclusive to (xMax, yMax) exclusive; empty when xMin >= xMax.
struct CellBounds {
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool Empty() const { return xMin >= xMax || yMin >= yMax; }
    int Width() const { return xMax - xMin; }
    int Height() const { return yMax - yMin; }
    bool Contains(CellPos c) const { return c.x >= xMin && c.x < xMax && c.y >= yMin && c.y < yMax; }
};

struct TileChange {
    CellPos cell;
    bool present = false;  ///< the cell holds a tile after the change
};

class TileMap : public RenderItem {
  public:
    /// The drawing switch.
    bool drawEnabled = true;
    Color color;
    /// Pixels per world unit of the tile pictures (a 128 x 128 picture fills one cell).
    float pixelsPerUnit = 128;

    /// Puts the picture `tile` into a cell; an empty key removes the cell's tile.
    void SetTile(CellPos cell, const std::string& tile);
    void SetTile(int x, int y, const std::string& tile) { SetTile({x, y}, tile); }
    /// The tile's picture key, or empty.
    const std::string& GetTile(CellPos cell) const;
    bool HasTile(CellPos cell) const;
    bool HasTile(int x, int y) const { return HasTile({x, y}); }
    /// Removes the cell's tile; false when it had none.
    bool RemoveTile(CellPos cell);
    bool RemoveTile(int x, int y) { return RemoveTile({x, y}); }
    void ClearAllTiles();
    size_t TileCount() const { return cells_.size(); }
    /// The smallest box of cells that holds every tile.
    CellBounds GetCellBounds() const;
    /// Every tile, in no particular order.
    void ForEachTile(const std::function<void(CellPos, const std::string&)>& fn) const;

    /// The world position of the cell's lower-left corner, and of its centre.
    Vec3 CellToWorld(CellPos cell) const;
    Vec3 GetCellCenterWorld(CellPos cell) const;
    /// The cell that holds a world point.
    CellPos WorldToCell(Vec3 world) const;

    /// Every tile added or removed, after the change.
    rx::Observable<TileChange> TileChanges() const { return changes_.AsObservable(); }

    void Draw(const WorldView& view) override;

  private:
    static uint64_t Pack(CellPos c) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 32) | static_cast<uint32_t>(c.y);
    }
    static CellPos Unpack(uint64_t k) {
        return {static_cast<int32_t>(static_cast<uint32_t>(k >> 32)),
                static_cast<int32_t>(static_cast<uint32_t>(k))};
    }
    int PaletteIndex(const std::string& tile);

    std::unordered_map<uint64_t, int> cells_;  // cell -> palette index
    std::vector<std::string> palette_;
    std::unordered_map<std::string, int> paletteIndex_;
    mutable CellBounds bounds_;
    mutable bool boundsDirty_ = false;
    rx::Subject<TileChange> changes_;
};

}  // namespace engine
