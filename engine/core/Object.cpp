/*
 * Hands out handles made of a slot index and a generation, reusing freed slots before growing the
 * table.
 */
#include "engine/core/Object.h"

#include "engine/core/Assert.h"

namespace engine {

ObjectRegistry::ObjectRegistry() {
    slots_.reserve(4096);
    slots_.emplace_back();  // index 0 is the null handle
}

Handle ObjectRegistry::Add(Object* object) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.object = object;
    ++live_;
    return Handle{index, s.generation};
}

void ObjectRegistry::Remove(Handle handle) {
    if (!QX_ASSERT(handle.index != 0 && handle.index < slots_.size(), "removing a bad handle")) return;
    Slot& s = slots_[handle.index];
    // A stale handle stops here, so a second removal cannot put the index on the free list twice.
    if (s.generation != handle.generation) return;
    s.object = nullptr;
    // A handle with generation 5 stops matching once the slot moves to 6; a wrap to 0 becomes 1.
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    free_.push_back(handle.index);
    --live_;
}

ObjectRegistry& Registry() {
    static ObjectRegistry registry;
    return registry;
}

}  // namespace engine
