#pragma once
// The trees and stones an island grows of its own. On a child of the PoolManager: the points of
// island `mapID` take their resources from these pools instead of the shared ones, so the outer
// islands keep their maples, firs and jade as they regrow.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SinglePool;

class IslandResourcePools : public engine::Component {
  public:
    int mapID = -1;
    /// Empty: the island's trees (or stones) come from the shared pools.
    std::vector<engine::Ref<SinglePool>> treePools;
    std::vector<engine::Ref<SinglePool>> stonePools;
};
