#pragma once
// The content check's look at where the level places things: every object (a resource, a
// character and its walk, a sign, a fruit tree, a building, a plot, the player's start...) and
// every spawn cell of trees, stones and animals must stand over an island's ground, as the tile
// layers draw it. An object moved into the sea would be out of the player's reach for good.
#include <string>
#include <vector>

#include "engine/core/Json.h"

/// The ground an object may stand on: the sand under every island, its grass, its paths and
/// bridges. Jetties are water cells; the fishing spots that stand on them are held to the reach
/// below instead.
inline constexpr const char* kGroundLayers[] = {"tile_Shore", "tile_Ground", "tile_Path"};
/// How far from the ground the things that belong over the water (the fishing spots on their
/// jetties and the ripple where the line lands, the colliders along the water line, the clouds
/// over the locked islands) may lie, in cells (the shipped level's farthest, a cloud, is 2.6).
inline constexpr float kWaterReach = 3.f;
/// A position within one pixel of a ground cell still counts as over it: a point on the cell's
/// edge may round either way.
inline constexpr float kGroundTolerance = 1.f / 128.f;

/// One line per object or spawn cell of the Tiled map `tiledMap` that stands over no island's
/// ground, naming `file`, the layer, the object's name and id and its world position.
std::vector<std::string> ObjectsOffTheIslands(const engine::Json& tiledMap, const std::string& file);
