#pragma once
// Every scene object and component is an Object with a generational handle. Code that keeps a
// reference across frames holds a Ref<T>, which reads as null once its target is gone.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

/// Slot index and generation of a live object; index 0 is the null handle.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool IsNull() const { return index == 0; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

class Object;

/// The process-wide slot table that resolves handles. Main thread only.
class ObjectRegistry {
public:
    ObjectRegistry();

    /// Gives the object a fresh handle.
    Handle Add(Object* object);
    /// Frees the handle; later lookups of it read null.
    void Remove(Handle handle);
    /// The live object behind a handle, or null when it was destroyed or reissued.
    Object* Get(Handle handle) const {
        if (handle.index == 0 || handle.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[handle.index];
        return s.generation == handle.generation ? s.object : nullptr;
    }
    /// Number of live objects.
    size_t LiveCount() const { return live_; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

/// The registry shared by every world of the process.
ObjectRegistry& Registry();

/// Base of GameObject and Component: owns one handle for its lifetime.
class Object {
public:
    Object() : handle_(Registry().Add(this)) {}
    virtual ~Object() { Registry().Remove(handle_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The handle other code keeps instead of a pointer.
    Handle GetHandle() const { return handle_; }

private:
    friend class GameObject;
    /// Issues a new handle so that every handle to the old identity reads null (pool reuse).
    void ReissueHandle() {
        Registry().Remove(handle_);
        handle_ = Registry().Add(this);
    }

    Handle handle_;
};

/// A generational reference to an Object subclass. Reads as null once the target is destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle_(object ? static_cast<const Object*>(object)->GetHandle() : Handle{}) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or null when it is gone.
    T* Get() const { return static_cast<T*>(Registry().Get(handle_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    Handle GetHandle() const { return handle_; }
    /// Points the reference at whatever `handle` names (used when copies re-point references).
    void SetHandle(Handle handle) { handle_ = handle; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    Handle handle_;
};

}  // namespace engine
