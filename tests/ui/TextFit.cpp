#include "TextFit.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <sstream>

#include "ads/SDKManager.h"
#include "app/GameComponents.h"
#include "app/LoadingTexts.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Json.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLoader.h"
#include "engine/platform/EngineComponents.h"
#include "engine/platform/FrontEnd.h"
#include "engine/render/Bitmap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "player/GameManager.h"
#include "production/PastureAnimal.h"
#include "production/ProductionArea_Farm.h"
#include "tables/LanguageText.h"
#include "tables/TextFormat.h"
#include "ui/AdvertOverlay.h"
#include "ui/GameCanvas.h"
#include "ui/NextGoalLine.h"
#include "ui/PlaythroughWatch.h"
#include "ui/UI_BuildingFunction.h"
#include "ui/UI_ChestReward.h"
#include "ui/UI_DroneLevelUpItem.h"
#include "ui/UI_Packer.h"
#include "ui/UI_PlaySummary.h"
#include "ui/UI_UnLockBuilding.h"
#include "ui/base/UIManager.h"

namespace fs = std::filesystem;

namespace text_fit {

namespace {

// Counts the measurements of the latest run. It lets a caller tell a run without overflows from a
// run that measured nothing.
int gMeasured = 0;

/// The name KeyShortcuts gives a button's key hint.
constexpr const char* kKeycapName = "KeyHint";

/// Something a text must not run under, in screen pixels.
struct Cover {
    std::string name;
    const engine::SceneObject* object;
    engine::UiRect rect;
};

/// A state a layout shows in the game: widgets shown or hidden by code (as far as they can show
/// at once), and, for a part drawn over the rest (a confirmation), the one subtree whose texts
/// are checked.
struct LayoutState {
    std::vector<std::string> show, hide;
    std::string only;
    /// Pictures without a label of their own that the state shows and no text may run under.
    std::vector<std::string> pictures = {};
};
const std::map<std::string, std::vector<LayoutState>> kLayoutStates = {
    {"ui/UI_ControlMenu",
     {{{"controlRoot/taskGroup", "controlRoot/nextGoalButton", "controlRoot/collectFruiterButton",
        "controlRoot/attackButton", "controlRoot/npcInteractiveButton", "controlRoot/tipsInteractiveButton",
        "controlRoot/interactiveButton"},
       {},
       ""},
      // While fishing the catch bar and its button stand alone.
      {{"fishingGroup"}, {"controlRoot"}, ""}}},
    // Both lines of the drone window at their top level: stars where the buttons were.
    {"ui/UI_DroneLevelUp",
     {{{}, {}, ""},
      {{"Panel/itemRoot/SpeedLine/levelMaxGroup", "Panel/itemRoot/CountLine/levelMaxGroup"},
       {"Panel/itemRoot/SpeedLine/Buttons/levelUpButton",
        "Panel/itemRoot/SpeedLine/Buttons/freeLevelUpButton",
        "Panel/itemRoot/CountLine/Buttons/levelUpButton",
        "Panel/itemRoot/CountLine/Buttons/freeLevelUpButton"},
       "",
       {"Panel/itemRoot/SpeedLine/levelMaxGroup/Star0", "Panel/itemRoot/SpeedLine/levelMaxGroup/Star1",
        "Panel/itemRoot/SpeedLine/levelMaxGroup/Star2", "Panel/itemRoot/CountLine/levelMaxGroup/Star0",
        "Panel/itemRoot/CountLine/levelMaxGroup/Star1", "Panel/itemRoot/CountLine/levelMaxGroup/Star2"}}}},
    // An item of the building window: as it comes, locked (its plate and text over the item),
    // and chosen (its frame and the planted tag).
    {"ui/UI_BuildingFunction#functionItemPrefab",
     {{{}, {}, ""}, {{"lockGroup"}, {}, ""}, {{"selectGroup", "plantTag"}, {}, "", {"plantTag"}}}},
    // The debug button shows only in a debug run; the quit question over the panel only after Quit.
    {"ui/UI_SettingMenu",
     {{{}, {"Panel/debugButton", "propGroup"}, ""}, {{"propGroup"}, {"Panel/debugButton"}, "propGroup"}}},
    // The sell or discard question over the backpack.
    {"ui/UI_Packer", {{{}, {}, ""}, {{"confirmToSellWindow"}, {}, "confirmToSellWindow"}}},
    // Shown only while a toast or an advert plays.
    {"ui/UI_NAG", {{{"TextGroup"}, {}, ""}}},
    {"templates/AdvertOverlay", {{{"Panel"}, {}, ""}}},
};

// The values index Row::text and kColumnName, so the order of the three must agree.
enum Column { kChinese = 0, kEnglish = 1 };
const char* const kColumnName[2] = {"Chinese", "English"};

/// A language row ready to show: its key and its two texts with the placeholders filled.
struct Row {
    // Used for reports. It need not be a key of the language table: a price has the label "price",
    // and a text with an item name has both keys joined by a plus sign.
    std::string key;
    std::string text[2];
};

/// A widget that code fills: the layout ("ui/UI_NAG", "templates/AdvertOverlay"), the root
/// component field holding a prefab when the widget is in one (else ""), the path below the
/// root, and the rows it shows.
struct Listed {
    std::string layout;
    std::string prefabField;
    // For a widget in a prefab the path starts below the prefab's own root, not below the root of
    // the layout around it.
    std::string path;
    std::vector<Row> rows;
};

// Parses without exceptions. A missing or broken file gives a value that is neither an array nor
// an object, so callers test for the kind they expect before using it.
engine::Json ReadJson(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return engine::Json::parse(ss.str(), nullptr, false);
}

/// The language table and the other tables that say which keys a widget shows.
class Content {
  public:
    // Loads the language table once. A row without one of the languages gets an empty text for it,
    // and when an ID occurs twice the later row wins.
    explicit Content(const std::string& dir) : dir_(dir) {
        const engine::Json table = ReadJson(fs::path(dir) / "tables/Store_LanguageConfig.json");
        if (table.is_array())
            for (const engine::Json& row : table)
                if (row.is_object() && row.contains("ID"))
                    rows_[Key(row["ID"])] = {row.value("Chinese", std::string()),
                                             row.value("English", std::string())};
    }

