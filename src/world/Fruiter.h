#pragma once
// A fruit tree under the map's fruit-tree root (tagged "Fruiter"). The map's start-up starts it
// and the map record saves its fruit; the growing, shaking and harvest build on these fields.
#include "engine/core/Component.h"
#include "world/MapPlacedObject.h"

class Fruiter : public engine::Component, public MapPlacedObject {
  public:
    void Init() override {}

    // Editor values.
    int ID = 0;
    int fruiterID = 0;

    /// Fruit on the tree now.
    int fruitCount = 0;
};
