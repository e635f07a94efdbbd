/*
 * Computes CRC-32 a byte at a time through a table built at compile time.
 */
#include "engine/storage/Crc32.h"

#include <array>

namespace weekwise::engine {

namespace {

constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr auto Table = MakeTable();

} // namespace

std::uint32_t Crc32(std::string_view bytes, std::uint32_t previous) {
    // Undoes the final inversion of the previous call, so a chain resumes where it stopped; with
    // previous 0 the register starts at 0xFFFFFFFF.
    std::uint32_t c = ~previous;
    for (const char ch : bytes)
        c = Table[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
    return ~c;
}

} // namespace weekwise::engine
