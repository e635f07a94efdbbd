#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace weekwise::engine::audio {

// 16-bit samples raised to the mixer's rate and channel count by linear interpolation, when
// the mixer's rate is a whole multiple of the clip's and the clip has one or two channels
// (the game's clips are mono 22.05 kHz, the mixer 44.1 kHz stereo): SDL's general resampler
// takes tens of milliseconds per song, this takes about one. Empty when the clip is of
// another shape, which then goes the general way. `samples` interleaves `inChannels`.
std::optional<std::vector<std::int16_t>> RaiseToMixer(std::span<const std::int16_t> samples,
                                                      int inChannels, int inRate,
                                                      int outChannels, int outRate);

} // namespace weekwise::engine::audio
