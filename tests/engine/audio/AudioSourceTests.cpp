// Sources, the listener and the audio system together in a headless world: levels of flat and
// positioned sounds, real-time playback, pause, delay, one-shots and stopping.

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using engine::AudioSource;
using engine::GameObject;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;
// The RMS of a sine is its amplitude over the square root of two: 0.5 / 1.414, about 0.354.
const double kSineRms = 0.5 / std::sqrt(2.0);  // of the test tone at full volume

// The members are built in order of declaration, the world first and then its audio service, and
// the constructor body runs last, so the listener is created in a world that already has sound.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        GameObject& ears = GameObject::Create("Ears");
        listener = &ears.transform();
        ears.AddComponent<engine::AudioListener>();
    }

    // A source on a new object, with a looping 400 Hz tone of amplitude 0.5.
    AudioSource& Source(const Vec3& at = Vec3(0.0f), float seconds = 2.0f) {
        // Each call adds another Speaker and leaves the earlier ones in the world, so tests that
        // loop over cases silence one before starting the next. The clip is set after the
        // component is added, so nothing sounds until the test calls Play. Tests that need more
        // sound than the clip holds set loop.
        GameObject& go = GameObject::Create("Speaker");
        go.transform().SetPosition(at);
        AudioSource& s = go.AddComponent<AudioSource>();
        s.clip = audiotest::SineClip(400, 0.5f, seconds);
        return s;
    }

    // Runs frames for `seconds` and returns what was mixed meanwhile.
    std::vector<float> Run(float seconds) {
        std::vector<float> out;
        // Rounds to the nearest frame, because a quotient such as 0.5 / kFrame can land just below
        // 30 and plain truncation would lose a frame.
        const int frames = int(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
            // Holds the output of the latest step, so it has to be collected after each one.
            const auto mix = audio.lastMix();
            out.insert(out.end(), mix.begin(), mix.end());
        }
        return out;
    }

    engine::World world;
    // mixHeadless makes the system compute the mix without a device, which is what lets these
    // tests measure levels.
    engine::AudioSystem& audio =
        world.AddService<engine::AudioSystem>(engine::AudioSystemOptions{.headless = true, .mixHeadless = true, .sampleRate = 48000});
    engine::Transform* listener = nullptr;
};

TEST_F(AudioSourceTest, AFlatSoundPlaysAtItsVolumeInBothEars) {
    for (float volume : {1.0f, 0.5f, 0.25f, 0.0f}) {
        SCOPED_TRACE(volume);
        AudioSource& s = Source(Vec3(30.0f, 0.0f, 0.0f));  // position means nothing to a flat sound
        s.volume = volume;
        s.loop = true;
        s.Play();
        // Half a second holds 200 whole cycles of the 400 Hz tone, so the measured RMS is not
        // skewed by a partial cycle.
        const auto mixed = Run(0.5f);
        EXPECT_NEAR(audiotest::ChannelRms(mixed, 0), kSineRms * volume, 0.005);
        EXPECT_NEAR(audiotest::ChannelRms(mixed, 1), kSineRms * volume, 0.005);
        s.Stop();
        // Lets the stopped sound leave the mix before the next case is measured.
        Run(2 * kFrame);
    }
}

TEST_F(AudioSourceTest, APositionedSoundFadesWithDistanceAsItsRolloffSays) {
    struct Case {
        engine::AudioRolloffMode mode;
        float distance;
        double gain;
    };
    using engine::AudioRolloffMode;
    // With distances 1 and 10, linear gain is (10 - d) / 9, so 5.5 gives 0.5, and it is 0 from 10
    // on. Logarithmic gain is 1 / d, so 4 gives 0.25, and d stops growing at 10, which gives 0.1
    // at 40. Inside the minimum distance both are 1.
    const Case cases[] = {
        {AudioRolloffMode::Linear, 0.5f, 1.0},  {AudioRolloffMode::Linear, 5.5f, 0.5},
        {AudioRolloffMode::Linear, 10.0f, 0.0}, {AudioRolloffMode::Linear, 40.0f, 0.0},
        {AudioRolloffMode::Logarithmic, 0.5f, 1.0}, {AudioRolloffMode::Logarithmic, 4.0f, 0.25},
        {AudioRolloffMode::Logarithmic, 40.0f, 0.1},  // stays at its level at maxDistance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " at " << c.distance);
        // Dead ahead there is no panning, so both ears must get the full gain of the rolloff.
        AudioSource& s = Source(Vec3(0.0f, 0.0f, c.distance));  // straight ahead
        s.spatialBlend = 1.0f;
        s.rolloffMode = c.mode;
        s.minDistance = 1.0f;
        s.maxDistance = 10.0f;
        s.loop = true;
        s.Play();
        const auto mixed = Run(0.5f);
        EXPECT_NEAR(audiotest::ChannelRms(mixed, 0), kSineRms * c.gain, 0.005);
        EXPECT_NEAR(audiotest::ChannelRms(mixed, 1), kSineRms * c.gain, 0.005);
        s.Stop();
        Run(2 * kFrame);
    }
}

