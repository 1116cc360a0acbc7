#pragma once
// Pointer input for the UI, and presses by path for tests and the bot.
//
// The app feeds every finger and the mouse through PointerDown / PointerMove / PointerUp
// (screen pixels, y up, origin lower-left; see Layout.h). A pointer that goes down on a
// graphic with raycastTarget belongs to the UI until it goes up: the topmost such graphic
// (canvas sorting order, then hierarchy order, later siblings on top) takes it, and the
// nearest enabled PointerTarget on that graphic's object or above it receives the down, the
// moves and the up. The functions return whether the UI holds the pointer; pointers the UI
// did not take are the game's (look and move controls that are not widgets themselves).
// Events are handled at once, on the calling thread (the main thread).
//
// Press("GameUi/PauseBtn") taps a widget the way a finger would: it checks the widget, then
// sends a down and an up at the centre of its rectangle through the same hit test, so a
// widget covered by another is not pressed (the covering one gets the tap).

#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace engine {
class GameObject;
}

namespace engine::ui {

class PointerTarget;

/// Pointer id used by scripted presses; real input uses other ids.
inline constexpr int kScriptedPointerId = 0x7FFF0000;
/// Pointers held at once; further downs are taken but not tracked (and logged).
inline constexpr int kMaxPointers = 16;

/// A pointer went down. True when the UI took it.
bool PointerDown(int pointerId, Vec2 screenPosition);
/// A pointer moved. True when the UI holds it.
bool PointerMove(int pointerId, Vec2 screenPosition);
/// A pointer went up. True when the UI held it (a click may have followed).
bool PointerUp(int pointerId, Vec2 screenPosition);
/// Releases a held pointer without a click (focus lost, a touch cancelled by the system).
void CancelPointer(int pointerId);
/// Releases every held pointer without a click.
void CancelAllPointers();
/// True while the UI holds the pointer.
bool IsPointerHeld(int pointerId);

/// The object of the topmost graphic that can take a hit at the point, or null.
GameObject* RaycastTopmost(Vec2 screenPosition);
/// The target a pointer going down at the point would reach, or null.
PointerTarget* TargetAt(Vec2 screenPosition);

/// Result of a scripted press.
enum class PressResult {
    Pressed,          ///< the widget got the tap
    NotFound,         ///< no object at that path in the loaded scenes
    Inactive,         ///< the object, a parent, or its widget component is switched off
    NotPressable,     ///< no widget there (nothing takes pointers), or no rectangle to aim at
    NotInteractable,  ///< the widget is not interactable (itself or through a CanvasGroup)
    Offscreen,        ///< the centre of its rectangle is outside the screen
    Blocked,          ///< the tap went to something else on top (or through to nothing)
};
/// The result's name, for log lines and test messages.
std::string_view ToString(PressResult r);

/// Finds an object by a path of names in the loaded scenes ("GameUi/PauseBtn"): the first
/// name is a root object, or failing that any object of that name, and the rest are children
/// by name. Inactive objects are found too; an active match is preferred. Null when none.
GameObject* FindByPath(std::string_view path);
/// The centre of the object's rectangle on screen, when it is laid out on an overlay canvas.
std::optional<Vec2> ScreenCenter(const GameObject& object);
/// Taps the widget at `path` through the pointer route (see above).
PressResult Press(std::string_view path);
/// Taps the widget on `widget` (or the nearest one above it) through the pointer route.
PressResult Press(GameObject& widget);

/// What a scripted pointer (kScriptedPointerId) did, for input recordings.
enum class ScriptedPointerAction : uint8_t { Down, Move, Up, Cancel };
/// Called for every down, move, up and cancel of the scripted pointer, before it is handled;
/// an empty function stops the calls. Input recordings use it: the bot taps the UI this way.
void SetScriptedPointerObserver(std::function<void(ScriptedPointerAction, Vec2)> observer);

/// Forgets every held pointer without telling the targets (a fresh UI, for ui::Reset).
void ResetPointers();

}  // namespace engine::ui
