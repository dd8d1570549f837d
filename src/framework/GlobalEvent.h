#pragma once
// The event bus from the player to the HUD: one listener per event kind, keyed by the kind's name.
#include <any>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "framework/CallBack.h"

enum class eGlobalEvent {
    UI_ControlMenu_EnableInteractiveButton = 0,
    UI_ControlMenu_EnableNPCInteractive = 1,
    UI_ControlMenu_SetNPCInteractiveID = 2,
    UI_ControlMenu_EnableTipsInteractive = 3,
    UI_ControlMenu_EnableAttackActive = 4,
    UI_ControlMenu_EnableFruiterButton = 5,
    UI_ControlMenu_SetInteractiveData = 6,
};

/// The name of an event kind, e.g. "UI_ControlMenu_EnableAttackActive".
const char* EventKey(eGlobalEvent type);

class GlobalEvent {
  public:
    /// The single bus, created on first use.
    static GlobalEvent& Ins();

    /// Stores `callBack` under the key of `type`, replacing any earlier listener.
    void AddListen(eGlobalEvent type, std::any callBack) {
        allEventDic[EventKey(type)] = std::move(callBack);
    }

    void AddEvent(eGlobalEvent type, CallBack<> callback) { AddListen(type, std::move(callback)); }
    template <typename A>
    void AddEvent(eGlobalEvent type, CallBack<A> callback) {
        AddListen(type, std::move(callback));
    }
    template <typename A, typename B>
    void AddEvent(eGlobalEvent type, CallBack<A, B> callback) {
        AddListen(type, std::move(callback));
    }

    /// Calls the listener of `type` with the arguments, if one is stored. A listener of another
    /// signature is not called; the mismatch is logged as an error naming the event.
    template <typename... Args>
    void ExecutionEvent(eGlobalEvent type, Args... args) {
        auto it = allEventDic.find(EventKey(type));
        if (it == allEventDic.end()) return;
        if (auto* fn = std::any_cast<CallBack<Args...>>(&it->second)) {
            if (*fn) (*fn)(args...);
            return;
        }
        engine::Log::Error(std::string("事件监听参数不匹配: ") + EventKey(type));
    }

    /// Removes every listener (tests start from a clean bus).
    void ClearForTests() { allEventDic.clear(); }

    std::map<std::string, std::any> allEventDic;
};
