#pragma once
// A hint sign under the map's hint root (tagged "Tips"). Until the player has read it, it shows
// its attention mark; reading it (the HUD's hint button while standing at it) hides the mark for
// good and records the sign in the save record's `tipsLooked`.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "world/MapPlacedObject.h"

namespace engine {
class SceneObject;
}
class UserDataServices;

class TipsObject : public engine::Component, public MapPlacedObject {
  public:
    /// The mark of an unread sign.
    static constexpr const char* kUnreadMarkSprite = "world/props/HintMark_Unread";

    /// Once, by the map's start-up: the mark shows exactly when the sign is unread.
    void Init() override;
    /// The player reads the sign: the mark goes and the sign is recorded as read (once).
    void Clicked();

    // Editor values.
    int tipsID = 0;
    std::string tipsTileLanguage;  ///< language key of the title
    std::string tipsLanguage;      ///< language key of the text
    engine::Ref<engine::SceneObject> guideObject;

    UserDataServices* userDataServices = nullptr;
};
