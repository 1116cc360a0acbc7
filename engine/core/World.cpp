/*
 * Runs the frame loop and owns the bookkeeping behind it: call lists, start queue, hooks and
 * destroy queues. Step starts new components, then runs updates, sequences, late updates and
 * rendering hooks in a fixed order. Destruction is queued during the frame and carried out near
 * its end, so callbacks can drop objects while the lists are being walked. Call lists are changed
 * only by appending or by nulling a slot until CompactCallLists closes the gaps. Scene switches
 * come last, after the destroys.
 */
#include "engine/core/World.h"

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

#include <cstdlib>

namespace engine {

namespace {
uint64_t g_worldSerial = 0;
}

World::World(const WorldOptions& options) : options_(options), serial_(++g_worldSerial) {
    QX_ASSERT(current_ == nullptr, "only one world can live at a time");
    current_ = this;
    // The clock and the random generator are static, so without this a new world would carry on
    // from the state of the one before.
    Time::Reset();
    Random::InitState(options.seed);
    scenes_.SetDeterministic(options.headless);
    callLists_[kUpdateList].items.reserve(1024);
    callLists_[kLateUpdateList].items.reserve(1024);
    callLists_[kAppEventList].items.reserve(64);
    startQueue_.reserve(256);
    destroyQueue_.reserve(256);
    componentDestroyQueue_.reserve(64);
    delayedDestroys_.reserve(256);
}

World::~World() {
    // Sequences, services and current_ outlast the scenes, so code that runs while the scenes shut
    // down can still reach them.
    scenes_.Shutdown();
    sequences_.Clear();
    // Services go last and newest first: later ones may use earlier ones.
    while (!services_.empty()) services_.pop_back();
    Time::Reset();
    if (current_ == this) current_ = nullptr;
}

World& World::Current() {
    if (current_ == nullptr) {
        log::Error("no engine::World is alive: create one before using objects, components or world services");
        std::abort();
    }
    return *current_;
}

void World::RegisterComponent(Component& c) {
    static_assert(sizeof(Component::callSlots_) / sizeof(uint32_t) == kCallListCount);
    // Entry l is the call flag for list l, so this order must match the list constants.
    static constexpr uint8_t kListCalls[kCallListCount] = {kCallsUpdate, kCallsLateUpdate, kCallsAppEvents};
    const uint8_t calls = c.Type().CallsOf(c);
    for (int l = 0; l < kCallListCount; ++l) {
        if ((calls & kListCalls[l]) == 0) continue;
        std::vector<Component*>& items = callLists_[l].items;
        // Remembering the slot lets UnregisterComponent clear the entry without searching the
        // list.
        c.callSlots_[l] = static_cast<uint32_t>(items.size());
        items.push_back(&c);
    }
    c.registered_ = true;
    ++componentCount_;
    c.gameObject().transform().NoteTreeChange();
}

void World::UnregisterComponent(Component& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    --componentCount_;
    for (int l = 0; l < kCallListCount; ++l) {
        CallList& list = callLists_[l];
        const uint32_t slot = c.callSlots_[l];
        // The entry must still be this component, or another one's slot would be cleared. It is
        // nulled rather than erased because a loop may be walking the list by index, and erasing
        // would make it skip a component.
        if (slot < list.items.size() && list.items[slot] == &c) {
            list.items[slot] = nullptr;
            ++list.freeSlots;
        }
        c.callSlots_[l] = UINT32_MAX;
    }
}

void World::QueueStart(Component& c) {
    if (!c.started_) startQueue_.emplace_back(&c);
}

void World::RunStarts() {
    // Index loop: a Start may enable further components, which then start this frame too.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].Get();
        // Passes over components that are gone, inactive again, or already started through an
        // earlier entry for the same component.
        if (!c || c->started_ || !c->live_) continue;
        // Set before the call so that QueueStart ignores the component if Start causes it to be
        // enabled again.
        c->started_ = true;
        c->Start();
    }
    // Components that were queued but went inactive before starting are queued again when
    // they are next enabled.
    startQueue_.clear();
}

