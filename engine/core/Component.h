#pragma once
// Base of every behaviour attached to a scene object. The engine calls, in this order:
// Awake (when the object is first active), OnEnable (each activation), Start (once, before the
// first Update), Update and LateUpdate (each frame), OnDisable (each deactivation) and
// OnDestroy. A component class declares ORLO_COMPONENT(Class) in its body and
// ORLO_DEFINE_COMPONENT(Class) in its .cpp file; its layer's install step lists it, so that
// content finds it by name. The frame calls Update, LateUpdate and the application events only
// on components whose class overrides them (found when the type record is made), in the order
// the components were added.

#include "engine/core/Message.h"
#include "engine/core/Name.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;
class Collider;
struct ComponentType;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    /// The object this component is attached to.
    GameObject& gameObject() const { return *owner_; }
    /// The object's transform.
    Transform& transform() const;
    /// The object's name.
    const std::string& name() const;
    /// True when the object's tag equals `tag`.
    bool CompareTag(std::string_view tag) const;

    /// Whether the component takes part in the frame (Update, LateUpdate) while its object is active.
    bool enabled() const { return enabled_; }
    /// Enables or disables the component, calling OnEnable or OnDisable when that changes.
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }

    /// A component of type T on the same object, or null.
    template <typename T>
    T* GetComponent() const;

    /// Starts a timed sequence under a name (see Sequence.h); returns its id, 0 when refused.
    uint64_t StartSequence(std::string_view name, Sequence sequence);
    /// Stops this component's sequences started under `name`.
    void StopSequence(std::string_view name);
    /// Stops every sequence of this component.
    void StopAllSequences();
    /// True while a sequence of this component started under `name` runs.
    bool IsSequenceRunning(std::string_view name) const;

    /// Calls `fn` after `delay` seconds of game time (cancelled by CancelInvoke or destruction).
    void Invoke(std::string_view name, std::function<void()> fn, float delay);
    /// Cancels pending invokes under `name`.
    void CancelInvoke(std::string_view name);
    /// Cancels every pending invoke of this component.
    void CancelInvoke();
    /// True while an invoke under `name` is pending.
    bool IsInvoking(std::string_view name) const;

    /// The registered type of this component (name, fields, messages).
    virtual const ComponentType& Type() const = 0;

    // Engine callbacks; override what the component needs.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    /// Called after the component's fields were loaded from content or copied from a template.
    virtual void OnFieldsLoaded() {}

private:
    friend class GameObject;
    friend class World;
    friend class SequenceScheduler;

    GameObject* owner_ = nullptr;
    uint32_t callSlots_[3] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};  // indexes in the world's call lists
    uint32_t sequenceCount_ = 0;
    bool registered_ = false;  // counted and listed by the world
    bool enabled_ = true;
    bool live_ = false;        // OnEnable called and OnDisable not yet
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
};

}  // namespace engine

#define ORLO_COMPONENT(Class)                                       \
public:                                                             \
    static const ::engine::ComponentType& StaticType();             \
    const ::engine::ComponentType& Type() const override;           \
                                                                    \
private:
