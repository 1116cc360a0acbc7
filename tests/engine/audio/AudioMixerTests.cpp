// The mixer on its own: sample-rate conversion, pitch, the limiter, the voice limit, and the
// hand-over of clips between the audio thread and the main thread.

#include "engine/audio/AudioMixer.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using engine::AudioMixer;
using engine::VoiceParams;

// Frames until the mix goes silent for good.
size_t SoundingFrames(const std::vector<float>& stereo) {
    size_t last = 0;
    for (size_t i = 0; i < stereo.size() / 2; ++i) {
        // A frame sounds if either side is non-zero. Storing i + 1 makes the result a count, 0 for
        // a silent mix, and zero crossings within the sound do not matter because later frames
        // overwrite it.
        if (stereo[2 * i] != 0.0f || stereo[2 * i + 1] != 0.0f) last = i + 1;
    }
    return last;
}

TEST(AudioMixer, ClipsPlayForTheirLengthOverPitchAtAnyRate) {
    struct Case {
        int clipRate;
        float pitch;
        size_t frames;  // at 48 kHz
    };
    // The expected count is 0.1 s / pitch * 48000, whatever the clip's rate: pitch 2 gives 0.05 s,
    // or 2400 frames, and pitch 0.5 gives 0.2 s, or 9600.
    const Case cases[] = {{48000, 1.0f, 4800}, {44100, 1.0f, 4800}, {44100, 2.0f, 2400}, {48000, 0.5f, 9600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clipRate << " Hz at pitch " << c.pitch);
        AudioMixer mixer(48000);
        mixer.Start(1, audiotest::SineClip(1000, 0.5f, 0.1f, c.clipRate), 0.0, 0.0, VoiceParams{1, 1, c.pitch});
        // 12000 frames outlast the longest case, 9600, so each voice has ended by the time the
        // active ones are counted.
        std::vector<float> out(2 * 12000);
        mixer.Mix(out.data(), 12000);
        EXPECT_NEAR(double(SoundingFrames(out)), double(c.frames), 3.0);
        EXPECT_EQ(mixer.activeVoices(), 0);
    }
}

TEST(AudioMixer, DelayAndOffsetMoveTheSoundInTime) {
    AudioMixer mixer(48000);
    // The offset into the clip comes first, then the delay. Skipping 0.05 s of a 0.1 s clip leaves
    // 0.05 s, and 0.02 s of silence goes before it.
    mixer.Start(1, audiotest::SineClip(1000, 0.5f, 0.1f), 0.05, 0.02, VoiceParams{});
    std::vector<float> out(2 * 9600);
    mixer.Mix(out.data(), 9600);
    for (size_t i = 0; i < 960; ++i) ASSERT_EQ(out[2 * i], 0.0f) << i;  // 20 ms of delay
    EXPECT_NEAR(double(SoundingFrames(out)), 960.0 + 2400.0, 3.0);      // then the clip's last 50 ms
}

TEST(AudioMixer, LimiterKeepsALoudMixUnderFullScaleAndLeavesAQuietOneAlone) {
    AudioMixer mixer(48000);
    // Twenty equal tones in step add up to a peak of 18, far above full scale.
    for (uint32_t id = 1; id <= 20; ++id) mixer.Start(id, audiotest::SineClip(440, 0.9f, 0.5f), 0.0, 0.0, VoiceParams{});
    std::vector<float> out(2 * 24000);
    mixer.Mix(out.data(), 24000);
    float peak = 0.0f;
    for (float s : out) peak = std::max(peak, std::abs(s));
    EXPECT_LE(peak, 0.892f);
    // The lower bound shows that the limiter holds the mix near its ceiling and does not turn it
    // down further than needed.
    EXPECT_GT(peak, 0.85f);

    // A fresh mixer, so that no gain reduction from the loud mix carries over.
    AudioMixer quiet(48000);
    const auto clip = audiotest::SineClip(440, 0.3f, 0.5f);
    quiet.Start(1, clip, 0.0, 0.0, VoiceParams{0.5f, 1.0f});
    std::vector<float> q(2 * 4800);
    quiet.Mix(q.data(), 4800);
    for (size_t i = 0; i < 4800; ++i) {
        // Output frame i is compared with clip frame i, which holds only if neither the limiter
        // nor rate conversion alters the samples. The two sides have gains of 0.5 and 1.
        ASSERT_FLOAT_EQ(q[2 * i], 0.5f * clip->Sample(i, 0));
        ASSERT_FLOAT_EQ(q[2 * i + 1], clip->Sample(i, 0));
    }
}

TEST(AudioMixer, MasterVolumeScalesTheWholeMix) {
    AudioMixer mixer(48000);
    mixer.SetMasterVolume(0.25f);
    mixer.Start(1, audiotest::SineClip(440, 0.5f, 0.5f), 0.0, 0.0, VoiceParams{});
    std::vector<float> out(2 * 4800);
    mixer.Mix(out.data(), 4800);
    // A sine's RMS is its amplitude over the square root of two, so 0.25 * 0.5 gives about 0.088.
    EXPECT_NEAR(audiotest::ChannelRms(out, 0), 0.25 * 0.5 / std::sqrt(2.0), 0.002);
}

