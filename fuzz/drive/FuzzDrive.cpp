// The drive-script parser under arbitrary input. A script that parses is written back from its
// steps' own lines and must parse again to the same steps; one that does not names its line.

#include "app/DriveScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace weekwise;

namespace {

[[noreturn]] void Finding(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool SameStep(const app::DriveStep& a, const app::DriveStep& b) {
    return a.command == b.command && a.targets == b.targets && a.point.x == b.point.x &&
           a.point.y == b.point.y && a.to.x == b.to.x && a.to.y == b.to.y &&
           a.frames == b.frames && a.key == b.key && a.text == b.text && a.seconds == b.seconds && a.file == b.file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const app::DriveScript script = app::ParseDriveScript(text);
    if (!script.error.empty()) {
        if (script.errorLine < 1)
            Finding("a fault in a script's text names no line");
        return 0;
    }
    std::string again;
    int last = 0;
    for (const auto& step : script.steps) {
        if (step.line <= last)
            Finding("steps out of line order");
        last = step.line;
        again += step.source + "\n";
    }
    const app::DriveScript reread = app::ParseDriveScript(again);
    if (!reread.error.empty() || reread.steps.size() != script.steps.size())
        Finding("a script written back from its steps does not parse the same");
    for (std::size_t i = 0; i < script.steps.size(); ++i)
        if (!SameStep(script.steps[i], reread.steps[i]))
            Finding("a step written back from its line is not the same step");
    return 0;
}
