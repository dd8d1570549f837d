/*
 * Lends a scene the members that draw it and take its input, for as long as the FrontEnd lives.
 * The scene holds plain pointers to them, so it must outlive this object, whose destructor
 * withdraws them.
 */
#include "engine/platform/FrontEnd.h"

#include "engine/core/Scene.h"
#include "engine/render/SdlDrawDevice.h"

namespace engine {

FrontEnd::FrontEnd(Scene& scene, FrontEndOptions options)
    : scene_(scene),
      events_(scene, input_),
      shortcuts_(scene, input_, events_),
      pictures_(options.contentRoot),
      texts_(options.fontPath),
      renderer_(pictures_, texts_, &canvases_) {
    // Each dimension falls back on its own: 0 by 900 becomes 1280 by 900.
    screen_.width = options.width > 0 ? options.width : 1280;
    screen_.height = options.height > 0 ? options.height : 720;
    scene_.SetModule<Screen>(&screen_);
    scene_.SetModule<Input>(&input_);
    scene_.SetModule<EventSystem>(&events_);
    scene_.SetModule<KeyShortcuts>(&shortcuts_);
    scene_.SetModule<PictureCache>(&pictures_);
    scene_.SetModule<TextCache>(&texts_);
    scene_.SetModule<Renderer>(&renderer_);
    scene_.AddSystem(&input_);
    scene_.AddSystem(&events_);
    scene_.AddSystem(&shortcuts_);
}

FrontEnd::~FrontEnd() {
    // Must finish in this body, since the members the scene points to are destroyed right after
    // it.
    scene_.RemoveSystem(&shortcuts_);
    scene_.RemoveSystem(&events_);
    scene_.RemoveSystem(&input_);
    scene_.SetModule<Screen>(nullptr);
    scene_.SetModule<Input>(nullptr);
    scene_.SetModule<EventSystem>(nullptr);
    scene_.SetModule<KeyShortcuts>(nullptr);
    scene_.SetModule<PictureCache>(nullptr);
    scene_.SetModule<TextCache>(nullptr);
    scene_.SetModule<Renderer>(nullptr);
}

void FrontEnd::SetScreenSize(int width, int height) {
    if (width > 0) screen_.width = width;
    if (height > 0) screen_.height = height;
}

bool FrontEnd::SaveOffscreenPng(const std::string& path, std::string& error) {
    auto device = SdlDrawDevice::Offscreen(screen_.width, screen_.height, error);
    if (!device) return false;
    // Rendered before saving, whereas SdlPlatform requests its window capture first and then
    // renders.
    renderer_.Render(scene_, *device);
    return device->SavePng(path, error);
}

}  // namespace engine
