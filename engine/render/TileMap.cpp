/*
 * Stores a sparse grid of named tiles and draws the part of it in view. Each filled cell holds an
 * index into a palette of names, so a name is stored once however many cells use it. SetTile,
 * RemoveTile and ClearAllTiles update the cells and the bounding box first and then announce the
 * change, so observers see the new state. GetCellBounds rebuilds the box lazily after removals at
 * its edge, and Draw uses it to limit the cells it visits.
 */
#include "engine/render/TileMap.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/render/PictureCache.h"

namespace engine {

namespace {
// GetTile returns a reference, so an empty cell needs a string that outlives the call.
const std::string kNoTile;
}

// Entries are not removed here, not even by ClearAllTiles, so the indices held in cells_ stay
// valid.
int TileMap::PaletteIndex(const std::string& tile) {
    auto it = paletteIndex_.find(tile);
    if (it != paletteIndex_.end()) return it->second;
    int i = static_cast<int>(palette_.size());
    palette_.push_back(tile);
    paletteIndex_.emplace(tile, i);
    return i;
}

void TileMap::SetTile(CellPos cell, const std::string& tile) {
    if (tile.empty()) {
        RemoveTile(cell);
        return;
    }
    const int idx = PaletteIndex(tile);
    // added is false when the cell was already filled; replacing its tile leaves the box as it is.
    auto [it, added] = cells_.insert_or_assign(Pack(cell), idx);
    if (added) {
        // The first tile starts the box afresh, whatever state earlier removals left it in. The
        // upper limits are exclusive: tiles at (0, 0) and (3, 1) give 0, 0 to 4, 2.
        if (cells_.size() == 1) {
            bounds_ = {cell.x, cell.y, cell.x + 1, cell.y + 1};
            // A dirty box is not widened in the branch below, since the next GetCellBounds scans
            // all cells anyway.
            boundsDirty_ = false;
        } else if (!boundsDirty_) {
            bounds_.xMin = std::min(bounds_.xMin, cell.x);
            bounds_.yMin = std::min(bounds_.yMin, cell.y);
            bounds_.xMax = std::max(bounds_.xMax, cell.x + 1);
            bounds_.yMax = std::max(bounds_.yMax, cell.y + 1);
        }
    }
    // Sent for a replaced tile as well, even when the name is the same.
    changes_.OnNext({cell, true});
}

const std::string& TileMap::GetTile(CellPos cell) const {
    auto it = cells_.find(Pack(cell));
    return it == cells_.end() ? kNoTile : palette_[it->second];
}

bool TileMap::HasTile(CellPos cell) const {
    return cells_.count(Pack(cell)) > 0;
}

bool TileMap::RemoveTile(CellPos cell) {
    if (cells_.erase(Pack(cell)) == 0) return false;
    // The box shrinks only when a cell on its edge goes.
    if (cell.x == bounds_.xMin || cell.y == bounds_.yMin || cell.x == bounds_.xMax - 1 ||
        cell.y == bounds_.yMax - 1)
        boundsDirty_ = true;
    changes_.OnNext({cell, false});
    return true;
}

void TileMap::ClearAllTiles() {
    // The cells are copied out first so that observers find the map already empty, and may set
    // tiles without disturbing the loop.
    std::vector<CellPos> removed;
    removed.reserve(cells_.size());
    for (auto& [k, v] : cells_) removed.push_back(Unpack(k));
    cells_.clear();
    bounds_ = {};
    boundsDirty_ = false;
    for (CellPos c : removed) changes_.OnNext({c, false});
}

CellBounds TileMap::GetCellBounds() const {
    if (cells_.empty()) return {};
    if (boundsDirty_) {
        // Starts inside out so that the first cell sets all four sides. Many edge removals in a
        // row cost one scan here.
        CellBounds b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (auto& [k, v] : cells_) {
            CellPos c = Unpack(k);
            b.xMin = std::min(b.xMin, c.x);
            b.yMin = std::min(b.yMin, c.y);
            b.xMax = std::max(b.xMax, c.x + 1);
            b.yMax = std::max(b.yMax, c.y + 1);
        }
        bounds_ = b;
        boundsDirty_ = false;
    }
    return bounds_;
}

void TileMap::ForEachTile(const std::function<void(CellPos, const std::string&)>& fn) const {
    // fn runs inside the loop over cells_, so it must not remove the tile it is given.
    for (auto& [k, v] : cells_) fn(Unpack(k), palette_[v]);
}

Vec3 TileMap::CellToWorld(CellPos cell) const {
    return transform().TransformPoint({static_cast<float>(cell.x), static_cast<float>(cell.y), 0});
}

Vec3 TileMap::GetCellCenterWorld(CellPos cell) const {
    return transform().TransformPoint({cell.x + 0.5f, cell.y + 0.5f, 0});
}

CellPos TileMap::WorldToCell(Vec3 world) const {
    Vec3 local = transform().InverseTransformPoint(world);
    // floor, not a plain cast: -0.3 belongs to cell -1, while a cast would give 0.
    return {static_cast<int>(std::floor(local.x)), static_cast<int>(std::floor(local.y))};
}

void TileMap::Draw(const WorldView& view) {
    if (!drawEnabled || cells_.empty() || color.a <= 0) return;
    // Tile maps are laid flat in the world: the object's position and scale place the grid.
    const Vec3 origin = transform().Position();
    const Vec3 scale = transform().LossyScale();
    // Mirrored maps are not drawn, and the divisions below need a scale other than zero.
    if (scale.x <= 0 || scale.y <= 0) return;
    CellBounds b = GetCellBounds();
    // The view is converted to cells, widened by a margin and clipped to the box. Pictures grow
    // right and up from their cell, so tiles left of or below the view can reach into it; the
    // lower side gets two rows. A left edge at 10 with origin 0 and scale 2 gives 5 - 1 = 4.
    const int x0 = std::max(b.xMin, static_cast<int>(std::floor((view.worldMin.x - origin.x) / scale.x)) - 1);
    const int x1 = std::min(b.xMax, static_cast<int>(std::ceil((view.worldMax.x - origin.x) / scale.x)) + 1);
    const int y0 = std::max(b.yMin, static_cast<int>(std::floor((view.worldMin.y - origin.y) / scale.y)) - 2);
    const int y1 = std::min(b.yMax, static_cast<int>(std::ceil((view.worldMax.y - origin.y) / scale.y)) + 1);
    if (x0 >= x1 || y0 >= y1) return;

    const float cellW = scale.x * view.ppu, cellH = scale.y * view.ppu;
    struct Look {
        BitmapPtr bitmap;
        Vec2 cells;  // picture size in cells
        bool tried = false;
    };
    // One entry per palette name, filled on first use in this call. tried also records a failure,
    // so a missing picture is asked for once and not per cell.
    std::vector<Look> looks(palette_.size());
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 128;
    // Rows from the top so that taller tiles overlap the row behind them.
    for (int y = y1 - 1; y >= y0; --y) {
        const Vec2 rowTop = view.ToDevice({origin.x, origin.y + (y + 1) * scale.y});
        const Vec2 rowBottom = view.ToDevice({origin.x, origin.y + y * scale.y});
        // The top of one row and the bottom of the row above come from the same expression, so
        // both round to the same pixel.
        const float top = std::round(rowTop.y), bottom = std::round(rowBottom.y);
        for (int x = x0; x < x1; ++x) {
            auto it = cells_.find(Pack({x, y}));
            if (it == cells_.end()) continue;
            Look& look = looks[it->second];
            if (!look.tried) {
                look.tried = true;
                Vec2 n = view.pictures->NaturalSize(palette_[it->second]);
                // A 128 by 256 picture at 128 pixels per unit covers 1 by 2 cells.
                look.cells = n / ppu;
                if (n.x > 0 && n.y > 0)
                    look.bitmap =
                        view.pictures->Get(palette_[it->second], look.cells.x * cellW, look.cells.y * cellH);
            }
            if (!look.bitmap) continue;
            // Cell edges are rounded once so that neighbouring tiles meet without seams.
            const float left = std::round(view.ToDevice({origin.x + x * scale.x, 0}).x);
            const float right = std::round(view.ToDevice({origin.x + (x + look.cells.x) * scale.x, 0}).x);
            // A picture exactly one cell high takes the row's rounded top to meet the row above.
            // Others are measured up from the bottom: 1.5 cells of 64 pixels above 300 start at
            // 204.
            const float picTop = look.cells.y == 1 ? top : std::round(bottom - look.cells.y * cellH);
            DrawQuad q;
            q.src = {0, 0, static_cast<float>(look.bitmap->Width()),
                     static_cast<float>(look.bitmap->Height())};
            q.dst = {left, picTop, right - left, bottom - picTop};
            q.tint = color;
            view.device->Draw(*look.bitmap, q);
        }
    }
}

}  // namespace engine
