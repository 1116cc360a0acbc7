/*
 * Simulates one particle effect on the CPU. The live particles are the first `alive_` entries of
 * `pool_`: Emit appends there, and Update ages, moves and removes them. Play restarts the emission
 * cycle and emits the burst, after which Update adds particles by rate and, once nothing is left,
 * runs the stop action. The component is listed in the RenderRegistry while it is enabled.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

ORLO_DEFINE_COMPONENT(ParticleSystem)

namespace {
// Every effect gets its own stream; the order of creation fixes it, so a run repeats.
uint64_t g_streams = 0x2545F4914F6CDD1Dull;

float RangeOf(const Vec2& r, float t) { return r.x + (r.y - r.x) * t; }
}  // namespace

// The top 24 bits of the product divided by 2^24 give a value from 0 up to, but not including, 1,
// which a float holds exactly. The state must not be 0, because the shifts would then keep it at 0
// for good.
float ParticleSystem::Random01() {
    // xorshift64*
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    return float((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / 16777216.0f;
}

// A uniform height and a uniform angle give directions spread evenly over the sphere. The sphere
// case skips the object's rotation, since turning an even spread changes nothing.
Vec3 ParticleSystem::RandomDirection() {
    // Uniform on the sphere, then folded into the shape.
    const float z = Random01() * 2.0f - 1.0f;
    const float a = Random01() * 6.2831853f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    Vec3 d(r * std::cos(a), z, r * std::sin(a));
    const Quat rot = transform().rotation();
    switch (shape) {
        case ParticleShape::Sphere:
            return d;
        case ParticleShape::Hemisphere:
            d.y = std::abs(d.y);
            return rot * d;
        case ParticleShape::Cone: {
            const float cosMax = std::cos(glm::clamp(coneAngle, 0.0f, 90.0f) * kDeg2Rad);
            // Drawing the cosine uniformly between cosMax and 1 spreads directions evenly over the
            // cone's cap; a uniform angle would crowd them round the axis. At coneAngle 0 cosMax
            // is 1, so each direction is straight along +z before the rotation.
            const float cz = 1.0f - Random01() * (1.0f - cosMax);
            const float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
            return rot * Vec3(sz * std::cos(a), sz * std::sin(a), cz);
        }
    }
    return d;
}

void ParticleSystem::EnsurePool() {
    const size_t want = size_t(std::clamp(maxParticles, 1, 2000));
    if (pool_.size() != want) {
        // A resize can move the storage, so a pointer from particles() must not be kept across it.
        // Shrinking cuts off the particles past the new end, hence the lower `alive_`.
        pool_.resize(want);
        alive_ = std::min(alive_, int(want));
    }
}

void ParticleSystem::OnFieldsLoaded() { EnsurePool(); }

void ParticleSystem::Awake() {
    g_streams = g_streams * 6364136223846793005ull + 1442695040888963407ull;
    // Setting the low bit keeps the generator's state from being 0.
    rng_ = g_streams | 1u;
    EnsurePool();
}

void ParticleSystem::OnEnable() {
    render::RenderRegistry::Main().particleSystems.Add(this, renderSlot_);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    render::RenderRegistry::Main().particleSystems.Remove(renderSlot_);
    // A pooled effect comes back clean.
    emitting_ = false;
    alive_ = 0;
}

// Remove sets the slot to -1, so this call does nothing when OnDisable has already taken the
// component off the list.
void ParticleSystem::OnDestroy() { render::RenderRegistry::Main().particleSystems.Remove(renderSlot_); }

void ParticleSystem::Play() {
    EnsurePool();
    // A burst with no rate and no loop has nothing left to emit after the burst.
    emitting_ = loop || emissionRate > 0.0f;
    // Arms the stop action, so that an effect that has not played yet is not disabled or destroyed
    // merely for being empty.
    played_ = true;
    emitTime_ = 0.0f;
    emitCarry_ = 0.0f;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { alive_ = 0; }

void ParticleSystem::Emit(int count) {
    EnsurePool();
    const Vec3 origin = transform().position();
    const int room = int(pool_.size()) - alive_;
    // With a pool of 64 and 60 alive, a request for 10 emits 4; a negative count emits none.
    count = std::clamp(count, 0, room);
    for (int i = 0; i < count; ++i) {
        Particle& p = pool_[size_t(alive_++)];
        const Vec3 dir = RandomDirection();
        // The offset lies along the flight direction, so particles start on the line they fly out
        // on.
        p.position = origin + dir * (radius * Random01());
        p.velocity = dir * RangeOf(startSpeed, Random01());
        p.age = 0.0f;
        // The floor keeps ColorOf and SizeOf from dividing by 0.
        p.lifetime = std::max(RangeOf(startLifetime, Random01()), 0.001f);
        p.size = std::max(RangeOf(startSize, Random01()), 0.0f);
        p.rotation = Random01() * 360.0f;
    }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return startColor + (endColor - startColor) * t;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.size * (1.0f + (endSizeScale - 1.0f) * t);
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    if (dt <= 0.0f) return;
    if (emitting_) {
        emitTime_ += dt;
        if (emissionRate > 0.0f) {
            emitCarry_ += emissionRate * dt;
            // The fraction is carried to later frames, so low rates still emit: 30 per second at
            // 0.02 s adds 0.6 a frame, giving 0 particles, then 1 with 0.2 left over.
            const int n = int(emitCarry_);
            emitCarry_ -= float(n);
            Emit(n);
        }
        if (emitTime_ >= duration) {
            if (loop) {
                emitTime_ = 0.0f;
                Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
    const Vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    // The exponential makes the slowdown independent of frame rate: two steps of 0.05 s keep the
    // same share of speed as one of 0.1 s.
    const float keep = drag > 0.0f ? std::exp(-drag * dt) : 1.0f;
    for (int i = 0; i < alive_;) {
        Particle& p = pool_[size_t(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Swap with the last live one: the pool stays packed.
            p = pool_[size_t(--alive_)];
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    if (played_ && !emitting_ && alive_ == 0 && stopAction != ParticleStopAction::None) {
        // Cleared first, so the action runs once for each Play.
        played_ = false;
        if (stopAction == ParticleStopAction::Disable) gameObject().SetActive(false);
        else Destroy(&gameObject());
    }
}

}  // namespace engine
