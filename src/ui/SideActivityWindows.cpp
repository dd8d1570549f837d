/*
 * Registers five component types, each under a string name with a callback that fills one instance
 * from a FieldReader. A callback works on the instance and reader passed to it and captures
 * nothing, so it keeps no state between instances. The field strings are plain text to the
 * compiler: a renamed member must be followed in its callback, while the string beside it has to
 * go on matching the data being read.
 */
#include "ui/SideActivityWindows.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TemplateLoader.h"
#include "engine/render/ClipPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/UIPointerHandler.h"
#include "ui/AdvertOverlay.h"
#include "ui/UI_ChestReward.h"
#include "ui/UI_CollectFruiter.h"
#include "ui/UI_GetCollectMapResources.h"
#include "ui/UI_TipsMenu.h"

void RegisterSideActivityWindows(engine::ComponentRegistry& registry) {
    registry.Register<UI_CollectFruiter>("UI_CollectFruiter",
                                         [](UI_CollectFruiter& c, engine::FieldReader& f) {
                                             // The fields shared by the UI_ windows are read
                                             // through one helper, so a field added to that base
                                             // belongs there and not in the four callbacks.
                                             ReadUIBaseFields(c, f);
                                             f.ReadRef("collectProgressSlider", c.collectProgressSlider);
                                             f.ReadRef("collectSlider", c.collectSlider);
                                             f.ReadRef("sliderPointerHandler", c.sliderPointerHandler);
                                             f.ReadRef("guideAnim", c.guideAnim);
                                             f.ReadRef("finger", c.finger);
                                             f.ReadRef("arrowL", c.arrowL);
                                             f.ReadRef("arrowR", c.arrowR);
                                             // A plain value, read with Read; the other fields of
                                             // this window are references and go through ReadRef.
                                             f.Read("collectValue", c.collectValue);
                                             f.ReadRef("closeButton", c.closeButton);
                                         });
    registry.Register<UI_ChestReward>("UI_ChestReward", [](UI_ChestReward& c, engine::FieldReader& f) {
        ReadUIBaseFields(c, f);
        f.ReadRef("rewardIcon", c.rewardIcon);
        f.ReadRef("rewardText", c.rewardText);
        f.ReadRef("getDoubleButton", c.getDoubleButton);
        f.ReadRef("getRewardButton", c.getRewardButton);
    });
    // The registered name is spelled differently from the class. The registry is given the string,
    // so changing it to match the class would register the type under another name.
    registry.Register<UI_GetCollectMapResources>("UI_GetCollectMapResoucese",
                                                 [](UI_GetCollectMapResources& c, engine::FieldReader& f) {
                                                     ReadUIBaseFields(c, f);
                                                     f.ReadRef("closeButton", c.closeButton);
                                                     f.ReadRef("backButton", c.backButton);
                                                     f.ReadRef("getRewardButton", c.getRewardButton);
                                                     f.ReadRef("videoIconObject", c.videoIconObject);
                                                     f.ReadRef("videoTextRect", c.videoTextRect);
                                                 });
    // Unlike the other four, this type does not call ReadUIBaseFields; its own three references
    // are the whole of what is read.
    registry.Register<AdvertOverlay>("AdvertOverlay", [](AdvertOverlay& c, engine::FieldReader& f) {
        f.ReadRef("panel", c.panel);
        f.ReadRef("countdownText", c.countdownText);
        f.ReadRef("advertCloseButton", c.advertCloseButton);
    });
    registry.Register<UI_TipsMenu>("UI_TipsMenu", [](UI_TipsMenu& c, engine::FieldReader& f) {
        ReadUIBaseFields(c, f);
        // String and member share this spelling, but they are independent: renaming the member
        // alone leaves the key that is looked up as it was.
        f.ReadRef("tileText", c.tileText);
        f.ReadRef("desText", c.desText);
        f.ReadRef("closeButton", c.closeButton);
    });
}
