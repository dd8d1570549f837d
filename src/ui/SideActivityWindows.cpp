#include "ui/SideActivityWindows.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TemplateLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/UI_TipsMenu.h"

void RegisterSideActivityWindows(engine::ComponentRegistry& registry) {
    registry.Register<UI_TipsMenu>("UI_TipsMenu", [](UI_TipsMenu& c, engine::FieldReader& f) {
        ReadUIBaseFields(c, f);
        f.ReadRef("tileText", c.tileText);
        f.ReadRef("desText", c.desText);
        f.ReadRef("closeButton", c.closeButton);
    });
}
