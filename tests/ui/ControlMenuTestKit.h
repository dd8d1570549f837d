/*
 * Builds a small game whose content folder holds two shipped layouts beside tiny hand-written
 * tables, so tests drive real widgets against known data. Construction writes the files; Start()
 * then registers the services, fills the scene through Place() and caches pointers to what came
 * up. Those pointers are null until Start() has run, so a test starts the game first and checks
 * the windows before using them. Input is queued on the front end and taken up as frames run,
 * which is why Tap() follows each touch event with a frame.
 */
#pragma once
// A small game with the shipped HUD and resource bar placed in the scene (as the game scene does),
// the services they read, a player behind a PlayerManager, and helpers to tap widgets as a finger.
#include <string>

#include "UiTestKit.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/JoystickRoot.h"
#include "player/Player.h"
#include "player/PlayerManager.h"
#include "save/UserDataServices.h"
#include "support/CleanEventBus.h"
#include "tables/GameServices.h"
#include "tables/ItemServices.h"
#include "tables/LanguageServices.h"
#include "tasks/services/TaskServices.h"
#include "ui/UI_ControlMenu.h"
#include "ui/UI_Control_Item.h"
#include "ui/UI_ResourceBar.h"

namespace hud_test {

using namespace ui_test;

// Every SpriteIndex here has a matching Item_ picture in the constructor's list, so a new row
// needs its picture added there too.
inline constexpr const char* kItems = R"json([
  {"ID": 0, "ItemType": 1, "Stacked": 1, "SpriteIndex": "0"},
  {"ID": 1, "ItemType": 1, "Stacked": 1, "SpriteIndex": "1"},
  {"ID": 2, "ItemType": 1, "Stacked": 1, "SpriteIndex": "2"},
  {"ID": 1001, "ItemType": 0, "Money": 2, "Stacked": 1, "SpriteIndex": "1001"},
  {"ID": 1201, "ItemType": 0, "Money": 5, "Stacked": 0, "SpriteIndex": "1201"},
  {"ID": 2001, "ItemType": 2, "CanUse": 1, "Stacked": 1, "SpriteIndex": "2001"}
])json";

// DescribeLanguage must name an ID that exists in kLanguage, as 60051 and 60052 do.
inline constexpr const char* kTasks = R"json([
  {"Id": 1, "Accept_npc": 1, "Commit_npc": 1, "Condition": 1, "C_param1": 5, "DropID": 0, "DescribeLanguage": "60051"},
  {"Id": 2, "Accept_npc": 2, "Commit_npc": 2, "Condition": 2, "C_param1": 8, "DropID": 0, "DescribeLanguage": "60052"}
])json";

// Both languages of a row carry the same three placeholders, {0} to {2}, so one set of arguments
// fits either text.
inline constexpr const char* kLanguage = R"json([
  {"ID": "60051", "Chinese": "带{0}块木材（{1}/{2}）", "English": "Bring {0} wood ({1}/{2})"},
  {"ID": "60052", "Chinese": "带{0}块石头（{1}/{2}）", "English": "Bring {0} stone ({1}/{2})"}
])json";

// A test that needs more content writes it into g.content between construction and Start(), as the
// Keys fixture does with its extra window.
class HudGame {
  public:
    /// `fishSpeed`: Common.FishSpeed (canvas units per second of the fishing marker).
    explicit HudGame(float fishSpeed = 900) : HudGame(1920, 1080, fishSpeed) {}
    /// On a screen of `width` x `height` pixels.
    HudGame(int width, int height, float fishSpeed = 900) : g(width, height) {
        const TempDir& c = g.content;
        c.Write("ui/UI_ControlMenu.json", ReadShipped("ui/UI_ControlMenu.json"));
        // The key is spelled as the layout file is, without the second r of the class
        // UI_ResourceBar; Place() is given this same spelling.
        c.Write("ui/UI_ResouceBar.json", ReadShipped("ui/UI_ResouceBar.json"));
        c.Write("tables/Store_ItemConfig.json", kItems);
        // An empty array gives a table that is present but has no rows.
        c.Write("tables/Store_DropConfig.json", "[]");
        c.Write("tables/Store_ResourceConfig.json", "[]");
        c.Write("tables/Store_TaskConfig.json", kTasks);
        c.Write("tables/Store_LanguageConfig.json", kLanguage);
        // std::to_string prints six decimals, so 900 is written as [{"FishSpeed": 900.000000}],
        // still a valid JSON number.
        c.Write("tables/Store_Common.json", "[{\"FishSpeed\": " + std::to_string(fishSpeed) + "}]");
        for (const char* picture : {"Item_0", "Item_1", "Item_2", "Item_1001", "Item_1201", "Item_2001"})
            c.Write(std::string("sprites/ItemSpriteAssets/") + picture + ".svg",
                    ReadShipped(std::string("sprites/ItemSpriteAssets/") + picture + ".svg"));
    }

