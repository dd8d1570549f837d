/*
 * Creates the game's screen objects for start-up. Build makes the main canvas, its window roots
 * and the loading mask in code, then hands them to the window manager. BuildLoadingScreen goes
 * through the template loader instead and falls back to a bare component, so its caller gets a
 * reference either way. PrefetchLoadingScreen reads the same UILoading layout as plain JSON,
 * without building objects, to find the pictures worth preparing early; it only helps if called
 * before the screen is first drawn.
 */
#include "ui/GameCanvas.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLoader.h"
#include "engine/render/PictureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyShortcuts.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UILoading.h"
#include "ui/base/UIManager.h"

namespace {

// Anchors on the parent's opposite corners with no extra size make the rectangle follow the
// parent's size. It adds a RectTransform, so use it on an object that has none yet.
engine::RectTransform& Stretch(engine::SceneObject& o) {
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    return rt;
}

engine::SceneObject& Root(engine::SceneObject& canvas, const char* name) {
    engine::SceneObject& o = canvas.CreateChild(name);
    Stretch(o);
    return o;
}

}  // namespace

engine::SceneObject& GameCanvas::Build(engine::Scene& scene, UIManager& manager) {
    engine::SceneObject& canvasObject = scene.CreateObject("MainCanvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.sortingOrder = kMainCanvasOrder;
    auto& scaler = canvasObject.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {kReferenceWidth, kReferenceHeight};
    scaler.matchWidthOrHeight = 1;  // wide desktop windows keep the full height; tablets switch to width
    // Any window shape keeps the whole 1920 x 1080 layout: narrow windows (4:3, portrait) match the
    // width instead, so the HUD's corners never overlap or run off the screen.
    scaler.expandToFit = true;
    Stretch(canvasObject);

    engine::SceneObject& base = Root(canvasObject, "BaseRoot");
    engine::SceneObject& pop = Root(canvasObject, "PropRoot");
    engine::SceneObject& guide = Root(canvasObject, "GuideRoot");

    engine::SceneObject& mask = Root(canvasObject, "LoadingMask");
    auto& maskImage = mask.AddComponent<engine::Image>();
    maskImage.color = {0, 0, 0, 0};  // invisible; it only catches touches while a window loads
    // Off at the start, or this invisible full-screen picture would swallow touches meant for the
    // windows; the manager switches it.
    maskImage.raycastTarget = false;

    engine::SceneObject& label = mask.CreateChild("Text");
    auto& labelRect = label.AddComponent<engine::RectTransform>();
    // Both anchors meet at the centre, so sizeDelta is the label's full size, 420 x 96, rather
    // than a difference from the parent's size.
    labelRect.anchorMin = labelRect.anchorMax = {0.5f, 0.5f};
    labelRect.sizeDelta = {420, 96};
    auto& pill = label.AddComponent<engine::Image>();
    pill.color = {0.12f, 0.16f, 0.22f, 0.72f};
    pill.raycastTarget = false;
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = 40;
    text.alignment = engine::TextAlign::MiddleCenter;
    text.color = {1, 0.97f, 0.9f, 1};
    text.wrap = false;
    label.SetActive(false);

    // Key hints on the buttons look like small keycaps of the HUD's palette.
    if (engine::KeyShortcuts* keys = scene.GetModule<engine::KeyShortcuts>()) {
        keys->hintSprite = "ui/HUD_KeyHint";
        keys->hintTextColor = {0.353f, 0.243f, 0.169f, 1};  // #5A3E2B
    }

    // Handed over last, once each object has its components.
    manager.mainCanvas.Reset(&canvas);
    manager.canvasScaler.Reset(&scaler);
    manager.baseRoot.Reset(&base);
    manager.propRoot.Reset(&pop);
    manager.guideRoot.Reset(&guide);
    manager.loadingMask.Reset(&mask);
    manager.maskLoadingText.Reset(&text);
    return canvasObject;
}

UILoading& GameCanvas::BuildLoadingScreen(engine::Scene& scene, const GameEnvironment& env) {
    if (env.templates && env.assets) {
        engine::JsonAsset layout = env.assets->ReadJsonNow("UILoading");  // logs a failure itself
        if (layout.ok) {
            engine::SceneObject* root =
                env.templates->Build(scene, layout.json, nullptr, "UILoading (" + layout.path + ")");
            if (root) {
                if (UILoading* loading = root->GetComponent<UILoading>()) return *loading;
                engine::Log::Error("content error in UILoading (" + layout.path +
                                   "): the layout's root object has no UILoading component");
                // The rejected tree is hidden and destroyed so that it does not stay beside the
                // bare screen made below.
                root->SetActive(false);
                root->Destroy();
            }
        }
    }
    return scene.CreateObject("UILoading").AddComponent<UILoading>();
}

namespace {
/// A RectTransform stretched over its whole parent.
bool FillsParent(const engine::Json& rect) {
    // The anchors must be written out: a missing one reads as null and fails the comparison. A
    // missing sizeDelta or anchoredPosition counts as zero.
    const engine::Json zero = engine::Json::array({0, 0}), one = engine::Json::array({1, 1});
    return rect.value("anchorMin", engine::Json()) == zero &&
           rect.value("anchorMax", engine::Json()) == one && rect.value("sizeDelta", zero) == zero &&
           rect.value("anchoredPosition", zero) == zero;
}

// Walks the layout from parent to child and appends each picture that covers the screen. An
// inactive object is skipped with its whole subtree.
void CollectFullScreenPictures(const engine::Json& object, std::vector<std::string>& out) {
    if (!object.is_object() || !object.value("active", true)) return;
    // Stays false for an object without a RectTransform, which ends the search there.
    bool fills = false;
    std::string sprite;
    if (auto components = object.find("components"); components != object.end() && components->is_array())
        for (const engine::Json& c : *components) {
            if (!c.is_object()) continue;
            const std::string type = c.value("type", "");
            if (type == "RectTransform") fills = FillsParent(c);
            if (type == "Image" && c.contains("sprite") && c["sprite"].is_string()) sprite = c["sprite"];
        }
    // A stretched child only fills its own parent, so the walk goes no deeper once an object does
    // not fill: a stretched picture inside a 420 x 96 box is not collected.
    if (!fills) return;
    if (!sprite.empty()) out.push_back(sprite);
    if (auto children = object.find("children"); children != object.end() && children->is_array())
        for (const engine::Json& child : *children) CollectFullScreenPictures(child, out);
}
}  // namespace

void GameCanvas::PrefetchLoadingScreen(engine::PictureCache& pictures, engine::AssetStore& assets, int width,
                                       int height) {
    engine::JsonAsset layout = assets.ReadJsonNow("UILoading");
    if (!layout.ok) return;  // building the screen reports it
    std::vector<std::string> refs;
    CollectFullScreenPictures(layout.json, refs);
    for (const std::string& ref : refs)
        pictures.Prefetch(ref, static_cast<float>(width), static_cast<float>(height));
}
