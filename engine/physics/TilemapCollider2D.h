#pragma once
// One static box per tile of the TileMap on the same object. The collider follows the map: a tile
// removed at run time (TileMap::RemoveTile, SetTile with an empty key, ClearAllTiles) takes its
// box out of the world at once, and a tile added gets one. It always has a static body of its own.
//
// The boxes answer queries (rays, overlaps, points) cell by cell. A solid tile collider blocks
// bodies with the outline of its tiles instead (one-sided loops around each group of tiles, made
// again after tiles change, before the next step or query), so that a body sliding along a row of
// tiles does not catch on the seams between them; triggers do not report it. A trigger tile
// collider reports contacts through its boxes. The TileMap must be on the object when the
// collider becomes active (templates attach every component first; in code, add the map first).
#include <cstdint>
#include <unordered_map>

#include "engine/physics/Collider.h"
#include "engine/render/TileMap.h"
#include "engine/rx/Subscription.h"

namespace engine {

class TilemapCollider2D : public Collider {
  public:
    TilemapCollider2D() { tiles_ = this; }
    ~TilemapCollider2D() override;
    /// The map on the same object, or nullptr.
    TileMap* Map() const;
    /// Boxes in the world now (one per tile while the collider is in the world).
    size_t BoxCount() const { return cells_.size(); }
    /// True when the cell has a box in the world.
    bool HasBox(CellPos cell) const { return cells_.count(Key(cell)) > 0; }

  protected:
    void Activated() override;
    void Deactivated() override;
    void MakeShapes(const ShapeFrame& frame, std::vector<ColliderShape>& out) const override;
    std::array<float, 3> ShapeParams() const override { return {0, 0, 0}; }
    bool UsesRigidbody() const override { return false; }

  private:
    friend class PhysicsWorld;
    static uint64_t Key(CellPos c) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 32) | static_cast<uint32_t>(c.y);
    }
    /// The box of one cell as placed by `frame`.
    ColliderShape CellShape(const ShapeFrame& frame, CellPos cell) const;
    void OnTileChange(const TileChange& change);

    std::unordered_map<uint64_t, b2Fixture*> cells_;  // the query boxes
    bool outlineDirty_ = false;                       // tiles changed since the outline was made
    rx::Subscription changes_;
};

}  // namespace engine
