#pragma once
// The event bus is one object for the whole test program, and its listeners stay until replaced:
// a fixture holding a CleanEventBus starts with no listener and leaves none behind (a listener
// capturing a finished test's recorder would otherwise be called by the next test's player).
#include "framework/GlobalEvent.h"

class CleanEventBus {
  public:
    CleanEventBus() { GlobalEvent::Ins().allEventDic.clear(); }
    ~CleanEventBus() { GlobalEvent::Ins().allEventDic.clear(); }
    CleanEventBus(const CleanEventBus&) = delete;
    CleanEventBus& operator=(const CleanEventBus&) = delete;
};
