/*
 * Turns joystick drags, button presses and event bus announcements into calls on the player, the
 * services and other windows. Init has to run first: it fills the service pointers that the
 * display methods use unchecked, then wires the callbacks. OnOpen fills the display and subscribes
 * to later changes. Bus announcements mostly store an ID or kind and show or hide a button, and
 * the click handler reads the stored value when the press comes. Two things keep running by
 * themselves, the timer behind the fruit buttons and the looping fishing marker, and Destroyed
 * ends both.
 */
#include "ui/UI_ControlMenu.h"

#include <algorithm>
#include <cmath>

#include "ads/SDKManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ClipPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "framework/GameLookup.h"
#include "framework/GlobalEvent.h"
#include "player/GameManager.h"
#include "player/JoystickRoot.h"
#include "player/Player.h"
#include "player/PlayerManager.h"
#include "player/services/InputService.h"
#include "production/Building.h"
#include "production/BuildingManager.h"
#include "production/ProductionArea.h"
#include "production/services/BuildingServices.h"
#include "save/UserDataServices.h"
#include "tables/BMSServices.h"
#include "tables/GameServices.h"
#include "tables/ItemServices.h"
#include "tables/LanguageServices.h"
#include "tables/TextFormat.h"
#include "tasks/services/TaskServices.h"
#include "ui/UI_CollectFruiter.h"
#include "ui/UI_Control_Item.h"
#include "ui/UI_DroneLevelUp.h"
#include "ui/UI_GetCollectMapResources.h"
#include "ui/UI_NpcTalk.h"
#include "ui/UI_Packer.h"
#include "ui/UI_SettingMenu.h"
#include "ui/UI_UnLockBuilding.h"
#include "ui/base/UIManager.h"
#include "world/Fruiter.h"
#include "world/MapManager.h"
#include "world/WorldResources.h"
#include "world/services/MapServices.h"

using engine::Ref;
using engine::SceneObject;

namespace {

// Picture for a kind that has no case of its own in InteractiveSprite.
constexpr const char* kContextSprite = "ui/HUD_Btn_Context";

}  // namespace

// ---- lifecycle -------------------------------------------------------------------------------

