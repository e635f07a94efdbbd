#include "app/Options.h"

#include <charconv>

namespace weekwise::app {

namespace {
template <class T> bool ParseNumber(const std::string& text, T& out) {
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
} // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                o.error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            const auto* v = value("a number of frames");
            int n = 0;
            if (v && (!ParseNumber(*v, n) || n < 0))
                o.error = "--frames needs a number of frames, not " + *v;
            if (v && o.error.empty())
                o.frames = n;
        } else if (a == "--seed") {
            const auto* v = value("a number");
            std::uint64_t n = 0;
            if (v && !ParseNumber(*v, n))
                o.error = "--seed needs a whole number, not " + *v;
            if (v && o.error.empty())
                o.seed = n;
        } else if (a == "--data-dir") {
            if (const auto* v = value("a folder"))
                o.dataDir = *v;
        } else {
            o.error = "unknown option " + a + " (see --help)";
        }
        if (!o.error.empty())
            break;
    }
    return o;
}

std::string HelpText() {
    return "Usage: weekwise [options]\n"
           "\n"
           "  --help             show this text\n"
           "  --version          show the version\n"
           "  --data-dir DIR     keep saves, settings and the log in DIR\n"
           "                     (default $XDG_DATA_HOME/weekwise or ~/.local/share/weekwise)\n"
           "  --seed N           seed the game's chance, to repeat a run exactly\n"
           "  --headless         run without a window, in fixed steps of 1/60 s\n"
           "  --frames N         with --headless: run N frames, then exit\n";
}

} // namespace weekwise::app