void World::Step(float realSeconds, bool draw) {
    insideFrame_ = true;
    Time::BeginFrame(realSeconds);

    RunHooks(FramePhase::Input);
    RunHooks(FramePhase::Physics);
    RunHooks(FramePhase::Navigation);

    // The update loops skip components that have not started, so starts come first: one enabled
    // before this point gets its first Update in this frame, while one enabled during Update waits
    // for the next frame's starts.
    RunWork("starts", FramePhase::AfterUpdate, [this] { RunStarts(); });
    // Components added during the loops are called from the next frame on.
    RunComponentCalls(kUpdateList, FramePhase::AfterUpdate);
    RunHooks(FramePhase::AfterUpdate);

    RunWork("sequences", FramePhase::AfterUpdate, [this] {
        sequences_.TickInvokes();
        sequences_.Tick(false);
    });

    // The phase is only the label given to the observer; late updates are reported under Tweens
    // and run before that phase's hooks.
    RunComponentCalls(kLateUpdateList, FramePhase::Tweens);
    RunHooks(FramePhase::Tweens);
    RunHooks(FramePhase::LateUpdate);
    if (draw) RunHooks(FramePhase::Render);

    RunWork("end-of-frame sequences", FramePhase::EndOfFrame, [this] { sequences_.Tick(true); });
    RunHooks(FramePhase::EndOfFrame);

    // Compaction moves entries and so must wait until the update loops of this frame have ended.
    RunWork("destroys", FramePhase::EndOfFrame, [this] {
        FlushDestroys();
        CompactCallLists();
    });
    RunWork("scene switches", FramePhase::EndOfFrame, [this] { scenes_.ProcessPending(true); });
    insideFrame_ = false;
}

void World::RunComponentCalls(int list, FramePhase phase) {
    const std::vector<Component*>& items = callLists_[list].items;
    const size_t count = items.size();
    const bool late = list == kLateUpdateList;
    if (callObserver_ == nullptr) [[likely]] {
        for (size_t i = 0; i < count; ++i) {
            // Read through the vector by index each time, since a call may register components and
            // make the vector reallocate.
            Component* c = items[i];
            if (!c || !c->live_ || !c->started_) continue;
            late ? c->LateUpdate() : c->Update();
        }
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        Component* c = items[i];
        if (!c || !c->live_ || !c->started_) continue;
        // Kept in a local so that the end is reported to the observer that saw the beginning, even
        // if the call replaces callObserver_.
        FrameCallObserver* observer = callObserver_;
        if (observer) observer->OnCallBegin();
        late ? c->LateUpdate() : c->Update();
        // The call may have destroyed the component (deferred: it is still there) but not freed it.
        if (observer) observer->OnCallEnd(FrameCall{c, "", phase});
    }
}

// Runs work that belongs to no single component; observers get a null component and the name
// instead. As in RunComponentCalls, the observer is held in a local to keep begin and end paired.
template <typename Work>
void World::RunWork(const char* name, FramePhase phase, Work&& work) {
    FrameCallObserver* observer = callObserver_;
    if (observer == nullptr) [[likely]] {
        work();
        return;
    }
    observer->OnCallBegin();
    work();
    observer->OnCallEnd(FrameCall{nullptr, name, phase});
}

void World::StepFrames(int frames, float seconds) {
    for (int i = 0; i < frames; ++i) Step(seconds);
}

uint64_t World::AddHook(FramePhase phase, std::function<void()> fn, const char* name) {
    hooks_[static_cast<int>(phase)].push_back(Hook{++nextHookId_, std::move(fn), name ? name : "hook"});
    return nextHookId_;
}

void World::RemoveHook(uint64_t id) {
    for (auto& list : hooks_) {
        for (Hook& h : list) {
            // Only empties the entry. RunHooks erases it after its loop over that phase, so the
            // positions of the other hooks do not shift during a pass.
            if (h.id == id) h.fn = nullptr;
        }
    }
}

void World::RunHooks(FramePhase phase) {
    auto& list = hooks_[static_cast<int>(phase)];
    bool removed = false;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].fn) {
            RunWork(list[i].name, phase, list[i].fn);
        } else {
            removed = true;
        }
    }
    if (removed) std::erase_if(list, [](const Hook& h) { return !h.fn; });
}

