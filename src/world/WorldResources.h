#pragma once
// A tree or stone standing in the world (layer 10): struck by the player until its endurance is
// used up, then it spills its drops and goes back to its pool.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tables/DropConfig.h"
#include "tables/ItemConfig.h"
#include "tables/ResourceConfig.h"

class PoolManager;
class ItemServices;
class UserDataServices;

class WorldResources : public engine::Component {
  public:
    static constexpr const char* kAppearClip = "WorldResourceOnApper";
    static constexpr const char* kCollectClip = "WorldResourceOnCollect";

    /// Starts or restarts the resource: its row, a fresh drop roll, full endurance, a random
    /// picture when it has alternatives, and the appearing clip.
    void Init();
    /// One strike of `power`; true when it fells the resource. A felling strike rolls the drop
    /// table again and spills that roll toward `target` (when given), completes tutorial step 3
    /// and makes the resource inactive.
    bool OnCollect(int power, engine::SceneObject* target, bool fixedTarget);
    /// The item of the latest roll.
    const ItemConfig& GetItemConfig() const { return itemConfig; }

    // Editor values.
    int resourceID = 0;
    engine::Ref<engine::ClipPlayer> anim;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::vector<engine::Sprite> randomSprite;

    ResourceConfig resourceConfig;
    DropConfig dropConfig;
    ItemConfig itemConfig;
    int curEndurance = 0;
    int dropCount = 0;

    engine::Ref<PoolManager> poolManager;
    ItemServices* itemServices = nullptr;
    UserDataServices* userDataServices = nullptr;

  private:
    void Play(const char* clip);
};
