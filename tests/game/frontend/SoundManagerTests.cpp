// The game's one-shot sound player: an object per sound while it plays, flat or positioned,
// started after its delay and put away when its clip has played (reused by later sounds); one
// player per process.

#include "game/frontend/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using game::SoundManager;

/// Every scene name loads an empty scene.
class EmptySceneLoader final : public engine::SceneLoader {
public:
    // The result has to be non-null to count as a parsed scene. Build never looks into it.
    std::shared_ptr<const void> Parse(const std::string& name) override { return std::make_shared<std::string>(name); }
    // Returns full progress on the first call, so a load needs no further building steps.
    float Build(const std::shared_ptr<const void>&, engine::Scene&, size_t& cursor, int) override {
        cursor = 1;
        return 1.0f;
    }
};

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override { world.scenes().SetLoader(&loader); }
    // Mute and volume are static and outlive the player, so a test that changes them would
    // otherwise affect the ones after it.
    void TearDown() override {
        SoundManager::isMuteFXSound_b = false;
        SoundManager::soundVolume = 1.0f;
    }
    SoundManager& Player() {
        GameObject& go = GameObject::Create("SoundManager");
        return go.AddComponent<SoundManager>();
    }
    /// A silent clip of `seconds`.
    static engine::AudioClipPtr Clip(float seconds) {
        // One channel at 8000 samples per second, so a clip of 0.5 s holds 4000 samples.
        return std::make_shared<engine::AudioClip>("beep", 1, 8000,
                                                   std::vector<float>(static_cast<size_t>(8000 * seconds), 0.0f));
    }
    /// The player's sound objects named `name` that are out (active), playing or waiting to.
    static std::vector<engine::AudioSource*> Sounds(const SoundManager& player, const char* name) {
        std::vector<engine::AudioSource*> out;
        for (engine::Transform* child : player.transform().children()) {
            const GameObject& go = child->gameObject();
            // Finished objects remain children of the player but are inactive, so the name alone
            // would also count sounds that are over.
            if (go.name() == name && go.activeSelf() && !go.IsDestroying())
                out.push_back(go.GetComponent<engine::AudioSource>());
        }
        return out;
    }
    // Counts by activity whatever the name, for checks that no sound of either kind is out.
    static size_t OutCount(const SoundManager& player) {
        size_t n = 0;
        for (engine::Transform* child : player.transform().children()) n += child->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame. A plain cast would drop a frame whenever the
        // product comes out just below a whole number.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) world.Step(1.0f / 60);
    }

    engine::World world{{.seed = 1, .headless = true}};
    EmptySceneLoader loader;
};

TEST_F(SoundManagerTest, TwoCallsInOneFramePlayTwoOverlappingSounds) {
    SoundManager& player = Player();
    const auto clip = Clip(0.5f);
    player.Play2DSound(clip, 0.7f, 0.0f);
    player.Play2DSound(clip, 0.7f, 0.0f);
    // The second call must take an object of its own; restarting the first one's would leave a
    // single sound.
    const auto sounds = Sounds(player, "2DSound");
    ASSERT_EQ(sounds.size(), 2u);
    for (const engine::AudioSource* s : sounds) {
        EXPECT_TRUE(s->isPlaying());
        EXPECT_EQ(s->clip, clip);
        EXPECT_FLOAT_EQ(s->volume, 0.7f);
        EXPECT_FLOAT_EQ(s->spatialBlend, 0.0f);
    }
    Run(0.6);
    EXPECT_TRUE(Sounds(player, "2DSound").empty()) << "each object is put away when its clip has played";
}

TEST_F(SoundManagerTest, ADelayedSoundStartsLateAndIsPutAwayItsLengthAfterThat) {
    SoundManager& player = Player();
    // A delay of 1 s and a length of 0.5 s: the sound starts at 1.0 s and its object is put away
    // at 1.5 s. The checks fall at 0.9, 1.1, 1.45 and 1.55 s.
    player.Play2DSound(Clip(0.5f), 1.0f, 1.0f);
    ASSERT_EQ(Sounds(player, "2DSound").size(), 1u);
    Run(0.9);
    // The object is already taken while it waits. If its time were counted from the call and not
    // from the start, it would be gone by now.
    ASSERT_EQ(Sounds(player, "2DSound").size(), 1u);
    EXPECT_FALSE(Sounds(player, "2DSound")[0]->isPlaying());
    Run(0.2);
    ASSERT_EQ(Sounds(player, "2DSound").size(), 1u);
    EXPECT_TRUE(Sounds(player, "2DSound")[0]->isPlaying());
    Run(0.35);
    EXPECT_EQ(Sounds(player, "2DSound").size(), 1u) << "1.45 s after the call";
    Run(0.1);
    EXPECT_TRUE(Sounds(player, "2DSound").empty()) << "1.55 s after the call";
}

