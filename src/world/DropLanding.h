#pragma once
// Where a drop lands: on ground the player can walk to. A drop is thrown a short way from its
// source (a felled tree, a broken stone, a beaten animal, a building's stock, a chest); thrown
// into the water, over a fence or onto a solid base it would lie where no walk reaches it.
#include "engine/core/Math.h"

class Walkability;

namespace drop_landing {

/// The point a drop from `source` thrown toward `wanted` lands on, for the player's feet `walk`:
/// `wanted` itself when the feet fit there and the straight way to it from the source is clear.
/// Otherwise the first that is, of the same distance turned 45° at a time (to one side, then the
/// other), and then the wanted direction at three quarters, half and a quarter of the way; failing
/// all, the source's own ground. A source where the feet do not fit (a building's front, an animal
/// pressed to a fence) is first moved to the nearest point within a unit where they do; with
/// none there, `wanted` is kept.
engine::Vec2 Landing(const Walkability& walk, engine::Vec2 source, engine::Vec2 wanted);

}  // namespace drop_landing
