/*
 * Raises interleaved 16-bit samples to a whole multiple of their rate, on straight lines between
 * frames, and copies mono into both stereo channels; any other conversion answers nullopt.
 */
#include "engine/audio/MixerFormat.h"

namespace weekwise::engine::audio {

std::optional<std::vector<std::int16_t>> RaiseToMixer(std::span<const std::int16_t> samples,
                                                      int inChannels, int inRate,
                                                      int outChannels, int outRate) {
    // Testing inRate first keeps the remainder from dividing by zero; 32000 to 48000 leaves 16000
    // and is refused.
    if (inChannels < 1 || inChannels > 2 || outChannels < inChannels || outChannels > 2 ||
        inRate <= 0 || outRate < inRate || outRate % inRate != 0)
        return std::nullopt;
    const int factor = outRate / inRate;
    // The division drops an incomplete last frame.
    const std::size_t frames = samples.size() / static_cast<std::size_t>(inChannels);
    std::vector<std::int16_t> out(frames * factor * outChannels);
    std::int16_t* o = out.data();
    for (std::size_t f = 0; f < frames; ++f) {
        // The last frame is held: there is nothing after it to lean towards.
        const std::size_t next = f + 1 < frames ? f + 1 : f;
        for (int k = 0; k < factor; ++k) {
            for (int c = 0; c < outChannels; ++c) {
                const int from = c < inChannels ? c : 0;
                const int a = samples[f * inChannels + from];
                // With a factor of 4, 100 followed by 200 gives 100, 125, 150, 175; the next frame
                // supplies the 200.
                const int b = samples[next * inChannels + from];
                *o++ = static_cast<std::int16_t>(a + (b - a) * k / factor);
            }
        }
    }
    return out;
}

} // namespace weekwise::engine::audio
