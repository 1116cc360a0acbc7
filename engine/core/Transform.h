#pragma once
// Position, rotation and scale of an object, and the hierarchy of objects.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace engine {

class Transform final : public Component {
    ORLO_COMPONENT(Transform)
public:
    /// World-space position.
    Vec3 position() const;
    void SetPosition(const Vec3& p);
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p) { Assign(localPosition_, p, true); }

    /// World-space rotation.
    Quat rotation() const;
    void SetRotation(const Quat& q);
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q) { Assign(localRotation_, glm::normalize(q)); }

    /// World rotation as Euler angles in degrees.
    Vec3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }
    Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Euler(degrees)); }

    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) { Assign(localScale_, s); }
    /// Approximate world scale (product of the scales up the hierarchy).
    Vec3 lossyScale() const;

    /// World-space +z, +x and +y of the object.
    Vec3 forward() const { return rotation() * vec3::forward; }
    Vec3 right() const { return rotation() * vec3::right; }
    Vec3 up() const { return rotation() * vec3::up; }
    /// Turns the object so that +z points along `direction`.
    void SetForward(const Vec3& direction) { SetRotation(LookRotation(direction)); }

    /// Turns the object so that forward points at `target`.
    void LookAt(const Vec3& target, const Vec3& worldUp = vec3::up);
    /// Moves by `delta`, in world space or (selfSpace) along the object's own axes.
    void Translate(const Vec3& delta, bool selfSpace = true);
    /// Rotates by Euler degrees, about the object's own axes (selfSpace) or the world's.
    void Rotate(const Vec3& eulerDegrees, bool selfSpace = true);

    /// Local point to world space and back; directions ignore position and scale.
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    /// Matrix from local to world space.
    Mat4 localToWorldMatrix() const;

    /// The parent transform, or null for a root.
    Transform* parent() const { return parent_; }
    /// Re-parents the object; with worldPositionStays the world placement is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    /// Top of this object's hierarchy.
    Transform& root();
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    /// Index among the parent's children.
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    /// A descendant by path of child names ("Arm/Hand"), or null.
    Transform* Find(std::string_view path) const;
    /// True when this is `ancestor` or below it.
    bool IsChildOf(const Transform& ancestor) const;

    /// A number that changes whenever the tree this transform is in changes shape: an object
    /// in it is added, removed, moved to another parent or place among its siblings, goes
    /// active or inactive, or gains or loses a component. A lookup through the hierarchy
    /// (GetComponentInChildren, GetComponentInParent) still holds while it stays the same.
    /// Values are never reused, not even by another tree.
    uint64_t treeVersion() const;

    /// A number that grows whenever the local position, rotation, scale or parent of this
    /// transform or of one of its ancestors changes: while it stays the same, so does the world
    /// pose. Stamps of all transforms come from one counter.
    uint64_t poseStamp() const {
        uint64_t stamp = stamp_;
        for (const Transform* t = parent_; t; t = t->parent_) stamp = stamp > t->stamp_ ? stamp : t->stamp_;
        return stamp;
    }

    /// A number that changes whenever the shape of the tree below this transform changes, as
    /// treeVersion does for the whole tree (this transform included; from the same counter).
    uint64_t shapeStamp() const { return shapeStamp_; }

    /// A number that grows whenever the local position, rotation, scale or parent of this
    /// transform itself changes (from the same counter as poseStamp).
    uint64_t localStamp() const { return stamp_; }

    /// Watched transforms count every change of their local pose or parent in one shared
    /// counter, and moves of their local position or parent in another, so that a system
    /// deriving state from many transforms (the UI layout) can tell at once whether any of them
    /// changed since it last looked.
    void SetWatched(bool watched) { watched_ = watched; }
    static uint64_t watchedChanges() { return watchedChanges_; }
    static uint64_t watchedMoves() { return watchedMoves_; }

private:
    friend class GameObject;
    friend class World;
    template <typename T>
    void Assign(T& field, const T& value, bool move = false) {
        // The very same bits: nothing changes (a compare by value would take -0 for 0).
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        Touch(move);
    }
    void Touch(bool move) {
        stamp_ = ++lastStamp_;
        if (watched_) {
            ++watchedChanges_;
            if (move) ++watchedMoves_;
        }
    }
    // Marks a change of shape of this transform's tree (kept on its root).
    void NoteTreeChange();

    static inline uint64_t lastStamp_ = 0;
    static inline uint64_t lastTreeStamp_ = 0;
    static inline uint64_t watchedChanges_ = 0;
    static inline uint64_t watchedMoves_ = 0;
    uint64_t stamp_ = 0;
    uint64_t treeStamp_ = 0;  // read on a root
    uint64_t shapeStamp_ = 0;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = QuatIdentity();
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    bool watched_ = false;
};

}  // namespace engine
