// Tarnwick Islands: command line, platform choice, the save and the scene.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/JsonlAnalyticsSink.h"
#include "ads/LocalAdvertProvider.h"
#include "ads/LoggedAttribution.h"
#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/ContentKeys.h"
#include "app/ContentLocation.h"
#include "app/GameComponents.h"
#include "app/GameLauncher.h"
#include "app/GameScene.h"
#include "app/LaunchPreferences.h"
#include "app/LoadingTexts.h"
#include "app/SaveDump.h"
#include "app/SaveFolder.h"
#include "app/ScriptDriver.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLoader.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/App.h"
#include "engine/platform/EngineComponents.h"
#include "engine/platform/FrontEnd.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/storage/SqliteStore.h"
#include "engine/storage/SwappableStore.h"
#include "save/PreferencesStore.h"
#include "ui/GameCanvas.h"
#include "world/LevelBuilder.h"

namespace fs = std::filesystem;

namespace {

std::string DefaultContentDir(const char* argv0) {
    // The installed data folder, else the checkout's content/ beside the build folder, else the
    // source tree the build was made from.
    std::vector<std::string> candidates =
        ContentCandidates(ExecutablePath(argv0), TARNWICK_DATA_DIR, TARNWICK_CONTENT_DIR);
    std::string found = FindContentDir(candidates);
    return found.empty() ? candidates.front() : found;
}

int Fail(int status, const std::string& message) {
    // Messages quote paths and script lines from outside: no control bytes reach the terminal.
    std::fprintf(stderr, "tarnwick: %s\n", engine::Printable(message, 2000).c_str());
    return status;
}

}  // namespace

