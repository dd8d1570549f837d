/*
 * Turns the tiles of a map into boxes for the physics world. MakeShapes builds the full set
 * through CellShape, while a subscription held between Activated and Deactivated passes each
 * single tile change to the world.
 */
#include "engine/physics/TilemapCollider2D.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// The subscription's callback holds this, so it must end before the object does.
TilemapCollider2D::~TilemapCollider2D() {
    changes_.Dispose();
}

TileMap* TilemapCollider2D::Map() const {
    return Owner().GetComponent<TileMap>();
}

void TilemapCollider2D::Activated() {
    Collider::Activated();
    if (TileMap* map = Map())
        changes_ = map->TileChanges().Subscribe([this](const TileChange& change) { OnTileChange(change); });
}

void TilemapCollider2D::Deactivated() {
    changes_.Dispose();
    Collider::Deactivated();
}

void TilemapCollider2D::OnTileChange(const TileChange& change) {
    if (world_) world_->SetTileBox(*this, change.cell, change.present);
}

ColliderShape TilemapCollider2D::CellShape(const ShapeFrame& frame, CellPos cell) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    // With no offset, cell (2, 3) has its centre at (2.5, 3.5) before the frame is applied.
    s.center = frame.Apply(Vec2{cell.x + 0.5f + offset.x, cell.y + 0.5f + offset.y});
    // A mirrored (negative) scale must still give positive extents.
    s.halfExtents = {std::fabs(frame.scale.x) * 0.5f, std::fabs(frame.scale.y) * 0.5f};
    s.angle = frame.angle;
    return s;
}

void TilemapCollider2D::MakeShapes(const ShapeFrame& frame, std::vector<ColliderShape>& out) const {
    if (TileMap* map = Map())
        map->ForEachTile([&](CellPos c, const std::string&) { out.push_back(CellShape(frame, c)); });
}

}  // namespace engine