void UI_ControlMenu::Init() {
    // The services and managers are resolved before anything else, because the calls further down
    // already use them: EnableFruiterButton(false, -1) reads mapManager, and the fishing speed
    // comes from gameServices.
    UIBase::Init();
    mapServices = &Game().Service<MapServices>();
    taskServices = &Game().Service<TaskServices>();
    gameServices = &Game().Service<GameServices>();
    inputService = &Game().Service<InputService>();
    bmsServices = &Game().Service<BMSServices>();
    itemServices = &Game().Service<ItemServices>();
    languageServices = &Game().Service<LanguageServices>();
    buildingServices = &Game().Service<BuildingServices>();
    userDataServices = &Game().Service<UserDataServices>();
    buildingManager.Reset(&Game().Manager<BuildingManager>());
    gameManager.Reset(&Game().Manager<GameManager>());
    mapManager.Reset(&Game().Manager<MapManager>());
    playerManager.Reset(&Game().Manager<PlayerManager>());

    // Every handler holds the HUD weakly: the bus and the widgets may outlive a released HUD.
    Ref<UI_ControlMenu> self(this);
    // Wraps a member function without arguments into a callback. The returned closure owns copies
    // of the weak reference and the method pointer, so it stays usable after Init has returned and
    // does nothing once the HUD is gone.
    auto on = [self](void (UI_ControlMenu::*handler)()) {
        return [self, handler] {
            if (UI_ControlMenu* m = self.Get()) (m->*handler)();
        };
    };

    if (JoystickRoot* joystick = joystickRoot.Get()) {
        joystick->SetDownEvent([self](engine::Vec2 p) {
            if (UI_ControlMenu* m = self.Get()) m->JoystickDown(p);
        });
        joystick->SetMoveEvent([self](engine::Vec2 d) {
            if (UI_ControlMenu* m = self.Get()) m->JoystickMove(d);
        });
        joystick->SetUpEvent(on(&UI_ControlMenu::JoystickUp));
        // The joystick is initialised after its three callbacks are set, so none of them can be
        // missing when it starts.
        joystick->Init();
    }

    // A button the layout does not provide is skipped. The lambda captures by reference, which
    // works because it is used only while Init runs; what the button keeps is the closure made by
    // `on`.
    auto attach = [&](const Ref<engine::Button>& button, void (UI_ControlMenu::*handler)()) {
        if (engine::Button* b = button.Get()) b->onClick.AddListener(on(handler));
    };
    attach(settingButton, &UI_ControlMenu::SettingOnClick);
    attach(npcInteractiveButton, &UI_ControlMenu::NPCInteractiveOnClick);
    attach(interactiveButton, &UI_ControlMenu::InteractiveOnClick);
    attach(tipsInteractiveButton, &UI_ControlMenu::TipsInteractiveOnClick);
    attach(collectFruiterButton, &UI_ControlMenu::CollectFruiterOnClick);
    attach(fruiterADSButton, &UI_ControlMenu::FruiterADSOnClick);
    attach(attackButton, &UI_ControlMenu::AttackOnClick);
    attach(openPackerButton, &UI_ControlMenu::OpenPackerOnClick);
    attach(collectMapResourceButton, &UI_ControlMenu::CollectMapResourceOnClick);
    attach(fishedButton, &UI_ControlMenu::FishedOnClick);

    GlobalEvent& bus = GlobalEvent::Ins();
    // Each context button is hidden by the same method its listener calls, so the HUD starts with
    // none showing and waits for the player to announce a target.
    EnableInteractiveButton(false);
    bus.AddEvent<eGlobalEvent::UI_ControlMenu_EnableInteractiveButton>([self](bool active) {
        if (UI_ControlMenu* m = self.Get()) m->EnableInteractiveButton(active);
    });
    bus.AddEvent<eGlobalEvent::UI_ControlMenu_SetInteractiveData>([self](int type, int id) {
        if (UI_ControlMenu* m = self.Get()) m->SetInteractiveData(type, id);
    });
    EnableFruiterButton(false, -1);
    bus.AddEvent<eGlobalEvent::UI_ControlMenu_EnableFruiterButton>([self](bool active, int id) {
        if (UI_ControlMenu* m = self.Get()) m->EnableFruiterButton(active, id);
    });
    EnableNPCInteractive(false);
    bus.AddEvent<eGlobalEvent::UI_ControlMenu_EnableNPCInteractive>([self](bool active) {
        if (UI_ControlMenu* m = self.Get()) m->EnableNPCInteractive(active);
    });
    bus.AddEvent<eGlobalEvent::UI_ControlMenu_SetNPCInteractiveID>([self](int id) {
        if (UI_ControlMenu* m = self.Get()) m->SetNPCInteractiveID(id);
    });
    EnableTipsInteractive(false);
    bus.AddEvent<eGlobalEvent::UI_ControlMenu_EnableTipsInteractive>([self](bool active) {
        if (UI_ControlMenu* m = self.Get()) m->EnableTipsInteractive(active);
    });
    EnableAttackActive(false);
    bus.AddEvent<eGlobalEvent::UI_ControlMenu_EnableAttackActive>([self](bool active) {
        if (UI_ControlMenu* m = self.Get()) m->EnableAttackActive(active);
    });

    // Emptied first, so that running Init again does not list the cells twice.
    items.clear();
    if (SceneObject* bar = itemBar.Get()) {
        for (size_t i = 0; i < bar->ChildCount(); ++i) {
            UI_Control_Item* cell = bar->Child(i)->GetComponent<UI_Control_Item>();
            if (!cell) continue;
            // A cell gets its child position, not its place in `items`. With three children of
            // which the second has no cell component, `items` holds two cells, initialised with 0
            // and 2.
            cell->Init(static_cast<int>(i), this);
            items.emplace_back(cell);
        }
    }

    fishingRunSpeed = gameServices->commonData.FishSpeed;
    if (SceneObject* group = fishingGroup.Get()) {
        // The marker is a child of the background, so its anchored x can be measured against the
        // background's width in StartFishingGroup. If either object is missing its reference stays
        // null and the marker does not run.
        SceneObject* background = group->Find("FishingSlider/Background");
        SceneObject* marker = group->Find("FishingSlider/Background/Icon");
        fishingBackground.Reset(background ? background->GetComponent<engine::RectTransform>() : nullptr);
        fishingIcon.Reset(marker ? marker->GetComponent<engine::RectTransform>() : nullptr);
    }
}

