#pragma once
// Tests count who still waits on the launcher's loaded stream (a destroyed subscriber must leave).
#include <cstddef>

#include "app/GameLauncher.h"

class LauncherAccess {
  public:
    static size_t LoadedSubscribers(const GameLauncher& launcher) {
        return launcher.asyncLoadedSubject.SubscriberCount();
    }
};
