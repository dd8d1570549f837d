/*
 * Both failures here log their message before throwing it, so the log names the cause even if a
 * caller catches the exception.
 */
#include "framework/GameLookup.h"

#include "engine/core/Log.h"

GameLookup& GameLookup::Ins() {
    if (!current_) {
        const std::string message = "no game is running: a lookup needs the launcher";
        engine::Log::Error(message);
        throw MissingLookup(message);
    }
    return *current_;
}

// Must not return: Service and Manager dereference their pointer right after it.
void GameLookup::Missing(std::string_view kind, std::string_view name) {
    const std::string message = "missing " + std::string(kind) + " " + std::string(name);
    engine::Log::Error(message);
    throw MissingLookup(message);
}
