// Compiled by the tests on its own, once per case: case 0 is the right use of the event bus and
// must compile; every other case is a wrong listener or a wrong raise and must not
// (CMakeLists.txt, compile_fail_event_*).
#include "framework/GlobalEvent.h"

void UseTheBus(GlobalEvent& bus) {
#if WRONG_CASE == 0
    bus.AddEvent<eGlobalEvent::UI_ControlMenu_EnableFruiterButton>([](bool, int) {});
    bus.ExecutionEvent<eGlobalEvent::UI_ControlMenu_EnableFruiterButton>(true, 3);
#elif WRONG_CASE == 1
    // The listener of SetInteractiveData put on the fruit buttons: (int, int) for (bool, int).
    bus.AddEvent<eGlobalEvent::UI_ControlMenu_EnableFruiterButton>([](int, int) {});
#elif WRONG_CASE == 2
    // A listener that forgets the fruit tree's ID.
    bus.AddEvent<eGlobalEvent::UI_ControlMenu_EnableFruiterButton>([](bool) {});
#elif WRONG_CASE == 3
    // A raise with the arguments swapped.
    bus.ExecutionEvent<eGlobalEvent::UI_ControlMenu_EnableFruiterButton>(3, true);
#endif
}
