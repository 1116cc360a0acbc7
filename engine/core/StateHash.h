#pragma once
// A 64-bit hash of a simulation's state, to tell whether two runs went the same way: the same
// seed, inputs and steps give the same value, and any change to what happens changes it. The
// engine part covers every object of the loaded scenes (name, active flag, layer, world
// position and rotation, scale), the frame count and the random generator; each layer above
// adds its own state. Values are hashed by their bits (FNV-1a), so it holds for one build on
// one kind of machine, not across compilers.
//
//     engine::StateHash hash;
//     hash.AddWorld(world);
//     game::AddGameState(hash);
//     const uint64_t value = hash.value();

#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace engine {

class World;

class StateHash {
public:
    /// Mixes in raw bytes.
    StateHash& AddBytes(const void* data, size_t size);
    /// Mixes in a number or flag by its bits.
    template <typename T>
        requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    StateHash& Add(T value) {
        return AddBytes(&value, sizeof value);
    }
    /// Mixes in a text with its length.
    StateHash& Add(std::string_view text);
    StateHash& Add(const Vec3& v);
    StateHash& Add(const Quat& q);
    /// Mixes in every object of `world`'s loaded scenes, in scene order, then the frame count
    /// and the random generator's state.
    StateHash& AddWorld(World& world);

    /// The hash so far.
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 0xcbf29ce484222325ull;  // FNV-1a offset basis
};

}  // namespace engine
