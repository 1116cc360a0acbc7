/*
 * Keeps each object's placement relative to its parent and derives world values by climbing the
 * parent links on demand; no world pose is cached. World setters convert into the parent's space
 * and store the result through Assign, which stamps the transform when the bits differ. Changes to
 * the hierarchy also go through NoteTreeChange, whose stamps tell holders of earlier lookups that
 * the tree has a new shape.
 */
#include "engine/core/Transform.h"

#include "engine/core/Assert.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

ORLO_DEFINE_COMPONENT(Transform)

namespace {
Vec3 SafeDivide(const Vec3& a, const Vec3& b) {
    // An axis with almost no scale cannot be inverted; it gives 0 instead of an infinity or NaN
    // that would spread through the pose.
    auto div = [](float x, float y) { return std::abs(y) > 1e-12f ? x / y : 0.0f; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

Vec3 Transform::TransformPoint(const Vec3& p) const {
    // Scale, then rotation, then offset, and the parent repeats this on the result. Unrotated,
    // with scale 2 and position (1,0,0), the point (1,0,0) becomes (3,0,0).
    const Vec3 v = localRotation_ * (localScale_ * p) + localPosition_;
    return parent_ ? parent_->TransformPoint(v) : v;
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    // Undoes the outermost ancestor first, then each level down to this one, in the reverse order
    // of TransformPoint.
    const Vec3 v = parent_ ? parent_->InverseTransformPoint(p) : p;
    return SafeDivide(glm::inverse(localRotation_) * (v - localPosition_), localScale_);
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vec3& p) {
    Assign(localPosition_, parent_ ? parent_->InverseTransformPoint(p) : p, true);
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quat& q) {
    const Quat n = glm::normalize(q);
    // World rotation is parent times local, so the parent's inverse on the left leaves the local
    // part.
    Assign(localRotation_, parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * n) : n);
}

Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 d = target - position();
    // A target at the object's own position gives no direction to face, so the rotation stays as
    // it is.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(LookRotation(d, worldUp));
}

void Transform::Translate(const Vec3& delta, bool selfSpace) {
    SetPosition(position() + (selfSpace ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool selfSpace) {
    if (selfSpace) {
        // Multiplying on the right turns about the object's own axes; the other branch multiplies
        // on the left, which turns about the world's.
        SetLocalRotation(localRotation_ * Euler(eulerDegrees));
    } else {
        SetRotation(Euler(eulerDegrees) * rotation());
    }
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
             glm::scale(Mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * m : m;
}

uint64_t Transform::treeVersion() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t->treeStamp_;
}

// Writes one new stamp to this transform and every ancestor, so a shapeStamp_ covers the whole
// subtree below it. Siblings and descendants keep theirs; they see the change through the root's
// treeStamp_.
void Transform::NoteTreeChange() {
    const uint64_t stamp = ++lastTreeStamp_;
    Transform* t = this;
    t->shapeStamp_ = stamp;
    while (t->parent_) {
        t = t->parent_;
        t->shapeStamp_ = stamp;
    }
    t->treeStamp_ = stamp;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

size_t Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& c = parent_->children_;
    return static_cast<size_t>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    NoteTreeChange();
    c.erase(std::find(c.begin(), c.end(), this));
    // The index counts places after this child has been taken out. With three children, index 5 is
    // cut to 2, which puts it last.
    c.insert(c.begin() + static_cast<std::ptrdiff_t>(std::min(index, c.size())), this);
}

// Descends one name per level and takes the first child that matches, without trying a later
// sibling of the same name if the rest of the path fails. An empty path gives null, not this
// transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : t->children_) {
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) {
        QX_ASSERT(false, "SetParent would make an object its own ancestor");
        return;
    }
    // Read before relinking, because afterwards these getters would climb through the new parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    // NoteTreeChange follows parent_, so it must run once before the link changes and once after
    // to reach both roots.
    NoteTreeChange();  // the tree it leaves
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    // The local fields may stay the same, yet the world pose depends on the parent, so poseStamp
    // has to grow here too.
    Touch(true);
    NoteTreeChange();  // and the one it joins
    if (parent_) parent_->children_.push_back(this);

    GameObject& go = gameObject();
    if (parent_ && parent_->gameObject().scene() != go.scene()) {
        go.MoveTreeToScene(*parent_->gameObject().scene());
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // A world scale of 2 under a parent scaled by 4 becomes a local scale of 0.5.
        Assign(localScale_, parent_ ? SafeDivide(worldScale, parent_->lossyScale()) : worldScale);
    }
    go.RefreshActive();
}

}  // namespace engine