static int Run(int argc, char** argv) {
    std::string error;
    auto parsed = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        // The message quotes the argument as given: no control byte of it reaches the terminal.
        std::fprintf(stderr, "tarnwick: %s\n%s", engine::Printable(error, 2000).c_str(),
                     CommandLine::Usage());
        return 2;
    }
    CommandLine cli = *parsed;
    if (cli.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }

    // A script that cannot be read fails before anything starts.
    std::optional<std::vector<ScriptCommand>> scriptCommands;
    if (!cli.script.empty()) {
        std::string scriptError;
        scriptCommands = ScriptDriver::Load(cli.script, scriptError);
        if (!scriptCommands) return Fail(3, "script '" + cli.script + "': " + scriptError);
    }

    std::string contentDir = cli.contentDir.empty() ? DefaultContentDir(argv[0]) : cli.contentDir;
    {
        std::error_code contentError;
        if (!fs::is_directory(contentDir, contentError))
            return Fail(1, "the content folder '" + contentDir + "' does not exist" +
                               (contentError ? " (" + contentError.message() + ")" : ""));
        std::vector<std::string> missing = MissingContent(contentDir);
        std::string list;
        for (const std::string& m : missing) list += (list.empty() ? "" : ", ") + m;
        if (!missing.empty()) return Fail(1, "the content folder '" + contentDir + "' lacks " + list);
    }
    engine::ComponentRegistry registry;
    engine::RegisterEngineComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    RegisterGameComponents(registry);
    if (cli.listKeys) {
        for (const std::string& key : ContentKeys(registry)) std::printf("%s\n", key.c_str());
        return 0;
    }
    // The content check reads content only: no save, no window.
    if (cli.checkContent) {
        std::vector<std::string> problems = CheckContent(contentDir, registry);
        for (auto& p : problems) std::printf("%s\n", p.c_str());
        std::printf("content check: %zu problem(s) in %s\n", problems.size(), contentDir.c_str());
        return problems.empty() ? 0 : 1;
    }

    // A window's video starts before the first thread does (see SdlPlatform::StartVideo); the
    // window itself opens later, while the threads read the level, the font and the backdrop.
    if (!cli.headless) {
        std::string videoError;
        if (!engine::SdlPlatform::StartVideo(videoError)) return Fail(1, videoError);
    }

    // The level file is read and turned into its object tree on a thread while the save, the front
    // end and the window open; the scene is built from it after.
    std::future<LevelBuilder::LevelFile> level = std::async(
        std::launch::async | std::launch::deferred, LevelBuilder::Read, contentDir, std::string("Level"));

    std::string saveDir = cli.saveDir.empty() ? DefaultSaveDir() : cli.saveDir;
    // The log is set first, so that the reason a save cannot be opened reaches it.
    {
        std::error_code made;
        fs::create_directories(saveDir, made);
        engine::Log::SetFile((fs::path(saveDir) / "tarnwick.log").string());
    }
    // The save folder may be unwritable (a read-only file system, a full disk, no rights): the game
    // still plays, on a save opened for reading or in memory, and says so on screen.
    OpenedSave opened = OpenSaveFolder(saveDir);
    if (!opened.store) return Fail(1, opened.reason);
    SaveHealth saveHealth;
    saveHealth.SetMode(opened.mode, opened.reason);
    saveHealth.SetSalvaged(opened.damagedAside);

    engine::Dispatcher dispatcher(2);
    engine::AssetStore assets(dispatcher, contentDir);

    GameEnvironment env;
    {
        engine::TextAsset settingsText = assets.ReadTextNow("settings.json");
        if (settingsText.ok) {
            std::string settingsError;
            env.settings = GameSettings::FromJson(settingsText.text, &settingsError);
            if (!settingsError.empty()) engine::Log::Error("content/settings.json: " + settingsError);
        }
    }
    if (cli.remoteConfigUrl) env.settings.remoteConfigUrl = *cli.remoteConfigUrl;
    {
        // Shown before the tables load, yet kept in the language table with every other text.
        engine::TextAsset table = assets.ReadTextNow("Store_LanguageConfig");
        std::string textError;
        LoadingTexts::FromLanguageTable(table.ok ? table.text : std::string(), env.settings, &textError);
        if (!textError.empty()) engine::Log::Error("content/tables/Store_LanguageConfig.json: " + textError);
    }

    // A save that cannot be written at start (a full disk) is opened for writing again before each
    // occasion, and the session's records go to the file once it can be.
    auto store = std::make_unique<engine::SwappableStore>(std::move(opened.store));
    saveHealth.SetReopen([&store, dbPath = opened.dbPath] {
        std::string why;
        return ReopenForWriting(dbPath, *store, &why);
    });

    // The player's preferences, beside the game's records; the command line wins for this run.
    PreferencesData preferences;
    PreferencesStore::Load(*store, preferences);
    const PreferencesData preferencesAtStart = preferences;
    env.settings.language = LaunchPreferences::TextLanguage(cli, preferences, env.settings.language);
    env.preferences = &preferences;
    // A headless run's screen is the command line's alone, so it repeats whatever was remembered.
    engine::WindowOptions windowOptions =
        LaunchPreferences::Window(cli, cli.headless ? PreferencesData{} : preferences);
    windowOptions.title = env.settings.Title();

    engine::HttpClient http(dispatcher);
    engine::TemplateLoader templates(
        {&registry, [&assets](const std::string& key) { return assets.FindTemplate(key); }});

    env.store = store.get();
    env.saveHealth = &saveHealth;
    env.assets = &assets;
    env.http = &http;
    env.templates = &templates;

    // Made before the scene so that the scene's players are gone before the mixer closes. A window's
    // output opens once the first frame is on screen (it can take a tenth of a second), during the
    // loading screen; the music started before then begins at the open.
    std::unique_ptr<engine::AudioDevice> audio;

    engine::Scene scene(cli.seed);
    scene.SetDispatcher(&dispatcher);
    // The desktop stand-ins for the advertising, analytics and attribution services.
    LocalAdvertProvider adverts(scene.scheduler());
    JsonlAnalyticsSink analytics((fs::path(saveDir) / "analytics.jsonl").string());
    LoggedAttribution attribution;
    env.adverts = &adverts;
    env.analytics = &analytics;
    env.attribution = &attribution;

    // Drawing, widgets and input exist headless too: scripts tap widgets and screenshots draw.
    engine::FrontEndOptions frontOptions;
    frontOptions.contentRoot = contentDir;
    frontOptions.width = windowOptions.width;
    frontOptions.height = windowOptions.height;
    engine::FrontEnd front(scene, frontOptions);
    if (!cli.headless)
        GameCanvas::PrefetchLoadingScreen(front.pictures(), assets, frontOptions.width, frontOptions.height);
    audio = cli.headless ? engine::AudioDevice::Silent() : engine::AudioDevice::Deferred();
    env.audio = audio.get();
    engine::PhysicsWorld physics(scene);

    std::unique_ptr<engine::Platform> platform;
    engine::SdlPlatform* window = nullptr;
    if (cli.headless) {
        platform = std::make_unique<engine::HeadlessPlatform>(&front);
    } else {
        auto sdl = std::make_unique<engine::SdlPlatform>(front, windowOptions);
        std::string windowError;
        if (!sdl->Open(windowError)) return Fail(1, windowError);
        window = sdl.get();
        window->AfterFirstFrame([&audio] { audio->OpenOutput(); });
        platform = std::move(sdl);
    }

    // The settings window's quit ends the loop as closing the window does; the loop is made after
    // the scene, so the hook reaches it through a pointer set just below.
    engine::App* running = nullptr;
    env.quitApplication = [&running] {
        if (running) running->RequestQuit();
    };
    // Content that cannot be played stops start-up here, named, instead of crashing in the physics
    // or filling the memory later.
    LevelBuilder::LevelFile levelFile = level.get();
    if (std::vector<std::string> unplayable = UnplayableContent(contentDir, templates, levelFile);
        !unplayable.empty()) {
        std::string list;
        for (const std::string& u : unplayable) list += (list.empty() ? "" : "; ") + u;
        return Fail(1, "the content folder '" + contentDir + "' cannot be played: " + list);
    }
    GameScene::Build(scene, env, levelFile);

    engine::App app(scene, dispatcher, *platform);
    running = &app;
    std::optional<ScriptDriver> script;
    if (scriptCommands) {
        script.emplace(scene, front.input(), std::move(*scriptCommands));
        script->Attach(app);
    }
    std::optional<AutoPlayer> autoplayer;
    if (cli.autoplay) {
        autoplayer.emplace(scene, front.input(), *AutoPlayer::ProfileNamed(*cli.autoplay), cli.seed);
        autoplayer->KeepPlaying(cli.autoplayKeepPlaying);
        autoplayer->Attach(app);
    }
    engine::App::InstallSignalHandlers();
    app.Run(cli.frames);
    dispatcher.WaitIdle();

    // Written only when something changed, so a headless run leaves no preferences behind.
    if (window) LaunchPreferences::RememberWindow(cli, window->CurrentWindow(), preferences);
    if (!(preferences == preferencesAtStart)) PreferencesStore::Save(*store, preferences);

    int status = 0;
    if (!cli.screenshot.empty()) {
        std::string shotError;
        if (!platform->SaveScreenshot(cli.screenshot, shotError)) {
            std::fprintf(stderr, "tarnwick: cannot write the screenshot '%s': %s\n", cli.screenshot.c_str(),
                         shotError.c_str());
            status = 1;
        }
    }

    if (autoplayer && !cli.autoplayReport.empty()) {
        std::ofstream report(cli.autoplayReport, std::ios::binary | std::ios::trunc);
        report << autoplayer->ReportJson() << "\n";
        if (!report.flush()) {
            std::fprintf(stderr, "tarnwick: cannot write the autoplay report '%s'\n",
                         cli.autoplayReport.c_str());
            status = 1;
        }
    }
    if (cli.dumpSaves) std::cout << DumpSaves(*store) << std::endl;
    if (script && !script->Failed() && !script->Finished())
        return Fail(3, "script '" + cli.script + "': the game ended before the script did, at line " +
                           std::to_string(script->CurrentLine()));
    if (script && script->Failed())
        return Fail(3, "script '" + cli.script + "' failed at " + script->Error());
    return status;
}

int main(int argc, char** argv) {
    // Every file-system call on outside input reports through error codes; this is the net under
    // the rest, so that nothing ends the game without a message.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        return Fail(1, std::string("fatal error: ") + e.what());
    }
}
