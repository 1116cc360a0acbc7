#pragma once
// Creation and removal of scene objects for the combat code (through the pool when one is
// present and enabled), process-unique random ids, a name search and look-at helpers.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <string_view>
#include <unordered_map>

namespace game {

class QX_Utility {
public:
    /// The pool's spawn of the template when the pool exists and is enabled; otherwise a plain
    /// copy at the place (on that path the parent is not applied). Null for a null template.
    static engine::GameObject* Instantiate(engine::GameObject* prefab, const engine::Vec3& position,
                                           const engine::Quat& rotation, engine::Transform* parent);
    /// As above at the origin, with no rotation and no parent; the object places itself.
    static engine::GameObject* Instantiate(engine::GameObject* prefab);
    /// Hands the object back to the pool at once when the pool is enabled; otherwise destroys it.
    static void Destroy(engine::GameObject* obj);
    /// Removes the object once, `t` seconds later (negative counts as 0).
    static void Destroy(engine::GameObject* obj, float t);

    /// Sets the object active or inactive.
    static void Activate(engine::GameObject* obj, bool active);
    /// The object's own active flag.
    static bool IsActive(const engine::GameObject* obj);

    /// A random id from 0 to 999,999,999 not handed out before in this run.
    static int UniqueID();
    /// Forgets every id handed out.
    static void ClearUniqueIDs();

    /// Depth-first search of the root's descendants by lower-cased name (or substring); the root
    /// itself is never tested. Inactive objects only with `includeInactive`.
    static engine::Transform* GetTransformByNameInChildren(engine::Transform* root, std::string_view name,
                                                           bool includeInactive, bool subString);

    /// The rotation looking from `origin` toward `target`, with the world's up.
    static engine::Quat GetLookAtRotation(const engine::Vec3& origin, const engine::Vec3& target);
    /// The same rotation as Euler degrees, each in [0, 360).
    static engine::Vec3 GetLookAtEuler(const engine::Vec3& origin, const engine::Vec3& target);

    /// How many ids the set may hold before it is cleared (tests lower it).
    static inline size_t uniqueIdLimit = 999999999;

private:
    static inline std::unordered_map<int, int> m_UniqueIDs;
};

class QX_3DUtility {
public:
    /// (x, 0, z).
    static engine::Vec3 HorizontalVector(const engine::Vec3& v);
    /// Signed degrees between `fromForward` and the direction to `toPosition`; negative when the
    /// target is to the left seen from above, 0 when either vector is too short.
    static float LookAtAngle(const engine::Vec3& fromPosition, const engine::Vec3& fromForward,
                             const engine::Vec3& toPosition);
    /// LookAtAngle with every y set to 0.
    static float LookAtAngleHorizontal(const engine::Vec3& fromPosition, const engine::Vec3& fromForward,
                                       const engine::Vec3& toPosition);
};

}  // namespace game
