#pragma once

#include "engine/device/Position.h"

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
    std::optional<int> frames; // headless: run this many fixed-step frames, then exit
    std::optional<std::uint64_t> seed;
    std::filesystem::path dataDir;     // empty: the default data folder
    bool gallery = false;              // open the widget gallery
    std::string scene;                 // open this scene first ("WorkShift")
    std::filesystem::path screenshot;  // write the last frame drawn here as PNG
    bool software = false;             // window: draw in software, not on the GPU
    bool gl = false;                   // window: draw with GL even on a software rasteriser
    bool fullScreen = false;           // window: start in full screen (F11 toggles)
    bool mute = false;                 // no sound at all
    bool dev = false;                  // watch the content folder and take clean edits live
    std::string font;                  // font family for all text (default: setting "Font")
    std::filesystem::path inspectSave; // print a save file's validity and contents, then exit
    std::filesystem::path drive;       // run this drive script (taps, waits, checks), then exit
    std::string place;                 // start a new week in this place (a Locations name)
    std::optional<engine::device::Position> location; // the device's position (desktop)
    bool autoplay = false;             // headless: a bot plays the week and prints a transcript
    std::filesystem::path hits;        // autoplay: write how often each record was reached
    std::filesystem::path record;      // save the seed, the start and every input to replay
    std::filesystem::path replay;      // play a recorded run back
    std::optional<std::uint64_t> storm; // headless: send this storm's random inputs
    int stormCount = 0;                 // ... this many
    std::string error;                 // set when the command line is wrong
};

Options ParseOptions(const std::vector<std::string>& args);
std::string HelpText();

} // namespace weekwise::app
