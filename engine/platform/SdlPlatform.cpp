#include "engine/platform/SdlPlatform.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/core/Log.h"
#include "engine/platform/FrontEnd.h"
#include "engine/render/SdlDrawDevice.h"

namespace engine {

namespace {

constexpr double kTargetFrame = 1.0 / 60.0;
// The longest step the game is told of: after a stall of 2 s it advances by 0.1 s.
constexpr float kMaxFrame = 0.1f;

// Letters and digits are mapped by distance, so Key must keep A to Z and Num0 to Num9 in unbroken
// order: SDLK_c is 2 past SDLK_a and gives Key::A + 2. On false, out is left unset and the caller
// must not read it.
bool MapKey(SDL_Keycode k, Key& out) {
    if (k >= SDLK_a && k <= SDLK_z) {
        out = static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
        return true;
    }
    if (k >= SDLK_0 && k <= SDLK_9) {
        out = static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
        return true;
    }
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) {
        out = static_cast<Key>(static_cast<int>(Key::Num1) + (k - SDLK_KP_1));
        return true;
    }
    switch (k) {
        case SDLK_LEFT:
            out = Key::Left;
            return true;
        case SDLK_RIGHT:
            out = Key::Right;
            return true;
        case SDLK_UP:
            out = Key::Up;
            return true;
        case SDLK_DOWN:
            out = Key::Down;
            return true;
        case SDLK_ESCAPE:
            out = Key::Escape;
            return true;
        case SDLK_F11:
            out = Key::F11;
            return true;
        case SDLK_SPACE:
            out = Key::Space;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            out = Key::Enter;
            return true;
        case SDLK_TAB:
            out = Key::Tab;
            return true;
        case SDLK_BACKSPACE:
            out = Key::Backspace;
            return true;
        // SDL numbers keypad 0 after keypad 9, so it cannot join the range above.
        case SDLK_KP_0:
            out = Key::Num0;
            return true;
        default:
            return false;
    }
}

/// The key a gamepad button stands for, so that every key shortcut works from the pad.
bool MapPadButton(Uint8 b, Key& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            out = Key::Space;  // the context action, catch, next, confirm
            return true;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START:
            out = Key::Escape;  // close the top window, or the settings
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = Key::F;  // attack
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = Key::B;  // backpack
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = Key::T;  // talk
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = Key::R;  // read
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = Key::Q;  // shake
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = Key::Left;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = Key::Right;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = Key::Up;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = Key::Down;
            return true;
        default:
            return false;
    }
}

/// The left stick as a direction with y up; (0, 0) inside the dead zone.
Vec2 ReadStick(SDL_GameController* pad) {
    constexpr float kDeadZone = 0.3f;
    // SDL's stick axis grows downwards, hence the minus sign on y.
    const Vec2 v{SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX) / 32767.f,
                 -SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY) / 32767.f};
    // The dead zone is a circle, measured on both axes together: (0.2, 0.2) has length 0.28 and
    // counts as rest, (0.3, 0.1) has 0.32 and passes unchanged.
    return v.Length() < kDeadZone ? Vec2{} : v;
}

// Other buttons, such as the side ones, give false and are dropped by the caller.
bool MapButton(Uint8 b, MouseButton& out) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            out = MouseButton::Left;
            return true;
        case SDL_BUTTON_RIGHT:
            out = MouseButton::Right;
            return true;
        case SDL_BUTTON_MIDDLE:
            out = MouseButton::Middle;
            return true;
        default:
            return false;
    }
}

// At least 64 by 64 units must lie on one single display; parts on two displays are not added up.
// A 1280 wide window at x = -1250 shows only 30 on a display that starts at 0, so that display
// does not count.
bool OnSomeDisplay(const SDL_Rect& window) {
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect bounds, overlap;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &overlap) &&
            overlap.w >= 64 && overlap.h >= 64)
            return true;
    }
    return false;
}

}  // namespace

SdlPlatform::SdlPlatform(FrontEnd& front, WindowOptions options)
    : front_(front), options_(std::move(options)) {}

SdlPlatform::~SdlPlatform() {
    if (stats_.Frames() > 0) Log::Info(stats_.Summary());
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    device_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoStarted_ = false;
    }
}

bool SdlPlatform::videoStarted_ = false;

