#pragma once
// The devices behind engine::Input, shared by its two source files: the open game controller
// and how window coordinates map to pixels. Not for use outside Input.

#include "engine/core/Math.h"

struct _SDL_GameController;

namespace engine::detail {

struct InputDevice {
    _SDL_GameController* controller = nullptr;  ///< The open SDL game controller, if any.
    int controllerId = -1;                      ///< Its joystick instance id.
    Vec2 windowUnits{0.0f};                     ///< Window size in the window system's units.
    Vec2 pixels{0.0f};                          ///< Window size in pixels.
};

/// The process's input devices.
InputDevice& TheInputDevice();

}  // namespace engine::detail
