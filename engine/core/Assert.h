#pragma once
// Programmer errors: the message tells the caller what they did wrong. Debug and release
// builds both log it; the caller then takes its safe return.

#include "engine/core/Log.h"

#include <cassert>

#define QX_ASSERT(cond, msg)                                                          \
    ((cond) ? true                                                                    \
            : (::engine::log::Error("assertion failed: {} ({}:{}): {}", #cond, __FILE__, \
                                    __LINE__, msg),                                   \
               ::engine::detail::AssertFailed(), false))

namespace engine::detail {
/// Aborts when the process asked for hard assertion failures (tests do), returns otherwise.
void AssertFailed();
/// Makes QX_ASSERT abort (true) or log and go on (false).
void SetAssertAborts(bool aborts);
}  // namespace engine::detail
