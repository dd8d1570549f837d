#pragma once
// Objects placed by hand under the map's hint, fishing and fruit-tree roots (hint signs, fishing
// spots, fruit trees). The map starts each one once at its start-up, in child order.
class MapPlacedObject {
  public:
    virtual ~MapPlacedObject() = default;
    virtual void Init() = 0;
};