TEST(AudioMixer, StartsBeyondTheVoiceLimitAreDroppedAndCounted) {
    AudioMixer mixer(48000);
    // One second is far longer than the 256 frames mixed below, so no voice ends and frees a place
    // before the count.
    const auto clip = audiotest::SineClip(440, 0.01f, 1.0f);
    for (uint32_t id = 1; id <= AudioMixer::kMaxVoices + 10; ++id) mixer.Start(id, clip, 0.0, 0.0, VoiceParams{});
    std::vector<float> out(2 * 256);
    mixer.Mix(out.data(), 256);
    EXPECT_EQ(mixer.activeVoices(), AudioMixer::kMaxVoices);
    EXPECT_EQ(mixer.droppedVoices(), 10u);
}

TEST(AudioMixer, ClipsAreLetGoOfOnTheMainThreadOnly) {
    AudioMixer mixer(48000);
    auto clip = audiotest::SineClip(440, 0.5f, 1.0f);
    mixer.Start(1, clip, 0.0, 0.0, VoiceParams{});
    std::vector<float> out(2 * 256);
    mixer.Mix(out.data(), 256);
    // The use count shows who holds the clip at each step. Stopping must not lower it from the
    // mixing side, since dropping the last reference there would free memory on the audio thread.
    EXPECT_EQ(clip.use_count(), 2);  // ours and the voice's
    mixer.Stop(1);
    mixer.Mix(out.data(), 256);
    mixer.Mix(out.data(), 256);      // hands the clip back
    EXPECT_EQ(clip.use_count(), 2);  // still held, waiting for the main thread
    // This call gives up the mixer's reference, so it belongs to the main thread.
    mixer.CollectReleased();
    EXPECT_EQ(clip.use_count(), 1);
}

TEST(AudioMixer, CommandsFromTheMainThreadMeetAMixRunningOnAnotherThread) {
    AudioMixer mixer(48000);
    const auto clip = audiotest::SineClip(440, 0.1f, 0.05f);
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<float> out(2 * 128);
        while (!done.load()) mixer.Mix(out.data(), 128);
    });
    for (uint32_t id = 1; id <= 5000; ++id) {
        mixer.Start(id, clip, 0.0, 0.0, VoiceParams{});
        // Updates the voice started one round earlier. In the first round that is id 0, which was
        // never started, and other ids may have ended already, so commands for unknown voices must
        // be harmless.
        mixer.Update(id - 1, VoiceParams{0.5f, 0.5f});
        // Round 3 stops id 1, round 6 stops id 4, and so on; the other voices run out by
        // themselves or meet the voice limit.
        if (id % 3 == 0) mixer.Stop(id - 2);
        if (id % 100 == 0) mixer.CollectReleased();
    }
    mixer.StopAll();
    done = true;
    // Joined before the main thread mixes, so two threads never run Mix at once.
    audio.join();
    std::vector<float> out(2 * 128);
    // Two mixes: what is still queued or ending is dealt with, and then the clips are handed back
    // for collection.
    mixer.Mix(out.data(), 128);
    mixer.Mix(out.data(), 128);
    mixer.CollectReleased();
    EXPECT_EQ(mixer.activeVoices(), 0);
    EXPECT_EQ(clip.use_count(), 1);
}

TEST(AudioMixer, AdvancingWithoutSamplesEndsVoicesWhenMixingWould) {
    struct Case {
        float pitch;
        bool loop, paused;
        double offset, delay;  // seconds
    };
    // The first three cases end within the run of 24 * 700 = 16800 frames. The third lasts
    // longest: 0.05 s of delay, then 0.08 s of clip at half speed, 0.21 s or 10080 frames in all.
    // The looping, paused and zero-pitch voices do not end until they are stopped.
    const Case cases[] = {{1.0f, false, false, 0.0, 0.0}, {2.0f, false, false, 0.0, 0.0},  {0.5f, false, false, 0.02, 0.05},
                          {1.0f, true, false, 0.0, 0.0},  {1.0f, false, true, 0.0, 0.0},   {0.0f, false, false, 0.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " loop " << c.loop << " paused " << c.paused);
        AudioMixer heard(48000), unheard(48000);
        const auto clip = audiotest::SineClip(440, 0.5f, 0.1f, 44100);
        // VoiceParams takes paused before loop, the reverse of their order in Case.
        const VoiceParams params{1, 1, c.pitch, c.paused, c.loop};
        heard.Start(1, clip, c.offset, c.delay, params);
        unheard.Start(1, clip, c.offset, c.delay, params);
        // Calls that do not end right on a clip's last frame (there a sum of steps and their
        // product may differ in the last bit).
        std::vector<float> out(2 * 700);
        for (int chunk = 0; chunk < 24; ++chunk) {
            heard.Mix(out.data(), 700);
            // Advance moves the voices on without producing samples, and the two mixers must agree
            // after each chunk, not just at the end.
            unheard.Advance(700);
            ASSERT_EQ(unheard.activeVoices(), heard.activeVoices()) << "after " << (chunk + 1) * 700 << " frames";
        }
        heard.Stop(1);
        unheard.Stop(1);
        heard.Mix(out.data(), 700);
        unheard.Advance(700);
        EXPECT_EQ(unheard.activeVoices(), 0);
        unheard.CollectReleased();
        unheard.Advance(700);  // hands the clip back
        unheard.CollectReleased();
        heard.Mix(out.data(), 700);
        heard.CollectReleased();
        // Both mixers shared this clip, so a count of 1 shows that each has let go of it.
        EXPECT_EQ(clip.use_count(), 1);
    }
}

}  // namespace