    // Tables write keys as text or as whole numbers, and both must lead to the same row: "20012"
    // and 20012 give the same key. Anything else gives an empty key.
    static std::string Key(const engine::Json& v) {
        return v.is_string()           ? v.get<std::string>()
               : v.is_number_integer() ? std::to_string(v.get<long>())
                                       : "";
    }
    const std::string& Dir() const { return dir_; }
    bool Has(const std::string& key) const { return rows_.count(key) > 0; }
    const std::string& Text(const std::string& key, int column) const {
        // The method returns a reference, so a missing key needs an empty string that outlives the
        // call.
        static const std::string kEmpty;
        auto it = rows_.find(key);
        return it == rows_.end() ? kEmpty : (column == kChinese ? it->second.cn : it->second.en);
    }

    /// `key` with its placeholders filled by `values` (the same in both languages).
    Row Format(const std::string& key, const std::vector<std::string>& values = {}) const {
        // A key missing from the table still gives a row, built from two empty texts.
        Row r{key, {}};
        for (int c : {kChinese, kEnglish}) r.text[c] = FormatPlaceholders(Text(key, c), values);
        return r;
    }
    std::vector<Row> Keys(const std::vector<std::string>& keys) const {
        std::vector<Row> out;
        for (const std::string& k : keys) out.push_back(Format(k));
        return out;
    }
    /// Every key from `low` to `high` the table has, stepping by `step`.
    std::vector<Row> Range(int low, int high, int step = 1) const {
        // Numbers without a row are passed over, so the range may have gaps. The step separates
        // interleaved keys: from 40001 in steps of 2 come the hint titles, from 40002 the
        // descriptions.
        std::vector<Row> out;
        for (int k = low; k <= high; k += step)
            if (Has(std::to_string(k))) out.push_back(Format(std::to_string(k)));
        return out;
    }
    /// A column of a table's rows: each row's member `member` (a key or a list of keys).
    std::vector<std::string> Column(const char* table, const char* member) const {
        std::vector<std::string> out;
        // The file is read anew for each call. If it is missing the result is empty, and a widget
        // left without any rows is reported by FindTextOverflows.
        const engine::Json rows = ReadJson(fs::path(dir_) / "tables" / table);
        if (!rows.is_array()) return out;
        for (const engine::Json& row : rows) {
            if (!row.is_object() || !row.contains(member)) continue;
            const engine::Json& v = row[member];
            // A list adds one entry per key, so a row with three dialogue keys gives three
            // entries. Duplicates are kept.
            if (v.is_array())
                for (const engine::Json& k : v) out.push_back(Key(k));
            else
                out.push_back(Key(v));
        }
        return out;
    }
    /// `format` once per item name, the name in the row's own language at `nameAt`.
    std::vector<Row> PerItem(const std::string& format, std::vector<std::string> values,
                             size_t nameAt) const {
        // values is a copy because its place nameAt is overwritten for each item and language;
        // nameAt must be a valid index into it. With {"99999", ""} and 1, the amount stays and the
        // item's name goes into the second place, Chinese in the Chinese text and English in the
        // English one.
        std::vector<Row> out;
        for (const std::string& id : Column("Store_ItemConfig.json", "ID")) {
            Row r{format + " + " + id, {}};
            for (int c : {kChinese, kEnglish}) {
                values[nameAt] = Text(id, c);
                r.text[c] = FormatPlaceholders(Text(format, c), values);
            }
            out.push_back(r);
        }
        return out;
    }

