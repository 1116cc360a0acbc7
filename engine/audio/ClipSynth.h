#pragma once
// Turns a clip recipe (ClipRecipe.h) into samples. Deterministic: a recipe always gives the same
// samples, on any machine and thread; noise comes from the recipe's seed, never from the game's
// random generator.

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipRecipe.h"

#include <cstddef>
#include <vector>

namespace engine {

/// Sample frames SynthesizeClip makes of the recipe, worked out without synthesizing it.
size_t ClipFrames(const ClipRecipe& recipe);

/// Synthesizes one clip.
AudioClipPtr SynthesizeClip(const ClipRecipe& recipe);

/// Synthesizes many clips, spread over up to `threads` worker threads (0: one per core, at most
/// 8); the result keeps the order of `recipes`.
std::vector<AudioClipPtr> SynthesizeClips(const std::vector<ClipRecipe>& recipes, unsigned threads = 0);

}  // namespace engine
