#pragma once
// What the game is given by its host (main, a test or a benchmark): the save store, the content,
// the network, the platform services and the build settings. The launcher hands it to everyone.
#include "framework/CallBack.h"
#include "framework/GameSettings.h"

namespace engine {
class KeyValueStore;
class AssetStore;
class HttpClient;
class TemplateLoader;
class AudioDevice;
}  // namespace engine

class AdvertProvider;
class AnalyticsSink;
class AttributionService;
class SaveHealth;
struct PreferencesData;

struct GameEnvironment {
    engine::KeyValueStore* store = nullptr;
    SaveHealth* saveHealth = nullptr;  ///< none: save failures are only logged
    engine::AssetStore* assets = nullptr;
    engine::HttpClient* http = nullptr;           ///< none: the remote configuration is not fetched
    engine::TemplateLoader* templates = nullptr;  ///< builds pool copies and windows
    AdvertProvider* adverts = nullptr;
    AnalyticsSink* analytics = nullptr;
    AttributionService* attribution = nullptr;
    engine::AudioDevice* audio = nullptr;    ///< none: the audio manager gets no clips
    PreferencesData* preferences = nullptr;  ///< the player's preferences; none: the defaults (tests)
    GameSettings settings;
    /// Ends the application as closing its window would (the quit notification follows); none:
    /// the host cannot be ended from inside the game.
    CallBack<> quitApplication;
};
