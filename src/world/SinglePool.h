#pragma once
// One object pool: a prototype, the free list of inactive members ready for reuse, and the
// member component that sends an object back to its pool whenever it becomes inactive.
//
// Copies are built by the environment's template loader, either from the template named by
// `templateKey` (field "template", e.g. "DropItem") or from the inline object tree `prototype`
// (field "prototype", a child object described in place). The prototype object `thing` is one
// such copy, built inactive under the pool on first need and never handed out, so that its
// components can be read (the animal kind of an animal pool).
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Ref.h"

class SinglePool;

/// On every pooled object: the pool it belongs to.
class PoolMember : public engine::Component {
  public:
    engine::Ref<SinglePool> pool;
    /// Set while the object waits in its pool's free list.
    bool inFreeList = false;

    /// Makes its object inactive (which gives it back to its pool).
    void Disable();

  protected:
    void Deactivated() override;
};

class SinglePool : public engine::Component {
  public:
    /// Template key of the members; empty when `prototype` describes them.
    std::string templateKey;
    /// An object tree the members are built from when no template is named.
    engine::Json prototype;
    /// The prototype object; built on first need when not set.
    engine::Ref<engine::SceneObject> thing;
    /// The free list: inactive members, oldest first.
    std::deque<engine::Ref<engine::SceneObject>> things;

    /// The prototype object (built inactive under the pool the first time), or nullptr when the
    /// pool has nothing to copy from.
    engine::SceneObject* Thing();
    /// Reading `nextThing`: the first free member, made active (a new copy when the list is
    /// empty); nullptr when no copy can be made.
    engine::SceneObject* nextThing();
    /// Writing `nextThing`: `member` becomes inactive and joins the end of the free list.
    void nextThing(engine::SceneObject* member);

    /// Members made so far (in use or free).
    int MadeCount() const { return madeCount_; }

  private:
    /// A new member: a copy of the prototype, inactive, under the pool, with its PoolMember.
    engine::SceneObject* MakeCopy();
    engine::SceneObject* BuildCopy(const char* what);

    int madeCount_ = 0;
    bool reportedNoSource_ = false;
};