  private:
    struct Texts {
        std::string cn, en;
    };
    std::string dir_;
    std::map<std::string, Texts> rows_;
};

std::string KeyOf(int key) {
    return std::to_string(key);
}

/// The widgets code fills and what each may show. The longest values go into placeholders:
/// counts and prices of five digits, levels of two.
std::vector<Listed> CodeFilledWidgets(const Content& c) {
    // Every toast the game shows: the toast range and the keys code names for toasts.
    std::vector<Row> toasts = c.Range(20001, 20099);
    std::erase_if(toasts, [](const Row& r) { return r.key == AdvertOverlay::kCountdownKey; });
    for (const Row& r : c.Keys({UI_UnLockBuilding::kCannotUnlockKey, UI_UnLockBuilding::kUnlockedKey,
                                PastureAnimal::kCoolDownKey, ProductionArea_Farm::kNotRipeKey,
                                KeyOf(UI_Packer::kNotEnoughGoldKey), UI_BuildingFunction::kLockedToastKey,
                                UIManager::kIslandOpenedKey, PlaythroughWatch::kFinishedToastKey}))
        if (std::none_of(toasts.begin(), toasts.end(), [&](const Row& t) { return t.key == r.key; }))
            toasts.push_back(r);

    std::vector<Row> itemNames, itemDetails;
    for (const std::string& id : c.Column("Store_ItemConfig.json", "ID")) itemNames.push_back(c.Format(id));
    for (const std::string& id : c.Column("Store_ItemConfig.json", "LanguageID"))
        itemDetails.push_back(c.Format(id));
    std::vector<Row> npcLines = c.Keys(c.Column("Store_NpcConfig.json", "DialogueLanguage"));
    for (const char* member : {"AcceptLanguage", "CommitLanguage"})
        for (const Row& r : c.Keys(c.Column("Store_TaskConfig.json", member))) npcLines.push_back(r);
    std::vector<Row> taskDescriptions;
    for (const std::string& k : c.Column("Store_TaskConfig.json", "DescribeLanguage"))
        taskDescriptions.push_back(c.Format(k, {"99999", "99999", "99999"}));
    const std::vector<std::string> levels{"10", "99", "99"};

    // The next-goal line: every goal with every step, the amount at its longest; the hand-in
    // with every character's name. Its own keys (src/guide/NextGoal.cpp).
    std::vector<Row> goalLines;
    {
        const char* whats[] = {"farm", "pasture", "bridge"};
        for (const char* what : whats)
            for (int step = 11011; step <= 11017; ++step)
                for (const char* amount : {"11007", "11008", "11009"}) {
                    Row r{std::string("11001 ") + what + " " + std::to_string(step) + " " + amount, {}};
                    for (int col : {kChinese, kEnglish}) {
                        const std::string goal =
                            std::string(what) == "bridge"
                                ? c.Text("11003", col)
                                : FormatPlaceholders(
                                      c.Text("11002", col),
                                      {c.Text(std::string(what) == "farm" ? "11005" : "11006", col)});
                        const std::string need =
                            FormatPlaceholders(c.Text(std::to_string(step), col),
                                               {FormatPlaceholders(c.Text(amount, col), {"99999"})});
                        r.text[col] = FormatPlaceholders(c.Text("11001", col), {goal, need});
                    }
                    goalLines.push_back(r);
                }
        for (const std::string& name : c.Column("Store_NpcConfig.json", "NameLanguage")) {
            Row r{"11001 hand-in " + name, {}};
            for (int col : {kChinese, kEnglish})
                r.text[col] = FormatPlaceholders(
                    c.Text("11001", col),
                    {FormatPlaceholders(c.Text("11004", col), {c.Text(name, col)}), c.Text("11018", col)});
            goalLines.push_back(r);
        }
    }
    // What a greyed unlock and an unpaid hand-in say, at their longest.
    for (const std::string& key : {std::string(UI_UnLockBuilding::kMissingKey), std::string("20098")}) {
        for (const char* amount : {"11007", "11008", "11009"}) {
            Row r{key + " " + amount, {}};
            for (int col : {kChinese, kEnglish})
                r.text[col] = FormatPlaceholders(c.Text(key, col),
                                                 {FormatPlaceholders(c.Text(amount, col), {"99999"})});
            toasts.push_back(r);
        }
    }
    std::vector<Row> chestLines = c.PerItem(UI_ChestReward::kRewardTextKey, {"99999", ""}, 1);
    for (const char* key : UI_ChestReward::kResourceRewardKeys)
        chestLines.push_back(c.Format(key, {"99999"}));

    return {
        {"ui/UI_NAG", "", "TextGroup/Text", toasts},
        {"ui/UI_ChestReward", "", "Panel/rewardText", chestLines},
        {"ui/UI_ControlMenu", "", "controlRoot/nextGoalButton/nextGoalText", goalLines},
        {"ui/UI_ControlMenu", "", "controlRoot/pointerCaption/caption/captionText",
         c.Keys({"11020", "11021", "11022", "11023", "11024"})},
        {"ui/UI_NpcTalk", "", "nextButton/NamePlate/nameText",
         c.Keys(c.Column("Store_NpcConfig.json", "NameLanguage"))},
        {"ui/UI_NpcTalk", "", "nextButton/talkText", npcLines},
        {"ui/UI_TipsMenu", "", "Panel/Ribbon/tileText", c.Range(40001, 40099, 2)},
        {"ui/UI_TipsMenu", "", "Panel/Inset/desText", c.Range(40002, 40098, 2)},
        {"ui/UI_ControlMenu", "", "controlRoot/taskGroup/taskDesText", taskDescriptions},
        {"ui/UI_DroneLevelUp",
         "",
         "Panel/itemRoot/CountLine/levelDesText",
         {c.Format(KeyOf(UI_DroneLevelUpItem::kCountFormatKey), levels),
          c.Format(KeyOf(UI_DroneLevelUpItem::kCountMaxFormatKey), levels)}},
        {"ui/UI_DroneLevelUp",
         "",
         "Panel/itemRoot/SpeedLine/levelDesText",
         {c.Format(KeyOf(UI_DroneLevelUpItem::kSpeedFormatKey), {"10", "9.5", "9.5"}),
          c.Format(KeyOf(UI_DroneLevelUpItem::kSpeedMaxFormatKey), {"10", "9.5"})}},
        {"ui/UI_DroneLevelUp",
         "",
         "Panel/itemRoot/CountLine/Buttons/levelUpButton/levelUpCostText",
         {Row{"price", {"99999", "99999"}}}},
        {"ui/UI_Packer", "", "Panel/DetailInset/itemDetailGroup/itemNameText", itemNames},
        {"ui/UI_Packer", "", "Panel/DetailInset/itemDetailGroup/itemDetailText", itemDetails},
        {"ui/UI_Packer", "", "confirmToSellWindow/ConfirmPanel/confirmDesText",
         [&] {
             std::vector<Row> out = c.PerItem(KeyOf(UI_Packer::kSellQuestionKey), {""}, 0);
             for (const Row& r : c.PerItem(KeyOf(UI_Packer::kDiscardQuestionKey), {""}, 0)) out.push_back(r);
             return out;
         }()},
        {"ui/UI_Packer", "", "Panel/packerLevelUpButton/packerLevelUpDesText",
         c.Keys({KeyOf(UI_Packer::kLevelUpKey), KeyOf(UI_Packer::kLevelMaxKey)})},
        {"ui/UI_Packer", "", "confirmToSellWindow/ConfirmPanel/confirmToContinueButton/confirmToContinueText",
         c.Keys({KeyOf(UI_Packer::kSellContinueKey), KeyOf(UI_Packer::kDiscardContinueKey)})},
        {"ui/UI_BuildingFunction", "functionItemPrefab", "nameText",
         c.Keys(c.Column("Store_ProductionConfig.json", "LanguageID"))},
        {"templates/AdvertOverlay",
         "",
         "Panel/Countdown/countdownText",
         {c.Format(AdvertOverlay::kCountdownKey, {"5"})}},
        {"ui/UILoading", "", "Caption/Text", c.Keys({LoadingTexts::kCaptionKey})},
        {"ui/UI_PlaySummary", "", "Panel/Ribbon/titleText",
         c.Keys({UI_PlaySummary::kCaptionKey, UI_PlaySummary::kClosingCaptionKey})},
        {"ui/UI_PlaySummary", "", "Panel/subtitleText",
         c.Keys({UI_PlaySummary::kSoFarKey, UI_PlaySummary::kFinishedKey, UI_PlaySummary::kClosingKey})},
        {"ui/UI_PlaySummary",
         "",
         "Panel/TimeRow/timeText",
         {c.Format(UI_PlaySummary::kHoursFormatKey, {"596523", "59"}),
          c.Format(UI_PlaySummary::kMinutesFormatKey, {"59"})}},
        // Counts stop at ten million, gold earned at the integer maximum.
        {"ui/UI_PlaySummary",
         "",
         "Panel/TreesRow/treesText",
         {Row{"treesFelled", {"10,000,000", "10,000,000"}}}},
        {"ui/UI_PlaySummary",
         "",
         "Panel/GoldRow/goldText",
         {Row{"goldEarned", {"2,147,483,647", "2,147,483,647"}}}},
        {"ui/UILoading", "", "Title/Label", c.Keys({LoadingTexts::kTitleKey})},
    };
}

/// Builds layouts on a canvas scaled as the game's is, on a screen of the given shape (at
/// 1920 x 1080 canvas units are pixels), and measures texts with the game's font at the pixel
/// size the screen draws them.
class Bench {
  public:
    Bench(const std::string& dir, const Shape& shape)
        : front_(scene_, engine::FrontEndOptions{dir, engine::kDefaultFontPath, shape.width, shape.height}),
          assets_(dispatcher_, dir),
          templates_({&registry_, [this](const std::string& key) { return assets_.FindTemplate(key); }}),
          dir_(dir) {
        engine::RegisterEngineComponents(registry_);
        RegisterGameComponents(registry_);
        engine::SceneObject& canvasObject = scene_.CreateObject("Canvas");
        canvasObject.AddComponent<engine::Canvas>();
        auto& scaler = canvasObject.AddComponent<engine::CanvasScaler>();
        scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {GameCanvas::kReferenceWidth, GameCanvas::kReferenceHeight};
        scaler.matchWidthOrHeight = 1;
        scaler.expandToFit = true;
        auto& rt = canvasObject.AddComponent<engine::RectTransform>();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.sizeDelta = {0, 0};
        canvas_ = &canvasObject;
    }

