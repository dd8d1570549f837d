// Keys in every window, over every shipped window layout: each button or toggle a layout shows
// has a key, and each window with something to press has a close key (Escape) among them, so a
// keyboard player never meets a window without a way out. The HUD's Escape is its settings button.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "ui/UiTestKit.h"

namespace fs = std::filesystem;

namespace {

struct LayoutKeys {
    std::vector<std::string> keyless;  ///< shown buttons without a key, by path
    bool interactive = false;          ///< something shown to press or drag
    bool escape = false;               ///< a shown control answers Escape
};

/// Buttons the code shows only in a debug run.
const std::set<std::string> kDebugOnly = {"UI_SettingMenu/Panel/debugButton"};

LayoutKeys Read(const engine::Json& node, const std::string& parent = "") {
    LayoutKeys out;
    std::function<void(const engine::Json&, const std::string&)> walk = [&](const engine::Json& o,
                                                                            const std::string& at) {
        if (o.contains("active") && !o["active"].get<bool>()) return;  // hidden by the layout
        const std::string path =
            at.empty() ? o["name"].get<std::string>() : at + "/" + o["name"].get<std::string>();
        if (o.contains("components"))
            for (const auto& c : o["components"]) {
                const std::string type = c.value("type", "");
                if (type != "Button" && type != "Toggle" && type != "Slider") continue;
                out.interactive = true;
                const std::string keys = c.value("key", "");
                if (keys.find("Escape") != std::string::npos) out.escape = true;
                if (type != "Slider" && keys.empty() && !kDebugOnly.count(path)) out.keyless.push_back(path);
            }
        if (o.contains("children"))
            for (const auto& child : o["children"]) walk(child, path);
    };
    walk(node, parent);
    return out;
}

}  // namespace

TEST(WindowKeys, EveryShownButtonHasAKeyAndEveryWindowAnEscape) {
    const fs::path folder = fs::path(TARNWICK_SOURCE_DIR) / "content" / "ui";
    int layouts = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        const std::string file = entry.path().filename().string();
        SCOPED_TRACE(file);
        const engine::Json layout = engine::Json::parse(ui_test::ReadShipped("ui/" + file));
        const LayoutKeys keys = Read(layout);
        ++layouts;
        for (const std::string& path : keys.keyless)
            ADD_FAILURE() << "a shown button without a key: " << path;
        EXPECT_TRUE(!keys.interactive || keys.escape) << "no close key (Escape)";
    }
    EXPECT_GE(layouts, 10) << "the layouts were found";
}