void UI_ControlMenu::OnOpen() {
    UIBase::OnOpen();
    if (JoystickRoot* joystick = joystickRoot.Get()) joystick->Enable(true);

    Ref<UI_ControlMenu> self(this);
    if (UIManager* manager = uIManager.Get()) {
        comp += manager->SubUIOnChanged().Subscribe([self](const UIPanelInfo& record) {
            UI_ControlMenu* m = self.Get();
            // Records of other window types leave the joystick as it is, so a popup of another
            // type does not take control from the player.
            if (!m || (record.type != UIType::MainUI && record.type != UIType::BaseUI)) return;
            // A main or base window record switches the joystick on only if it names this HUD and
            // is both open and active. A record for any other such window switches it off.
            if (JoystickRoot* joystick = m->joystickRoot.Get())
                joystick->Enable(record.name.find(std::string(kClassName)) != std::string::npos &&
                                 record.isOpen && record.isActive);
        });
    }

    if (SceneObject* root = controlRoot.Get()) root->SetActive(true);
    if (SceneObject* group = fishingGroup.Get()) group->SetActive(false);

    // The bar and the count are filled by hand first, and the subscriptions repeat the same calls
    // on later changes. The bool they deliver is ignored; each update reads the user data afresh.
    UpdateItemBar();
    UpdatePropCountText();
    comp += userDataServices->SubUserItemDataOnChanged().Subscribe([self](const bool&) {
        if (UI_ControlMenu* m = self.Get()) m->UpdateItemBar();
    });
    comp += userDataServices->SubUserPropOnChanged().Subscribe([self](const bool&) {
        if (UI_ControlMenu* m = self.Get()) m->UpdatePropCountText();
    });
    UpdateTaskDesText();
    comp += taskServices->SubTaskStateOnChange().Subscribe([self](const bool&) {
        if (UI_ControlMenu* m = self.Get()) m->UpdateTaskDesText();
    });
}

void UI_ControlMenu::OnClose() {
    UIBase::OnClose();
    if (JoystickRoot* joystick = joystickRoot.Get()) joystick->Enable(false);
    // Stops only the timer. The tree stays in fruiter_, and the next EnableFruiterButton(true,
    // ...) looks it up again and restarts the refresh.
    UnSubUpdateFruiterButtonState();
}

void UI_ControlMenu::Destroyed() {
    updateFruiterButtonDB.Dispose();
    // The marker's tween loops without end, so it has to be killed here; it would not finish by
    // itself.
    if (fishingTweener.IsPlaying()) fishingTweener.Kill();
    UIBase::Destroyed();
}

void UI_ControlMenu::CloseSelf() {
    if (UIManager* manager = uIManager.Get()) manager->CloseWindows<UI_ControlMenu>();
}

// Looked up on each use instead of being kept, so callers get the manager's current player. The
// result is null when there is no manager or no player, and every caller has to check it.
Player* UI_ControlMenu::GetPlayer() const {
    PlayerManager* manager = playerManager.Get();
    return manager ? manager->player.Get() : nullptr;
}

// Switches the whole object that carries the button, so its picture and children go with it. A
// missing button is ignored.
void UI_ControlMenu::ShowButton(const Ref<engine::Button>& button, bool active) {
    if (engine::Button* b = button.Get()) b->Owner().SetActive(active);
}

// ---- bus listeners ---------------------------------------------------------------------------

void UI_ControlMenu::EnableInteractiveButton(bool active) {
    // The picture is chosen at the moment of showing, from the stored kind. SetInteractiveData
    // therefore has to arrive before the button is enabled; calling it afterwards changes what a
    // press does but not the picture.
    if (active)
        if (engine::Button* b = interactiveButton.Get())
            if (engine::Image* image = b->Owner().GetComponent<engine::Image>())
                image->sprite = InteractiveSprite(static_cast<InteractionKind>(interactiveType));
    ShowButton(interactiveButton, active);
}

