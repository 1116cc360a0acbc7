/*
 * A coroutine that waits, then runs its action unless it is empty.
 */
#include "sdk/common/DelayToInvoke.h"

namespace OrloSDK {

engine::Sequence DelayToInvoke::DelayToInvokeDo(std::function<void()> action, float delay) {
    co_await engine::Wait(delay);
    if (action) action();
}

}  // namespace OrloSDK
