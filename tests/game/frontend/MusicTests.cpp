// Home music and battle ambience: when they start, at which volume (the player's; each ambience
// clip up to 0.2 quieter above half volume), a clip every 4 s picked among several, and silence
// while music is muted.

#include "game/frontend/QX_HomeBGSound.h"
#include "game/frontend/QX_HomeMusicManager.h"
#include "game/frontend/QX_LevelBGSound.h"
#include "game/frontend/SoundManager.h"
#include "game/state/GameData.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

using engine::AudioSource;
using engine::GameObject;
using game::GameData;
using game::QX_LevelBGSound;
using game::SoundManager;

// Steps a headless world with a fixed seed, so the random clips and volumes come out the same on
// every run.
class MusicTest : public ::testing::Test {
protected:
    // The mute flag and both volumes are static and outlive the world, so a test that changes them
    // must not pass them on.
    void TearDown() override {
        SoundManager::isMuteMusic_b = false;
        SoundManager::soundVolume = 1.0f;
        GameData::ResetToInitialValues();
    }
    // A silent clip: only its identity and length matter here. At 8000 samples a second, 8 s make
    // 64000 zero samples.
    static engine::AudioClipPtr Clip(const char* name, float seconds) {
        return std::make_shared<engine::AudioClip>(name, 1, 8000,
                                                   std::vector<float>(size_t(8000 * seconds), 0.0f));
    }
    template <typename T>
    T& Make(AudioSource*& source) {
        GameObject& go = GameObject::Create("Music");
        source = &go.AddComponent<AudioSource>();
        // With play on awake off, a clip that starts was started by the component under test.
        source->playOnAwake = false;
        // Restarts the time base and forgets the last position, so the times that Run reports
        // count from the creation of this component.
        t0 = engine::Time::time();
        lastTime = -1.0f;
        T& c = go.AddComponent<T>();
        c.BGMusicAudioSource = source;
        return c;
    }
    QX_LevelBGSound& Ambience(AudioSource*& source) {
        QX_LevelBGSound& a = Make<QX_LevelBGSound>(source);
        // The clips last 8 s, twice the 4 s between starts, so one is still playing when the next
        // begins. Run has to notice a start without any silence before it.
        a.LevelBGSounds = {Clip("a", 8), Clip("b", 8), Clip("c", 8)};
        return a;
    }
    /// Steps `seconds` of frames; each frame whose source started a clip adds (time, volume).
    struct Play { double time; float volume; const engine::AudioClip* clip; };
    std::vector<Play> Run(double seconds, AudioSource& source) {
        std::vector<Play> plays;
        // The added half rounds to the nearest frame: 42.5 s give 2550 frames, and 1.0 / 60 gives
        // one frame even if the product falls just short of 1.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) {
            world.Step(1.0f / 60);
            const float t = source.isPlaying() ? source.time() : -1.0f;
            // A start shows in one of three ways: the position fell back, as when the same clip is
            // played again; nothing was playing a frame earlier; or the clip is a different one.
            if (source.isPlaying() && (t < lastTime || lastTime < 0 || source.clip.get() != lastClip))
                plays.push_back({engine::Time::time() - t0, source.volume, source.clip.get()});
            // Kept in members, so a clip still playing when the next Run begins is not counted as
            // a new start.
            lastTime = t;
            lastClip = source.clip.get();
        }
        return plays;
    }

    engine::World world{{.seed = 1, .headless = true}};
    double t0 = 0.0;         // game time when the component was made
    float lastTime = -1.0f;  // of the frame before, across runs
    const engine::AudioClip* lastClip = nullptr;
};

