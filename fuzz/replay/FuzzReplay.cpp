// The recorded-run reader under arbitrary input. Only a message may come out of a file that is
// not a recording; any crash, hang, leak or sanitizer report is a finding. A file that reads
// must write back to a text that reads again to the same text.

#include "app/Record.h"
#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace weekwise;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetStandardError(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto first = app::ParseRecording(text, "input", error);
    if (!first) {
        if (error.empty()) {
            std::fprintf(stderr, "a refused recording gives no reason\n");
            std::abort();
        }
        return 0;
    }
    const std::string written = app::RecordingText(*first);
    const auto second = app::ParseRecording(written, "written", error);
    if (!second || app::RecordingText(*second) != written) {
        std::fprintf(stderr, "a recording that reads does not write back the same: %s\n",
                     error.c_str());
        std::abort();
    }
    return 0;
}
