#pragma once
// What a flying drop hands its goods to when its picker is a drone. The drone component
// implements it; a drop finds it on the picker's object.
class DropGoodsReceiver {
  public:
    virtual ~DropGoodsReceiver() = default;
    /// `count` units of item `itemID` arrived.
    virtual void AddGoods(int itemID, int count) = 0;
};
