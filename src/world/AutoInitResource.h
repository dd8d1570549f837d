#pragma once
// A group of trees and stones placed by hand on a pool object: once start-up has ended, each
// child is started and joins the group's pool, so that felled ones are reused like any pooled
// resource.
#include "engine/core/Component.h"
#include "engine/rx/Subscription.h"

class AutoInitResource : public engine::Component {
  public:
    /// Starts every child and gives it to the pool on this object.
    void InitChildren();

    engine::rx::Subscription loadedDB;
    bool done = false;

  protected:
    void Created() override;
    void FirstFrame() override;
    void Destroyed() override { loadedDB.Dispose(); }

  private:
    /// Subscribes to the game's loaded stream: at creation when the launcher exists already, else
    /// at the first frame.
    void Listen();
    bool listening_ = false;
};
