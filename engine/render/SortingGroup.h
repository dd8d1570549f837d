#pragma once
// Makes everything drawn in its object's subtree sort as one item, at `sortingOrder` and the
// group object's y, among the other items of the world; inside, the items sort among themselves.
#include "engine/core/Component.h"

namespace engine {

class SortingGroup : public Component {
  public:
    int sortingOrder = 0;
};

}  // namespace engine
