/*
 * Turns each event kind into the text key that the bus stores and finds listeners by, and holds
 * the one bus object that all callers share.
 */
#include "framework/GlobalEvent.h"

const char* EventKey(eGlobalEvent type) {
    switch (type) {
        case eGlobalEvent::UI_ControlMenu_EnableInteractiveButton:
            return "UI_ControlMenu_EnableInteractiveButton";
        case eGlobalEvent::UI_ControlMenu_EnableNPCInteractive:
            return "UI_ControlMenu_EnableNPCInteractive";
        case eGlobalEvent::UI_ControlMenu_SetNPCInteractiveID:
            return "UI_ControlMenu_SetNPCInteractiveID";
        case eGlobalEvent::UI_ControlMenu_EnableTipsInteractive:
            return "UI_ControlMenu_EnableTipsInteractive";
        case eGlobalEvent::UI_ControlMenu_EnableAttackActive:
            return "UI_ControlMenu_EnableAttackActive";
        case eGlobalEvent::UI_ControlMenu_EnableFruiterButton:
            return "UI_ControlMenu_EnableFruiterButton";
        case eGlobalEvent::UI_ControlMenu_SetInteractiveData:
            return "UI_ControlMenu_SetInteractiveData";
    }
    // Reached only by a number outside the enum, since the switch covers its seven kinds; such
    // numbers would all share this one key.
    return "";
}

GlobalEvent& GlobalEvent::Ins() {
    static GlobalEvent bus;
    return bus;
}