void UI_ControlMenu::SetInteractiveData(int type, int id) {
    interactiveType = type;
    interactiveID = id;
}

void UI_ControlMenu::EnableNPCInteractive(bool active) {
    ShowButton(npcInteractiveButton, active);
}

void UI_ControlMenu::SetNPCInteractiveID(int id) {
    // Only stored here; NPCInteractiveOnClick reads it when the button is pressed.
    npcID = id;
}

void UI_ControlMenu::EnableTipsInteractive(bool active) {
    ShowButton(tipsInteractiveButton, active);
}

void UI_ControlMenu::EnableAttackActive(bool active) {
    ShowButton(attackButton, active);
}

engine::Sprite UI_ControlMenu::InteractiveSprite(InteractionKind kind) const {
    Player* player = GetPlayer();
    switch (kind) {
        case InteractionKind::Building:
            return "ui/HUD_Btn_Context_Use";
        case InteractionKind::Resource: {
            // Stones are broken with the pickaxe, trees felled with the axe.
            SceneObject* target = player ? player->resourcesTarget.Get() : nullptr;
            // Without a player, a target or a WorldResources component this is null and the axe is
            // shown. The plot case below works alike and falls back to the planting picture.
            const WorldResources* resource = target ? target->GetComponent<WorldResources>() : nullptr;
            return resource && resource->resourceConfig.Kind() == ResourceKind::Stone
                       ? "ui/HUD_Btn_Context_Pickaxe"
                       : "ui/HUD_Btn_Context_Axe";
        }
        case InteractionKind::ProductionArea: {
            SceneObject* target = player ? player->productionAreaTarget.Get() : nullptr;
            ProductionArea* area = target ? target->GetComponent<ProductionArea>() : nullptr;
            return area && area->IsRipe() ? "ui/HUD_Btn_Context_Harvest" : "ui/HUD_Btn_Context_Plant";
        }
        case InteractionKind::Pasture:
            return "ui/HUD_Btn_Context_Livestock";
        case InteractionKind::Fishing:
            return "ui/HUD_Btn_Context_Fish";
        case InteractionKind::None:
            break;
    }
    // Reached for None and for any stored value that matches no case, since the kind is cast from
    // a plain int.
    return kContextSprite;
}

// ---- buttons ---------------------------------------------------------------------------------

void UI_ControlMenu::SettingOnClick() {
    OpenWindows<UI_SettingMenu>();
}

void UI_ControlMenu::NPCInteractiveOnClick() {
    UIManager* manager = uIManager.Get();
    if (!manager) return;
    // Copied now because the dialogue opens asynchronously and npcID may name someone else by the
    // time it is there.
    const int id = npcID;
    // The HUD steps aside once the dialogue is there: a dialogue that cannot load must not leave
    // the player without controls.
    Ref<UI_ControlMenu> self(this);
    manager->OpenWindowsAsync<UI_NpcTalk>().Subscribe([self, id](UI_NpcTalk* const& w) {
        if (UI_ControlMenu* m = self.Get()) m->CloseSelf();
        w->SetNpcID(id);
    });
}