    /// The layout's root object (built once), or its prefab `field` built on its own; none when
    /// the file or the field is missing.
    engine::SceneObject* Build(const std::string& layout, const std::string& field = "") {
        // The layout and its prefab are kept apart by the field name, as in
        // "ui/UI_BuildingFunction#functionItemPrefab".
        const std::string id = layout + "#" + field;
        // Failed builds are stored as null too, so a broken layout is not read again, and a good
        // one is not placed in the scene twice.
        if (auto it = built_.find(id); it != built_.end()) return it->second;
        engine::Json data = ReadJson(fs::path(dir_) / (layout + ".json"));
        if (!field.empty()) data = PrefabOf(data, field);
        engine::SceneObject* root =
            data.is_object() ? templates_.Build(scene_, data, canvas_, layout + ".json") : nullptr;
        // Positions and sizes must be worked out before Measure asks for a label's rectangle.
        engine::LayoutCanvases(scene_);
        built_[id] = root;
        return root;
    }

    /// The need and the room of `text` in `label`, at `scale`, in canvas units (measured in
    /// the screen's pixels, where rounding the font size can make a text wider).
    void Measure(const engine::Text& label, const std::string& text, float scale, float& need, float& room,
                 bool& wrapped, float& slack) {
        ++gMeasured;
        engine::UiSpace space;
        engine::Canvas* canvas = nullptr;
        engine::ComputeUiSpace(label.Owner(), space, &canvas);
        const float unit = canvas ? canvas->ScaleFactor() : 1.f;
        const engine::UiRect rect = space.CanvasRect();
        slack = 1.0f / unit;  // a screen pixel of rounding
        const float size = label.fontSize * scale * unit;
        const int px = std::max(1, static_cast<int>(std::lround(size)));
        const float k = size / px / unit;  // canvas units per layout pixel
        wrapped = label.wrap;
        const engine::TextLayout l = front_.texts().Layout(
            text, label.richText, px, label.wrap ? rect.width / k : 0, label.lineSpacing);
        // A wrapped label that still has a line wider than itself (one long word) overflows too.
        if (label.wrap && l.width * k <= rect.width + slack) {
            need = l.height * k;
            room = rect.height;
        } else {
            wrapped = false;
            need = l.width * k;
            room = rect.width;
        }
    }

