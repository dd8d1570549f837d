#pragma once
// The event bus from the player to the HUD: one listener per event kind, keyed by the kind's name.
// Each kind's arguments are fixed in EventArgs below, so a listener or a raise with other argument
// types does not compile (it used to be found only at run time, as a log line).
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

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

/// The argument types each event kind is raised with; `Listener` is the kind's callback type.
template <eGlobalEvent Kind>
struct EventArgs;

template <typename... Args>
struct EventArgsOf {
    using Listener = CallBack<Args...>;
    using Tuple = std::tuple<Args...>;
};

template <>
struct EventArgs<eGlobalEvent::UI_ControlMenu_EnableInteractiveButton> : EventArgsOf<bool> {};
template <>
struct EventArgs<eGlobalEvent::UI_ControlMenu_EnableNPCInteractive> : EventArgsOf<bool> {};
/// The character ID the talk button addresses.
template <>
struct EventArgs<eGlobalEvent::UI_ControlMenu_SetNPCInteractiveID> : EventArgsOf<int> {};
template <>
struct EventArgs<eGlobalEvent::UI_ControlMenu_EnableTipsInteractive> : EventArgsOf<bool> {};
template <>
struct EventArgs<eGlobalEvent::UI_ControlMenu_EnableAttackActive> : EventArgsOf<bool> {};
/// Whether the fruit buttons show, and the fruit tree's ID.
template <>
struct EventArgs<eGlobalEvent::UI_ControlMenu_EnableFruiterButton> : EventArgsOf<bool, int> {};
/// The interaction kind and the ID of the thing the context button acts on.
template <>
struct EventArgs<eGlobalEvent::UI_ControlMenu_SetInteractiveData> : EventArgsOf<int, int> {};

template <eGlobalEvent Kind>
using EventListener = typename EventArgs<Kind>::Listener;

namespace event_detail {

/// The parameter types (without references and const) of a call operator or function.
template <typename Signature>
struct Parameters {
    using Tuple = void;  // not a plain callable: a template or an overload set
};
template <typename R, typename... P>
struct Parameters<R(P...)> {
    using Tuple = std::tuple<std::remove_cvref_t<P>...>;
};
template <typename R, typename... P>
struct Parameters<R(P...) noexcept> : Parameters<R(P...)> {};
template <typename R, typename... P>
struct Parameters<R (*)(P...)> : Parameters<R(P...)> {};
template <typename R, typename... P>
struct Parameters<R (*)(P...) noexcept> : Parameters<R(P...)> {};
template <typename C, typename R, typename... P>
struct Parameters<R (C::*)(P...)> : Parameters<R(P...)> {};
template <typename C, typename R, typename... P>
struct Parameters<R (C::*)(P...) const> : Parameters<R(P...)> {};
template <typename C, typename R, typename... P>
struct Parameters<R (C::*)(P...) noexcept> : Parameters<R(P...)> {};
template <typename C, typename R, typename... P>
struct Parameters<R (C::*)(P...) const noexcept> : Parameters<R(P...)> {};

template <typename F>
struct ListenerParameters : Parameters<F> {};
template <typename F>
requires std::is_class_v<F> && requires {
    &F::operator();
}
struct ListenerParameters<F> : Parameters<decltype(&F::operator())> {};

}  // namespace event_detail

/// True when `F` takes exactly the kind's arguments (by value or const reference): a listener
/// of (int, int) for a (bool, int) kind is refused although the call would convert.
template <typename F, eGlobalEvent Kind>
concept ListenerOf =
    std::is_same_v < typename event_detail::ListenerParameters<std::remove_cvref_t<F>>::Tuple,
typename EventArgs<Kind>::Tuple > &&std::is_constructible_v<EventListener<Kind>, F>;

/// True when the values raised are exactly the kind's argument types.
template <eGlobalEvent Kind, typename... Given>
concept RaisedAs = std::is_same_v < std::tuple<std::remove_cvref_t<Given>...>,
typename EventArgs<Kind>::Tuple > ;

class GlobalEvent {
  public:
    /// A stored listener: one of the callback types the event kinds use.
    using AnyListener =
        std::variant<CallBack<>, CallBack<bool>, CallBack<int>, CallBack<int, int>, CallBack<bool, int>>;

    /// The single bus, created on first use.
    static GlobalEvent& Ins();

    /// Stores `callBack` under the key of `Kind`, replacing any earlier listener.
    template <eGlobalEvent Kind, ListenerOf<Kind> F>
    void AddListen(F&& callBack) {
        allEventDic[EventKey(Kind)] = EventListener<Kind>(std::forward<F>(callBack));
    }

    /// Registers the listener of `Kind`: `AddEvent<eGlobalEvent::X>([](bool active) {...})`.
    template <eGlobalEvent Kind, ListenerOf<Kind> F>
    void AddEvent(F&& callback) {
        AddListen<Kind>(std::forward<F>(callback));
    }

    /// Calls the listener of `Kind` with the arguments, synchronously, if one is stored.
    template <eGlobalEvent Kind, typename... Args>
    requires RaisedAs<Kind, Args...>
    void ExecutionEvent(const Args&... args) {
        auto it = allEventDic.find(EventKey(Kind));
        if (it == allEventDic.end()) return;
        // AddListen stores only the kind's own listener type.
        if (auto* fn = std::get_if<EventListener<Kind>>(&it->second); fn && *fn) (*fn)(args...);
    }

    std::map<std::string, AnyListener> allEventDic;
};
