#pragma once
// The player event hub: the one place where the player's components meet. It holds
//  - values (health, the current weapon's name and ammunition) that components provide and read,
//  - activities (reload, jump, crouch, zoom, dead, run) that start and stop under conditions,
//  - attempts (fire, next weapon, previous weapon) that succeed when every handler agrees,
//  - and the gameplay-input permission.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace framework {

/// A value owned by one component (the provider) and read by others. Without a provider it
/// keeps its own copy.
template <typename T>
class HubValue {
public:
    /// The current value.
    T Get() const { return getter_ ? getter_() : stored_; }
    /// Sets the value through the provider (or the own copy).
    void Set(const T& v) {
        if (setter_) {
            setter_(v);
        } else {
            stored_ = v;
        }
    }
    /// Makes a component the provider; pass empty functions to withdraw it.
    void Provide(std::function<T()> getter, std::function<void(const T&)> setter = {}) {
        getter_ = std::move(getter);
        setter_ = std::move(setter);
    }

private:
    T stored_{};
    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
};

/// Something the player does for a while. It starts only when every start condition holds and
/// stops only when every stop condition holds; listeners hear each start and stop.
class Activity {
public:
    explicit Activity(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    /// True while the activity runs.
    bool Active() const { return active_; }
    /// Starts the activity when it is not running and every start condition holds.
    bool TryStart();
    /// Stops the activity when it is running and every stop condition holds.
    bool TryStop();
    /// Starts or stops it without asking the conditions (death, revival, scene set-up).
    void Start();
    void Stop();

    /// Adds a condition that must hold for a start; returns an id for RemoveCondition.
    int AddStartCondition(std::function<bool()> condition);
    /// Adds a condition that must hold for a stop.
    int AddStopCondition(std::function<bool()> condition);
    void RemoveCondition(int id);

    /// Seconds of game time since the activity last started.
    float ActiveTime() const;

    engine::Event<> onStart;
    engine::Event<> onStop;

private:
    struct Condition {
        int id;
        bool forStart;
        std::function<bool()> check;
    };
    bool AllHold(bool forStart) const;

    std::string name_;
    bool active_ = false;
    double startedAt_ = 0.0;
    std::vector<Condition> conditions_;
    int nextId_ = 0;
};

/// Something the player tries once (fire, change weapon). Each handler answers whether it
/// succeeded; the attempt succeeds when there is a handler and all of them succeeded.
class Attempt {
public:
    explicit Attempt(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    /// Asks every handler; true when at least one handled it and none refused.
    bool Try();
    /// Adds a handler; returns an id for RemoveHandler.
    int AddHandler(std::function<bool()> handler);
    void RemoveHandler(int id);

private:
    struct Handler {
        int id;
        std::function<bool()> fn;
        bool removed;
    };
    std::string name_;
    // A deque keeps handlers in place when one is added during a try; removals wait until no
    // try is under way.
    std::deque<Handler> handlers_;
    int nextId_ = 0;
    int trying_ = 0;
};

class PlayerEventHub final : public engine::Component {
    ORLO_COMPONENT(PlayerEventHub)
public:
    HubValue<float> Health;
    HubValue<float> MaxHealth;
    HubValue<std::string> CurrentWeaponName;
    /// Units loaded in the weapon in hand.
    HubValue<int> CurrentWeaponAmmoCount;
    /// Units of the weapon's ammunition in reserve.
    HubValue<int> CurrentWeaponClipCount;

    Activity Reload{"Reload"};
    Activity Jump{"Jump"};
    Activity QXCrouch{"QXCrouch"};
    Activity Zoom{"Zoom"};
    Activity Dead{"Dead"};
    Activity Run{"Run"};

    Attempt Fire{"Fire"};
    Attempt SetNextWeapon{"SetNextWeapon"};
    Attempt SetPrevWeapon{"SetPrevWeapon"};

    /// Whether the player's controls may move, look and shoot.
    bool AllowGameplayInput() const { return allowGameplayInput_; }
    void SetAllowGameplayInput(bool allow) { allowGameplayInput_ = allow; }

    /// The hub of the object or its nearest ancestor, or null.
    static PlayerEventHub* Of(engine::GameObject& object);

private:
    bool allowGameplayInput_ = true;
};

}  // namespace framework
