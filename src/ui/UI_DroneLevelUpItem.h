#pragma once
// One property line of the drone upgrade window: the speed line (levelType 0) or the drone count
// line (levelType 1). It shows the current level with the current and next value and the gold
// price, a button that pays and, when the remote configuration allows it, a button that levels up
// for a rewarded advert. At the highest level both buttons give way to `levelMaxGroup`.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine
class BMSServices;
class LanguageServices;
class UI_DroneLevelUp;

class UI_DroneLevelUpItem : public engine::Component {
  public:
    /// Text keys of the description formats.
    static constexpr int kCountFormatKey = 10020;
    static constexpr int kSpeedFormatKey = 10021;
    /// The highest level keeps its stat's name ("Drones Lv.6: 5 (max)"): a max line per stat.
    static constexpr int kCountMaxFormatKey = 10090;
    static constexpr int kSpeedMaxFormatKey = 10091;
    /// How much narrower the free button's text gets beside the video mark, and how far it moves.
    static constexpr float kVideoTextShrink = 30;
    static constexpr float kVideoTextShift = 15;

    /// Looks up its services, wires both buttons and shows the video mark when the free reward is
    /// a video.
    void Init(UI_DroneLevelUp* window);
    /// The line below the highest level: level number `curLevel` + 1, the values now and next,
    /// the price.
    void OnUpdate(int curLevel, const std::string& curValue, const std::string& nextValue, int cost);
    /// The line at the highest level.
    void OnMaxLevel(int level, const std::string& value);

    void LevelUpOnClick() { LevelUp(); }
    void LevelUp();
    /// Plays a rewarded advert; the level-up comes only with its reward.
    void FreeLevelUpOnClick();
    void FreeLevelUp();

    /// Fills {0}, {1}, {2}, ... of `format` with `args` in order, as every language line is filled.
    static std::string Fill(const std::string& format, const std::vector<std::string>& args);
    /// A value as the game writes numbers: the shortest decimal form (2, 2.5).
    static std::string Decimal(float value);
    static std::string Decimal(int value) { return std::to_string(value); }

    // Editor values.
    int levelType = 0;
    engine::Ref<engine::Text> levelDesText;
    engine::Ref<engine::Text> levelUpCostText;
    engine::Ref<engine::SceneObject> levelMaxGroup;
    engine::Ref<engine::Button> levelUpButton;
    engine::Ref<engine::Button> freeLevelUpButton;
    engine::Ref<engine::SceneObject> videoIconObject;
    engine::Ref<engine::RectTransform> videoTextRect;

    int levelUpCost = 0;
    std::string strFormat;
    engine::Ref<UI_DroneLevelUp> menu;

    BMSServices* bmsServices = nullptr;
    LanguageServices* languageServices = nullptr;

  private:
    std::string Localised(int key) const;
    int FormatKey() const { return levelType == 1 ? kCountFormatKey : kSpeedFormatKey; }
    int MaxFormatKey() const { return levelType == 1 ? kCountMaxFormatKey : kSpeedMaxFormatKey; }

    bool buttonsWired_ = false;
    bool videoTextMoved_ = false;
};
