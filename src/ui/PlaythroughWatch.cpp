/*
 * Counts the seconds played and watches for the moment everything is open. The first Tick after
 * loading subscribes to building and island unlocks, and each such event runs CheckTheEnd. When
 * that finds the end, it marks the record and starts a timer to Celebrate, which starts another to
 * the summary window. The unlock and timer subscriptions are held in members, so Destroyed can end
 * them.
 */
#include "ui/PlaythroughWatch.h"

#include <cmath>

#include "audio/SoundCue.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/render/ParticleEmitter.h"
#include "framework/GameLookup.h"
#include "guide/PlaythroughEnd.h"
#include "player/Player.h"
#include "player/PlayerManager.h"
#include "production/BuildingManager.h"
#include "production/services/BuildingServices.h"
#include "save/UserDataServices.h"
#include "tables/LanguageServices.h"
#include "ui/UI_PlaySummary.h"
#include "ui/base/UIManager.h"
#include "world/MapManager.h"
#include "world/services/MapServices.h"

namespace {
/// Where the confetti bursts, above the player's head.
constexpr float kConfettiHeight = 1.6f;
}  // namespace

void PlaythroughWatch::Tick(float dt) {
    if (!Game().Loaded()) return;
    // Stands before the one-second return below, so that watching begins in the first loaded
    // frame.
    if (!watching_) StartWatching();
    unCounted_ += dt;
    if (unCounted_ < 1) return;
    // Whole seconds are counted and the fraction is carried over: 0.7 + 0.5 gives 1 and leaves
    // 0.2, and a long frame of 2.3 counts 2.
    const double whole = std::floor(unCounted_);
    unCounted_ -= whole;
    if (UserDataServices* user = Game().FindService<UserDataServices>())
        user->CountPlaySeconds(static_cast<int>(whole));
}

void PlaythroughWatch::Destroyed() {
    buildingDB.Dispose();
    islandDB.Dispose();
    celebrationDB.Dispose();
    confettiDB.Dispose();
    summaryDB.Dispose();
}

void PlaythroughWatch::StartWatching() {
    watching_ = true;
    engine::Ref<PlaythroughWatch> self(this);
    // The event's value is ignored, since the whole question is asked afresh after each unlock.
    auto check = [self](const int&) {
        if (PlaythroughWatch* w = self.Get()) w->CheckTheEnd();
    };
    if (BuildingServices* buildings = Game().FindService<BuildingServices>())
        buildingDB = buildings->SubUnLocked().Subscribe(check);
    if (MapServices* map = Game().FindService<MapServices>())
        islandDB = map->SubMapUnlocked().Subscribe(check);
}

// Fills fewer entries than NextGoalLine::Sources; a condition in EverythingOpen that needs tasks,
// the player or the reach cache would need them set here first.
NextGoalSources PlaythroughWatch::Sources() const {
    NextGoalSources s;
    GameLookup& game = Game();
    s.user = game.FindService<UserDataServices>();
    s.buildings = game.FindService<BuildingServices>();
    s.map = game.FindService<MapServices>();
    s.buildingManager = game.FindManager<BuildingManager>();
    s.mapManager = game.FindManager<MapManager>();
    return s;
}

bool PlaythroughWatch::CheckTheEnd() {
    const NextGoalSources sources = Sources();
    // The record is tested before the wider check, and it is marked before the timer starts, so
    // another unlock during the delay does not start a second celebration.
    if (!sources.user || sources.user->GetPlaySummary().finished || !EverythingOpen(sources)) return false;
    sources.user->FinishPlaythrough();
    engine::Log::Info("playthrough finished: everything is open after " +
                      std::to_string(sources.user->GetPlaySummary().playSeconds) + " s of play");
    engine::Ref<PlaythroughWatch> self(this);
    celebrationDB.Dispose();
    celebrationDB = GetScene().Timer(kCelebrationDelay).Subscribe([self](const int64_t&) {
        if (PlaythroughWatch* w = self.Get()) w->Celebrate();
    });
    return true;
}

void PlaythroughWatch::Celebrate() {
    GameLookup& game = Game();
    SoundCue::Play(SoundCue::kUnlock);
    // The confetti every unlock throws, once more over the player.
    PlayerManager* players = game.FindManager<PlayerManager>();
    const Player* player = players ? players->player.Get() : nullptr;
    // Without templates or a player just the confetti is skipped; the sound, toast and summary do
    // not depend on it.
    if (engine::TemplateLoader* templates = game.Env().templates; templates && player) {
        if (engine::SceneObject* confetti = templates->Instantiate(GetScene(), kConfettiTemplate, nullptr)) {
            const engine::Vec3 at = player->transform().Position();
            confetti->transform().SetPosition({at.x, at.y + kConfettiHeight, at.z});
            engine::PlayParticles(*confetti);
            engine::Ref<engine::SceneObject> shown(confetti);
            confettiDB.Dispose();
            // This timer and the summary's start in the same call, so the window is asked for at 2
            // seconds, while the confetti stays until 3.
            confettiDB = GetScene().Timer(kConfettiSeconds).Subscribe([shown](const int64_t&) {
                if (engine::SceneObject* o = shown.Get()) o->Destroy();
            });
        }
    }
    UIManager* ui = game.FindManager<UIManager>();
    if (!ui) return;
    if (const LanguageServices* language = game.FindService<LanguageServices>())
        ui->ShowNAG(language->GetLanguage(kFinishedToastKey));
    engine::Ref<UIManager> windows(ui);
    summaryDB.Dispose();
    summaryDB = GetScene().Timer(kSummaryDelay).Subscribe([windows](const int64_t&) {
        if (UIManager* m = windows.Get())
            m->OpenWindowsAsync<UI_PlaySummary>().Subscribe(
                [](UI_PlaySummary* const& w) { w->SetClosing(true); });
    });
}
