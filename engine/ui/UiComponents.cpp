/*
 * Ties each widget type name to a function that fills a new component from its data fields.
 * RegisterUiComponents hands these functions to the registry, and the helpers above it read the
 * field groups that several widgets share. Fields are read straight into the component's members,
 * so a field left out keeps the member's default. Where a setter or another field depends on
 * earlier ones, the order of the reads matters, as in RectTransform and Slider.
 */
#include "engine/ui/UiComponents.h"

#include <sstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TemplateLoader.h"
#include "engine/render/FieldEnums.h"
#include "engine/render/SpriteField.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

// Reads into a temporary list so that `out` changes only when exactly four numbers arrive. Three
// numbers report an error and leave `out` as it was, while a missing or empty list keeps it
// silently. `shape` is the expected order, used only in the error text.
void ReadFour(FieldReader& f, const char* name, float (&out)[4], const char* shape) {
    std::vector<float> v;
    f.Read(name, v);
    if (v.size() == 4)
        for (int i = 0; i < 4; ++i) out[i] = v[i];
    else if (!v.empty())
        f.Error(name, std::string("expected ") + shape);
}

// The part common to Image and Text, which both call it before reading their own fields.
void ReadGraphic(Graphic& g, FieldReader& f) {
    f.Read("color", g.color);
    f.Read("raycastTarget", g.raycastTarget);
}

// The part common to Button, Toggle and Slider. Keys are appended to s.keys, not put in place of
// what it holds, unlike the other fields here.
void ReadSelectable(Selectable& s, FieldReader& f) {
    f.Read("interactable", s.interactable);
    f.ReadRef("targetGraphic", s.targetGraphic);
    f.Read("normalColor", s.normalColor);
    f.Read("pressedColor", s.pressedColor);
    f.Read("disabledColor", s.disabledColor);
    // "key": one key name, or several separated by spaces ("Enter Space").
    std::string names;
    f.Read("key", names);
    // Extraction skips runs of whitespace, so a missing or blank field adds no key. A bad name
    // does not stop the loop: "Enter Foo Space" adds two keys and reports Foo.
    std::istringstream words(names);
    for (std::string name; words >> name;) {
        Key k;
        if (KeyFromName(name, k))
            s.keys.push_back(k);
        else
            f.Error("key", "unknown key '" + name + "' (letters, digits, Space, Enter, Escape, Tab, ...)");
    }
}

}  // namespace