void UI_ControlMenu::InteractiveOnClick() {
    Player* player = GetPlayer();
    switch (static_cast<InteractionKind>(interactiveType)) {
        case InteractionKind::Building: {
            // The windows below open asynchronously, so their callbacks take this copy and not
            // interactiveID, which a later announcement can overwrite.
            const int b = interactiveID;
            if (buildingServices->BuildingIsUnLock(b)) {
                // One press does one thing: a building holding goods is emptied, and only a press
                // that finds none opens the UI_DroneLevelUp window. A locked building leads to the
                // unlock window instead.
                if (buildingServices->BuildingHasGoods(b)) {
                    buildingServices->OutBuildingAllGoods(b);
                    if (player) player->SubBuildingInteractive();
                    // Refreshed after the goods are taken out, so that the building's display
                    // reads the new state.
                    if (BuildingManager* buildings = buildingManager.Get())
                        if (Building* building = buildings->GetBuilding(b)) building->UpdateGoodsInfo();
                } else {
                    if (player) player->UnSubBuildingInteractive();
                    if (UIManager* manager = uIManager.Get())
                        manager->OpenWindowsAsync<UI_DroneLevelUp>().Subscribe(
                            [b](UI_DroneLevelUp* const& w) { w->SetBuildingID(b); });
                }
            } else {
                if (UIManager* manager = uIManager.Get())
                    manager->OpenWindowsAsync<UI_UnLockBuilding>().Subscribe(
                        [b](UI_UnLockBuilding* const& w) { w->SetBuildingID(b); });
            }
            return;
        }
        case InteractionKind::Resource:
            if (player) player->CollectResources();
            return;
        case InteractionKind::ProductionArea:
            if (player) player->CollectProductionArea();
            return;
        case InteractionKind::Pasture:
            if (player) player->CollectPastureBiological();
            return;
        case InteractionKind::Fishing:
            if (!player) return;
            // Swaps the normal controls for the fishing bar before the player starts fishing. If
            // the marker is already running the call changes nothing.
            StartFishingGroup();
            player->PlayerFishing();
            return;
        case InteractionKind::None:
            return;
    }
}

void UI_ControlMenu::TipsInteractiveOnClick() {
    if (Player* player = GetPlayer()) player->CheckTipsObject();
}

void UI_ControlMenu::CollectFruiterOnClick() {
    UIManager* manager = uIManager.Get();
    if (!manager) return;
    // The ID is saved before the HUD closes, so the window gets the tree that was pressed,
    // whatever happens to fruiterID meanwhile.
    const int id = fruiterID;
    CloseSelf();
    manager->OpenWindowsAsync<UI_CollectFruiter>().Subscribe(
        [id](UI_CollectFruiter* const& w) { w->SetFruiterID(id); });
}

void UI_ControlMenu::FruiterADSOnClick() {
    Ref<UI_ControlMenu> self(this);
    Game().Adverts().ShowRewardedAd([self] {
        if (UI_ControlMenu* m = self.Get()) m->FruiterADSReward();
    });
}

void UI_ControlMenu::FruiterADSReward() {
    // Uses the tree that is current when the reward arrives, which may be well after the press.
    // With no tree set there is nothing to refill.
    Fruiter* fruiter = fruiter_.Get();
    if (!fruiter) return;
    fruiter->OnRestore();
    // Updates the two buttons at once instead of leaving the advert button up until the next timer
    // tick.
    UpdateFruiterButtonState(fruiter->CanCollect());
}

void UI_ControlMenu::AttackOnClick() {
    if (Player* player = GetPlayer()) player->AttackAction();
}

void UI_ControlMenu::OpenPackerOnClick() {
    OpenWindows<UI_Packer>();
}

void UI_ControlMenu::CollectMapResourceOnClick() {
    const PropData* prop = userDataServices->GetPropData(UserDataServices::Const_CollectAllResourcePropID);
    // No record counts the same as a record of zero: both open the window for getting more and
    // spend nothing.
    if (!prop || prop->count <= 0) {
        OpenWindows<UI_GetCollectMapResources>();
        return;
    }
    if (MapManager* map = mapManager.Get()) map->CollectAssignMapAllResource();
    userDataServices->SubProp(UserDataServices::Const_CollectAllResourcePropID, 1);
}

void UI_ControlMenu::FishedOnClick() {
    // Stopping the marker does not reset fishingProgress, so the next line still reads where it
    // stood. A marker halted at 300 on a bar 400 wide hands the player 0.75.
    StopFishingGroup();
    if (Player* player = GetPlayer()) player->PlayerStopFishing(fishingProgress);
}

void UI_ControlMenu::ItemOnClick(int id) {
    userDataServices->SetUserSelectItemIndex(id);
    // Redraws every cell, since the old selection has to lose its mark as well as the new one gain
    // it.
    UpdateItemBar();
}

// ---- joystick --------------------------------------------------------------------------------

void UI_ControlMenu::JoystickDown(engine::Vec2) {}

void UI_ControlMenu::JoystickMove(engine::Vec2 direction) {
    if (Player* player = GetPlayer()) player->PlayerMove(direction);
}