bool SdlPlatform::StartVideo(std::string& error) {
    if (videoStarted_) return true;
    // SDL works out the processor's features on first use, without a lock: two threads asking at
    // once can leave it sure there is no SSE2 for the whole run, and then it has no sample
    // converter and loads no sound ("No conversion from source format to float available", in
    // about one start in fifteen). Asked here, before the first thread starts.
    SDL_HasSSE2();
    // Touches arrive as touches; the mouse as the mouse. Neither pretends to be the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SIGINT and SIGTERM belong to the loop, which ends with the quit notification.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The software renderer's frames go straight to the window (shared memory on X11): SDL would
    // otherwise hand each one to an OpenGL renderer, which on a processor rasteriser costs more
    // than drawing the frame did (and loading the driver delays the first frame).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const char* noDisplay = "no display can be opened";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string(noDisplay) + " (" + SDL_GetError() + "); run with --headless to play without one";
        return false;
    }
    // SDL falls back to drivers that show nothing; unless asked for by name they mean "no display".
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = std::string(noDisplay) + " (only SDL's '" + name +
                "' video driver is available; is DISPLAY or "
                "WAYLAND_DISPLAY set?); run with --headless to play without one";
        return false;
    }
    videoStarted_ = true;
    return true;
}

bool SdlPlatform::Open(std::string& error) {
    if (!StartVideo(error)) return false;
    sdlStarted_ = true;
    const char* noDisplay = "no display can be opened";
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    // A gamepad is welcome but never required: without the subsystem the game simply has none.
    padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!padsStarted_) Log::Info(std::string("no gamepad support: ") + SDL_GetError());
#ifdef __EMSCRIPTEN__
    // In a page the window is the canvas, sized in CSS pixels: a phone's three device pixels to
    // one would draw nine times the pixels, with the HUD laid out as at that window size anyway.
    Uint32 flags = SDL_WINDOW_RESIZABLE;
#else
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int w = options_.width > 0 ? options_.width : 1280, h = options_.height > 0 ? options_.height : 720;
    // A remembered place is used only while some display still shows part of the window.
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (options_.placed && OnSomeDisplay(SDL_Rect{options_.x, options_.y, w, h})) {
        x = options_.x;
        y = options_.y;
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), x, y, w, h, flags);
    if (!window_) {
        error = std::string(noDisplay) + ": cannot open a window (" + SDL_GetError() +
                "); run with --headless to play without one";
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    windowed_ = options_;
    windowed_.width = w;
    windowed_.height = h;
    if (!options_.fullscreen) windowed_ = CurrentWindow();
    const char* renderDriver = std::getenv("SDL_RENDER_DRIVER");
    const bool automatic = options_.renderer == RendererOption::Automatic && !(renderDriver && *renderDriver);
    const RendererPlan plan =
        PlanRenderer(options_.renderer, renderDriver, !automatic || GraphicsDevicePresent());
    device_ = SdlDrawDevice::ForWindow(window_, plan, error);
    if (!device_) return false;
    SyncScreenSize();
    front_.screen().fullscreen = options_.fullscreen;
    lastFrameCounter_ = frameStartCounter_ = SDL_GetPerformanceCounter();
    Log::Info("window " + std::to_string(front_.screen().width) + "x" +
              std::to_string(front_.screen().height) + " on the " + name + " video driver, " +
              device_->RendererName() + " renderer (" + device_->RendererReason() + ")");
    return true;
}

std::string SdlPlatform::RendererName() const {
    return device_ ? device_->RendererName() : "";
}

// Call it after anything that may change the drawing area. The size is in renderer pixels, the
// unit of the screen and of all input positions.
void SdlPlatform::SyncScreenSize() {
    if (!device_) return;
    device_->RefreshSize();
    front_.SetScreenSize(device_->Width(), device_->Height());
}

bool SdlPlatform::IsFullscreen() const {
    return window_ &&
           (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

// In fullscreen only the flag is fresh, and size and place stay those of the last windowed state:
// a 1280x720 window made fullscreen on a 1920x1080 display still reports 1280x720.
WindowOptions SdlPlatform::CurrentWindow() const {
    WindowOptions now = windowed_;
    if (!window_) return now;
    now.fullscreen = IsFullscreen();
    if (now.fullscreen) return now;
    SDL_GetWindowSize(window_, &now.width, &now.height);
    SDL_GetWindowPosition(window_, &now.x, &now.y);
    // Marks x and y as real, so that an Open given these options tries them instead of centring.
    now.placed = true;
    return now;
}

void SdlPlatform::ToggleFullscreen() {
    if (!window_) return;
    const bool to = !IsFullscreen();
    // Must be read before the switch; afterwards the window would report the size of the display.
    if (to) windowed_ = CurrentWindow();
    if (SDL_SetWindowFullscreen(window_, to ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error(std::string("cannot switch fullscreen: ") + SDL_GetError());
        // The window stayed as it was, so the screen's flag is left alone too.
        return;
    }
    front_.screen().fullscreen = to;
    SyncScreenSize();
}

// Turns SDL's finger ids into small numbers that stay the same while the finger is down. Without
// create, an unknown finger gives -1, which callers take as "ignore this event".
int SdlPlatform::FingerFor(int64_t sdlFinger, bool create) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest number no finger holds, like a phone.
    std::set<int> used;
    // With 0, 1 and 2 held, lifting 1 frees it, and the next finger down becomes 1 again.
    for (auto& [k, v] : fingers_) used.insert(v);
    int id = 0;
    while (used.count(id)) ++id;
    fingers_[sdlFinger] = id;
    return id;
}

// Empties SDL's queue. Keys, pointers and pads go into the front end's Input, while focus and
// pause changes are appended to events; quit is only ever set to true here, so the caller must
// clear it beforehand.
void SdlPlatform::PumpEvents(std::vector<AppEvent>& events, bool& quit) {
    Input& input = front_.input();
    const float W = static_cast<float>(front_.screen().width), H = static_cast<float>(front_.screen().height);
    // Mouse positions come in window points; the screen is in renderer pixels (high-DPI).
    int ww = 1, wh = 1;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    // A window 1280 points wide on 2560 pixels gives mx = 2, so a mouse at x = 100 lands at 200.
    // The tests keep a zero window size from dividing.
    const float mx = ww > 0 ? W / ww : 1.f, my = wh > 0 ? H / wh : 1.f;
    auto setFocus = [&](bool on) {
        // SDL can report the same state more than once; only a real change reaches the game.
        if (on == focused_) return;
        focused_ = on;
        if (!on) {
            // What was held is let go without a click: the press did not end on purpose.
            front_.events().CancelAll();
            input.ReleaseAll();
            // A finger still resting on the glass loses its number, so its later moves and its
            // lift find none and are skipped.
            fingers_.clear();
        }
        events.push_back({AppEventKind::Focus, on});
    };
    // Minimized and hidden can both arrive for one action, so this too reports changes only. While
    // paused_ is set, EndFrame draws nothing.
    auto setPause = [&](bool on) {
        if (on == paused_) return;
        paused_ = on;
        events.push_back({AppEventKind::Pause, on});
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                setPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                setPause(false);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        setFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        setFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        setPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        setPause(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        // One resize can send both events; the second merely sets the same size
                        // again.
                        SyncScreenSize();
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        quit = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                Key k;
                if (!MapKey(e.key.keysym.sym, k)) break;
                // The system's key repeat is dropped: a held key is one press, and a held F11 does
                // not flip fullscreen back and forth.
                if (e.type == SDL_KEYDOWN && e.key.repeat) break;
                input.PushKey(k, e.type == SDL_KEYDOWN);
                if (k == Key::F11 && e.type == SDL_KEYDOWN) ToggleFullscreen();
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // SDL counts y from the top, the game from the bottom: with H = 720 and my = 1, y
                // = 100 becomes 620.
                input.PushMouseMove({e.motion.x * mx, H - e.motion.y * my});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                MouseButton b;
                if (!MapButton(e.button.button, b)) break;
                // The position goes in before the button, so the press or release happens where
                // the event says even if no motion event came first.
                input.PushMouseMove({e.button.x * mx, H - e.button.y * my});
                input.PushMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // Hot-plugged (and the pads already there at start, which SDL announces too).
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    // The added event carries a device index, but the removed and axis events
                    // carry the instance id, so pads_ has to be keyed by the latter.
                    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                    if (pads_.count(id)) {
                        // The pad was already open. SDL counts opens of one device, so this close
                        // only undoes the extra one, and the pad in the map stays usable.
                        SDL_GameControllerClose(pad);
                    } else {
                        pads_[id] = pad;
                        const char* name = SDL_GameControllerName(pad);
                        Log::Info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
                    }
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED: {
                auto it = pads_.find(e.cdevice.which);
                if (it == pads_.end()) break;
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                Log::Info("gamepad disconnected");
                // Whatever it held is let go, or the player would walk on forever.
                input.PushPadStick({});
                // No record is kept here of which buttons were down, so a release is sent for each
                // one that maps to a key.
                for (Uint8 b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
                    Key k;
                    if (MapPadButton(b, k)) input.PushPadKey(k, false);
                }
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                Key k;
                if (MapPadButton(e.cbutton.button, k))
                    input.PushPadKey(k, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                // Only the left stick steers; triggers and the right stick are ignored.
                if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
                    break;
                auto it = pads_.find(e.caxis.which);
                // An axis event tells of one axis only, so both are read from the pad to get a
                // whole direction.
                if (it != pads_.end()) input.PushPadStick(ReadStick(it->second));
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Touch positions run from 0 to 1 across the window, so they need no
                // point-to-pixel scale: (0.25, 0.75) on 1280x720 is (320, 180) after the flip of
                // y.
                const Vec2 p{e.tfinger.x * W, (1 - e.tfinger.y) * H};
                const int64_t f = static_cast<int64_t>(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) {
                    input.PushTouchDown(FingerFor(f, true), p);
                } else if (e.type == SDL_FINGERMOTION) {
                    const int id = FingerFor(f, false);
                    if (id >= 0) input.PushTouchMove(id, p);
                } else {
                    const int id = FingerFor(f, false);
                    if (id >= 0) input.PushTouchUp(id, p);
                    // The number is freed only after the lift has been pushed under it.
                    fingers_.erase(f);
                }
                break;
            }
            default:
                break;
        }
    }
}

// Returns the time since the last call, at most kMaxFrame, and marks the start of the new frame.
// Call it once per frame: a second call would restart the measurement.
float SdlPlatform::NextFrameSeconds() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double seconds = static_cast<double>(now - lastFrameCounter_) / SDL_GetPerformanceFrequency();
    lastFrameCounter_ = now;
    frameStartCounter_ = now;
    // A clock that has not moved on gives a normal frame instead of a step of zero.
    if (seconds <= 0) return static_cast<float>(kTargetFrame);
    return std::min(static_cast<float>(seconds), kMaxFrame);
}

void SdlPlatform::Pace() {
    // In a page the browser's animation frames pace the loop, and a wait on its thread would spin.
#ifndef __EMSCRIPTEN__
    // Vsync usually does the waiting; this caps fast screens (and renderers without vsync) at 60.
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const double elapsed = (SDL_GetPerformanceCounter() - frameStartCounter_) / freq;
    const double left = kTargetFrame - elapsed;
    if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
#endif
}

// A paused game is neither drawn nor counted in the figures, but it is still paced, so the loop
// does not spin at full speed.
void SdlPlatform::EndFrame(Scene& scene) {
    if (!device_) return;
    if (!paused_) {
        front_.renderer().Render(scene, *device_);
        // Taken before Pace, so that its sleep is not counted as work.
        const double work = static_cast<double>(SDL_GetPerformanceCounter() - frameStartCounter_) /
                            static_cast<double>(SDL_GetPerformanceFrequency());
        stats_.FrameDrawn(work);
        if (stats_.Frames() == 1)
            Log::Info("first frame drawn " + std::to_string(std::lround(stats_.FirstFrameSeconds() * 1000)) +
                      " ms after the start");
        if (afterFirstFrame_) {
            std::function<void()> work = std::move(afterFirstFrame_);
            // Moved out and cleared before the call, so it runs once, and a callback set by the
            // work itself is kept for the next drawn frame.
            afterFirstFrame_ = nullptr;
            work();
        }
    }
    Pace();
}

// Draws one extra frame at once to get the picture; that frame is not counted in stats_.
bool SdlPlatform::SaveScreenshot(const std::string& path, std::string& error) {
    if (!device_) {
        error = "the window is not open, so there is no screenshot to save";
        return false;
    }
    device_->SavePng(path, error);  // taken at the End of the next drawn frame
    front_.renderer().Render(front_.scene(), *device_);
    // Whether the file was written is known only after Render, so success is judged by the capture
    // error and not by what SavePng returned.
    if (!device_->LastCaptureError().empty()) {
        error = device_->LastCaptureError();
        return false;
    }
    return true;
}

}  // namespace engine
