#pragma once
// Turns pointer down and up on its control into parameterless callbacks (the fruit shaking
// window holds its button this way). The control needs a graphic that catches pointers.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "framework/CallBack.h"

class UIPointerHandler : public engine::Component,
                         public engine::PointerDownHandler,
                         public engine::PointerUpHandler {
  public:
    void OnPointerDown(engine::PointerEventData&) override {
        if (downCallBack) downCallBack();
    }
    void OnPointerUp(engine::PointerEventData&) override {
        if (upCallBack) upCallBack();
    }

    CallBack<> downCallBack;
    CallBack<> upCallBack;
};