void UI_ControlMenu::JoystickUp() {
    if (Player* player = GetPlayer()) {
        // The zero direction clears the last drag before the player is told to stop.
        player->PlayerMove({0, 0});
        player->PlayerStop();
    }
}

// ---- display ---------------------------------------------------------------------------------

void UI_ControlMenu::UpdateItemBar() {
    const int selected = userDataServices->GetUserSelectItemIndex();
    for (const Ref<UI_Control_Item>& ref : items) {
        UI_Control_Item* cell = ref.Get();
        if (!cell) continue;
        const UserItemData slot = shownSlots_.Shown(userDataServices, itemServices, cell->id);
        // Stays empty for a slot without an item, and also when the item's SpriteIndex finds no
        // picture; the count is passed on either way.
        engine::Sprite sprite;
        if (slot.HasItem())
            if (const ItemSprite* picture =
                    itemServices->GetItemSprite(itemServices->GetItemConfig(slot.id).SpriteIndex))
                sprite = engine::Sprite(picture->path);
        cell->OnUpdate(sprite, slot.count, cell->id == selected);
    }
}

void UI_ControlMenu::UpdatePropCountText() {
    const PropData* prop = userDataServices->GetPropData(UserDataServices::Const_CollectAllResourcePropID);
    engine::Text* label = collectMapResourceCountText.Get();
    engine::ClipPlayer* anim = collectMapResourceBtnAnim.Get();
    if (!prop || prop->count <= 0) {
        if (label) label->text = "0";
        // Started only if it is not already running, so repeated updates at zero do not restart
        // the clip.
        if (anim && !anim->IsPlaying()) anim->Play();
        return;
    }
    if (label) label->text = std::to_string(prop->count);
    // The clip can be halted at any point, so the button's scale is set back to 1 afterwards.
    if (anim) anim->Stop();
    if (engine::Button* button = collectMapResourceButton.Get())
        button->Owner().transform().SetLocalScale({1, 1, 1});
}

void UI_ControlMenu::UpdateTaskDesText() {
    // Every held task, one a line in the held order: a second task must not hide the first. The
    // progress reads at most the target (holding 31 wood for a task of 15 reads 15/15).
    std::string lines;
    int count = 0;
    for (const TaskData& task : userDataServices->GetTaskDatas()) {
        if (!task.HasTask()) continue;
        const std::string key = taskServices->GetTaskConfig(task.taskID).DescribeLanguage;
        taskDesStr = languageServices->GetLanguage(key);
        const std::string target = std::to_string(task.target);
        // The upper bound is kept at zero or more because std::clamp requires its bounds in order.
        // A target of -1 gives the range 0 to 0, and a negative value reads as 0.
        const std::string progress = std::to_string(std::clamp(task.value, 0, std::max(task.target, 0)));
        if (count++ > 0) lines += "\n";
        // The text takes its values by position: target, progress, target again. A task at 4 of 15
        // passes 15, 4, 15.
        lines += FormatPlaceholders(taskDesStr, {target, progress, target});
    }
    SceneObject* group = taskGroup.Get();
    if (group) group->SetActive(count > 0);
    // With no task the panel is hidden, and its text and height are left alone until a task is
    // held again.
    if (count == 0) return;
    if (engine::Text* label = taskDesText.Get()) label->text = lines;
    // The panel grows a line for every task beyond the first.
    if (engine::RectTransform* panel = group ? group->GetComponent<engine::RectTransform>() : nullptr) {
        // The layout height is remembered before the first resize. Reading it anew each time would
        // add the extra lines again on every refresh. With a layout height of 100, three tasks
        // give 100 + 44 * 2 = 188, and going back to one gives 100.
        if (taskPanelHeight_ <= 0) taskPanelHeight_ = panel->sizeDelta.y;
        panel->sizeDelta.y = taskPanelHeight_ + kTaskLineHeight * static_cast<float>(count - 1);
    }
}