TEST_F(AudioSourceTest, APositionedSoundIsLouderNearAndPannedToTheSideItIsOn) {
    AudioSource& s = Source(Vec3(3.0f, 0.0f, 0.0f));  // to the listener's right
    s.spatialBlend = 1.0f;
    s.minDistance = 1.0f;
    s.maxDistance = 50.0f;
    s.loop = true;
    s.Play();
    const auto right = Run(0.5f);
    EXPECT_LT(audiotest::ChannelRms(right, 0), 1e-4);
    EXPECT_GT(audiotest::ChannelRms(right, 1), 0.1);

    listener->SetRotation(engine::Euler(0.0f, 180.0f, 0.0f));  // turned round: now on the left
    // This frame's mix is thrown away to keep the change from the old direction to the new one out
    // of the measurement, where the limit for the silent ear is very tight.
    Run(kFrame);
    const auto left = Run(0.5f);
    EXPECT_GT(audiotest::ChannelRms(left, 0), 0.1);
    EXPECT_LT(audiotest::ChannelRms(left, 1), 1e-4);

    // The source lies along +x and the listener now faces halfway towards it, so it is heard 45
    // degrees to the right: in both ears, but louder in the right one.
    listener->SetRotation(engine::Euler(0.0f, 45.0f, 0.0f));  // now ahead and to the right
    s.transform().SetPosition(Vec3(12.0f, 0.0f, 0.0f));         // and further away
    Run(kFrame);
    const auto far = Run(0.5f);
    EXPECT_GT(audiotest::ChannelRms(far, 1), 1.5 * audiotest::ChannelRms(far, 0));
    EXPECT_GT(audiotest::ChannelRms(far, 0), 0.005);
    EXPECT_LT(audiotest::ChannelRms(far, 1), 0.5 * audiotest::ChannelRms(right, 1));
}