// The names given here are the ones the data must use for each component type. Nothing is read
// during this call; each lambda runs later, with the component to fill and a reader over its
// fields.
void RegisterUiComponents(ComponentRegistry& reg) {
    reg.Register<Canvas>("Canvas", [](Canvas& c, FieldReader& f) {
        f.Read("sortingOrder", c.sortingOrder);
        f.Read("coversScreen", c.coversScreen);
    });
    reg.Register<CanvasScaler>("CanvasScaler", [](CanvasScaler& s, FieldReader& f) {
        // Each pair links a spelling in the data to its enum value, so a new mode needs an entry
        // here before data can select it.
        ReadEnum<CanvasScaler::ScaleMode>(
            f, "uiScaleMode", s.uiScaleMode,
            {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
             {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}});
        f.Read("referenceResolution", s.referenceResolution);
        f.Read("matchWidthOrHeight", s.matchWidthOrHeight);
        f.Read("scaleFactor", s.scaleFactor);
        f.Read("expandToFit", s.expandToFit);
    });
    reg.Register<RectTransform>("RectTransform", [](RectTransform& r, FieldReader& f) {
        // "anchor" sets both anchors at once (a point anchor).
        Vec2 anchor;
        // Checked first because the local starts at its own default; copying it without the field
        // would overwrite both anchors.
        if (f.Has("anchor")) {
            f.Read("anchor", anchor);
            r.anchorMin = r.anchorMax = anchor;
        }
        // Read after "anchor" so that a separate field wins. With anchor [0, 0] and anchorMax [1,
        // 0], anchorMin stays [0, 0] and the widget stretches across its parent's width.
        f.Read("anchorMin", r.anchorMin);
        f.Read("anchorMax", r.anchorMax);
        f.Read("pivot", r.pivot);
        f.Read("anchoredPosition", r.anchoredPosition);
        f.Read("sizeDelta", r.sizeDelta);
    });
    reg.Register<Image>("Image", [](Image& i, FieldReader& f) {
        ReadGraphic(i, f);
        ReadSprite(f, "sprite", i.sprite);
        ReadEnum<Image::Type>(f, "imageType", i.type,
                              {{"Simple", Image::Type::Simple},
                               {"Sliced", Image::Type::Sliced},
                               {"Filled", Image::Type::Filled}});
        f.Read("preserveAspect", i.preserveAspect);
        ReadEnum<Image::FillMethod>(
            f, "fillMethod", i.fillMethod,
            {{"Horizontal", Image::FillMethod::Horizontal}, {"Vertical", Image::FillMethod::Vertical}});
        f.Read("fillOrigin", i.fillOrigin);
        f.Read("fillAmount", i.fillAmount);
        // The order differs from the grid's padding: [1, 2, 3, 4] here means bottom 2 and right 3.
        ReadFour(f, "border", i.border, "[left, bottom, right, top]");
        f.Read("pixelsPerUnitMultiplier", i.pixelsPerUnitMultiplier);
    });
    reg.Register<Text>("Text", [](Text& t, FieldReader& f) {
        ReadGraphic(t, f);
        f.Read("text", t.text);
        f.Read("fontSize", t.fontSize);
        ReadAlign(f, "alignment", t.alignment);
        f.Read("richText", t.richText);
        f.Read("wrap", t.wrap);
        f.Read("lineSpacing", t.lineSpacing);
    });
    reg.Register<Button>("Button", [](Button& b, FieldReader& f) { ReadSelectable(b, f); });
    reg.Register<Toggle>("Toggle", [](Toggle& t, FieldReader& f) {
        ReadSelectable(t, f);
        f.ReadRef("graphic", t.graphic);
        // The state is private, so it passes through a local that starts at the current value and
        // survives a missing field. The silent setter keeps loading from calling onValueChanged;
        // Toggle::Created applies the state to the graphic again.
        bool on = t.IsOn();
        f.Read("isOn", on);
        t.SetIsOnWithoutNotify(on);
    });
    reg.Register<Slider>("Slider", [](Slider& s, FieldReader& f) {
        ReadSelectable(s, f);
        f.ReadRef("fillRect", s.fillRect);
        f.ReadRef("handleRect", s.handleRect);
        ReadEnum<Slider::Direction>(f, "direction", s.direction,
                                    {{"LeftToRight", Slider::Direction::LeftToRight},
                                     {"RightToLeft", Slider::Direction::RightToLeft},
                                     {"BottomToTop", Slider::Direction::BottomToTop},
                                     {"TopToBottom", Slider::Direction::TopToBottom}});
        // The limits and wholeNumbers must be read before the value, because the setter cleans
        // against them. A value of 7 with maxValue 10 stays 7, but against the default range of 0
        // to 1 it would become 1.
        f.Read("minValue", s.minValue);
        f.Read("maxValue", s.maxValue);
        f.Read("wholeNumbers", s.wholeNumbers);
        // Starting from the current value means the setter runs even without a "value" field:
        // minValue 5 and maxValue 10 alone lift the default 0 to 5.
        float v = s.Value();
        f.Read("value", v);
        s.SetValueWithoutNotify(v);
    });
    reg.Register<GridLayoutGroup>("GridLayoutGroup", [](GridLayoutGroup& g, FieldReader& f) {
        // Sides come in pairs here, so [1, 2, 3, 4] means right 2 and top 3.
        ReadFour(f, "padding", g.padding, "[left, right, top, bottom]");
        f.Read("cellSize", g.cellSize);
        f.Read("spacing", g.spacing);
        ReadEnum<GridLayoutGroup::Corner>(f, "startCorner", g.startCorner,
                                          {{"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
                                           {"UpperRight", GridLayoutGroup::Corner::UpperRight},
                                           {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
                                           {"LowerRight", GridLayoutGroup::Corner::LowerRight}});
        ReadEnum<GridLayoutGroup::Axis>(f, "startAxis", g.startAxis,
                                        {{"Horizontal", GridLayoutGroup::Axis::Horizontal},
                                         {"Vertical", GridLayoutGroup::Axis::Vertical}});
        ReadAlign(f, "childAlignment", g.childAlignment);
        ReadEnum<GridLayoutGroup::Constraint>(
            f, "constraint", g.constraint,
            {{"Flexible", GridLayoutGroup::Constraint::Flexible},
             {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
             {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}});
        f.Read("constraintCount", g.constraintCount);
    });
    reg.Register<ContentSizeFitter>("ContentSizeFitter", [](ContentSizeFitter& c, FieldReader& f) {
        // One table serves both directions, so they accept the same spellings.
        const std::initializer_list<std::pair<const char*, ContentSizeFitter::FitMode>> fits = {
            {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
            {"MinSize", ContentSizeFitter::FitMode::MinSize},
            {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}};
        ReadEnum<ContentSizeFitter::FitMode>(f, "horizontalFit", c.horizontalFit, fits);
        ReadEnum<ContentSizeFitter::FitMode>(f, "verticalFit", c.verticalFit, fits);
    });
}

}  // namespace engine
