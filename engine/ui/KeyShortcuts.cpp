/*
 * Turns key presses into presses of on-screen controls, and keeps a small key label on the
 * controls a key would reach. Once per frame FrameBegin first handles the keys that went down,
 * then updates the hints, so the hints are judged after the presses have had their effect. Both
 * halves gather keyed controls from the canvases and put them through the same ray test, so a hint
 * and its key agree on what is reachable. Hints are ordinary child objects, built the first time
 * they are needed and afterwards only placed and switched on or off.
 */
#include "engine/ui/KeyShortcuts.h"

#include <functional>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

// Canvas units, like the font size below; it is also the width of a plate with a single character.
constexpr float kHintHeight = 44;
constexpr float kHintFont = 28;
/// How far a hint above its button reaches over the button's edge.
constexpr float kHintOverlap = 10;

}  // namespace

KeyShortcuts::KeyShortcuts(Scene& scene, Input& input, EventSystem& events)
    : scene_(scene), input_(input), events_(events) {}

std::string KeyShortcuts::HintText(int key) {
    const Key k = static_cast<Key>(key);
    if (k == Key::Escape) return "Esc";
    return KeyName(k);
}

// Collects by a depth-first walk, parents before their children, so later entries are drawn later;
// Target relies on this order. The result is a separate list, so callers may add hint children
// while going through it.
std::vector<Selectable*> KeyShortcuts::KeyedControls(bool includeHidden,
                                                     const std::vector<Canvas*>& canvases) const {
    std::vector<Selectable*> out;
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        // Skips the whole subtree, so a control under an inactive parent is left out as well.
        if (!includeHidden && !o.ActiveSelf()) return;
        for (auto& c : o.Components())
            if (auto* b = dynamic_cast<Selectable*>(c.get()); b && !b->keys.empty()) out.push_back(b);
        for (auto& child : o.Children())
            if (child->Name() != kHintName) walk(*child);
    };
    // This walk starts at the scene's roots and ignores `canvases`, which is why FrameBegin can
    // pass an empty list when it hides the hints.
    if (includeHidden) {
        for (auto& root : scene_.Roots()) walk(*root);
    } else {
        for (Canvas* canvas : canvases) walk(canvas->Owner());
    }
    return out;
}

// Casts a ray at the control's centre and accepts a hit on the control or on something inside it,
// such as its label. A control on no canvas has no screen rectangle and is out of reach. Without a
// Screen module the test against the screen's edges is skipped.
bool KeyShortcuts::Reachable(const Selectable& b, const std::vector<Canvas*>& canvases) const {
    if (!b.IsInteractable() || !b.Owner().ActiveInHierarchy()) return false;
    UiRect r;
    if (!ScreenRectOf(b.Owner(), r)) return false;
    // A closed window waits beside the screen, where nothing covers it: a key must not reach it.
    const Vec2 centre = r.Center();
    if (const Screen* screen = scene_.GetModule<Screen>())
        if (centre.x < 0 || centre.y < 0 || centre.x > static_cast<float>(screen->width) ||
            centre.y > static_cast<float>(screen->height))
            return false;
    const SceneObject* hit = events_.RaycastIn(canvases, centre);
    return hit && hit->IsWithin(b.Owner());
}

Selectable* KeyShortcuts::Target(int key) const {
    // Found once: every reachability test casts a ray over the same canvases.
    const std::vector<Canvas*> canvases = events_.Canvases();
    Selectable* found = nullptr;
    for (Selectable* b : KeyedControls(false, canvases))
        for (Key k : b->keys)
            if (static_cast<int>(k) == key && Reachable(*b, canvases)) found = b;  // the last drawn wins
    return found;
}