    /// Starts the game with the HUD and the resource bar lying in the scene, open.
    void Start() {
        g.Start({Make<InputService>(), Make<ItemServices>(), Make<LanguageServices>(), Make<GameServices>(),
                 Make<TaskServices>(), Make<UserDataServices>()},
                [this](engine::Scene& scene) {
                    Place(scene, "UI_ControlMenu");
                    Place(scene, "UI_ResouceBar");
                    engine::SceneObject& playerObject = scene.CreateObject("Player");
                    player = &playerObject.AddComponent<Player>();
                    auto& pm = scene.CreateObject("PlayerManager").AddComponent<PlayerManager>();
                    // The manager's player reference is set by hand here, once the Player
                    // component exists.
                    pm.player.Reset(player);
                });
        // A failed ASSERT inside Place() returns from Place() alone and Start() carries on, so
        // tests check hud and bar themselves.
        hud = g.ui->GetWindows<UI_ControlMenu>();
        bar = g.ui->GetWindows<UI_ResourceBar>();
        user = g.game->launcher->GetService<UserDataServices>();
        items = g.game->launcher->GetService<ItemServices>();
        tasks = g.game->launcher->GetService<TaskServices>();
    }

    // The path is relative to the HUD's root, for example "controlRoot/itemBar". The result is
    // null when the HUD did not come up.
    engine::SceneObject* Widget(const std::string& path) const {
        engine::SceneObject* root = hud ? &hud->Owner() : nullptr;
        return root ? root->Find(path) : nullptr;
    }
    /// Shown on screen: active all the way up.
    static bool Shown(const engine::SceneObject* o) { return o && o->ActiveInHierarchy(); }
    static bool Shown(const engine::Ref<engine::Button>& b) { return b && Shown(&b->Owner()); }

    /// A finger taps the centre of `o` (down in one frame, up in the next).
    void Tap(const engine::SceneObject& o) {
        engine::UiRect r;
        ASSERT_TRUE(engine::ScreenRectOf(o, r)) << o.Name();
        // The centre is taken once, so the finger lifts where it went down even if the widget
        // moves or hides in the first frame.
        const engine::Vec2 centre = r.Center();
        g.front->input().PushTouchDown(0, centre);
        g.RunFrames(1);
        g.front->input().PushTouchUp(0, centre);
        g.RunFrames(1);
    }
    void Tap(const engine::Ref<engine::Button>& b) {
        ASSERT_TRUE(b);
        Tap(b->Owner());
    }

    const ItemConfig& Item(int id) const { return items->GetItemConfig(id); }
    // Goes from the item's row through its SpriteIndex to the sprite record, and gives an empty
    // string when there is no such record. Like Item(), it needs the services that Start()
    // fetches.
    std::string PicturePath(int id) const {
        const ItemSprite* s = items->GetItemSprite(Item(id).SpriteIndex);
        return s ? s->path : std::string();
    }

    WindowGame g;
    /// Declared after the game: cleared once it is built and again before it goes.
    CleanEventBus cleanBus;
    // These pointers are borrowed: the game in g owns the objects, so they must not be used after
    // this HudGame is gone.
    UI_ControlMenu* hud = nullptr;
    UI_ResourceBar* bar = nullptr;
    Player* player = nullptr;
    UserDataServices* user = nullptr;
    ItemServices* items = nullptr;
    TaskServices* tasks = nullptr;

  private:
    void Place(engine::Scene& scene, const std::string& key) {
        const engine::JsonAsset layout = g.game->assets.ReadJsonNow(key);
        ASSERT_TRUE(layout.ok) << key;
        engine::SceneObject* root = g.templates->Build(scene, layout.json, g.ui->baseRoot.Get(), key);
        ASSERT_NE(root, nullptr) << key;
        root->SetName(key);
        // The layout is first built under the base root, then moved to the root for its window
        // type. Without a UIBase component, or without a root for that type, it stays where it was
        // built.
        if (const UIBase* w = root->GetComponent<UIBase>())
            if (engine::SceneObject* target = g.ui->RootFor(w->uIType)) root->SetParent(target, false);
    }
};

}  // namespace hud_test