void UI_ControlMenu::EnableFruiterButton(bool active, int id) {
    fruiterID = id;
    MapManager* map = mapManager.Get();
    // Set before the refresh starts, because SubUpdateFruiterButtonState works on fruiter_ and not
    // on the ID. Switching the button off, or having no map manager, drops the tree.
    fruiter_.Reset(active && map ? map->GetFruiter(id) : nullptr);
    if (active) {
        SubUpdateFruiterButtonState();
        return;
    }
    UnSubUpdateFruiterButtonState();
    ShowButton(collectFruiterButton, false);
    ShowButton(fruiterADSButton, false);
}

void UI_ControlMenu::SubUpdateFruiterButtonState() {
    // A refresh still running for an earlier tree must not bring its buttons back.
    UnSubUpdateFruiterButtonState();
    Fruiter* fruiter = fruiter_.Get();
    if (!fruiter) {
        ShowButton(collectFruiterButton, false);
        ShowButton(fruiterADSButton, false);
        return;
    }
    // Shows the right button straight away; the timer then follows changes while the player stays
    // at the tree.
    UpdateFruiterButtonState(fruiter->CanCollect());
    Ref<UI_ControlMenu> self(this);
    updateFruiterButtonDB = GetScene().Interval(kFruiterRefreshSeconds).Subscribe([self](const int64_t&) {
        UI_ControlMenu* m = self.Get();
        if (!m) return;
        // Read through the HUD on each tick, so a tree that has disappeared since the last one is
        // noticed and both buttons are hidden.
        Fruiter* f = m->fruiter_.Get();
        if (!f) {
            ShowButton(m->collectFruiterButton, false);
            ShowButton(m->fruiterADSButton, false);
            return;
        }
        m->UpdateFruiterButtonState(f->CanCollect());
    });
}

void UI_ControlMenu::UnSubUpdateFruiterButtonState() {
    updateFruiterButtonDB.Dispose();
}

void UI_ControlMenu::UpdateFruiterButtonState(bool fruiterCanCollect) {
    // The two buttons take turns: collecting while the tree can be harvested, the advert while it
    // cannot.
    ShowButton(collectFruiterButton, fruiterCanCollect);
    ShowButton(fruiterADSButton, !fruiterCanCollect);
}

void UI_ControlMenu::StartFishingGroup() {
    // A second start while the marker runs must not throw it back to the beginning.
    if (fishingTweener && fishingTweener.IsPlaying()) return;
    if (SceneObject* root = controlRoot.Get()) root->SetActive(false);
    if (SceneObject* group = fishingGroup.Get()) group->SetActive(true);
    engine::RectTransform* background = fishingBackground.Get();
    engine::RectTransform* marker = fishingIcon.Get();
    if (!background || !marker) return;
    const float width = background->Size().x;
    // The marker goes back to the left end first, so that the tween runs across the full width.
    marker->anchoredPosition.x = 0;
    fishingProgress = 0;
    // Without a width there is no distance to cross, and the progress below would divide by zero.
    // The bar stays open with progress 0.
    if (width <= 0) return;
    // A speed that is not set yet (no table) would never reach the end: cross in a second then.
    const float duration = fishingRunSpeed > 0 ? width / fishingRunSpeed : 1.f;
    Ref<UI_ControlMenu> self(this);
    Ref<engine::RectTransform> icon(marker);
    // The marker crosses at constant speed and returns the same way until it is killed. A width of
    // 400 at speed 200 takes 2 seconds each way.
    fishingTweener = engine::TweenAnchorPosX(*marker, width, duration)
                         .SetLoops(-1, engine::tween::LoopType::Yoyo)
                         .SetEase(engine::tween::Ease::Linear)
                         .OnUpdate([self, icon, width] {
                             UI_ControlMenu* m = self.Get();
                             // Position as a share of the width, from 0 at the left end to 1 at
                             // the right: 100 of 400 is 0.25. It falls again on the way back.
                             if (m && icon) m->fishingProgress = icon->anchoredPosition.x / width;
                         });
}

void UI_ControlMenu::StopFishingGroup() {
    if (SceneObject* group = fishingGroup.Get()) group->SetActive(false);
    if (SceneObject* root = controlRoot.Get()) root->SetActive(true);
    // Kills the endless loop, which also lets the next StartFishingGroup pass its check for a
    // running marker.
    if (fishingTweener && fishingTweener.IsPlaying()) fishingTweener.Kill();
}