    /// Where `text` is drawn in `label` at the text scale `scale` (each text grows only as far
    /// as it fits, as the game draws it), in screen pixels from the bottom-left.
    engine::UiRect Ink(engine::Text& label, const std::string& text, float scale) {
        engine::UiRect rect;
        engine::UiSpace space;
        engine::Canvas* canvas = nullptr;
        if (!engine::ScreenRectOf(label.Owner(), rect) ||
            !engine::ComputeUiSpace(label.Owner(), space, &canvas))
            return {};
        const float unit = canvas ? canvas->ScaleFactor() : 1.f;
        label.text = text;
        const float grow =
            scale > 1 ? label.FittedTextScale(front_.texts(), rect.width, rect.height, unit, scale) : 1.f;
        const float want = label.fontSize * unit * grow;
        const int px = std::max(1, static_cast<int>(std::lround(want)));
        const float k = want / px;
        const engine::TextLayout l = front_.texts().Layout(
            text, label.richText, px, label.wrap ? rect.width / k : 0, label.lineSpacing);
        // Placed as DrawTextLayout places each run's picture, and cut to the pixels it covers
        // (a line's box also holds the leading above and below the letters).
        const int column = static_cast<int>(label.alignment) % 3, row = static_cast<int>(label.alignment) / 3;
        const float rectTop = rect.y + rect.height;
        float lineTop = (rect.height - l.height * k) * (row * 0.5f);  // below the rectangle's top
        float left = 1e9f, right = -1e9f, top = -1e9f, bottom = 1e9f;
        for (const engine::TextLine& line : l.lines) {
            const float lineX = rect.x + (rect.width - line.width * k) * (column * 0.5f);
            for (const engine::TextRun& run : line.runs) {
                const engine::BitmapPtr picture = front_.texts().Run(run.text, l.px);
                int x = 0, y = 0, w = 0, h = 0;
                if (!picture || !picture->InkRect(x, y, w, h)) continue;
                left = std::min(left, lineX + (run.x + x) * k);
                right = std::max(right, lineX + (run.x + x + w) * k);
                top = std::max(top, rectTop - lineTop - y * k);
                bottom = std::min(bottom, rectTop - lineTop - (y + h) * k);
            }
            lineTop += l.lineHeight * k;
        }
        if (right < left) return {};
        return {left, bottom, right - left, top - bottom};
    }

    /// The keycaps and plates a text of `root` must not run under, as a player at the keyboard
    /// sees the layout on its own: the key hints of the buttons a key reaches, and every shown
    /// picture that holds a label of its own (a count pill, a badge, a button's plate).
    std::vector<Cover> Covers(engine::SceneObject& root) {
        for (auto& [id, other] : built_)
            if (other) other->SetActive(other == &root);
        engine::LayoutCanvases(scene_);
        front_.input().PushMouseMove({1, 1});
        front_.input().NewFrame();
        front_.shortcuts().FrameBegin(0);
        engine::LayoutCanvases(scene_);
        std::vector<Cover> out;
        std::function<void(engine::SceneObject&, const std::string&)> walk = [&](engine::SceneObject& o,
                                                                                 const std::string& path) {
            if (!o.ActiveSelf()) return;
            engine::UiRect r;
            if (o.Name() == kKeycapName) {
                if (engine::ScreenRectOf(o, r)) out.push_back({"keycap of " + path, &o, r});
                return;
            }
            const engine::Image* plate = o.GetComponent<engine::Image>();
            bool holdsLabel = false;
            for (auto& child : o.Children())
                if (child->ActiveSelf() && child->GetComponent<engine::Text>()) holdsLabel = true;
            if (&o != &root && plate && plate->Enabled() && plate->color.a > 0 && holdsLabel &&
                engine::ScreenRectOf(o, r))
                out.push_back({"plate " + path, &o, r});
            for (auto& child : o.Children())
                walk(*child, path.empty() ? child->Name() : path + "/" + child->Name());
        };
        walk(root, "");
        return out;
    }
    /// The sliced plate nearest above `label` when the screen draws it taller or wider than its
    /// picture's borders while the picture has nothing between them: the renderer then leaves
    /// the plate's middle out and the text stands on the bare background. Empty otherwise.
    std::string PlateWithoutMiddle(const engine::Text& label) {
        for (const engine::SceneObject* o = &label.Owner(); o; o = o->Parent()) {
            const engine::Image* plate = o->GetComponent<engine::Image>();
            if (!plate || plate->type != engine::Image::Type::Sliced || plate->sprite.Empty()) continue;
            engine::UiRect r;
            engine::UiSpace space;
            engine::Canvas* canvas = nullptr;
            if (!engine::ScreenRectOf(*o, r) || !engine::ComputeUiSpace(*o, space, &canvas) || !canvas)
                return "";
            const engine::Vec2 natural = front_.pictures().NaturalSize(plate->sprite.ref);
            const float m = plate->pixelsPerUnitMultiplier > 0 ? plate->pixelsPerUnitMultiplier : 1;
            const float k = canvas->ScaleFactor() / m;  // screen pixels per picture pixel
            const float across = plate->border[0] + plate->border[2],
                        down = plate->border[1] + plate->border[3];
            if ((across >= natural.x && r.width > across * k + 1) ||
                (down >= natural.y && r.height > down * k + 1))
                return o->Name();
            return "";
        }
        return "";
    }

    /// The sliced plate nearest above `label` (its own object included) and its screen rectangle.
    const engine::SceneObject* Plate(const engine::Text& label, engine::UiRect& rect) {
        for (const engine::SceneObject* o = &label.Owner(); o; o = o->Parent()) {
            const engine::Image* plate = o->GetComponent<engine::Image>();
            if (plate && plate->type == engine::Image::Type::Sliced && !plate->sprite.Empty())
                return engine::ScreenRectOf(*o, rect) ? o : nullptr;
        }
        return nullptr;
    }

