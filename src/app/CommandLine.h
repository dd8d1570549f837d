#pragma once
// The command line of the game (tests and tools rely on it):
//   tarnwick [--headless] [--frames N] [--seed N] [--save-dir DIR] [--content DIR] [--lang cn|en]
//            [--remote-config-url URL] [--script FILE] [--screenshot PATH] [--dump-saves]
//            [--window WxH] [--fullscreen] [--renderer software|gpu] [--check-content] [--list-keys]
//            [--autoplay [sensible|wander]] [--autoplay-report FILE] [--autoplay-keep-playing] [--help]
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    long long frames = 0;  ///< 0: run until quit
    unsigned long long seed = 1;
    std::string saveDir;  ///< empty: the default folder
    std::string contentDir;
    std::optional<std::string> lang;             ///< "cn" or "en"
    std::optional<std::string> remoteConfigUrl;  ///< overrides content/settings.json
    std::string script;
    std::optional<std::string> autoplay;  ///< the autoplayer's profile: "sensible" or "wander"
    std::string autoplayReport;           ///< where the autoplayer writes its milestones
    bool autoplayKeepPlaying = false;     ///< go on after everything is done, until --frames ends
    std::string screenshot;
    bool dumpSaves = false;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool windowSet = false;  ///< --window was given
    bool fullscreen = false;
    std::optional<std::string> renderer;  ///< "software" or "gpu"; none: chosen by the machine
    bool checkContent = false;
    bool listKeys = false;  ///< print every stored and content key the code reads, then quit
    bool help = false;

    /// Parses the arguments after the program name. On a bad argument returns nothing and puts a
    /// message naming it into `error`.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

/// The save folder when none is given: $XDG_DATA_HOME/tarnwick, else ~/.local/share/tarnwick.
std::string DefaultSaveDir();
