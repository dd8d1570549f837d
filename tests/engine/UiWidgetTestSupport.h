/*
 * Assembles scene objects with their canvas, scaler, rectangle and image components already set,
 * so a widget test spells out just the values it is about. An object from MakeCanvas can serve as
 * the parent for MakeWidget, and ScreenCenter then reads back where a widget landed on the screen.
 */
#pragma once
// Builds widgets in code for the widget tests.
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

inline SceneObject& MakeCanvas(Scene& scene, float match = 0, int order = 0, const char* name = "Canvas") {
    SceneObject& o = scene.CreateObject(name);
    o.AddComponent<Canvas>().sortingOrder = order;
    auto& s = o.AddComponent<CanvasScaler>();
    s.referenceResolution = {1920, 1080};
    s.matchWidthOrHeight = match;
    return o;
}

struct RectSpec {
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, pos{0, 0}, size{100, 100};
};

inline SceneObject& MakeWidget(SceneObject& parent, const char* name, RectSpec r, bool image = true) {
    SceneObject& o = parent.CreateChild(name);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = r.anchorMin;
    rt.anchorMax = r.anchorMax;
    rt.pivot = r.pivot;
    rt.anchoredPosition = r.pos;
    rt.sizeDelta = r.size;
    if (image) o.AddComponent<Image>();
    return o;
}

// The object must carry a RectTransform, because the component pointer is dereferenced without a
// check.
inline Vec2 ScreenCenter(SceneObject& o) {
    return o.GetComponent<RectTransform>()->ScreenRect().Center();
}

}  // namespace engine::testing
