#pragma once
// A simple particle effect: impacts, blood, explosions, smoke, muzzle sparks. Play() emits
// `burstCount` particles at once and, with an emission rate, more over `duration` seconds
// (again and again with `loop`). Particles fly from the object's place with a random speed
// in the emission shape, fall with gravity, slow with drag, and grow and fade over their
// lifetime. The particles live in a fixed pool of `maxParticles` made when the fields are
// set: playing never allocates. Simulated in game time (frozen while paused). Random
// numbers come from the effect's own generator, so effects never change the game's sequence
// of random numbers.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class ParticleShape { Sphere, Hemisphere, Cone };
/// What happens to the object when an effect that is not looping has finished.
enum class ParticleStopAction { None, Disable, Destroy };

template <>
struct EnumNames<ParticleShape> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"Sphere", 0}, {"Hemisphere", 1}, {"Cone", 2}};
};
template <>
struct EnumNames<ParticleStopAction> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"None", 0}, {"Disable", 1}, {"Destroy", 2}};
};

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;
    float rotation = 0.0f;  ///< Degrees, of the quad about the view direction.
};

class ParticleSystem final : public Component {
    ORLO_COMPONENT(ParticleSystem)
public:
    /// Start playing when the object is enabled.
    bool playOnAwake = true;
    /// Emit again after `duration`, until stopped.
    bool loop = false;
    /// Seconds over which `emissionRate` emits. [Limit: > 0]
    float duration = 1.0f;
    /// Particles emitted at once by Play (and at each loop). [Limit: 0..1000]
    int burstCount = 10;
    /// Particles per second while playing. [Limit: 0..1000]
    float emissionRate = 0.0f;
    /// Size of the particle pool; emissions beyond it are dropped. [Limit: 1..2000]
    int maxParticles = 64;
    /// Seconds a particle lives: a random value between x and y. [Limit: > 0]
    Vec2 startLifetime{0.4f, 0.8f};
    /// Start speed, metres per second: between x and y. [Limit: >= 0]
    Vec2 startSpeed{1.0f, 3.0f};
    /// Start size (quad edge), metres: between x and y. [Limit: >= 0]
    Vec2 startSize{0.05f, 0.12f};
    /// Size at the end of life as a multiple of the start size. [Limit: >= 0]
    float endSizeScale = 1.0f;
    /// Colour at birth (RGBA 0..1).
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Colour at death (RGBA 0..1); alpha 0 fades the particle out.
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    /// Multiple of 9.81 m/s^2 pulling down. [Limit: -10..10]
    float gravityModifier = 0.0f;
    /// Share of speed lost per second. [Limit: 0..20]
    float drag = 0.0f;
    /// Directions particles fly in: all around, the upper half (+y of the object) or a cone
    /// about the object's forward.
    ParticleShape shape = ParticleShape::Sphere;
    /// Half-angle of the cone, degrees. [Limit: 0..90]
    float coneAngle = 25.0f;
    /// Particles start this far from the centre at most, metres. [Limit: >= 0]
    float radius = 0.0f;
    /// Adds light (sparks, flashes, fire) instead of covering what is behind (smoke, blood).
    bool additive = false;
    /// Sprite of each particle (see SpriteAtlas).
    std::string sprite = "particle";
    /// After a non-looping effect ends: nothing, deactivate the object, or destroy it.
    ParticleStopAction stopAction = ParticleStopAction::None;

    /// Starts (or restarts) emitting: the burst now, then the rate over `duration`.
    void Play();
    /// Stops emitting; live particles finish their lives (or vanish when `clear`).
    void Stop(bool clear = false);
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles now (limited by the pool).
    void Emit(int count);
    /// True while emitting or while particles are alive (a plain burst plays as long as its particles live).
    bool isPlaying() const { return emitting_ || alive_ > 0; }
    /// True while emitting.
    bool isEmitting() const { return emitting_; }
    /// Particles alive now.
    int particleCount() const { return alive_; }
    /// The live particles (the first particleCount() of the pool).
    const Particle* particles() const { return pool_.data(); }
    /// Colour of a particle at its age.
    Color ColorOf(const Particle& p) const;
    /// Size of a particle at its age.
    float SizeOf(const Particle& p) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnFieldsLoaded() override;

    static constexpr auto Fields = FieldList{
        Field{"playOnAwake", &ParticleSystem::playOnAwake},
        Field{"loop", &ParticleSystem::loop},
        Field{"duration", &ParticleSystem::duration, Min{0.001f}},
        Field{"burstCount", &ParticleSystem::burstCount, Min{0}, Max{1000}},
        Field{"emissionRate", &ParticleSystem::emissionRate, Min{0.0f}, Max{1000.0f}},
        Field{"maxParticles", &ParticleSystem::maxParticles, Min{1}, Max{2000}},
        Field{"startLifetime", &ParticleSystem::startLifetime},
        Field{"startSpeed", &ParticleSystem::startSpeed},
        Field{"startSize", &ParticleSystem::startSize},
        Field{"endSizeScale", &ParticleSystem::endSizeScale, Min{0.0f}},
        Field{"startColor", &ParticleSystem::startColor},
        Field{"endColor", &ParticleSystem::endColor},
        Field{"gravityModifier", &ParticleSystem::gravityModifier, Min{-10.0f}, Max{10.0f}},
        Field{"drag", &ParticleSystem::drag, Min{0.0f}, Max{20.0f}},
        Field{"shape", &ParticleSystem::shape},
        Field{"coneAngle", &ParticleSystem::coneAngle, Min{0.0f}, Max{90.0f}},
        Field{"radius", &ParticleSystem::radius, Min{0.0f}},
        Field{"additive", &ParticleSystem::additive},
        Field{"sprite", &ParticleSystem::sprite},
        Field{"stopAction", &ParticleSystem::stopAction},
    };

private:
    float Random01();
    Vec3 RandomDirection();
    void EnsurePool();

    std::vector<Particle> pool_;
    int alive_ = 0;
    bool emitting_ = false;
    bool played_ = false;       // played since the stop action last ran
    float emitTime_ = 0.0f;     // seconds since the current emission cycle began
    float emitCarry_ = 0.0f;    // fraction of a particle owed by the rate
    uint64_t rng_ = 0;
    int renderSlot_ = -1;
};

}  // namespace engine
