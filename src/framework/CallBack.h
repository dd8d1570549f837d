#pragma once
// Listener type of the event bus, the start callback and the reward callback of adverts:
// CallBack<> takes nothing, CallBack<A> one argument, CallBack<A, B> two.
#include <functional>

template <typename... Args>
using CallBack = std::function<void(Args...)>;