void World::SendApplicationFocus(bool hasFocus) {
    const std::vector<Component*>& items = callLists_[kAppEventList].items;
    // Unlike the update loops, this reads the size on every turn, so components registered by a
    // handler are reached too, and it needs only live_, so one still waiting for its Start is told
    // as well.
    for (size_t i = 0; i < items.size(); ++i) {
        if (Component* c = items[i]; c && c->live_) c->OnApplicationFocus(hasFocus);
    }
}

void World::SendApplicationPause(bool paused) {
    const std::vector<Component*>& items = callLists_[kAppEventList].items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (Component* c = items[i]; c && c->live_) c->OnApplicationPause(paused);
    }
}

void World::QueueDestroy(GameObject& object) {
    // Keeps an object from being queued twice. DestroyNow sets the same flag, so asking again from
    // within OnDestroy has no effect.
    if (object.destroying_) return;
    object.destroying_ = true;
    destroyQueue_.emplace_back(&object);
}

void World::QueueDestroy(Component& component) {
    componentDestroyQueue_.emplace_back(&component);
}

void World::FlushDestroys() {
    // Delays run on game time, so they stand still while the game is paused. Objects that are due
    // join destroyQueue_ and go in this same flush.
    const double now = Time::time();
    for (DelayedDestroy& d : delayedDestroys_) {
        if (d.object && now >= d.at) {
            QueueDestroy(*d.object);
            d.object = nullptr;
        }
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });

    // Destroy callbacks may queue more destroys; those go in this same pass.
    for (size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
        if (Component* c = componentDestroyQueue_[i].Get()) DestroyComponentNow(*c);
    }
    componentDestroyQueue_.clear();
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (GameObject* go = destroyQueue_[i].Get()) DestroyNow(*go);
    }
    destroyQueue_.clear();
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    if (c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
    // Comes after OnDisable so that sequences or invokes started there are stopped as well, before
    // OnDestroy runs.
    sequences_.StopAll(c);
    sequences_.CancelInvoke(c, NameId{});
    if (c.awoken_) c.OnDestroy();
    c.destroyed_ = true;
    UnregisterComponent(c);
    // Fetched now because the erase below frees the component, after which c must not be used.
    GameObject& go = c.gameObject();
    std::erase_if(go.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    go.transform_->NoteTreeChange();
}

void World::DestroyNow(GameObject& go) {
    go.destroying_ = true;
    go.transform_->NoteTreeChange();
    // Children first, so that each OnDestroy still sees its parent.
    while (!go.transform_->children_.empty()) DestroyNow(go.transform_->children_.back()->gameObject());

    // Two passes: every component is disabled and its sequences are stopped before the first
    // OnDestroy runs, so that callback never meets a sibling component that is still live from
    // before.
    for (auto& c : go.components_) {
        if (c->live_) {
            c->live_ = false;
            c->OnDisable();
        }
        sequences_.StopAll(*c);
    }
    for (auto& c : go.components_) {
        if (c->awoken_ && !c->destroyed_) c->OnDestroy();
        c->destroyed_ = true;
        UnregisterComponent(*c);
    }
    go.activeInHierarchy_ = false;
    if (Transform* p = go.transform_->parent_) {
        std::erase(p->children_, go.transform_);
        go.transform_->parent_ = nullptr;
        // The climb at the top marked the tree while this object was still in it; this marks the
        // former parent's tree now that it has left.
        p->NoteTreeChange();
    }
    if (go.scene_) go.scene_->Release(go);  // the returned owner deletes the object here
}

void World::CompactCallLists() {
    for (int l = 0; l < kCallListCount; ++l) {
        CallList& list = callLists_[l];
        if (list.freeSlots == 0) continue;
        size_t w = 0;
        for (size_t r = 0; r < list.items.size(); ++r) {
            // Closes the gaps while keeping the call order, and updates each stored slot to match.
            // For example, [A, null, B] becomes [A, B] and B's slot goes from 2 to 1.
            if (Component* c = list.items[r]) {
                c->callSlots_[l] = static_cast<uint32_t>(w);
                list.items[w++] = c;
            }
        }
        list.items.resize(w);
        list.freeSlots = 0;
    }
}

}  // namespace engine
