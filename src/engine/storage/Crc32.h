#pragma once

#include <cstdint>
#include <string_view>

namespace weekwise::engine {

// CRC-32 (the IEEE polynomial of zip, PNG and Ethernet). Pass the previous result to continue
// over a further piece: Crc32(b, Crc32(a)) == Crc32(a + b).
std::uint32_t Crc32(std::string_view bytes, std::uint32_t previous = 0);

} // namespace weekwise::engine
