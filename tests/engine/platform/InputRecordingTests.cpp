// Recordings read back exactly what was written, and files that are not whole recordings of
// this format are refused with a reason.

#include "engine/platform/InputRecording.h"
#include "engine/platform/ReplaySession.h"

#include "engine/core/World.h"
#include "engine/platform/Input.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using engine::InputEvent;
using engine::RecordedInput;
using Kind = InputEvent::Kind;

// The finger comes last here, though InputEvent takes it fourth, so that calls without a touch can
// leave it out.
RecordedInput Event(Kind kind, int code, bool down, engine::Vec2 position, engine::Vec2 delta = {}, float value = 0.0f,
                    int64_t finger = 0) {
    RecordedInput in;
    in.event = InputEvent{kind, code, down, finger, position, delta, value};
    return in;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes a complete two-tick recording as it is constructed and keeps the inputs to compare with.
// The folder is declared before the path because the path is built from it.
struct RecordingFile {
    testsupport::TempDir dir;
    std::filesystem::path path = dir.Path() / "run.txt";
    // The values are picked to break a careless text format: 1e-7 and 1/3 need enough digits to
    // come back to the same float, and the finger number does not fit in 32 bits.
    std::vector<RecordedInput> inputs = {
        Event(Kind::Key, static_cast<int>(engine::KeyCode::W), true, {}),
        Event(Kind::MouseButton, 1, false, {640.25f, 0.1f}),
        Event(Kind::MouseMove, 0, false, {1e-7f, 359.999f}, {-2.5f, 1.0f / 3.0f}),
        Event(Kind::Scroll, 0, false, {}, {0.0f, -1.0f}),
        Event(Kind::Touch, static_cast<int>(engine::TouchPhase::Moved), false, {100.5f, 7.0f}, {}, 0.0f, 7919000000003),
        Event(Kind::PadButton, static_cast<int>(engine::GamepadButton::Start), true, {}),
        Event(Kind::PadAxis, static_cast<int>(engine::GamepadAxis::RightY), false, {}, {}, -0.123456789f),
        Event(Kind::PadConnected, 0, true, {}),
    };

    RecordingFile() {
        // The one input marked as scripted: it carries a pointer action and a position, with no
        // event kind set.
        RecordedInput tap;
        tap.scripted = true;
        tap.action = engine::ui::ScriptedPointerAction::Up;
        tap.event.position = {480.0f, 12.75f};
        inputs.push_back(tap);
        engine::RecordingHeader h;
        // The largest 64-bit value, which a reader going through a signed integer or a double
        // would not bring back.
        h.seed = 18446744073709551615ull;
        h.contentHash = 0x0123456789abcdefull;
        h.map = "IceWorld";
        h.mode = "ZombieMode";
        h.level = 61;
        h.levels = 2;
        h.clockMicros = 1767225600000000;
        h.utcOffsetSeconds = -18000;
        h.screenWidth = 960;
        h.screenHeight = 640;
        auto r = engine::Recorder::Create(path, h);
        // Inputs belong to the tick whose EndTick comes next. All of them are added before the
        // first EndTick, so they read back as inputs[0] and the second tick's list is empty.
        for (const RecordedInput& in : inputs) r->Add(in);
        // A tick may go without a full hash. Tick 1 has none, so fullHashes reads back as the
        // single pair of tick 2 and 0xcc.
        r->EndTick(1, 0xaa, std::nullopt);
        r->EndTick(2, 0xbb, 0xcc);
        r->Finish(2, 0xdd);
    }
};

TEST(InputRecording, ReadsBackEveryKindOfInputToTheBit) {
    RecordingFile file;
    std::string error;
    const auto rec = engine::ReadRecording(file.path, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_EQ(rec->header.seed, 18446744073709551615ull);
    EXPECT_EQ(rec->header.contentHash, 0x0123456789abcdefull);
    EXPECT_EQ(rec->header.map, "IceWorld");
    EXPECT_EQ(rec->header.mode, "ZombieMode");
    EXPECT_EQ(rec->header.level, 61);
    EXPECT_EQ(rec->header.levels, 2);
    EXPECT_EQ(rec->header.clockMicros, 1767225600000000);
    EXPECT_EQ(rec->header.utcOffsetSeconds, -18000);
    ASSERT_EQ(rec->ticks(), 2u);
    EXPECT_EQ(rec->hashes, (std::vector<uint64_t>{0xaa, 0xbb}));
    ASSERT_EQ(rec->fullHashes.size(), 1u);
    EXPECT_EQ(rec->fullHashes[0], (std::pair<uint64_t, uint64_t>{2, 0xcc}));
    EXPECT_EQ(rec->finalHash, 0xddu);
    ASSERT_EQ(rec->inputs[0].size(), file.inputs.size());
    EXPECT_TRUE(rec->inputs[1].empty());
    for (size_t i = 0; i < file.inputs.size(); ++i) {
        const RecordedInput& want = file.inputs[i];
        const RecordedInput& got = rec->inputs[0][i];
        SCOPED_TRACE(engine::FormatRecordedInput(want));
        // Equal text is not enough: a bit lost in printing would be missing from both strings. The
        // fields are therefore compared exactly as well.
        EXPECT_EQ(engine::FormatRecordedInput(got), engine::FormatRecordedInput(want));
        EXPECT_EQ(got.scripted, want.scripted);
        EXPECT_EQ(got.event.kind, want.event.kind);
        EXPECT_EQ(got.event.position.x, want.event.position.x);
        EXPECT_EQ(got.event.position.y, want.event.position.y);
        EXPECT_EQ(got.event.delta.y, want.event.delta.y);
        EXPECT_EQ(got.event.value, want.event.value);
        EXPECT_EQ(got.event.finger, want.event.finger);
    }
}

TEST(InputRecording, FilesThatAreNotWholeRecordingsAreRefusedWithTheReason) {
    RecordingFile file;
    const std::string good = ReadAll(file.path);
    // Changes the first match only. The text must occur in the good recording: otherwise find
    // gives npos and std::string::replace throws, so a change of the format shows up here.
    const auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Apart from the empty and foreign files, each case makes one change to a good recording, so
    // the reason can come from that change alone. The word nan matters because common float
    // parsers accept it, and the reader has to turn it down itself.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"another file", "\x89PNG\r\n\x1a\n", "not a recording"},
        {"a newer format", replace("orlo-recording 1", "orlo-recording 2"), "format 2"},
        {"cut inside a line", good.substr(0, good.size() - 5), "truncated"},
        {"cut after a tick", good.substr(0, good.find("end ")), "truncated"},
        {"a key out of range", replace("k 23 1", "k 9999 1"), "damaged at line 8"},
        {"a stray field", replace("c 1", "c 1 1"), "damaged"},
        {"a tick skipped", replace("h 2 ", "h 3 "), "damaged"},
        {"a float that is not", replace("-0.12345679", "nan"), "damaged"},
        {"lines after the end", good + "k 23 0\n", "after its end"},
        {"no seed", replace("seed 18446744073709551615\n", ""), "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the read. Binary mode keeps the line endings of the foreign file as given.
        std::ofstream(file.path, std::ios::binary | std::ios::trunc) << c.text;
        std::string error;
        EXPECT_FALSE(engine::ReadRecording(file.path, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ReplaySession, ReplayedInputReachesTheGameAndLiveInputDoesNot) {
    engine::World world({.seed = 1, .headless = true});
    engine::Input::Reset();
    engine::Input::Attach(world);
    engine::Recording rec;
    // Ticks count from 1 while the lists count from 0: Space goes down in tick 1, and tick 2 has
    // no input.
    rec.inputs = {{Event(Kind::Key, static_cast<int>(engine::KeyCode::Space), true, {})}, {}};
    rec.hashes = {0, 0};
    int hashed = 0;
    {
        // Stands in for hashing the world. The first call returns 0 and matches the recording; the
        // next returns 5 where the recording has 0, so the difference must be found at tick 2.
        engine::ReplaySession replay(world, rec, [&](bool) { return static_cast<uint64_t>(hashed++ == 0 ? 0 : 5); });
        engine::Input::InjectKey(engine::KeyCode::A, true);  // a key pressed on the window meanwhile
        // The session wraps the step: the recorded input has to be handed over before the world
        // steps, and the hash is taken from the state the step leaves.
        replay.BeforeTick(1);
        world.Step(1.0f / 60.0f);
        replay.AfterTick(1);
        EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Space));
        EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::A));
        EXPECT_FALSE(replay.firstDifference());
        replay.BeforeTick(2);
        world.Step(1.0f / 60.0f);
        replay.AfterTick(2);
        EXPECT_EQ(replay.firstDifference(), 2u);
        // The hash reported is the one computed now, not the recorded 0.
        EXPECT_EQ(replay.differingHash(), 5u);
    }
    // Pressed anew, because the press made during the replay was not delivered.
    engine::Input::InjectKey(engine::KeyCode::A, true);
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(engine::Input::GetKey(engine::KeyCode::A)) << "live input is back after the replay";
    engine::Input::Reset();
}

}  // namespace
