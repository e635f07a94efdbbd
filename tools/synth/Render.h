#pragma once

#include "Score.h"

#include <vector>

namespace synth {

constexpr int SampleRate = 22050;

// Renders a score to mono samples in -1..1, normalised to its level.
//
// A looping clip is exactly its bars long; whatever rings past the end (note tails, echoes)
// is folded back onto its beginning, as it would sound when the clip repeats, so the loop
// point is seamless. A clip that does not loop gets its tail and a short fade at the end.
// The same score always gives the same samples: noise comes from a seeded generator.
std::vector<float> Render(const Score& score);

} // namespace synth
