// The loader of save and check-point files under arbitrary input. The first byte chooses how the
// rest is used: even, as a whole file; odd, as a payload put behind a header that checks out, so
// that the CBOR decoder and the graph reader behind the header checks are reached too.
//
// Besides not crashing, a file that reads must write back and read again to the same bytes.

#include "engine/storage/Crc32.h"
#include "engine/storage/Graph.h"
#include "game/save/SaveGraph.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace weekwise;

namespace {

std::string FileAround(std::string_view payload) {
    std::string file = engine::WriteGraph(save::CheckPointKind, save::CheckPointData{});
    file.resize(engine::GraphHeaderSize);
    const auto put = [&file](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<char>((v >> (8 * i)) & 0xFFu);
    };
    put(12, static_cast<std::uint32_t>(payload.size()));
    put(16, engine::Crc32(payload, engine::Crc32(std::string_view(file).substr(8, 8))));
    file.append(payload);
    return file;
}

template <class Read, class Write> void RoundTrip(const std::string& file, Read read, Write write) {
    auto first = read(file);
    if (!first)
        return;
    const std::string again = write(*first.value);
    auto second = read(again);
    if (!second || write(*second.value) != again) {
        std::fprintf(stderr, "a file that reads does not write back the same: %s\n",
                     second.error.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string file = (data[0] & 1u) ? FileAround(rest) : std::string(rest);

    RoundTrip(file, save::ReadSaveData, save::WriteSaveData);
    RoundTrip(file, save::ReadCheckPoint, save::WriteCheckPoint);
    (void)engine::DumpGraph(file);
    return 0;
}
