// Every clip under assets/audio is rendered from the recipe beside it. These tests render each
// recipe again into a temporary folder, compare with the committed file, and check what the
// game needs of it: audible, unclipped, of the expected length, seamless where it loops.
#include "Render.h"
#include "Score.h"
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace synth;
namespace fs = std::filesystem;

namespace {

fs::path AudioFolder() {
    const char* env = std::getenv("WEEKWISE_SOURCE_DIR");
    return fs::path(env && *env ? env : WEEKWISE_SOURCE_DIR) / "assets" / "audio";
}

// "Songs/HomeSong", one per recipe.
std::vector<std::string> ClipNames() {
    std::vector<std::string> names;
    const auto recipes = AudioFolder() / "recipes";
    if (!fs::is_directory(recipes))
        return names;
    for (const auto& entry : fs::recursive_directory_iterator(recipes))
        if (entry.path().extension() == ".score")
            names.push_back(fs::relative(entry.path(), recipes).replace_extension().string());
    std::sort(names.begin(), names.end());
    return names;
}

Score ReadScore(const std::string& name) {
    std::ifstream in(AudioFolder() / "recipes" / (name + ".score"));
    std::stringstream text;
    text << in.rdbuf();
    return ParseScore(text.str(), fs::path(name).filename().string());
}

std::vector<double> Samples(const Wav& wav) {
    std::vector<double> out;
    for (auto s : wav.samples)
        out.push_back(s / 32767.0);
    return out;
}

double Rms(const std::vector<double>& s) {
    double sum = 0;
    for (double x : s)
        sum += x * x;
    return std::sqrt(sum / double(s.size()));
}

double Peak(const std::vector<double>& s) {
    double peak = 0;
    for (double x : s)
        peak = std::max(peak, std::abs(x));
    return peak;
}

// How far apart neighbouring samples are at most, leaving out the rarest 0.1 %.
double TypicalStep(const std::vector<double>& s) {
    std::vector<double> steps;
    for (std::size_t i = 1; i < s.size(); ++i)
        steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    return steps[steps.size() * 999 / 1000];
}

class Clip : public ::testing::TestWithParam<std::string> {};

TEST_P(Clip, CommittedFileIsWhatItsRecipeRenders) {
    const auto name = GetParam();
    const auto score = ReadScore(name);
    const auto temp = fs::temp_directory_path() /
                      ("weekwise-synth-" + fs::path(name).filename().string() + ".wav");
    ASSERT_TRUE(WriteWav(temp, Render(score), SampleRate));
    const auto fresh = ReadWav(temp);
    fs::remove(temp);
    const auto committed = ReadWav(AudioFolder() / (name + ".wav"));
    ASSERT_TRUE(fresh);
    ASSERT_TRUE(committed)
        << name << ".wav is missing: run weekwise-synth assets/audio/recipes assets/audio";
    EXPECT_EQ(committed->rate, SampleRate);
    EXPECT_EQ(committed->channels, 1);
    ASSERT_EQ(committed->samples.size(), fresh->samples.size());
    // Another compiler's rounding may move a sample by a step; a changed recipe moves thousands.
    int worst = 0;
    for (std::size_t i = 0; i < fresh->samples.size(); ++i)
        worst = std::max(worst, std::abs(fresh->samples[i] - committed->samples[i]));
    EXPECT_LE(worst, 2) << name << " differs from its recipe: render it again";
}

TEST_P(Clip, IsAudibleUnclippedAndOfItsLength) {
    const auto name = GetParam();
    const auto score = ReadScore(name);
    const auto wav = ReadWav(AudioFolder() / (name + ".wav"));
    ASSERT_TRUE(wav);
    const auto s = Samples(*wav);
    const double seconds = double(s.size()) / SampleRate;
    EXPECT_GT(Rms(s), 0.02) << name << " is (nearly) silent";
    EXPECT_GT(Peak(s), 0.3);
    EXPECT_LT(Peak(s), 0.99) << name << " clips";
    const bool song = name.starts_with("Songs/");
    if (score.loop) {
        // Whole bars, so a repeat lands on the beat.
        EXPECT_NEAR(seconds, score.Seconds(), 1.0 / SampleRate);
        // The step from the last sample to the first is one like any other.
        EXPECT_LE(std::abs(s.back() - s.front()), TypicalStep(s))
            << name << " clicks when it loops";
        if (song) {
            EXPECT_GE(seconds, 8.0);
            EXPECT_LE(seconds, 20.0);
        }
    } else {
        EXPECT_NEAR(seconds, score.Seconds() + score.tail, 2.0 / SampleRate);
        EXPECT_LT(std::abs(s.front()), 0.01) << name << " starts with a click";
        EXPECT_LT(std::abs(s.back()), 0.01) << name << " ends with a click";
    }
    if (!song)
        EXPECT_LE(seconds, 3.0) << "an effect should be short";
}

INSTANTIATE_TEST_SUITE_P(Assets, Clip, ::testing::ValuesIn(ClipNames()), [](const auto& info) {
    auto n = info.param;
    std::replace(n.begin(), n.end(), '/', '_');
    return n;
});

TEST(Assets, EveryMoodHasAKeyAndTempoOfItsOwn) {
    std::set<std::string> keys;
    std::set<double> tempos;
    int songs = 0;
    for (const auto& name : ClipNames()) {
        if (!name.starts_with("Songs/"))
            continue;
        const auto score = ReadScore(name);
        if (!score.loop)
            continue; // the sting
        ++songs;
        EXPECT_FALSE(score.key.empty()) << name;
        EXPECT_TRUE(keys.insert(score.key).second) << name << " shares its key " << score.key;
        EXPECT_TRUE(tempos.insert(score.tempo).second) << name << " shares its tempo";
    }
    EXPECT_EQ(songs, 12);
}

} // namespace