TEST_F(MusicTest, AnAmbienceClipIsAtThePlayersVolumeAndAboveHalfUpTo02Quieter) {
    struct Case { float v; float u; float expected; };
    // Above half volume the cases follow v - 0.2 * (1 - u): 1.0 with u 0.5 gives 0.9, and 0.7 with
    // u 0 gives 0.5. At 0.5 and below, u has no effect.
    const Case cases[] = {{1.0f, 0.0f, 0.8f}, {1.0f, 1.0f, 1.0f}, {1.0f, 0.5f, 0.9f}, {0.7f, 0.0f, 0.5f},
                          {0.5f, 0.0f, 0.5f}, {0.3f, 0.9f, 0.3f}, {0.0f, 0.4f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v " << c.v << " u " << c.u);
        EXPECT_NEAR(QX_LevelBGSound::ClipVolume(c.v, c.u), c.expected, 1e-6f);
    }
}

TEST_F(MusicTest, TheAmbiencePlaysAClipEveryFourSecondsFromTwoSecondsOnAtThePlayersVolume) {
    GameData::SoundVolume = 1.0f;
    AudioSource* source = nullptr;
    Ambience(source);
    const auto plays = Run(42.5, *source);
    ASSERT_EQ(plays.size(), 11u);  // at 2, 6, ..., 42 s
    std::set<const engine::AudioClip*> clips;
    for (size_t i = 0; i < plays.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "clip " << i);
        // The tolerance of 0.05 s is three frames.
        EXPECT_NEAR(plays[i].time, 2.0 + 4.0 * double(i), 0.05);
        EXPECT_GE(plays[i].volume, 0.8f);
        EXPECT_LE(plays[i].volume, 1.0f);
        clips.insert(plays[i].clip);
    }
    EXPECT_GE(clips.size(), 2u) << "clips are picked at random among the three";
    EXPECT_FALSE(source->loop);

    GameData::SoundVolume = 0.4f;  // the slider moves while a clip plays: that clip follows
    Run(1.0 / 60, *source);
    // The clip now playing began above half volume and may keep its share of quietness, so
    // anything from 0.32 to 0.4 is accepted. Clips started later have to be at exactly 0.4.
    EXPECT_LE(source->volume, 0.4f);
    EXPECT_GE(source->volume, 0.8f * 0.4f);
    // The next starts are due at 46 and 50 s, and this run ends just after 50.5 s, so it sees two.
    const auto quieter = Run(8.0, *source);
    ASSERT_EQ(quieter.size(), 2u);
    for (const Play& p : quieter) EXPECT_FLOAT_EQ(p.volume, 0.4f) << "at most half volume no clip is quieter";
}

TEST_F(MusicTest, NothingPlaysWhileMusicIsMutedOrWithoutClips) {
    AudioSource* muted = nullptr;
    Ambience(muted);
    AudioSource* empty = nullptr;
    Make<QX_LevelBGSound>(empty);
    AudioSource* home = nullptr;
    Make<game::QX_HomeBGSound>(home);
    home->clip = Clip("home", 8);
    SoundManager::isMuteMusic_b = true;
    // At the usual pace this ambience would have started clips at 2 and 6 s within the run.
    EXPECT_TRUE(Run(10.0, *muted).empty());
    EXPECT_FALSE(empty->isPlaying());
    EXPECT_FALSE(home->isPlaying());
}

TEST_F(MusicTest, HomeMusicStartsOneAndAHalfSecondsInAndFollowsTheSoundSlider) {
    GameData::SoundVolume = 0.6f;
    for (const bool manager : {false, true}) {
        SCOPED_TRACE(manager ? "QX_HomeMusicManager" : "QX_HomeBGSound");
        AudioSource* source = nullptr;
        if (manager) {
            Make<game::QX_HomeMusicManager>(source);
        } else {
            Make<game::QX_HomeBGSound>(source);
        }
        source->clip = Clip("home", 8);
        source->loop = true;
        // Three seconds hold the start at 1.5 s but not the end of the 8 s clip, so its looping
        // adds no second play.
        const auto plays = Run(3.0, *source);
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_NEAR(plays[0].time, 1.5, 0.05);
        EXPECT_FLOAT_EQ(plays[0].volume, 0.6f);
        GameData::SoundVolume = 0.2f;
        Run(1.0 / 60, *source);
        EXPECT_FLOAT_EQ(source->volume, 0.2f);
        // Puts the volume back for the second pass, which expects to start at 0.6 again.
        GameData::SoundVolume = 0.6f;
    }
}

}  // namespace
