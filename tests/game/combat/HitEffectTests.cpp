// Impact-effect objects that play a hit sound and are destroyed after their life time.

#include "game/combat/HitEffect.h"

#include "engine/audio/AudioSource.h"
#include "game/frontend/SoundManager.h"

#include "CombatFixture.h"

#include <memory>

namespace {

using engine::GameObject;

class HitEffectTest : public combat_test::CombatTest {};

TEST_F(HitEffectTest, AHitEffectPlaysOneOfItsSoundsAndIsDestroyedAfterItsLifeTime) {
    // One channel with 8000 samples at 8000 a second is one second of silence, longer than the
    // effect's life, so the clip does not end first.
    auto clip = std::make_shared<engine::AudioClip>("tick", 1, 8000, std::vector<float>(8000, 0.0f));
    GameObject& go = GameObject::Create("FX_Blood");
    // Kept inactive while it is put together, because activation starts the effect and it must
    // find its sounds and life time already set.
    go.SetActive(false);
    auto& source = go.AddComponent<engine::AudioSource>();
    // With playing on awake switched off, a source that plays can only have been started by the
    // effect.
    source.playOnAwake = false;
    auto& effect = go.AddComponent<game::HitEffect>();
    effect.m_HitSounds = {clip};
    effect.m_HitEffectLifeTime = 0.5f;
    engine::Ref<GameObject> ref(&go);
    go.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    // 25 frames are about 0.42 s, short of the 0.5 s life. The 10 frames after them reach about
    // 0.58 s.
    world.StepFrames(25);
    EXPECT_TRUE(ref);
    world.StepFrames(10);
    EXPECT_FALSE(ref);
}

TEST_F(HitEffectTest, AHitEffectIsSilentWhileTheSoundPlayerIsAtVolumeZero) {
    // The volume is static, so the destructor puts it back to 1 however the test ends.
    struct Volume {
        explicit Volume(float v) { game::SoundManager::soundVolume = v; }
        ~Volume() { game::SoundManager::soundVolume = 1.0f; }
    } silent(0.0f);
    GameObject& go = GameObject::Create("FX_Blood");
    go.SetActive(false);
    auto& source = go.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    auto& effect = go.AddComponent<game::HitEffect>();
    effect.m_HitSounds = {std::make_shared<engine::AudioClip>("tick", 1, 8000, std::vector<float>(8000, 0.0f))};
    effect.m_HitEffectLifeTime = 0.0f;
    engine::Ref<GameObject> ref(&go);
    go.SetActive(true);
    EXPECT_FALSE(source.isPlaying());
    world.Step(kFrame);
    EXPECT_FALSE(ref) << "it still goes after its life time";
}

// There is neither a clip nor an audio source here, and the removal must depend on neither.
TEST_F(HitEffectTest, AHitEffectWithoutSoundsStillGoes) {
    GameObject& go = GameObject::Create("FX_Dust");
    go.SetActive(false);
    go.AddComponent<game::HitEffect>().m_HitEffectLifeTime = 0.0f;
    engine::Ref<GameObject> ref(&go);
    go.SetActive(true);
    world.Step(kFrame);
    EXPECT_FALSE(ref);
}

}  // namespace