    /// The widths of the lines `text` is drawn in by `label` at the text scale `scale`, in
    /// canvas units, each text grown only as far as it fits (as the game draws it).
    std::vector<float> LineWidths(engine::Text& label, const std::string& text, float scale) {
        engine::UiSpace space;
        engine::Canvas* canvas = nullptr;
        if (!engine::ComputeUiSpace(label.Owner(), space, &canvas) || !canvas) return {};
        const float unit = canvas->ScaleFactor();
        const engine::UiRect rect = space.CanvasRect();
        label.text = text;
        const float grow =
            label.FittedTextScale(front_.texts(), rect.width * unit, rect.height * unit, unit, scale);
        const float want = label.fontSize * unit * grow;
        const int px = std::max(1, static_cast<int>(std::lround(want)));
        const float k = want / px;
        const engine::TextLayout l = front_.texts().Layout(
            text, label.richText, px, label.wrap ? rect.width * unit / k : 0, label.lineSpacing);
        std::vector<float> out;
        for (const engine::TextLine& line : l.lines) out.push_back(line.width * k / unit);
        return out;
    }
    /// The canvas the layouts are built on.
    engine::Canvas& MainCanvas() { return *canvas_->GetComponent<engine::Canvas>(); }

    void ShowAll() {
        for (auto& [id, other] : built_)
            if (other) other->SetActive(true);
    }

    bool HasFont() { return front_.texts().HasFont(); }

  private:
    // Takes the first component that holds the field as an object. Otherwise the result is an
    // empty value, which Build does not accept as a layout and answers with null.
    static engine::Json PrefabOf(const engine::Json& layout, const std::string& field) {
        if (!layout.contains("components")) return {};
        for (const engine::Json& c : layout["components"])
            if (c.is_object() && c.contains(field) && c[field].is_object()) return c[field];
        return {};
    }

