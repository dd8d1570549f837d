#pragma once
// A small game for the window tests: the window manager with its canvas, a front end (screen,
// input, widget events), the component registry with the game's types and a few recording test
// windows, and a content folder holding their layouts.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/TemplateLoader.h"
#include "engine/platform/EngineComponents.h"
#include "engine/platform/FrontEnd.h"
#include "engine/rx/Subject.h"
#include "player/services/InputService.h"
#include "support/GameFixture.h"
#include "ui/GameCanvas.h"
#include "ui/base/UIManager.h"

namespace ui_test {

/// What the test windows did, in order: "<class>:Init", ":OnOpen", ":OnClose", and whatever the
/// tests add (their openers).
inline std::vector<std::string> gJournal;
/// The test windows subscribe to this while open (so a test can count live subscriptions).
inline engine::rx::Subject<int> gProbe;

template <int N>
class TestWindow : public UIBase {
  public:
    static constexpr std::string_view kClassName =
        N == 0
            ? "UI_TestBase"
            : (N == 1 ? "UI_TestMain" : (N == 2 ? "UI_TestPop" : (N == 3 ? "UI_TestGuide" : "UI_TestOther")));
    std::string_view ClassName() const override { return kClassName; }

    void Init() override {
        UIBase::Init();
        Note("Init");
    }
    void OnOpen() override {
        UIBase::OnOpen();
        Note("OnOpen");
        comp += gProbe.Subscribe([](const int&) {});
    }
    void OnClose() override {
        UIBase::OnClose();
        Note("OnClose");
    }

  private:
    void Note(const char* what) { gJournal.push_back(std::string(kClassName) + ":" + what); }
};
using UI_TestBase = TestWindow<0>;
using UI_TestMain = TestWindow<1>;
using UI_TestPop = TestWindow<2>;
using UI_TestGuide = TestWindow<3>;
using UI_TestOther = TestWindow<4>;

/// A class that is registered but has no layout file.
class UI_TestMissing : public UIBase {
  public:
    TW_CLASS_NAME(UI_TestMissing)
};
/// A class whose layout is broken (the tests write it).
class UI_TestBroken : public UIBase {
  public:
    TW_CLASS_NAME(UI_TestBroken)
};

using ::Make;

inline std::string ReadShipped(const std::string& relative) {
    std::ifstream in(std::string(TARNWICK_SOURCE_DIR) + "/content/" + relative, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::string WindowLayout(std::string_view name, const char* type) {
    return std::string(R"({"name": ")") + std::string(name) +
           R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
               {"type": ")" +
           std::string(name) + R"(", "uIType": ")" + type + R"("}]})";
}

class WindowGame {
  public:
    explicit WindowGame(int width = 1920, int height = 1080) {
        gJournal.clear();
        gProbe = engine::rx::Subject<int>();
        content.Write("ui/UI_TestBase.json", WindowLayout("UI_TestBase", "BaseUI"));
        content.Write("ui/UI_TestMain.json", WindowLayout("UI_TestMain", "MainUI"));
        content.Write("ui/UI_TestPop.json", WindowLayout("UI_TestPop", "PopUI"));
        content.Write("ui/UI_TestGuide.json", WindowLayout("UI_TestGuide", "GuideUI"));
        content.Write("ui/UI_TestOther.json", WindowLayout("UI_TestOther", "BaseUI"));
        content.Write("ui/UI_NAG.json", ReadShipped("ui/UI_NAG.json"));
        game = std::make_unique<GameFixture>(content.Path());

        engine::RegisterEngineComponents(registry);
        RegisterGameComponents(registry);
        RegisterWindow<UI_TestBase>();
        RegisterWindow<UI_TestMain>();
        RegisterWindow<UI_TestPop>();
        RegisterWindow<UI_TestGuide>();
        RegisterWindow<UI_TestOther>();
        RegisterWindow<UI_TestMissing>();
        RegisterWindow<UI_TestBroken>();
        engine::AssetStore* assets = &game->assets;
        templates = std::make_unique<engine::TemplateLoader>(engine::TemplateEnvironment{
            &registry, [assets](const std::string& key) { return assets->FindTemplate(key); }});
        game->env.templates = templates.get();
        front = std::make_unique<engine::FrontEnd>(
            game->scene, engine::FrontEndOptions{content.Path(), engine::kDefaultFontPath, width, height});
    }
    ~WindowGame() { gJournal.clear(); }

    /// Starts the launcher with `services`; `extra` places more objects in the scene first.
    void Start(std::vector<GameLauncher::ServiceFactory> services = {Make<InputService>()},
               std::function<void(engine::Scene&)> extra = nullptr) {
        Launch(std::move(services), std::move(extra));
        loaded = game->RunUntilLoaded();
    }
    /// Creates the launcher (the manager's Init runs) without running a frame.
    void Launch(std::vector<GameLauncher::ServiceFactory> services = {Make<InputService>()},
                std::function<void(engine::Scene&)> extra = nullptr) {
        game->Launch(std::move(services), [this, extra](engine::Scene& scene) {
            ui = &scene.CreateObject("UIManager").AddComponent<UIManager>();
            GameCanvas::Build(scene, *ui);
            if (extra) extra(scene);
        });
    }

    void RunFrames(int n) { game->RunFrames(n); }
    /// Moves the game clock on by whole seconds, firing the one-second sweep each time.
    void AdvanceSeconds(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            game->scene.scheduler().AdvanceClock(1);
            game->scene.scheduler().RunDue();
        }
        game->scene.FlushDestroys();
    }
    /// Records every current-window record from now on.
    void RecordPanels() {
        recordsDB = ui->SubUIOnChanged().Subscribe([this](const UIPanelInfo& r) { records.push_back(r); });
    }
    /// Opens T and waits for it; the opener notes "opener" in the journal.
    template <typename T>
    T* Open(int maxFrames = 5) {
        T* got = nullptr;
        ui->OpenWindowsAsync<T>().Subscribe([&got](T* const& w) {
            gJournal.push_back("opener");
            got = w;
        });
        for (int i = 0; i < maxFrames && !got; ++i) RunFrames(1);
        return got;
    }

    TempDir content;
    std::unique_ptr<GameFixture> game;
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::TemplateLoader> templates;
    std::unique_ptr<engine::FrontEnd> front;
    UIManager* ui = nullptr;
    bool loaded = false;
    std::vector<UIPanelInfo> records;
    engine::rx::Subscription recordsDB;

  private:
    template <typename T>
    void RegisterWindow() {
        registry.Register<T>(std::string(T::kClassName),
                             [](T& w, engine::FieldReader& f) { ReadUIBaseFields(w, f); });
    }
};

}  // namespace ui_test

inline void PrintTo(const UIPanelInfo& r, std::ostream* os) {
    *os << "{type " << static_cast<int>(r.type) << ", \"" << r.name << "\", open " << r.isOpen << ", active "
        << r.isActive << "}";
}
