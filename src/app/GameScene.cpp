#include "app/GameScene.h"

#include "ads/LocalAdvertProvider.h"
#include "ads/SDKManager.h"
#include "app/GameLauncher.h"
#include "audio/AudioManager.h"
#include "audio/AudioSetup.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLoader.h"
#include "guide/GuideManager.h"
#include "player/GameManager.h"
#include "player/PlayerManager.h"
#include "production/BuildingManager.h"
#include "production/ProductionManager.h"
#include "save/PreferencesData.h"
#include "tasks/NpcManager.h"
#include "ui/AdvertOverlay.h"
#include "ui/GameCanvas.h"
#include "ui/PlaythroughWatch.h"
#include "ui/UILoading.h"
#include "ui/UI_SettingMenu.h"
#include "ui/base/UIManager.h"
#include "world/LevelBuilder.h"
#include "world/MapManager.h"
#include "world/PoolManager.h"

namespace {
/// The manager the level placed (with its editor references), or a plain one made here.
template <typename T>
T& AddManager(engine::Scene& scene, engine::SceneObject& root) {
    if (auto placed = scene.FindComponents<T>(true); !placed.empty()) return *placed.front();
    auto& o = scene.CreateObject(std::string(T::kClassName), &root);
    return o.AddComponent<T>();
}

/// Places the window of layout `key` in the scene under its root, as the scene file holds the
/// HUD and the resource bar: the window manager's start-up initialises and opens what it finds.
void PlaceWindow(engine::Scene& scene, const GameEnvironment& env, UIManager& ui, const std::string& key) {
    if (!env.templates || !env.assets || !ui.baseRoot) return;
    engine::JsonAsset layout = env.assets->ReadJsonNow(key);  // logs a failure itself
    if (!layout.ok) return;
    engine::SceneObject* root =
        env.templates->Build(scene, layout.json, ui.baseRoot.Get(), key + " (" + layout.path + ")");
    if (!root) return;
    root->SetName(key);
    if (const UIBase* window = root->GetComponent<UIBase>())
        if (engine::SceneObject* target = ui.RootFor(window->uIType); target && target != ui.baseRoot.Get())
            root->SetParent(target, false);
}
}  // namespace

GameLauncher& GameScene::Build(engine::Scene& scene, const GameEnvironment& env) {
    const bool builds = env.templates && env.assets;
    return Build(scene, env,
                 builds ? LevelBuilder::Read(env.assets->ContentRoot(), "Level") : LevelBuilder::LevelFile{});
}

GameLauncher& GameScene::Build(engine::Scene& scene, const GameEnvironment& env,
                               const LevelBuilder::LevelFile& level) {
    // The level holds the hand-placed objects, managers with editor references among them.
    if (env.templates && env.assets) LevelBuilder::Build(scene, *env.templates, level);
    auto& managers = scene.CreateObject("Managers");
    AddManager<BuildingManager>(scene, managers);
    AddManager<GameManager>(scene, managers);
    GuideManager& guide = AddManager<GuideManager>(scene, managers);
    // The level places no pointer: the tutorial's is built from its template.
    if (!guide.guideTransform && env.templates)
        guide.guideTransform.Reset(env.templates->Instantiate(scene, "GuidePointer", nullptr));
    AddManager<MapManager>(scene, managers);
    AddManager<NpcManager>(scene, managers);
    AddManager<PlayerManager>(scene, managers);
    AddManager<PoolManager>(scene, managers);
    AddManager<ProductionManager>(scene, managers);
    AudioManager& audio = AddManager<AudioManager>(scene, managers);
    if (env.audio && env.assets) AudioSetup::Build(audio, *env.audio, env.assets->ContentRoot() + "/audio");
    if (env.preferences) audio.SetVolumes(env.preferences->musicVolume, env.preferences->effectsVolume);
    UIManager& ui = AddManager<UIManager>(scene, managers);
    GameCanvas::Build(scene, ui);
    if (env.preferences && ui.mainCanvas)
        UI_SettingMenu::ApplyTextSize(*ui.mainCanvas, env.preferences->textSize);
    PlaceWindow(scene, env, ui, "UI_ControlMenu");
    PlaceWindow(scene, env, ui, "UI_ResouceBar");
    scene.CreateObject("PlaythroughWatch", &managers).AddComponent<PlaythroughWatch>();

    auto& sdkObject = scene.CreateObject("SDKManager");
    SDKManager& sdk = sdkObject.AddComponent<SDKManager>();
    UILoading& loading = GameCanvas::BuildLoadingScreen(scene, env);
    // The desktop adverts are shown by the game itself, over every window.
    if (auto* local = dynamic_cast<LocalAdvertProvider*>(env.adverts))
        AdvertOverlay::Build(scene, env, *local);

    // The launcher's editor references are set before its creation runs, as a scene file would.
    auto& launcherObject = scene.CreateObject("GameLauncher");
    auto launcher = std::make_unique<GameLauncher>(env);
    launcher->sdkManager = engine::Ref<SDKManager>(&sdk);
    launcher->loadingMenu = engine::Ref<UILoading>(&loading);
    GameLauncher& ref = *launcher;
    launcherObject.Attach(std::move(launcher), true);
    return ref;
}
