#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace weekwise::app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<int> frames;          // headless: run this many fixed-step frames, then exit
    std::optional<std::uint64_t> seed;
    std::filesystem::path dataDir;      // empty: the default data folder
    std::string error;                  // set when the command line is wrong
};

Options ParseOptions(const std::vector<std::string>& args);
std::string HelpText();

} // namespace weekwise::app
