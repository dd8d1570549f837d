// The event bus: each kind takes the arguments of its own row, checked when the code is compiled;
// a raise reaches the kind's one listener, synchronously, and finds nothing before registration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/GlobalEvent.h"
#include "support/CleanEventBus.h"

namespace {

using enum eGlobalEvent;

template <eGlobalEvent Kind, typename F>
constexpr bool kAccepts = requires(GlobalEvent& bus, F f) {
    bus.AddEvent<Kind>(f);
};

template <eGlobalEvent Kind, typename... Args>
constexpr bool kRaises = requires(GlobalEvent& bus, Args... args) {
    bus.ExecutionEvent<Kind>(args...);
};

// Each kind accepts a listener of exactly its arguments, by value or const reference, as a lambda,
// a CallBack or a function.
static_assert(kAccepts<UI_ControlMenu_EnableInteractiveButton, decltype([](bool) {})>);
static_assert(kAccepts<UI_ControlMenu_EnableNPCInteractive, CallBack<bool>>);
static_assert(kAccepts<UI_ControlMenu_SetNPCInteractiveID, decltype([](const int&) {})>);
static_assert(kAccepts<UI_ControlMenu_EnableTipsInteractive, void (*)(bool)>);
static_assert(kAccepts<UI_ControlMenu_EnableAttackActive, decltype([](bool) mutable {})>);
static_assert(kAccepts<UI_ControlMenu_EnableFruiterButton, decltype([](bool, int) {})>);
static_assert(kAccepts<UI_ControlMenu_SetInteractiveData, decltype([](int, int) {})>);

// A listener of another kind's arguments is refused, also where the call would convert.
static_assert(!kAccepts<UI_ControlMenu_EnableFruiterButton, decltype([](int, int) {})>);
static_assert(!kAccepts<UI_ControlMenu_SetInteractiveData, decltype([](bool, int) {})>);
static_assert(!kAccepts<UI_ControlMenu_SetNPCInteractiveID, decltype([](bool) {})>);
static_assert(!kAccepts<UI_ControlMenu_EnableAttackActive, decltype([](int) {})>);
static_assert(!kAccepts<UI_ControlMenu_EnableAttackActive, CallBack<int>>);
static_assert(!kAccepts<UI_ControlMenu_EnableInteractiveButton, decltype([] {})>);
static_assert(!kAccepts<UI_ControlMenu_EnableInteractiveButton, decltype([](bool, int) {})>);
static_assert(!kAccepts<UI_ControlMenu_EnableFruiterButton, decltype([](bool) {})>);
static_assert(!kAccepts<UI_ControlMenu_SetNPCInteractiveID, decltype([](std::string) {})>);
// A listener for any arguments names none, so it cannot be checked and is refused.
static_assert(!kAccepts<UI_ControlMenu_EnableAttackActive, decltype([](auto) {})>);
// Taking the argument by modifiable reference cannot be called with a value.
static_assert(!kAccepts<UI_ControlMenu_SetNPCInteractiveID, decltype([](int&) {})>);

// A raise passes exactly the kind's arguments.
static_assert(kRaises<UI_ControlMenu_EnableAttackActive, bool>);
static_assert(kRaises<UI_ControlMenu_SetNPCInteractiveID, const int&>);
static_assert(kRaises<UI_ControlMenu_EnableFruiterButton, bool, int>);
static_assert(kRaises<UI_ControlMenu_SetInteractiveData, int, int>);
static_assert(!kRaises<UI_ControlMenu_EnableAttackActive, int>);
static_assert(!kRaises<UI_ControlMenu_EnableAttackActive>);
static_assert(!kRaises<UI_ControlMenu_SetNPCInteractiveID, long>);
static_assert(!kRaises<UI_ControlMenu_SetNPCInteractiveID, int, int>);
static_assert(!kRaises<UI_ControlMenu_EnableFruiterButton, int, bool>);
static_assert(!kRaises<UI_ControlMenu_EnableFruiterButton, int, int>);
static_assert(!kRaises<UI_ControlMenu_SetInteractiveData, bool, int>);

class GlobalEventTest : public ::testing::Test {
  protected:
    CleanEventBus cleanBus;
    GlobalEvent& bus = GlobalEvent::Ins();
    std::vector<std::string> heard;
};

TEST_F(GlobalEventTest, RaisingWithoutListenerDoesNothing) {
    bus.ExecutionEvent<UI_ControlMenu_EnableFruiterButton>(true, 3);
    EXPECT_TRUE(bus.allEventDic.empty());
}

TEST_F(GlobalEventTest, ListenerHearsItsKindOnlyBeforeTheRaiseReturns) {
    bus.AddEvent<UI_ControlMenu_EnableFruiterButton>([this](bool on, int id) {
        heard.push_back("fruit " + std::to_string(on) + " " + std::to_string(id));
    });
    bus.AddEvent<UI_ControlMenu_SetInteractiveData>([this](int type, int id) {
        heard.push_back("data " + std::to_string(type) + " " + std::to_string(id));
    });

    bus.ExecutionEvent<UI_ControlMenu_SetInteractiveData>(4, 17);
    EXPECT_EQ(heard, std::vector<std::string>{"data 4 17"});
    bus.ExecutionEvent<UI_ControlMenu_EnableFruiterButton>(false, -1);
    EXPECT_EQ(heard, (std::vector<std::string>{"data 4 17", "fruit 0 -1"}));
    // Kinds of the same arguments keep apart.
    bus.ExecutionEvent<UI_ControlMenu_EnableAttackActive>(true);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(GlobalEventTest, NewListenerReplacesTheOldUnderTheKindsName) {
    bus.AddEvent<UI_ControlMenu_EnableAttackActive>([this](bool) { heard.push_back("first"); });
    bus.AddListen<UI_ControlMenu_EnableAttackActive>([this](bool) { heard.push_back("second"); });
    bus.ExecutionEvent<UI_ControlMenu_EnableAttackActive>(true);

    EXPECT_EQ(heard, std::vector<std::string>{"second"});
    ASSERT_EQ(bus.allEventDic.size(), 1u);
    EXPECT_EQ(bus.allEventDic.begin()->first, "UI_ControlMenu_EnableAttackActive");
}

TEST_F(GlobalEventTest, EmptyCallBackIsStoredButNotCalled) {
    bus.AddEvent<UI_ControlMenu_SetNPCInteractiveID>(CallBack<int>{});
    bus.ExecutionEvent<UI_ControlMenu_SetNPCInteractiveID>(5);
    EXPECT_EQ(bus.allEventDic.count("UI_ControlMenu_SetNPCInteractiveID"), 1u);
}

}  // namespace