TEST_F(AudioSourceTest, PlayingEndsAfterLengthOverPitchOfRealTime) {
    struct Case {
        float pitch;
        float timeScale;
    };
    const Case cases[] = {{1.0f, 1.0f}, {2.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}, {1.5f, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", time scale " << c.timeScale);
        engine::Time::SetTimeScale(c.timeScale);
        AudioSource& s = Source(Vec3(0.0f), 0.6f);
        s.pitch = c.pitch;
        s.Play();
        // The pitch shortens or stretches the 0.6 s clip: pitch 2 ends after 0.3 s and pitch 0.5
        // after 1.2 s. The time scale has no part in it, so the case with scale 0 ends as well.
        const float seconds = 0.6f / c.pitch;
        Run(seconds - 2 * kFrame);
        EXPECT_TRUE(s.isPlaying());
        // time() is the position in the clip and moves at the pitch. Two frames before the end at
        // pitch 2 it is 0.6 - 0.067, about 0.533. The three frames that follow pass the end by
        // one.
        EXPECT_NEAR(s.time(), 0.6f - 2 * kFrame * c.pitch, 1e-3f);
        Run(3 * kFrame);
        EXPECT_FALSE(s.isPlaying());
        EXPECT_FLOAT_EQ(s.time(), 0.0f);
        EXPECT_LT(audiotest::ChannelRms(Run(kFrame), 0), 1e-6);  // and the mixer has let it go
    }
    // The time scale is static and must be put back for the tests that follow.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, ALoopingClipPlaysOnAndOneShotsOverlapIt) {
    AudioSource& s = Source(Vec3(0.0f), 0.5f);
    s.loop = true;
    s.volume = 0.2f;
    s.Play();
    Run(2.0f);
    EXPECT_TRUE(s.isPlaying());
    // Tones of 400 and 1000 Hz add in power, not in level, so subtracting the loop's power leaves
    // that of the one-shots. Each tone at volume 0.2 has a power of about 0.005.
    const double loopPower = std::pow(kSineRms * 0.2, 2);

    AudioSource& shots = Source();
    shots.volume = 0.2f;
    const auto shot = audiotest::SineClip(1000, 0.5f, 1.0f, 48000, "shot");
    shots.PlayOneShot(shot);
    const double single = std::pow(audiotest::ChannelRms(Run(0.5f), 0), 2) - loopPower;
    // Half of the first one-shot is still to come and would otherwise add to the pair started
    // next.
    shots.Stop();
    Run(kFrame);
    shots.PlayOneShot(shot);
    shots.PlayOneShot(shot, 1.0f);  // in the same frame: both sound, in step
    EXPECT_TRUE(shots.isPlaying());
    const double both = std::pow(audiotest::ChannelRms(Run(0.5f), 0), 2) - loopPower;
    EXPECT_NEAR(single, std::pow(kSineRms * 0.2, 2), 1e-4);
    // Two equal tones in step double the amplitude, which makes four times the power, about 0.02
    // against 0.005.
    EXPECT_NEAR(both / single, 4.0, 0.1);  // twice the amplitude over the looping tone
    EXPECT_EQ(shots.clip->name(), "test_sine");  // a one-shot leaves the source's clip alone
    Run(0.5f);
    EXPECT_FALSE(shots.isPlaying());
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTheSoundWhereItIsUntilUnPause) {
    AudioSource& s = Source();
    s.Play();
    Run(0.25f);
    s.Pause();
    const float heldAt = s.time();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    EXPECT_LT(audiotest::ChannelRms(Run(0.5f), 0), 1e-6);
    EXPECT_FLOAT_EQ(s.time(), heldAt);
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(audiotest::ChannelRms(Run(0.5f), 0), kSineRms, 0.005);
    // The sound resumes at 0.25 s and reaches 0.75 s; the pause adds nothing to its position.
    EXPECT_NEAR(s.time(), heldAt + 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, PausingTheListenerHoldsEverySoundWhereItIsAndItStillCountsAsPlaying) {
    AudioSource& s = Source(Vec3(0.0f), 1.0f);
    s.Play();
    Run(0.25f);
    // The pause is static and holds the whole game's sound, so it is lifted again below. The 2 s
    // run is twice the clip's length, so a clock that kept counting would end the sound.
    engine::AudioListener::SetPause(true);
    const float heldAt = s.time();
    EXPECT_LT(audiotest::ChannelRms(Run(2.0f), 0), 1e-6) << "nothing is heard";
    EXPECT_TRUE(s.isPlaying()) << "a held sound has not ended, though its length has passed";
    EXPECT_FALSE(s.isPaused()) << "the source's own pause is the game's";
    EXPECT_FLOAT_EQ(s.time(), heldAt);
    engine::AudioListener::SetPause(false);
    EXPECT_NEAR(audiotest::ChannelRms(Run(0.5f), 0), kSineRms, 0.005);
    EXPECT_NEAR(s.time(), heldAt + 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, ADelayedPlayWaitsInRealTimeThenSounds) {
    engine::Time::SetTimeScale(0.0f);
    AudioSource& s = Source();
    s.Play(0.5f);
    EXPECT_TRUE(s.isPlaying());
    const auto waiting = Run(0.45f);
    EXPECT_LT(audiotest::ChannelRms(waiting, 0), 1e-6);
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    // 0.45 s stays short of the delay and 0.55 s is past it, so the measurement that follows falls
    // wholly within the sound. Time scale 0 shows that the delay does not use game time.
    Run(0.1f);
    EXPECT_NEAR(audiotest::ChannelRms(Run(0.3f), 0), kSineRms, 0.005);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, StoppingDisablingOrDestroyingSilencesTheSoundAtOnce) {
    enum class How { Stop, Deactivate, DisableComponent, Destroy };
    for (How how : {How::Stop, How::Deactivate, How::DisableComponent, How::Destroy}) {
        SCOPED_TRACE(int(how));
        AudioSource& s = Source();
        s.loop = true;
        s.Play();
        // Proves that the tone is heard, at about 0.354, before each way of silencing it is tried.
        EXPECT_GT(audiotest::ChannelRms(Run(0.2f), 0), 0.3);
        switch (how) {
            case How::Stop: s.Stop(); break;
            case How::Deactivate: s.gameObject().SetActive(false); break;
            case How::DisableComponent: s.SetEnabled(false); break;
            case How::Destroy: engine::Destroy(&s.gameObject()); break;
        }
        // Destruction waits for the end of the frame, so s must not be used after that step. The
        // other three ways act at once and can be asked directly.
        if (how == How::Destroy) {
            Run(kFrame);  // the object goes at the end of this frame
        } else {
            EXPECT_FALSE(s.isPlaying());
        }
        EXPECT_LT(audiotest::ChannelRms(Run(2 * kFrame), 0), 1e-6);
    }
    // None of the four ways may leave a voice behind in the mixer.
    EXPECT_EQ(audio.mixer().activeVoices(), 0);
}

TEST_F(AudioSourceTest, ASourceThatPlaysOnAwakeStartsWhenActivated) {
    GameObject& go = GameObject::Create("Music");
    // Deactivating the object first holds back playOnAwake until the clip is in place.
    go.SetActive(false);
    AudioSource& s = go.AddComponent<AudioSource>();
    s.clip = audiotest::SineClip(400, 0.5f, 1.0f);
    EXPECT_FALSE(s.isPlaying());
    go.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    // playOnAwake acts on each activation, not just the first, so it must be off for the second
    // one to stay silent.
    s.playOnAwake = false;
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, ADisabledSourceRefusesToPlayAndSaysWhy) {
    AudioSource& s = Source();
    s.SetEnabled(false);
    engine::log::Capture capture;
    s.Play();
    s.PlayOneShot(s.clip);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(capture.Count("Speaker: cannot play"), 2);
    // Without this, enabling the source could start it by itself.
    s.playOnAwake = false;
    s.SetEnabled(true);
    s.clip = nullptr;
    s.Play();  // no clip: plays nothing, quietly
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, MasterVolumeAndMuteScaleWhatIsHeard) {
    AudioSource& s = Source();
    s.loop = true;
    s.Play();
    audio.SetMasterVolume(0.5f);
    Run(kFrame);
    EXPECT_NEAR(audiotest::ChannelRms(Run(0.3f), 1), kSineRms * 0.5, 0.005);
    s.mute = true;
    Run(kFrame);
    EXPECT_LT(audiotest::ChannelRms(Run(0.3f), 1), 1e-6);
    // Mute takes the level to zero but does not stop the sound, which goes on running.
    EXPECT_TRUE(s.isPlaying());
}

TEST(AudioDevice, WithoutASoundCardTheDummyDriverPlaysTheMix) {
    // Forces the path a machine without a sound card takes.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        engine::World world;
        engine::AudioSystem& audio = world.AddService<engine::AudioSystem>(
            engine::AudioSystemOptions{.headless = false, .sampleRate = 44100, .deviceBufferFrames = 512});
        EXPECT_TRUE(audio.hasDevice());
        EXPECT_EQ(audio.driver(), "dummy");
        // The device may settle on another rate than the 44100 asked for, so the check is a lower
        // bound.
        EXPECT_GE(audio.sampleRate(), 8000);
        EXPECT_TRUE(audio.lastMix().empty());
        AudioSource& s = GameObject::Create("Speaker").AddComponent<AudioSource>();
        s.clip = audiotest::SineClip(400, 0.5f, 0.2f);
        s.Play();
        world.StepFrames(20);
        EXPECT_FALSE(s.isPlaying());  // real time of the frame loop, whatever the device does
    }
    // Restored after the block has destroyed the world and its audio service, so the dummy driver
    // is not forced on later tests.
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioHeadless, WithoutMixingSoundsStillPlayForTheirLengthAndLeaveTheMixer) {
    engine::World world;
    // With mixing left off, voices still have to be counted down by the frames, or ended sounds
    // would pile up in the mixer.
    engine::AudioSystem& audio = world.AddService<engine::AudioSystem>(engine::AudioSystemOptions{.headless = true});
    AudioSource& s = GameObject::Create("Speaker").AddComponent<AudioSource>();
    s.clip = audiotest::SineClip(400, 0.5f, 0.5f);
    s.Play();
    s.PlayOneShot(audiotest::SineClip(400, 0.5f, 0.25f));
    world.StepFrames(12);  // 0.2 s
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.2f, 1e-3f);
    // The clip and the one-shot on the same source each take a voice.
    EXPECT_EQ(audio.mixer().activeVoices(), 2);
    world.StepFrames(6);  // 0.3 s: the one-shot is over
    EXPECT_EQ(audio.mixer().activeVoices(), 1);
    world.StepFrames(13);  // 0.517 s: the clip too
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
    EXPECT_EQ(audio.mixer().activeVoices(), 0);
    EXPECT_TRUE(audio.lastMix().empty());
}

}  // namespace
