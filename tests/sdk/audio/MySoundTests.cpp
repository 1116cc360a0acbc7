// The services' pooled sound player: sounds from the "AudioSource" template taken from the
// services pool, flat or positioned, returned after their clip; silent calls; one player.

#include "sdk/audio/MySound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/content/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "sdk/common/MyPool.h"
#include "support/ContentDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using engine::GameObject;
using OrloSDK::MyPool;
using OrloSDK::MySound;

// Runs the player in a small world stepped by hand at 60 frames a second, so clip lengths and
// delays can be checked to within a few frames.
class MySoundTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Content::SetRoot(testsupport::ContentDir()); }
    // The mute flag and the volume are static and outlive the world, so a test that changes them,
    // such as the muted one below, would silence the tests after it.
    void TearDown() override {
        MySound::isMute = false;
        MySound::SoundVolume = 1.0f;
        engine::Templates::Clear();
        engine::Content::SetRoot("content");
    }
    /// The services root's sound player beside its pool.
    MySound& Root() {
        GameObject& root = GameObject::Create("Orlo");
        root.AddComponent<MyPool>();
        return root.AddComponent<MySound>();
    }
    // Makes a mono clip of silence at 8000 samples a second. Only its length matters: 0.5 seconds
    // gives 4000 samples.
    static engine::AudioClipPtr Clip(float seconds) {
        return std::make_shared<engine::AudioClip>("blip", 1, 8000,
                                                   std::vector<float>(static_cast<size_t>(8000 * seconds), 0.0f));
    }
    /// The sound objects under the player that are playing.
    static std::vector<engine::AudioSource*> Playing(const MySound& player) {
        // A child counts only if it is active, has a source and that source is playing, so objects
        // resting in the pool are left out.
        std::vector<engine::AudioSource*> out;
        for (engine::Transform* child : player.transform().children()) {
            auto* s = child->gameObject().GetComponent<engine::AudioSource>();
            if (child->gameObject().activeSelf() && s && s->isPlaying()) out.push_back(s);
        }
        return out;
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest whole step, so a product just under a whole number
        // doesn't lose a frame. Run(0.6) makes 36 steps.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) world.Step(1.0f / 60);
    }

    engine::World world{{.seed = 1, .headless = true}};
};

TEST_F(MySoundTest, SoundsComeFromThePoolAndGoBackAfterTheirClip) {
    MySound& player = Root();
    const auto clip = Clip(0.5f);
    MySound::Play2DSound(clip);
    auto playing = Playing(player);
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0]->gameObject().name(), "AudioSource");
    EXPECT_FLOAT_EQ(playing[0]->volume, 1.0f);
    EXPECT_FLOAT_EQ(playing[0]->spatialBlend, 0.0f);
    // The address is kept so that the second sound can be shown to use the same object and not
    // just one with the same name.
    const GameObject* first = &playing[0]->gameObject();
    // 36 steps go past the 30 that a 0.5-second clip needs, leaving a few frames for the object to
    // return to the pool.
    Run(0.6);
    EXPECT_TRUE(Playing(player).empty());
    EXPECT_EQ(MyPool::Instance()->AvailableCount("AudioSource"), 1u);

    MySound::Play3DSound(engine::Vec3(1, 2, 3), clip, 0.5f);
    playing = Playing(player);
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(&playing[0]->gameObject(), first) << "the pooled object is used again";
    EXPECT_EQ(playing[0]->transform().position(), engine::Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(playing[0]->volume, 0.5f);
    EXPECT_FLOAT_EQ(playing[0]->spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(playing[0]->minDistance, 5.0f);
    EXPECT_FLOAT_EQ(playing[0]->maxDistance, 15.0f);
}

TEST_F(MySoundTest, ADelayedSoundWaitsItsDelay) {
    MySound& player = Root();
    MySound::Play2DSound(Clip(0.5f), 0.8f, 1.0f);
    Run(0.9);
    EXPECT_TRUE(Playing(player).empty());
    Run(0.2);
    EXPECT_EQ(Playing(player).size(), 1u);
}

TEST_F(MySoundTest, SilentCallsPlayNothing) {
    MySound& player = Root();
    MySound::Play2DSound(Clip(1.0f), 0.0f);
    MySound::Play2DSound(nullptr);
    MySound::isMute = true;
    MySound::Play2DSound(Clip(1.0f));
    MySound::Play3DSound(engine::Vec3(0.0f), Clip(1.0f), 1.0f);
    EXPECT_TRUE(Playing(player).empty());
    // No child at all means that a silent call returns before it takes an object from the pool,
    // and doesn't merely play it at zero volume.
    EXPECT_EQ(player.transform().children().size(), 0u);
}

TEST_F(MySoundTest, CallsBeforeThePlayerExistsAreIgnoredAndTheButtonSoundPlays) {
    // With no player yet, these calls must do nothing and must not be queued: exactly one sound
    // plays after the player is made and the button sound is asked for.
    MySound::Play2DSound(Clip(1.0f));
    MySound::PlayBtnSound();
    MySound& player = Root();
    player.buttonSound = Clip(0.3f);
    MySound::PlayBtnSound();
    const auto playing = Playing(player);
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0]->clip, player.buttonSound);
}

TEST_F(MySoundTest, ALaterCopyRemovesItselfAndTheFirstStays) {
    MySound& first = Root();
    GameObject& copy = GameObject::Create("Orlo copy");
    copy.AddComponent<MySound>();
    // The copy is looked up only after one step, which gives its removal time to take effect.
    world.Step(1.0f / 60);
    EXPECT_EQ(MySound::Instance(), &first);
    EXPECT_EQ(GameObject::Find("Orlo copy"), nullptr);
}

}  // namespace