void KeyShortcuts::FrameBegin(float) {
    // Target is asked anew for each key, so a press that closes a window can change what the next
    // key of the same frame finds.
    if (input_.AnyKeyDown())
        for (int k = 0; k < kKeyCount; ++k)
            if (input_.KeyDown(static_cast<Key>(k)))
                if (Selectable* b = Target(k)) b->PressByKey();

    const InputDevice device = input_.LastDevice();
    const bool show = device == InputDevice::Keyboard || device == InputDevice::Mouse;
    if (show) {
        // Only what a key would reach shows its key: not the HUD under a window.
        const std::vector<Canvas*> canvases = events_.Canvases();
        for (Selectable* b : KeyedControls(false, canvases)) ShowHint(*b, Reachable(*b, canvases));
    } else if (hintsShown_) {
        // Runs once, on the change away from keyboard and mouse. Inactive controls are included,
        // or one hidden with its hint still on would show it again when reactivated.
        for (Selectable* b : KeyedControls(true, {})) ShowHint(*b, false);
    }
    hintsShown_ = show;
}

// Finds the hint among the control's children by name, so each control has one that is reused. Its
// text is taken from the first key when it is built and is not updated if `keys` changes later.
// `keys` must not be empty, which KeyedControls ensures.
void KeyShortcuts::ShowHint(Selectable& b, bool show) {
    SceneObject* hint = nullptr;
    for (auto& child : b.Owner().Children())
        if (child->Name() == kHintName) hint = child.get();
    if (!hint) {
        if (!show) return;
        const std::string text = HintText(static_cast<int>(b.keys.front()));
        SceneObject& plate = b.Owner().CreateChild(kHintName);
        auto& rt = plate.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 1};
        // One character gives a 44 by 44 square; "Esc" gives 20 + 17 * 3 = 71 wide.
        rt.sizeDelta = {text.size() <= 1 ? kHintHeight : 20 + 17.f * static_cast<float>(text.size()),
                        kHintHeight};
        auto& image = plate.AddComponent<Image>();
        // The plate reaches beyond the button, where it would otherwise catch pointers meant for
        // whatever lies there.
        image.raycastTarget = false;
        if (hintSprite.empty()) {
            image.color = hintPlateColor;
        } else {
            image.sprite.ref = hintSprite;
            image.type = Image::Type::Sliced;
            for (int i = 0; i < 4; ++i) image.border[i] = hintBorder[i];
        }
        SceneObject& label = plate.CreateChild("Label");
        auto& lrt = label.AddComponent<RectTransform>();
        lrt.anchorMin = {0, 0};
        lrt.anchorMax = {1, 1};
        lrt.sizeDelta = {0, 0};
        auto& t = label.AddComponent<Text>();
        t.text = text;
        t.fontSize = kHintFont;
        t.alignment = TextAlign::MiddleCenter;
        t.wrap = false;
        t.color = hintTextColor;
        hint = &plate;
    }
    // Placed again on each call that shows it, so the hint follows a button that moves or a change
    // of screen size.
    if (show) PlaceHint(b, *hint);
    if (hint->ActiveSelf() != show) hint->SetActive(show);
}

void KeyShortcuts::PlaceHint(Selectable& b, SceneObject& hint) {
    // Above the button's top-left corner, overlapping its edge a little, so that it never lies on
    // the button's own label ("100%", "English"); just inside the corner where the screen's top
    // leaves no room above.
    auto* rt = hint.GetComponent<RectTransform>();
    if (!rt) return;
    UiRect button;
    const Screen* screen = scene_.GetModule<Screen>();
    const Canvas* canvas = rt->GetCanvas();
    // Turns the hint's canvas units into screen pixels: at a scale of 2 the plate needs (44 - 10)
    // * 2 = 68 pixels above the button, so on a screen 1080 high the button's top may be at 1012
    // at most.
    const float k = canvas ? canvas->ScaleFactor() : 1.f;
    const bool roomAbove =
        !screen || !ScreenRectOf(b.Owner(), button) ||
        button.y + button.height + (kHintHeight - kHintOverlap) * k <= static_cast<float>(screen->height);
    rt->pivot = roomAbove ? Vec2{0, 0} : Vec2{0, 1};
    rt->anchoredPosition = roomAbove ? Vec2{-kHintOverlap, -kHintOverlap} : Vec2{-4, 4};
}

}  // namespace engine
