/*
 * Records a run's input with state hashes for its ticks, then plays the input back and notes the
 * first tick whose state differs. While recording, two observers pass input to the Recorder as it
 * arrives, and AfterTick closes the tick. In replay, BeforeTick queues the ordinary events and
 * sets tick_, which PlayScripted reads when the LateUpdate hook runs, so BeforeTick comes before
 * the world's step and AfterTick follows it.
 */
#include "engine/platform/ReplaySession.h"

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/PointerInput.h"

namespace engine {

RecordSession::RecordSession(std::unique_ptr<Recorder> recorder, std::function<uint64_t(bool)> hashNow)
    : recorder_(std::move(recorder)), hashNow_(std::move(hashNow)) {
    Input::SetObserver([this](const InputEvent& e) { recorder_->Add(RecordedInput{false, {}, e}); });
    ui::SetScriptedPointerObserver([this](ui::ScriptedPointerAction action, Vec2 at) {
        // A scripted action travels in the same record as an event: only its position is filled
        // in, and PlayScripted reads it back from there.
        RecordedInput input{true, action, {}};
        input.event.position = at;
        recorder_->Add(input);
    });
}

RecordSession::~RecordSession() {
    Input::SetObserver(nullptr);
    ui::SetScriptedPointerObserver(nullptr);
}

uint64_t RecordSession::AfterTick(uint64_t tick) {
    const uint64_t quick = hashNow_(false);
    std::optional<uint64_t> full;
    if (tick % kFullHashInterval == 0) full = hashNow_(true);
    recorder_->EndTick(tick, quick, full);
    return full.value_or(0);
}

uint64_t RecordSession::Finish(uint64_t ticks) {
    const uint64_t hash = hashNow_(true);
    // A repeated call still computes and returns the hash, but the end is written once.
    if (!finished_) recorder_->Finish(ticks, hash);
    finished_ = true;
    return hash;
}

ReplaySession::ReplaySession(World& world, const Recording& recording, std::function<uint64_t(bool)> hashNow)
    : world_(world), recording_(recording), hashNow_(std::move(hashNow)) {
    Input::SetLiveInput(false);
    hook_ = world.AddHook(FramePhase::LateUpdate, [this] { PlayScripted(); }, "replay");
    worldSerial_ = world.serial();
}

ReplaySession::~ReplaySession() {
    Input::SetLiveInput(true);
    // The world may have been replaced since the constructor, so world_ is touched only when the
    // current world still has the serial remembered there.
    if (World::HasCurrent() && World::Current().serial() == worldSerial_) world_.RemoveHook(hook_);
}

void ReplaySession::BeforeTick(uint64_t tick) {
    tick_ = tick;
    if (tick == 0 || tick > recording_.ticks()) return;
    // Ticks count from 1 and the vector from 0: tick 1 reads inputs[0]. Tick 0 was turned away
    // above, as it would wrap the index.
    for (const RecordedInput& input : recording_.inputs[tick - 1]) {
        if (!input.scripted) Input::QueueEvent(input.event);
    }
}

void ReplaySession::PlayScripted() {
    if (tick_ == 0 || tick_ > recording_.ticks()) return;
    for (const RecordedInput& input : recording_.inputs[tick_ - 1]) {
        if (!input.scripted) continue;
        const Vec2 at = input.event.position;
        switch (input.action) {
            case ui::ScriptedPointerAction::Down: ui::PointerDown(ui::kScriptedPointerId, at); break;
            case ui::ScriptedPointerAction::Move: ui::PointerMove(ui::kScriptedPointerId, at); break;
            case ui::ScriptedPointerAction::Up: ui::PointerUp(ui::kScriptedPointerId, at); break;
            case ui::ScriptedPointerAction::Cancel: ui::CancelPointer(ui::kScriptedPointerId); break;
        }
    }
}

uint64_t ReplaySession::AfterTick(uint64_t tick) {
    if (tick == 0 || tick > recording_.ticks()) return 0;
    const auto check = [&](uint64_t hash, uint64_t recorded) {
        // Only the first mismatch is kept. The quick hash is checked before the full one, so when
        // both differ the quick pair is reported.
        if (firstDifference_ || hash == recorded) return;
        firstDifference_ = tick;
        differingHash_ = hash;
        recordedDifferingHash_ = recorded;
    };
    check(hashNow_(false), recording_.hashes[tick - 1]);
    while (nextFull_ < recording_.fullHashes.size() && recording_.fullHashes[nextFull_].first < tick) ++nextFull_;
    if (nextFull_ < recording_.fullHashes.size() && recording_.fullHashes[nextFull_].first == tick) {
        const uint64_t full = hashNow_(true);
        check(full, recording_.fullHashes[nextFull_].second);
        return full;
    }
    return 0;
}

}  // namespace engine
