#pragma once
// What the player asks of a task character its trigger touches (tag "NPC"). The character (NPC,
// in tasks/) implements it, so the player reaches the characters without including them.
class NpcContact {
  public:
    virtual ~NpcContact() = default;
    /// The character's ID, sent to the HUD for its talk button.
    virtual int NpcContactID() const = 0;
    /// The player came near / left.
    virtual void OnTriggerEnter() = 0;
    virtual void OnTriggerExit() = 0;
};
