/*
 * Connects the component names used in layouts with the classes that implement them.
 * RegisterWindowComponents hands the registry one name and one reader per class; the reader
 * receives a component and a FieldReader and copies the editor values into the component's
 * members. The readers capture nothing, so a component's values depend only on its own fields.
 * Readers of UIBase windows call ReadUIBaseFields first, while parts inside a window, such as cost
 * lines and slots, read just their own values. The key strings are the contract with the layout
 * data and sometimes differ from the member names.
 */
#include "ui/WindowComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TemplateLoader.h"
#include "engine/render/ClipPlayer.h"
#include "engine/render/FieldEnums.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "player/JoystickRoot.h"
#include "ui/NextGoalLine.h"
#include "ui/PointerCaption.h"
#include "ui/SideActivityWindows.h"
#include "ui/StickHint.h"
#include "ui/UILoading.h"
#include "ui/UI_BuildingFunction.h"
#include "ui/UI_BuildingFunctionItem.h"
#include "ui/UI_ControlMenu.h"
#include "ui/UI_Control_Item.h"
#include "ui/UI_DroneFreeLevelUp.h"
#include "ui/UI_DroneLevelUp.h"
#include "ui/UI_DroneLevelUpItem.h"
#include "ui/UI_NpcTalk.h"
#include "ui/UI_PackItem.h"
#include "ui/UI_Packer.h"
#include "ui/UI_PlaySummary.h"
#include "ui/UI_ResourceBar.h"
#include "ui/UI_SettingMenu.h"
#include "ui/UI_UnLockBuilding.h"
#include "ui/UI_UnLockBuildingItem.h"
#include "ui/base/UI_NAG.h"