TEST_F(SoundManagerTest, APositionedSoundPlaysAtItsPointBetweenTenAndFiftyUnits) {
    SoundManager& player = Player();
    player.Play3DSound(engine::Vec3(3, 1, -7), Clip(0.5f), 0.4f, 0.0f);
    const auto sounds = Sounds(player, "3DSound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]->transform().position(), engine::Vec3(3, 1, -7));
    EXPECT_FLOAT_EQ(sounds[0]->spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(sounds[0]->minDistance, 10.0f);
    EXPECT_FLOAT_EQ(sounds[0]->maxDistance, 50.0f);
}

TEST_F(SoundManagerTest, NoClipPutsTheObjectAwayAtOnceAndMutedEffectsTakeNone) {
    SoundManager& player = Player();
    player.Play2DSound(nullptr, 1.0f, 0.0f);
    // No frame is stepped, so the object is put away within the call itself.
    EXPECT_TRUE(Sounds(player, "2DSound").empty());
    SoundManager::isMuteFXSound_b = true;
    player.Play2DSound(Clip(1.0f), 1.0f, 0.0f);
    player.Play3DSound(engine::Vec3(0.0f), Clip(1.0f), 1.0f, 0.0f);
    EXPECT_EQ(OutCount(player), 0u);
}

TEST_F(SoundManagerTest, AFinishedSoundsObjectIsReusedWithNothingLeftOfItsLastSound) {
    SoundManager& player = Player();
    // Away from the origin, so that a flat sound found at the player's place cannot be there by
    // default.
    player.transform().SetPosition(engine::Vec3(1, 2, 3));
    const size_t made = player.transform().childCount();
    // The objects are made along with the player, so the first sounds need not create any.
    EXPECT_EQ(made, static_cast<size_t>(SoundManager::kReadyEmitters)) << "ready before the first sound";
    for (int i = 0; i < SoundManager::kReadyEmitters; ++i)
        player.Play3DSound(engine::Vec3(30, 0, float(i)), Clip(0.2f), 0.4f, 0.0f);
    // Long enough for the 0.2 s clips to end and their objects to become free again.
    Run(0.3);
    ASSERT_TRUE(Sounds(player, "3DSound").empty());
    // The first round used all the ready objects for positioned sounds, so each flat sound here
    // gets one that had another blend and another place.
    for (int i = 0; i < SoundManager::kReadyEmitters; ++i) player.Play2DSound(Clip(0.2f), 0.7f, 0.0f);
    const auto sounds = Sounds(player, "2DSound");
    ASSERT_EQ(sounds.size(), static_cast<size_t>(SoundManager::kReadyEmitters));
    for (const engine::AudioSource* s : sounds) {
        EXPECT_TRUE(s->isPlaying());
        EXPECT_FLOAT_EQ(s->spatialBlend, 0.0f);
        // A reused object has to return to the player, or it would still be at its last sound's
        // point.
        EXPECT_EQ(s->transform().position(), engine::Vec3(1, 2, 3));
    }
    EXPECT_EQ(player.transform().childCount(), made) << "the finished ones were reused";
    // With every object busy, one more sound still plays, on an object of its own.
    player.Play2DSound(Clip(0.2f), 0.7f, 0.0f);
    // No time has passed since the flat sounds began, so none is free and one more object is made.
    EXPECT_EQ(Sounds(player, "2DSound").size(), made + 1);
}

TEST_F(SoundManagerTest, TheButtonSoundPlaysAtTheSharedVolume) {
    SoundManager& player = Player();
    player.btnSound = Clip(0.2f);
    // Set after the player was made, so the button sound has to read the volume when it plays.
    SoundManager::soundVolume = 0.3f;
    player.PlayBtnSound();
    const auto sounds = Sounds(player, "2DSound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]->clip, player.btnSound);
    EXPECT_FLOAT_EQ(sounds[0]->volume, 0.3f);
}

TEST_F(SoundManagerTest, TheFirstPlayerSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    SoundManager& first = Player();
    GameObject& nested = GameObject::Create("Menu");
    GameObject& second = GameObject::Create("SoundManager");
    // Placed under another object to show that a copy removes itself even when it is not at the
    // top of the scene.
    second.transform().SetParent(&nested.transform(), false);
    second.AddComponent<SoundManager>();
    // The later copy gets a frame to remove itself, after which the first must still be the
    // instance.
    world.Step(1.0f / 60);
    EXPECT_EQ(SoundManager::Instance(), &first);
    ASSERT_TRUE(world.scenes().LoadScene("Next"));
    world.Step(1.0f / 60);
    EXPECT_EQ(SoundManager::Instance(), &first);
    // Shows that the old scene was really unloaded, without which the first player's survival
    // would prove nothing.
    EXPECT_EQ(GameObject::Find("Menu"), nullptr);
    // After the load the player must still have objects to play on, not merely exist.
    first.Play2DSound(Clip(0.2f), 1.0f, 0.0f);
    EXPECT_EQ(Sounds(first, "2DSound").size(), 1u);
}

}  // namespace
