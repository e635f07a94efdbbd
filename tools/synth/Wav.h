#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace synth {

// 16-bit PCM WAV, one channel.
struct Wav {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;
};

// Rounds to 16 bits, clipping at full scale. Returns false if the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int rate);
// Nothing if the file is missing or not a 16-bit PCM WAV.
std::optional<Wav> ReadWav(const std::filesystem::path& file);

} // namespace synth
