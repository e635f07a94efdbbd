/*
 * Turns mono float samples into a 16-bit PCM WAV and reads 16-bit PCM back. Writing builds the
 * whole file in memory through Put before the stream sees it; reading loads the whole file and
 * walks its chunks with Get. Put and Get fix the byte order as little-endian whatever the
 * machine's own, so they must stay a matching pair.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

namespace synth {

namespace {

void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The caller must have checked that at + bytes lies within the string. Going through unsigned char
// keeps a byte such as 0x80 from sign-extending over the higher ones.
std::uint32_t Get(const std::string& in, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return value;
}

} // namespace

bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int rate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so 36 of the 44 header bytes count: six
    // samples give 36 + 12 = 48.
    Put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2); // PCM
    Put(out, 1, 2); // mono
    Put(out, static_cast<std::uint32_t>(rate), 4);
    Put(out, static_cast<std::uint32_t>(rate * 2), 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out += "data";
    Put(out, dataBytes, 4);
    for (float s : samples) {
        // Scaling by 32767 on both sides keeps the range symmetric, so -32768 is never written.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xffff, 2);
    }
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

std::optional<Wav> ReadWav(const std::filesystem::path& file) {
    std::ifstream f(file, std::ios::binary);
    if (!f)
        return std::nullopt;
    std::string in((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (in.size() < 12 || in.compare(0, 4, "RIFF") != 0 || in.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    Wav wav;
    bool data = false;
    for (std::size_t at = 12; at + 8 <= in.size();) {
        const std::string id = in.substr(at, 4);
        const std::uint32_t size = Get(in, at + 4, 4);
        const std::size_t body = at + 8;
        if (body + size > in.size())
            return std::nullopt;
        if (id == "fmt " && size >= 16) {
            if (Get(in, body, 2) != 1)
                return std::nullopt;
            wav.channels = static_cast<int>(Get(in, body + 2, 2));
            wav.rate = static_cast<int>(Get(in, body + 4, 4));
            wav.bits = static_cast<int>(Get(in, body + 14, 2));
        } else if (id == "data") {
            // bits starts at 0, so a data chunk that comes before the format chunk is refused here
            // too.
            if (wav.bits != 16)
                return std::nullopt;
            wav.samples.resize(size / 2);
            for (std::size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = static_cast<std::int16_t>(Get(in, body + 2 * i, 2));
            data = true;
        }
        // Chunks start at even offsets and the pad byte is not counted in size: a 5-byte chunk
        // moves on by 8 + 6.
        at = body + size + (size & 1);
    }
    if (!data)
        return std::nullopt;
    return wav;
}

} // namespace synth
