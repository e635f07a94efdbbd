// weekwise-synth RECIPES OUT
//   Renders every RECIPES/<folder>/<name>.score to OUT/<folder>/<name>.wav.
// weekwise-synth RECIPE.score OUT.wav
//   Renders one recipe.
#include "Render.h"
#include "Score.h"
#include "Wav.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

bool RenderOne(const fs::path& recipe, const fs::path& out) {
    std::ifstream in(recipe);
    if (!in) {
        std::cerr << recipe.string() << ": cannot read\n";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        // Parsing and rendering finish before the output is touched, so a recipe that fails with a
        // ScoreError leaves an earlier WAV as it was.
        const auto score = synth::ParseScore(text.str(), recipe.stem().string());
        const auto samples = synth::Render(score);
        fs::create_directories(out.parent_path());
        if (!synth::WriteWav(out, samples, synth::SampleRate)) {
            std::cerr << out.string() << ": cannot write\n";
            return false;
        }
        std::cout << out.string() << ": " << double(samples.size()) / synth::SampleRate << " s\n";
        return true;
    } catch (const synth::ScoreError& e) {
        std::cerr << recipe.string() << ": " << e.what() << "\n";
        return false;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: weekwise-synth RECIPES-FOLDER OUT-FOLDER | RECIPE.score OUT.wav\n";
        return 2;
    }
    const fs::path from = argv[1], to = argv[2];
    // A path that does not exist lands here as well, and RenderOne reports it as unreadable.
    if (!fs::is_directory(from))
        return RenderOne(from, to) ? 0 : 1;
    bool ok = true;
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        if (entry.path().extension() != ".score")
            continue;
        // The path below the recipe folder is kept under the output folder: Songs/HomeSong.score
        // becomes Songs/HomeSong.wav there.
        auto relative = fs::relative(entry.path(), from);
        // RenderOne stands left of && so that it still runs after an earlier failure. One bad
        // recipe makes the exit code 1, but the others are rendered.
        ok = RenderOne(entry.path(), (to / relative).replace_extension(".wav")) && ok;
    }
    return ok ? 0 : 1;
}
