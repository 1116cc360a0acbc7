#pragma once
// The player's body: an upright capsule moved by code through Move(), which slides along
// walls, climbs steps up to stepOffset, walks slopes up to slopeLimit and keeps to the ground
// when walking down. It is also a collider: rays and overlaps find it, triggers see it enter,
// and dynamic bodies bump into it.

#include "engine/physics/Collider.h"

namespace engine {

/// Which sides of the capsule touched something during the last Move (bit flags).
enum CollisionFlags : int {
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4,
};

class CharacterController final : public Collider {
    ORLO_COMPONENT(CharacterController)
public:
    CharacterController();

    /// Radius of the capsule in metres. [Limit: > 0]
    float radius() const { return radius_; }
    void SetRadius(float radius);
    /// Full height of the capsule in metres, rounded ends included. [Limit: >= 2 x radius]
    float height() const { return height_; }
    void SetHeight(float height);
    /// Tallest step climbed by walking into it, in metres. [Limit: >= 0]
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float metres) { stepOffset_ = metres < 0.0f ? 0.0f : metres; }
    /// Steepest walkable slope in degrees. [Limit: 0 to 90]
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees);
    /// Gap kept between the capsule and what it touches, in metres. [Limit: >= 0.001]
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float metres);
    /// Moves shorter than this (metres) are ignored. [Limit: >= 0]
    float minMoveDistance() const { return minMoveDistance_; }

    /// Moves by `motion` (world metres) as far as geometry allows; returns what was touched.
    int Move(const Vec3& motion);
    /// Moves at `speed` (m/s, vertical part ignored) for this frame with gravity; true when grounded.
    bool SimpleMove(const Vec3& speed);
    /// True when the last Move ended standing on walkable ground.
    bool isGrounded() const { return (flags_ & CollisionBelow) != 0; }
    /// What the last Move touched (CollisionFlags bits).
    int collisionFlags() const { return flags_; }
    /// Velocity of the last Move in m/s.
    Vec3 velocity() const { return velocity_; }
    /// World position of the capsule's centre.
    Vec3 worldCenter() const;

    void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

protected:
    Bounds WorldBounds(const Vec3& position, const Quat& rotation, const Vec3& scale) const override;
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;

private:
    /// Scaled radius and half length of the straight part, in metres.
    void Dimensions(const Vec3& scale, float& radius, float& halfSegment) const;

    float radius_ = 0.5f;          ///< Metres. [Limit: > 0]
    float height_ = 2.0f;          ///< Metres. [Limit: >= 2 x radius]
    float stepOffset_ = 0.3f;      ///< Metres. [Limit: >= 0]
    float slopeLimit_ = 45.0f;     ///< Degrees. [Limit: 0 to 90]
    float skinWidth_ = 0.02f;      ///< Metres. [Limit: >= 0.001]
    float minMoveDistance_ = 0.0f; ///< Metres. [Limit: >= 0]
    int flags_ = CollisionNone;
    Vec3 velocity_{0.0f};
    float simpleFallSpeed_ = 0.0f;  // downward speed SimpleMove has built up, m/s

public:
    static constexpr auto Fields = FieldList{
        Field{"center", &CharacterController::center_},
        Field{"radius", &CharacterController::radius_, Min{0.001f}},
        Field{"height", &CharacterController::height_, Min{0.0f}},
        Field{"stepOffset", &CharacterController::stepOffset_, Min{0.0f}},
        Field{"slopeLimit", &CharacterController::slopeLimit_, Min{0.0f}, Max{90.0f}},
        Field{"skinWidth", &CharacterController::skinWidth_, Min{0.001f}},
        Field{"minMoveDistance", &CharacterController::minMoveDistance_, Min{0.0f}},
    };
};

}  // namespace engine
