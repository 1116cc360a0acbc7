#pragma once
// Interned names: sequence names, message names and invoke names compare as integers.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// An interned name; 0 is the empty name.
struct NameId {
    uint32_t value = 0;
    friend bool operator==(NameId, NameId) = default;
};

/// The id of a name, interning it on first use. Main thread only.
NameId InternName(std::string_view name);
/// The text of an interned name.
const std::string& NameText(NameId id);

}  // namespace engine
