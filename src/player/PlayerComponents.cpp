/*
 * Maps type names to C++ component classes, with a small function for most of them that copies
 * editor values into the component's public fields by key. Plain values go through Read, and
 * references to other objects or components go through ReadRef. The functions only fill fields;
 * starting the player is left to PlayerManager::OnAwake, which calls Player::Init.
 */
#include "player/PlayerComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TemplateLoader.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/AnimStateMachine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "player/BasicCameraFollow.h"
#include "player/GameManager.h"
#include "player/JoystickRoot.h"
#include "player/MiniMapCamera.h"
#include "player/Player.h"
#include "player/PlayerManager.h"
#include "player/UIPointerHandler.h"

void RegisterPlayerComponents(engine::ComponentRegistry& registry) {
    // Only the editor fields are read here. Targets, cool-down timers, contact lists and service
    // pointers are run-time state and stay out of the reader.
    registry.Register<Player>("Player", [](Player& c, engine::FieldReader& f) {
        // Each string is the key of a stored value, so it has to match the editor data; renaming
        // the C++ member alone does not require changing it.
        f.ReadRef("spriteRoot", c.spriteRoot);
        f.ReadRef("fishedRenderer", c.fishedRenderer);
        f.ReadRef("rb", c.rb);
        f.ReadRef("animator", c.animator);
        f.Read("moveSpeed", c.moveSpeed);
        f.Read("actionInterval", c.actionInterval);
        f.ReadRef("moveEffect", c.moveEffect);
        f.Read("attackInterval", c.attackInterval);
        f.Read("autoCollectResource", c.autoCollectResource);
    });
    // The reference may stay empty: OnAwake then takes a player from the scene.
    registry.Register<PlayerManager>(
        "PlayerManager", [](PlayerManager& c, engine::FieldReader& f) { f.ReadRef("player", c.player); });
    registry.Register<GameManager>(
        "GameManager", [](GameManager& c, engine::FieldReader& f) { f.ReadRef("mainCamera", c.mainCamera); });
    registry.Register<BasicCameraFollow>("BasicCameraFollow",
                                         [](BasicCameraFollow& c, engine::FieldReader& f) {
                                             f.ReadRef("followTarget", c.followTarget);
                                             f.Read("offset", c.offset);
                                             f.Read("moveSpeed", c.moveSpeed);
                                         });
    registry.Register<MiniMapCamera>("MiniMapCamera", [](MiniMapCamera& c, engine::FieldReader& f) {
        f.ReadRef("followTarget", c.followTarget);
    });

    // The joystick and the pointer adapter the HUD's widgets use.
    registry.Register<JoystickRoot>("JoystickRoot", [](JoystickRoot& c, engine::FieldReader& f) {
        f.ReadRef("controlRect", c.controlRect);
        f.ReadRef("joystick", c.joystick);
        f.ReadRef("joystickRod", c.joystickRod);
        f.Read("isFixed", c.isFixed);
        f.Read("isHide", c.isHide);
        f.Read("keyboardSteering", c.keyboardSteering);
    });
    // Registered by name alone, with no field reader.
    registry.Register<UIPointerHandler>("UIPointerHandler");
}