// To add a component, register it here under the name its layout uses, and give the reader a key
// for each editor value. A member without a key here keeps its in-class default as far as this
// reader is concerned.
void RegisterWindowComponents(engine::ComponentRegistry& registry) {
    // Start-up and windows.
    registry.Register<UILoading>("UILoading", [](UILoading& c, engine::FieldReader& f) {
        // Unlike the window readers below, this one does not read the shared window values, so
        // "uIType", "lifeTime" and "isOpening" are not taken up here.
        f.ReadRef("sliderImage", c.sliderImage);
        f.ReadRef("loadingText", c.loadingText);
        // One key fills the whole list of references, where ReadRef fills a single one.
        f.ReadRefList("titleTexts", c.titleTexts);
    });
    registry.Register<UI_NAG>("UI_NAG", [](UI_NAG& c, engine::FieldReader& f) {
        // Fills uIType, lifeTime and isOpening. They must be in place before UIBase::Init, which
        // starts the countdown from lifeTime and places the window on or off screen by isOpening.
        // Without this call the window would keep the defaults: BaseUI, 120 and closed.
        ReadUIBaseFields(c, f);
        f.ReadRef("textGroup", c.textGroup);
        f.ReadRef("text", c.text);
        f.Read("uptoY", c.uptoY);
        // The key is "durction" while the member is duration. The layout data has to use the key's
        // spelling, so a change to it must be made in both places.
        f.Read("durction", c.duration);
        // The easing goes through an engine helper instead of f.Read, as uIType does in
        // ReadUIBaseFields.
        engine::ReadEase(f, "tweenEase", c.tweenEase);
    });

    // The main HUD and the resource bar.
    registry.Register<UI_ControlMenu>("UI_ControlMenu", [](UI_ControlMenu& c, engine::FieldReader& f) {
        // The HUD is a UIBase window too, so its layout can give it the MainUI type, which exempts
        // it from the release countdown that closed windows run.
        ReadUIBaseFields(c, f);
        f.ReadRef("joystickRoot", c.joystickRoot);
        f.ReadRef("settingButton", c.settingButton);
        f.ReadRef("npcInteractiveButton", c.npcInteractiveButton);
        f.ReadRef("interactiveButton", c.interactiveButton);
        f.ReadRef("tipsInteractiveButton", c.tipsInteractiveButton);
        f.ReadRef("collectFruiterButton", c.collectFruiterButton);
        f.ReadRef("fruiterADSButton", c.fruiterADSButton);
        f.ReadRef("attackButton", c.attackButton);
        f.ReadRef("openPackerButton", c.openPackerButton);
        f.ReadRef("collectMapResourceButton", c.collectMapResourceButton);
        f.ReadRef("fishedButton", c.fishedButton);
        f.ReadRef("collectMapResourceCountText", c.collectMapResourceCountText);
        f.ReadRef("taskDesText", c.taskDesText);
        f.ReadRef("collectMapResourceBtnAnim", c.collectMapResourceBtnAnim);
        f.ReadRef("controlRoot", c.controlRoot);
        f.ReadRef("itemBar", c.itemBar);
        f.ReadRef("fishingGroup", c.fishingGroup);
        f.ReadRef("taskGroup", c.taskGroup);
    });
    registry.Register<NextGoalLine>("NextGoalLine", [](NextGoalLine& c, engine::FieldReader& f) {
        f.ReadRef("button", c.button);
        f.ReadRef("text", c.text);
        // This fills the line's own taskGroup. The reader of UI_ControlMenu has a key of the same
        // name for its own member, and neither value reaches the other component.
        f.ReadRef("taskGroup", c.taskGroup);
    });
    registry.Register<PointerCaption>("PointerCaption", [](PointerCaption& c, engine::FieldReader& f) {
        f.ReadRef("edgeArrow", c.edgeArrow);
        f.ReadRef("caption", c.caption);
        f.ReadRef("captionText", c.captionText);
        f.ReadRef("nextGoalLine", c.nextGoalLine);
    });
    registry.Register<StickHint>(
        "StickHint", [](StickHint& c, engine::FieldReader& f) { f.ReadRef("joystickRoot", c.joystickRoot); });
    // The slot's values are read by SlotCell::ReadFields, which UI_PackItem below also uses, so a
    // key changed there changes for both kinds of slot.
    registry.Register<UI_Control_Item>(
        "UI_Control_Item", [](UI_Control_Item& c, engine::FieldReader& f) { SlotCell::ReadFields(c, f); });
    // Adds the side-activity windows to the same registry. Without this call their names would not
    // be registered from here.
    RegisterSideActivityWindows(registry);
    registry.Register<UI_NpcTalk>("UI_NpcTalk", [](UI_NpcTalk& c, engine::FieldReader& f) {
        ReadUIBaseFields(c, f);
        // A plain value, read with Read; the keys after it name other objects or components and go
        // through ReadRef.
        f.Read("textSpeed", c.textSpeed);
        f.ReadRef("nameText", c.nameText);
        f.ReadRef("talkText", c.talkText);
        f.ReadRef("nextButton", c.nextButton);
        f.ReadRef("npcImage", c.npcImage);
        f.ReadRef("closeButton", c.closeButton);
    });
    registry.Register<UI_PlaySummary>("UI_PlaySummary", [](UI_PlaySummary& c, engine::FieldReader& f) {
        ReadUIBaseFields(c, f);
        f.ReadRef("titleText", c.titleText);
        f.ReadRef("subtitleText", c.subtitleText);
        f.ReadRef("timeText", c.timeText);
        f.ReadRef("treesText", c.treesText);
        f.ReadRef("stonesText", c.stonesText);
        f.ReadRef("fishText", c.fishText);
        f.ReadRef("fruitText", c.fruitText);
        f.ReadRef("tasksText", c.tasksText);
        f.ReadRef("goldText", c.goldText);
        f.ReadRef("closeButton", c.closeButton);
        f.ReadRef("continueButton", c.continueButton);
    });
    // The registered name is "UI_ResouceBar", not the class name. A layout must name the component
    // by this string, so correcting only one side would break the match.
    registry.Register<UI_ResourceBar>("UI_ResouceBar", [](UI_ResourceBar& c, engine::FieldReader& f) {
        ReadUIBaseFields(c, f);
        f.ReadRefList("userResourceTexts", c.userResourceTexts);
    });

    // Production windows: crop choice, building unlock, drone upgrades and the advert offer.
    registry.Register<UI_BuildingFunction>(
        "UI_BuildingFunction", [](UI_BuildingFunction& c, engine::FieldReader& f) {
            ReadUIBaseFields(c, f);
            f.ReadRef("functionItemRoot", c.functionItemRoot);
            f.ReadRef("functionItemRootScrollView", c.functionItemRootScrollView);
            // Takes the raw field instead of a converted value. The Has check leaves
            // functionItemPrefab as it was when the layout does not give the key.
            if (f.Has("functionItemPrefab")) c.functionItemPrefab = f.Raw("functionItemPrefab");
            f.ReadRef("closeButton", c.closeButton);
            f.ReadRef("plantButton", c.plantButton);
            f.Read("slotItemIDs", c.slotItemIDs);
        });
    // A part inside the crop window rather than a window of its own, so it has no type, lifetime
    // or open state to read.
    registry.Register<UI_BuildingFunctionItem>("UI_BuildingFunctionItem",
                                               [](UI_BuildingFunctionItem& c, engine::FieldReader& f) {
                                                   f.ReadRef("clickButton", c.clickButton);
                                                   f.ReadRef("selectGroup", c.selectGroup);
                                                   f.ReadRef("plantTag", c.plantTag);
                                                   f.ReadRef("lockGroup", c.lockGroup);
                                                   f.ReadRef("icon", c.icon);
                                                   f.ReadRef("nameText", c.nameText);
                                               });
    registry.Register<UI_Packer>("UI_Packer", [](UI_Packer& c, engine::FieldReader& f) {
        ReadUIBaseFields(c, f);
        // Here the prefab is read as a plain value, whereas UI_BuildingFunction keeps its
        // functionItemPrefab in raw form. The two are not interchangeable.
        f.Read("itemPrefab", c.itemPrefab);
        f.ReadRef("itemRoot", c.itemRoot);
        f.ReadRef("layoutGroup", c.layoutGroup);
        f.ReadRef("contentSizeFitter", c.contentSizeFitter);
        f.ReadRef("itemNameText", c.itemNameText);
        f.ReadRef("itemDetailText", c.itemDetailText);
        f.ReadRef("itemIcon", c.itemIcon);
        f.ReadRef("sellText", c.sellText);
        f.ReadRef("itemDetailGroup", c.itemDetailGroup);
        f.ReadRef("confirmToSellWindow", c.confirmToSellWindow);
        f.ReadRef("confirmDesText", c.confirmDesText);
        f.ReadRef("confirmGoldText", c.confirmGoldText);
        f.ReadRef("confirmToContinueText", c.confirmToContinueText);
        f.ReadRef("confirmGoldIconObject", c.confirmGoldIconObject);
        f.ReadRef("packerLevelUpCostText", c.packerLevelUpCostText);
        f.ReadRef("packerLevelUpDesText", c.packerLevelUpDesText);
        f.ReadRef("packerLevelUpTextGroup", c.packerLevelUpTextGroup);
        // The layout key is "sellButotn" and the member is sellButton. The same rule holds for
        // "colseButton" and closeButton below: the strings must stay as the layout spells them.
        f.ReadRef("sellButotn", c.sellButton);
        f.ReadRef("discardButton", c.discardButton);
        f.ReadRef("packerLevelUpButton", c.packerLevelUpButton);
        f.ReadRef("colseButton", c.closeButton);
        f.ReadRef("confirmToContinueButton", c.confirmToContinueButton);
        f.ReadRef("cancelToContinueButton", c.cancelToContinueButton);
    });
    registry.Register<UI_PackItem>("UI_PackItem", [](UI_PackItem& c, engine::FieldReader& f) {
        // The mask belongs to the pack slot alone; the values it shares with the HUD's slot follow
        // through SlotCell.
        f.ReadRef("mask", c.mask);
        SlotCell::ReadFields(c, f);
    });
    registry.Register<UI_SettingMenu>("UI_SettingMenu", [](UI_SettingMenu& c, engine::FieldReader& f) {
        ReadUIBaseFields(c, f);
        f.ReadRef("audioToggle", c.audioToggle);
        f.ReadRef("closeButton", c.closeButton);
        f.ReadRef("privacyButton", c.privacyButton);
        f.ReadRef("quitGameButton", c.quitGameButton);
        f.ReadRef("debugButton", c.debugButton);
        f.ReadRef("quitContinueButton", c.quitContinueButton);
        f.ReadRef("backToGameButton", c.backToGameButton);
        f.ReadRef("summaryButton", c.summaryButton);
        f.ReadRef("propGroup", c.propGroup);
        f.ReadRef("cnButton", c.cnButton);
        f.ReadRef("enButton", c.enButton);
        f.ReadRef("musicSlider", c.musicSlider);
        f.ReadRef("effectsSlider", c.effectsSlider);
        // The loop is bounded by the button array, so kTextSizes needs at least as many entries.
        // The two are matched by index: button i belongs to size i.
        for (size_t i = 0; i < c.textSizeButtons.size(); ++i) {
            // The key is built from the size itself: a size of 24 would be read from
            // "textSize24Button". Changing an entry of kTextSizes therefore also changes the key
            // the layout must provide.
            const std::string name = "textSize" + std::to_string(UI_SettingMenu::kTextSizes[i]) + "Button";
            f.ReadRef(name.c_str(), c.textSizeButtons[i]);
        }
    });
    registry.Register<UI_UnLockBuilding>("UI_UnLockBuilding",
                                         [](UI_UnLockBuilding& c, engine::FieldReader& f) {
                                             ReadUIBaseFields(c, f);
                                             // UI_UnLockBuilding::Init searches the direct
                                             // children of this object for cost lines, and the
                                             // grid is looked up on the object itself. If it is
                                             // unset, the window has no cost lines and no grid to
                                             // switch.
                                             f.ReadRef("itemRoot", c.itemRoot);
                                             f.ReadRef("closeButton", c.closeButton);
                                             // The layout spells these keys "continuButton",
                                             // "continuSprite" and "continuDisabledSprite", while
                                             // the members are spelled with "continue".
                                             f.ReadRef("continuButton", c.continueButton);
                                             f.ReadRef("buildingImage", c.buildingImage);
                                             // The position in the list is the building ID, so
                                             // order matters: building 2 shows the third entry. An
                                             // ID past the end hides the picture.
                                             f.Read("buildingSprites", c.buildingSprites);
                                             // An empty string here is allowed: OnOpen then leaves
                                             // the button's current sprite alone.
                                             f.Read("continuSprite", c.continueSprite);
                                             f.Read("continuDisabledSprite", c.continueDisabledSprite);
                                         });
    // The line derives from engine::Component and not from UIBase, so ReadUIBaseFields does not
    // apply to it.
    registry.Register<UI_UnLockBuildingItem>("UI_UnLockBuildingItem",
                                             [](UI_UnLockBuildingItem& c, engine::FieldReader& f) {
                                                 f.ReadRef("icon", c.icon);
                                                 f.ReadRef("desText", c.desText);
                                                 f.ReadRef("costText", c.costText);
                                                 f.ReadRef("unlockTag", c.unlockTag);
                                                 f.ReadRef("lineImage", c.lineImage);
                                                 f.Read("goodSprite", c.goodSprite);
                                                 f.Read("badSprite", c.badSprite);
                                             });
    registry.Register<UI_DroneLevelUp>("UI_DroneLevelUp", [](UI_DroneLevelUp& c, engine::FieldReader& f) {
        ReadUIBaseFields(c, f);
        f.ReadRef("closeButton", c.closeButton);
        f.ReadRef("itemRoot", c.itemRoot);
    });
    registry.Register<UI_DroneLevelUpItem>("UI_DroneLevelUpItem",
                                           [](UI_DroneLevelUpItem& c, engine::FieldReader& f) {
                                               // Read separately for each component, so lines of
                                               // the same class can be told apart by the value
                                               // their layout gives them.
                                               f.Read("levelType", c.levelType);
                                               f.ReadRef("levelDesText", c.levelDesText);
                                               f.ReadRef("levelUpCostText", c.levelUpCostText);
                                               f.ReadRef("levelMaxGroup", c.levelMaxGroup);
                                               f.ReadRef("levelUpButton", c.levelUpButton);
                                               f.ReadRef("freeLevelUpButton", c.freeLevelUpButton);
                                               f.ReadRef("videoIconObject", c.videoIconObject);
                                               f.ReadRef("videoTextRect", c.videoTextRect);
                                           });
    registry.Register<UI_DroneFreeLevelUp>("UI_DroneFreeLevelUp",
                                           [](UI_DroneFreeLevelUp& c, engine::FieldReader& f) {
                                               // The offer is a window with its own open state and
                                               // countdown, separate from those of UI_DroneLevelUp.
                                               ReadUIBaseFields(c, f);
                                               f.ReadRef("continueButton", c.continueButton);
                                               f.ReadRef("backButton", c.backButton);
                                               // UI_DroneLevelUpItem has a key of the same name;
                                               // each component needs its own reference.
                                               f.ReadRef("videoIconObject", c.videoIconObject);
                                           });
}
