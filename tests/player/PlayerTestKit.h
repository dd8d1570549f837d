#pragma once
// A small game for the player tests: the launcher with the services a test asks for, a physics
// world, the shipped Player and MainCamera templates built through the component registry, a
// GameManager on the camera and a PlayerManager holding the player, and a recorder of the events
// the player sends to the HUD over the bus.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AnalyticsSink.h"
#include "ads/SDKManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/TemplateLoader.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TilemapCollider2D.h"
#include "engine/platform/EngineComponents.h"
#include "engine/render/AnimStateMachine.h"
#include "engine/render/Camera.h"
#include "engine/render/TileMap.h"
#include "framework/GlobalEvent.h"
#include "player/GameManager.h"
#include "player/Player.h"
#include "player/PlayerComponents.h"
#include "player/PlayerManager.h"
#include "support/CleanEventBus.h"
#include "support/GameFixture.h"

namespace player_test {

using ::Make;

/// Records the HUD events in the order they arrive: "data <type> <id>", "button on|off",
/// "talk on|off", "npc <id>", "tips on|off", "attack on|off", "fruit on|off <id>".
class BusRecorder {
  public:
    BusRecorder() {
        auto& bus = GlobalEvent::Ins();
        bus.AddEvent<eGlobalEvent::UI_ControlMenu_SetInteractiveData>(
            [this](int t, int id) { Note("data " + std::to_string(t) + " " + std::to_string(id)); });
        bus.AddEvent<eGlobalEvent::UI_ControlMenu_EnableInteractiveButton>(
            [this](bool on) { Note(std::string("button ") + (on ? "on" : "off")); });
        bus.AddEvent<eGlobalEvent::UI_ControlMenu_EnableNPCInteractive>(
            [this](bool on) { Note(std::string("talk ") + (on ? "on" : "off")); });
        bus.AddEvent<eGlobalEvent::UI_ControlMenu_SetNPCInteractiveID>(
            [this](int id) { Note("npc " + std::to_string(id)); });
        bus.AddEvent<eGlobalEvent::UI_ControlMenu_EnableTipsInteractive>(
            [this](bool on) { Note(std::string("tips ") + (on ? "on" : "off")); });
        bus.AddEvent<eGlobalEvent::UI_ControlMenu_EnableAttackActive>(
            [this](bool on) { Note(std::string("attack ") + (on ? "on" : "off")); });
        bus.AddEvent<eGlobalEvent::UI_ControlMenu_EnableFruiterButton>([this](bool on, int id) {
            Note(std::string("fruit ") + (on ? "on " : "off ") + std::to_string(id));
        });
    }
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;

    /// The events since the last call, joined by ", ".
    std::string Take() {
        std::string out;
        for (auto& e : events_) out += (out.empty() ? "" : ", ") + e;
        events_.clear();
        return out;
    }

  private:
    void Note(std::string e) { events_.push_back(std::move(e)); }
    CleanEventBus cleanBus_;
    std::vector<std::string> events_;
};

/// Keeps every design event it is sent, "Crazed_Eenter" of the start-up aside.
class RecordingAnalytics : public AnalyticsSink {
  public:
    void Initialize() override {}
    void DesignEvent(const std::string& eventName) override {
        if (eventName != SDKManager::kEnterEvent) events.push_back(eventName);
    }
    std::vector<std::string> events;
};

/// The player in a started game. Make it, add what the test needs to `game.scene` through
/// `setUp`, then Start().
class PlayerGame {
  public:
    explicit PlayerGame(std::string contentDir = std::string(TARNWICK_SOURCE_DIR) + "/content")
        : game(std::make_unique<GameFixture>(std::move(contentDir))),
          physics(std::make_unique<engine::PhysicsWorld>(game->scene)),
          shipped(game->dispatcher, std::string(TARNWICK_SOURCE_DIR) + "/content"),
          loader({&registry, [this](const std::string& key) { return shipped.FindTemplate(key); }}) {
        game->env.analytics = &analytics;
        engine::RegisterEngineComponents(registry);
        engine::RegisterPhysicsComponents(registry);
        RegisterPlayerComponents(registry);
    }
    ~PlayerGame() {
        physics.reset();  // before the scene
    }

    /// Builds the player at `at`, the camera, the managers, and launches with `services`.
    void Start(std::vector<GameLauncher::ServiceFactory> services, engine::Vec2 at = {3, 3},
               std::function<void(engine::Scene&)> setUp = nullptr) {
        game->Launch(std::move(services), [&](engine::Scene& scene) {
            engine::SceneObject* p = loader.Instantiate(scene, "Player", nullptr);
            p->transform().SetPosition({at.x, at.y, 0});
            player = p->GetComponent<Player>();
            engine::SceneObject* cam = loader.Instantiate(scene, "MainCamera", nullptr);
            camera = cam->GetComponent<engine::Camera>();
            auto& managers = scene.CreateObject("Managers");
            gameManager = &managers.CreateChild("GameManager").AddComponent<GameManager>();
            gameManager->mainCamera.Reset(camera);
            playerManager = &managers.CreateChild("PlayerManager").AddComponent<PlayerManager>();
            playerManager->player.Reset(player);
            sdk = &scene.CreateObject("SDKManager").AddComponent<SDKManager>();
            if (setUp) setUp(scene);
        });
        game->launcher->sdkManager = engine::Ref<SDKManager>(sdk);
        loaded = game->RunUntilLoaded();
    }

    /// A plain object with a trigger circle of its own (a static body) at `at`.
    engine::SceneObject& Thing(const std::string& name, engine::Vec2 at, int layer = 0,
                               const std::string& tag = "Untagged", float radius = 0.3f) {
        engine::SceneObject& o = game->scene.CreateObject(name);
        o.SetLayer(layer);
        o.SetTag(tag);
        o.transform().SetPosition({at.x, at.y, 0});
        auto& c = o.AddComponent<engine::CircleCollider2D>();
        c.radius = radius;
        c.isTrigger = true;
        return o;
    }

    /// Blocking tiles (layer 4) at `cells`.
    engine::TileMap& Walls(const std::vector<engine::CellPos>& cells) {
        engine::SceneObject& o = game->scene.CreateObject("tile_Collider");
        o.SetLayer(4);
        auto& map = o.AddComponent<engine::TileMap>();
        for (auto c : cells) map.SetTile(c, "Block");
        o.AddComponent<engine::TilemapCollider2D>();
        return map;
    }

    void Frames(int n) { game->RunFrames(n); }
    int State() const { return player->animator->GetInteger("State"); }
    const std::string& Anim() const { return player->animator->CurrentState(); }
    engine::Vec2 Position() const { return player->transform().Position2D(); }

    RecordingAnalytics analytics;  // outlives the scene's advert front
    std::unique_ptr<GameFixture> game;
    std::unique_ptr<engine::PhysicsWorld> physics;
    engine::AssetStore shipped;
    engine::ComponentRegistry registry;
    engine::TemplateLoader loader;
    BusRecorder bus;
    SDKManager* sdk = nullptr;
    Player* player = nullptr;
    engine::Camera* camera = nullptr;
    GameManager* gameManager = nullptr;
    PlayerManager* playerManager = nullptr;
    bool loaded = false;
};

/// The launcher runs its start passes only with managers present; PlayerGame always has two.
inline std::vector<GameLauncher::ServiceFactory> NoServices() {
    return {};
}

}  // namespace player_test
