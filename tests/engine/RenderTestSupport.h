#pragma once
// Small fixtures for the drawing and widget tests: a content folder with generated pictures and
// a scene with a front end of a chosen screen size.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/platform/FrontEnd.h"

namespace engine::testing {

class TempContent {
  public:
    TempContent() {
        root_ = std::filesystem::temp_directory_path() /
                ("tw_render_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        std::filesystem::create_directories(root_ / "sprites");
    }
    ~TempContent() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::string Root() const { return root_.string(); }
    /// Writes sprites/<key>.svg: a filled rectangle of `w` x `h` pixels.
    std::string WriteSvg(const std::string& key, int w, int h, const std::string& fill = "#E0674F") {
        auto path = root_ / "sprites" / (key + ".svg");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\""
                            << h << "\" viewBox=\"0 0 " << w << " " << h << "\"><rect width=\"" << w
                            << "\" height=\"" << h << "\" fill=\"" << fill << "\"/></svg>";
        return path.string();
    }

  private:
    static inline int counter_ = 0;
    std::filesystem::path root_;
};

/// A scene seen through a front end (no window) of `w` x `h` pixels.
struct FrontScene {
    explicit FrontScene(int w = 1280, int h = 720, std::string contentRoot = "")
        : front(scene, FrontEndOptions{std::move(contentRoot), kDefaultFontPath, w, h}) {}
    Scene scene;
    FrontEnd front;
    void Frame() { scene.Frame(1 / 60.f); }
};

/// 0xRRGGBBAA from a colour name used in the pictures above.
constexpr uint32_t Rgb(uint32_t rgb) {
    return (rgb << 8) | 0xFF;
}

}  // namespace engine::testing
