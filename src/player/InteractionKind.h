#pragma once
// What the HUD's context button acts on. The player sends the kind with
// "UI_ControlMenu_SetInteractiveData" as its number, which the HUD keeps in `interactiveType`.

enum class InteractionKind : int {
    None = -1,
    Building = 0,
    Resource = 1,
    ProductionArea = 2,
    Pasture = 3,
    Fishing = 4,
};
