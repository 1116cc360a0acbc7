/*
 * Helpers for creating and removing objects, drawing unique ids, finding children by name and
 * measuring look directions. Instantiate and Destroy check for an enabled pool on each call and
 * use the engine directly when there is none, so callers need not know which applies. Ids already
 * handed out are remembered in a shared map until it is cleared; the search and angle helpers keep
 * no state.
 */
#include "game/common/QX_Utility.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/timers/Timers.h"
#include "game/common/QX_PoolManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace game {

namespace {
// A pool that exists but is disabled counts as absent here, which sends new requests to the
// engine.
QX_PoolManager* EnabledPool() {
    QX_PoolManager* pool = QX_PoolManager::Instance();
    return pool && pool->isActiveAndEnabled() ? pool : nullptr;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}
}  // namespace

engine::GameObject* QX_Utility::Instantiate(engine::GameObject* prefab, const engine::Vec3& position,
                                            const engine::Quat& rotation, engine::Transform* parent) {
    if (!prefab) {
        engine::log::Error("QX_Utility.Instantiate: the template is missing");
        return nullptr;
    }
    if (QX_PoolManager* pool = EnabledPool()) return pool->SpawnInternal(prefab, position, rotation, parent);
    return engine::Instantiate(*prefab, position, rotation);
}

engine::GameObject* QX_Utility::Instantiate(engine::GameObject* prefab) {
    return Instantiate(prefab, engine::vec3::zero, engine::QuatIdentity(), nullptr);
}

void QX_Utility::Destroy(engine::GameObject* obj) {
    if (!obj) return;
    if (QX_PoolManager* pool = EnabledPool()) {
        pool->DespawnInternal(obj);
        return;
    }
    engine::Destroy(obj);
}

void QX_Utility::Destroy(engine::GameObject* obj, float t) {
    if (!obj) return;
    t = std::max(t, 0.0f);
    if (EnabledPool()) {
        // The timer holds a reference, not a raw pointer, because the object may be gone by the
        // time it fires. An object that was returned and spawned again in the meantime has a new
        // identity, so this old request reads null and does not cut its new life short.
        engine::Ref<engine::GameObject> target(obj);
        framework::Timers::Schedule(t, [target] {
            if (QX_PoolManager* pool = QX_PoolManager::Instance()) pool->DespawnInternal(target.Get());
        });
        return;
    }
    engine::Destroy(obj, t);
}

void QX_Utility::Activate(engine::GameObject* obj, bool active) {
    if (obj) obj->SetActive(active);
}

bool QX_Utility::IsActive(const engine::GameObject* obj) { return obj && obj->activeSelf(); }

int QX_Utility::UniqueID() {
    for (;;) {
        const int id = engine::Random::Range(0, 1000000000);
        // A number that is already in the map is drawn again, so an id stays unique until the map
        // is cleared.
        if (!m_UniqueIDs.contains(id)) {
            m_UniqueIDs.emplace(id, id);
            return id;
        }
        if (m_UniqueIDs.size() > uniqueIdLimit) {
            // After clearing, ids handed out earlier can come up again.
            m_UniqueIDs.clear();
            engine::log::Warn(
                "Warning (QX_Utility.UniqueID) More than 1 billion unique IDs have been generated. This seems "
                "like an awful lot for a game client. Clearing dictionary and starting over!");
        }
    }
}

void QX_Utility::ClearUniqueIDs() { m_UniqueIDs.clear(); }

namespace {
// Searches depth first, testing each child before its descendants, and returns the first match;
// the root itself is not tested. The name must already be in lower case. A matching child rejected
// for being inactive still has its own children searched.
engine::Transform* SearchChildren(engine::Transform* root, const std::string& lowered, bool includeInactive,
                                  bool subString) {
    for (engine::Transform* child : root->children()) {
        const std::string name = Lower(child->gameObject().name());
        const bool match = subString ? name.find(lowered) != std::string::npos : name == lowered;
        if (match && (includeInactive || child->gameObject().activeInHierarchy())) return child;
        if (engine::Transform* found = SearchChildren(child, lowered, includeInactive, subString)) return found;
    }
    return nullptr;
}
}  // namespace

engine::Transform* QX_Utility::GetTransformByNameInChildren(engine::Transform* root, std::string_view name,
                                                            bool includeInactive, bool subString) {
    if (!root) return nullptr;
    return SearchChildren(root, Lower(name), includeInactive, subString);
}

engine::Quat QX_Utility::GetLookAtRotation(const engine::Vec3& origin, const engine::Vec3& target) {
    return engine::LookRotation(target - origin, engine::vec3::up);
}

engine::Vec3 QX_Utility::GetLookAtEuler(const engine::Vec3& origin, const engine::Vec3& target) {
    return engine::EulerAngles(GetLookAtRotation(origin, target));
}

engine::Vec3 QX_3DUtility::HorizontalVector(const engine::Vec3& v) { return {v.x, 0.0f, v.z}; }

float QX_3DUtility::LookAtAngle(const engine::Vec3& fromPosition, const engine::Vec3& fromForward,
                                const engine::Vec3& toPosition) {
    engine::Vec3 d = toPosition - fromPosition;
    const float len = glm::length(d);
    // Coinciding points leave a zero direction, which makes the denominator below zero and the
    // result 0 degrees.
    d = len > 0.00001f ? d / len : engine::vec3::zero;
    const float denom = glm::length(fromForward) * glm::length(d);
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos would return NaN, hence the clamp.
    // The factor turns radians into degrees.
    const float angle = std::acos(std::clamp(glm::dot(fromForward, d) / denom, -1.0f, 1.0f)) * 57.29578f;
    // The sign comes from the vertical part of the cross product. Facing +z, a target towards +x
    // gives 90 and one towards -x gives -90.
    return fromForward.z * d.x - fromForward.x * d.z < 0.0f ? -angle : angle;
}

float QX_3DUtility::LookAtAngleHorizontal(const engine::Vec3& fromPosition, const engine::Vec3& fromForward,
                                          const engine::Vec3& toPosition) {
    // Flattening all three vectors removes height from the angle: from the origin facing +z, a
    // target at (5, 9, 5) gives 45. A forward pointing straight up or down flattens to zero and
    // gives 0.
    return LookAtAngle(HorizontalVector(fromPosition), HorizontalVector(fromForward), HorizontalVector(toPosition));
}

}  // namespace game