    // The order of these members matters, since they are constructed from top to bottom and
    // destroyed in reverse: front_ takes scene_, assets_ takes dispatcher_, and templates_ points
    // to registry_ and looks templates up in assets_.
    engine::Scene scene_{1};
    engine::FrontEnd front_;
    engine::Dispatcher dispatcher_{1};
    engine::AssetStore assets_;
    engine::ComponentRegistry registry_;
    engine::TemplateLoader templates_;
    std::string dir_;
    engine::SceneObject* canvas_ = nullptr;
    std::map<std::string, engine::SceneObject*> built_;
};

void Check(Bench& bench, const engine::Text& label, const std::string& where, const Row& row, float scale,
           std::vector<Overflow>& out) {
    for (int c : {kChinese, kEnglish}) {
        Overflow o{where, row.key, kColumnName[c], row.text[c]};
        float slack = 0.5f;
        bench.Measure(label, row.text[c], scale, o.need, o.room, o.wrapped, slack);
        if (o.need > o.room + slack) out.push_back(o);
    }
}

// Every window layout and the advert overlay, in name order.
std::vector<std::string> WindowLayouts(const std::string& contentDir) {
    std::vector<std::string> layouts;
    for (const auto& entry : fs::directory_iterator(fs::path(contentDir) / "ui"))
        if (entry.path().extension() == ".json") layouts.push_back("ui/" + entry.path().stem().string());
    layouts.push_back("templates/AdvertOverlay");
    std::sort(layouts.begin(), layouts.end());
    return layouts;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Overflow& o) {
    if (o.key == "?") return out << o.widget << ": " << o.text;
    if (o.breaks)
        return out << o.widget << ": key " << o.key << " (" << o.language << ") \"" << o.text << "\" "
                   << o.under << (o.shape.empty() ? "" : " at " + o.shape);
    if (!o.under.empty())
        return out << o.widget << ": key " << o.key << " (" << o.language << ") \"" << o.text
                   << "\" runs under the " << o.under << (o.shape.empty() ? "" : " at " + o.shape);
    return out << o.widget << ": key " << o.key << " (" << o.language << ") \"" << o.text << "\" needs "
               << std::lround(o.need) << " of " << std::lround(o.room) << " canvas units "
               << (o.wrapped ? "of height" : "of width") << (o.shape.empty() ? "" : " at " + o.shape);
}

// Each row checked in a label adds two, one per language. The number belongs to the latest call of
// FindTextOverflows, which starts it from zero again.
int MeasuredCount() {
    return gMeasured;
}

const std::vector<Shape>& WindowShapes() {
    static const std::vector<Shape> kShapes = {{"Wide16x9", 1280, 720},     {"Wide16x10", 1680, 1050},
                                               {"Square4x3", 1024, 768},    {"Ultra21x9", 2520, 1080},
                                               {"Portrait9x16", 720, 1280}, {"Phone16x9", 1920, 1080}};
    return kShapes;
}

std::vector<Overflow> FindTextOverflows(float textScale, const std::string& contentDir) {
    return FindTextOverflows(textScale, Shape{"Phone16x9", 1920, 1080}, contentDir);
}

std::vector<Overflow> FindTextOverflows(float textScale, const Shape& shape, const std::string& contentDir) {
    gMeasured = 0;
    std::vector<Overflow> out;
    Content content(contentDir);
    Bench bench(contentDir, shape);
    if (!bench.HasFont()) {
        out.push_back({"the game's font", "?", "", std::string("missing: ") + engine::kDefaultFontPath});
        return out;
    }

    // Labels with a fixed key, in every window layout and the advert overlay.
    for (const std::string& layout : WindowLayouts(contentDir)) {
        engine::SceneObject* root = bench.Build(layout);
        if (!root) {
            out.push_back({layout, "?", "", "the layout cannot be built"});
            continue;
        }
        for (LanguageText* fixed : root->GetComponentsInChildren<LanguageText>(true)) {
            const engine::Text* label = fixed->Owner().GetComponent<engine::Text>();
            if (!label) continue;
            Check(bench, *label, layout + ": " + fixed->Owner().Name(),
                  content.Format(KeyOf(fixed->languageID)), textScale, out);
        }
    }

    // Labels that code fills.
    std::set<const engine::SceneObject*> prefabsMeasured;
    for (const Listed& listed : CodeFilledWidgets(content)) {
        const std::string where =
            listed.layout + (listed.prefabField.empty() ? "" : "#" + listed.prefabField) + ": " + listed.path;
        engine::SceneObject* root = bench.Build(listed.layout, listed.prefabField);
        engine::SceneObject* widget = root ? root->Find(listed.path) : nullptr;
        const engine::Text* label = widget ? widget->GetComponent<engine::Text>() : nullptr;
        if (!label) {
            out.push_back({where, "?", "", "no text label there (the list in TextFit.cpp is out of date)"});
            continue;
        }
        if (listed.rows.empty())
            out.push_back({where, "?", "", "no language rows to show (a table is missing?)"});
        for (const Row& row : listed.rows) Check(bench, *label, where, row, textScale, out);
        // A prefab's own fixed labels, once per prefab.
        if (!listed.prefabField.empty() && prefabsMeasured.insert(root).second)
            for (LanguageText* fixed : root->GetComponentsInChildren<LanguageText>(true))
                if (const auto* own = fixed->Owner().GetComponent<engine::Text>())
                    Check(bench, *own,
                          listed.layout + "#" + listed.prefabField + ": " + fixed->Owner().Name(),
                          content.Format(KeyOf(fixed->languageID)), textScale, out);
    }
    for (Overflow& o : out) o.shape = shape.name;
    return out;
}

std::vector<Overflow> FindCoveredTexts(float textScale, const Shape& shape, const std::string& contentDir) {
    gMeasured = 0;
    std::vector<Overflow> out;
    Content content(contentDir);
    Bench bench(contentDir, shape);
    if (!bench.HasFont()) {
        out.push_back({"the game's font", "?", "", std::string("missing: ") + engine::kDefaultFontPath});
        return out;
    }

    bench.MainCanvas().textScale = textScale;  // for the widgets that size themselves to it

    // What each layout shows: its labels with a fixed key and the rows of those code fills.
    struct Shown {
        engine::Text* label;
        std::string where;
        std::vector<Row> rows;
    };
    std::map<engine::SceneObject*, std::vector<Shown>> byRoot;
    std::vector<std::pair<std::string, engine::SceneObject*>> roots;
    for (const std::string& layout : WindowLayouts(contentDir)) {
        engine::SceneObject* root = bench.Build(layout);
        if (!root) continue;  // the overflow check names it
        roots.push_back({layout, root});
        for (LanguageText* fixed : root->GetComponentsInChildren<LanguageText>(true))
            if (auto* label = fixed->Owner().GetComponent<engine::Text>())
                byRoot[root].push_back({label,
                                        layout + ": " + fixed->Owner().Name(),
                                        {content.Format(KeyOf(fixed->languageID))}});
    }
    for (const Listed& listed : CodeFilledWidgets(content)) {
        engine::SceneObject* root = bench.Build(listed.layout, listed.prefabField);
        engine::SceneObject* widget = root ? root->Find(listed.path) : nullptr;
        auto* label = widget ? widget->GetComponent<engine::Text>() : nullptr;
        if (!label) continue;  // the overflow check names it
        if (!byRoot.count(root)) {
            roots.push_back({listed.layout + "#" + listed.prefabField, root});
            // A prefab's own fixed labels (a locked item's text) are measured with it.
            for (LanguageText* fixed : root->GetComponentsInChildren<LanguageText>(true))
                if (auto* own = fixed->Owner().GetComponent<engine::Text>())
                    byRoot[root].push_back(
                        {own,
                         listed.layout + "#" + listed.prefabField + ": " + fixed->Owner().Name(),
                         {content.Format(KeyOf(fixed->languageID))}});
        }
        byRoot[root].push_back({label, listed.layout + ": " + listed.path, listed.rows});
    }

    static const std::vector<LayoutState> kAsLaidOut = {{}};
    for (const auto& [layout, root] : roots) {
        auto states = kLayoutStates.find(layout);
        for (const LayoutState& state : states == kLayoutStates.end() ? kAsLaidOut : states->second) {
            for (const std::string& path : state.show)
                if (engine::SceneObject* o = root->Find(path)) o->SetActive(true);
            for (const std::string& path : state.hide)
                if (engine::SceneObject* o = root->Find(path)) o->SetActive(false);
            for (NextGoalLine* line : root->GetComponentsInChildren<NextGoalLine>(true))
                line->PlaceUnderTaskPanel();
            const engine::SceneObject* only = state.only.empty() ? root : root->Find(state.only);
            std::vector<Cover> covers = bench.Covers(*root);
            for (const std::string& path : state.pictures) {
                engine::UiRect r;
                if (engine::SceneObject* o = root->Find(path);
                    o && o->ActiveInHierarchy() && engine::ScreenRectOf(*o, r))
                    covers.push_back({"picture " + path, o, r});
            }
            // A part drawn over the rest is covered only by what it holds itself.
            std::erase_if(covers, [&](const Cover& c) { return !only || !c.object->IsWithin(*only); });
            for (Shown& shown : byRoot[root]) {
                if (!shown.label->Owner().ActiveInHierarchy()) continue;  // hidden, as in the game
                if (!only || !shown.label->Owner().IsWithin(*only)) continue;
                engine::SceneObject* plateOwner = shown.label->Owner().Parent();
                NextGoalLine* goalLine = plateOwner ? plateOwner->GetComponent<NextGoalLine>() : nullptr;
                for (const Row& row : shown.rows)
                    for (int c : {kChinese, kEnglish}) {
                        ++gMeasured;
                        if (goalLine) {
                            // The goal line's plate grows with its text, as in the game.
                            shown.label->text = row.text[c];
                            goalLine->PlaceUnderTaskPanel();
                            engine::LayoutCanvases(root->GetScene());
                        }
                        const engine::UiRect ink = bench.Ink(*shown.label, row.text[c], textScale);
                        if (ink.width > 0 &&
                            (ink.x < -1 || ink.y < -1 || ink.x + ink.width > shape.width + 1 ||
                             ink.y + ink.height > shape.height + 1)) {
                            Overflow o{shown.where, row.key, kColumnName[c], row.text[c]};
                            o.under = "screen's edge (cut off)";
                            o.shape = shape.name;
                            out.push_back(o);
                        }
                        engine::UiRect plateRect;
                        if (const engine::SceneObject* plate = bench.Plate(*shown.label, plateRect);
                            plate && ink.width > 0 &&
                            (ink.x < plateRect.x - 1 || ink.y < plateRect.y - 1 ||
                             ink.x + ink.width > plateRect.x + plateRect.width + 1 ||
                             ink.y + ink.height > plateRect.y + plateRect.height + 1)) {
                            Overflow o{shown.where, row.key, kColumnName[c], row.text[c]};
                            o.under = "edge of its plate " + plate->Name() + " (runs out of it)";
                            o.shape = shape.name;
                            out.push_back(o);
                        }
                        if (const std::string plate = bench.PlateWithoutMiddle(*shown.label);
                            !plate.empty()) {
                            Overflow o{shown.where, row.key, kColumnName[c], row.text[c]};
                            o.under = "plate " + plate +
                                      ", drawn without its middle (its borders fill its picture)";
                            o.shape = shape.name;
                            out.push_back(o);
                        }
                        for (const Cover& cover : covers) {
                            if (shown.label->Owner().IsWithin(*cover.object)) continue;  // its own plate
                            const float w = std::min(ink.x + ink.width, cover.rect.x + cover.rect.width) -
                                            std::max(ink.x, cover.rect.x);
                            const float h = std::min(ink.y + ink.height, cover.rect.y + cover.rect.height) -
                                            std::max(ink.y, cover.rect.y);
                            if (w <= 1 || h <= 1) continue;  // a pixel of rounding
                            Overflow o{shown.where, row.key, kColumnName[c], row.text[c]};
                            o.under = cover.name;
                            o.shape = shape.name;
                            out.push_back(o);
                        }
                    }
            }
            // Back as laid out for the next state.
            for (const std::string& path : state.show)
                if (engine::SceneObject* o = root->Find(path)) o->SetActive(false);
            for (const std::string& path : state.hide)
                if (engine::SceneObject* o = root->Find(path)) o->SetActive(true);
        }
    }
    bench.ShowAll();
    return out;
}

std::vector<Overflow> FindUnevenGoalLines(float textScale, const Shape& shape,
                                          const std::string& contentDir) {
    gMeasured = 0;
    std::vector<Overflow> out;
    Content content(contentDir);
    Bench bench(contentDir, shape);
    engine::SceneObject* hud = bench.Build("ui/UI_ControlMenu");
    std::vector<NextGoalLine*> lines =
        hud ? hud->GetComponentsInChildren<NextGoalLine>(true) : std::vector<NextGoalLine*>{};
    if (!bench.HasFont() || lines.size() != 1 || !lines[0]->text) {
        out.push_back({"ui/UI_ControlMenu", "?", "", "no font or no next-goal line to measure"});
        return out;
    }
    NextGoalLine& line = *lines[0];
    engine::Text& label = *line.text.Get();
    const std::string where = "ui/UI_ControlMenu: controlRoot/nextGoalButton/nextGoalText";
    bench.MainCanvas().textScale = textScale;
    for (const Listed& listed : CodeFilledWidgets(content)) {
        if (listed.layout + ": " + listed.path != where) continue;
        for (const Row& row : listed.rows)
            for (int c : {kChinese, kEnglish}) {
                ++gMeasured;
                label.text = row.text[c];
                line.PlaceUnderTaskPanel();
                engine::LayoutCanvases(hud->GetScene());
                const std::vector<float> widths = bench.LineWidths(label, row.text[c], textScale);
                if (widths.size() < 2) continue;
                Overflow o{where, row.key, kColumnName[c], row.text[c]};
                o.shape = shape.name;
                o.breaks = true;
                const float longest = *std::max_element(widths.begin(), widths.end());
                // The room the plate may take: its widest, less the label's margins.
                const float room = NextGoalLine::kMaxWidth +
                                   label.Owner().GetComponent<engine::RectTransform>()->sizeDelta.x;
                const float oneLine = std::accumulate(widths.begin(), widths.end(), 0.f);
                if (oneLine < room * 0.95f) {
                    o.under = "wraps, though its one line of " + std::to_string(std::lround(oneLine)) +
                              " units fits the " + std::to_string(std::lround(room)) + " the line may take";
                    out.push_back(o);
                } else if (widths.back() < longest * 0.5f) {
                    o.under = "wraps leaving a last line of " + std::to_string(std::lround(widths.back())) +
                              " units under a line of " + std::to_string(std::lround(longest));
                    out.push_back(o);
                }
            }
    }
    return out;
}

}  // namespace text_fit
