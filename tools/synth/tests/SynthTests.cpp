/*
 * Checks the recipe parser, the renderer and the WAV functions on recipes and samples written out
 * in the tests themselves. The Score tests mostly append bars to a shared recipe head, while the
 * Render tests carry whole recipes whose tempo, bars and envelope decide which stretches of
 * samples must sound or be silent.
 */
#include "Render.h"
#include "Score.h"
#include "Wav.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace synth;

namespace {

TEST(Pitch, NamesGiveEqualTemperedFrequencies) {
    struct Case {
        const char* name;
        int transpose;
        double hertz;
    };
    // A semitone is a factor of 2^(1/12). C4 lies nine semitones below A4, so transposing it by 9
    // gives 440, and -12 halves A4 to 220.
    for (const auto& c : {Case{"A4", 0, 440.0}, Case{"A5", 0, 880.0}, Case{"C4", 0, 261.626},
                          Case{"F#3", 0, 184.997}, Case{"Bb2", 0, 116.541}, Case{"C4", 9, 440.0},
                          Case{"A4", -12, 220.0}})
        EXPECT_NEAR(PitchOf(c.name, c.transpose), c.hertz, 0.01) << c.name;
    for (const char* bad : {"H4", "C", "C#", "4", "Cx4", ""})
        EXPECT_THROW(PitchOf(bad), ScoreError) << bad;
}

const char* Minimal = R"(
tempo 120
meter 4
bars 2
voice v wave=triangle
track t voice=v
)";

TEST(Score, BarsAndRepeatsBecomeTimedNotes) {
    const auto score =
        ParseScore(std::string(Minimal) + "| C4/1 E4+G4/2 r/1 | *2   # two bars\n", "Clip");
    EXPECT_EQ(score.clip, "Clip");
    ASSERT_EQ(score.tracks.size(), 1u);
    const auto& notes = score.tracks[0].notes;
    // Each bar gives three notes: C4 and the two of the chord. The rest adds none but fills the
    // fourth beat, and *2 means two bars in all, not two more.
    ASSERT_EQ(notes.size(), 6u);
    EXPECT_DOUBLE_EQ(notes[0].start, 0);
    EXPECT_DOUBLE_EQ(notes[1].start, 1);
    EXPECT_DOUBLE_EQ(notes[2].start, 1); // the chord's two notes start together
    EXPECT_DOUBLE_EQ(notes[2].length, 2);
    EXPECT_DOUBLE_EQ(notes[3].start, 4); // the repeat is the second bar
    // 2 bars of 4 beats at 60 / 120 = 0.5 seconds a beat.
    EXPECT_DOUBLE_EQ(score.Seconds(), 4.0);
}

TEST(Score, SharpsAreNotComments) {
    // The # inside F#4 and C#5 must stay part of the pitch, while the one standing alone after the
    // last bar starts a comment.
    const auto score = ParseScore(std::string(Minimal) + "| F#4/4 | C#5/4 | # the end\n", "c");
    ASSERT_EQ(score.tracks[0].notes.size(), 2u);
    EXPECT_NEAR(score.tracks[0].notes[0].frequency, 369.99, 0.01);
}

TEST(Score, FaultsNameTheirLine) {
    struct Case {
        std::string tail;
        std::string message;
    };
    const Case cases[] = {
        {"| C4/1 | C4/4 |\n", "line 7: bar 1 of track t holds 1"},
        {"| C4/4 |\n", "track t has 1 bars, the clip 2"},
        {"| C4/4 | C4/4\n", "is not closed"},
        {"| C4/4 | H4/4 |\n", "not a pitch: H4"},
        {"| C4 | C4/4 |\n", "a note needs /BEATS"},
        {"| C4/4 | C4/4 |\ntrack u voice=none\n", "line 8: no voice named none"},
        {"| C4/4 | C4/4 |\nvoice w wave=organ\n", "line 8: unknown wave organ"},
        {"| C4/4 | C4/4 |\nsparkle 3\n", "unknown statement sparkle"},
        {"| *2 | C4/4 |\n", "*N must follow a closed bar"},
    };
    for (const auto& c : cases) {
        try {
            ParseScore(std::string(Minimal) + c.tail, "c");
            // Reached only when the faulty recipe was parsed without an exception.
            ADD_FAILURE() << "accepted: " << c.tail;
        } catch (const ScoreError& e) {
            // Looks for a part of the message, so the wording around it may change freely.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << e.what() << " for " << c.tail;
        }
    }
    EXPECT_THROW(ParseScore("| C4/4 |\n", "c"), ScoreError); // notes before any track
}

TEST(Render, LoopIsExactlyItsBarsAndWrapsTailsToTheStart) {
    // One note in the last beat, ringing on for half a second past the end.
    const auto score = ParseScore(R"(
tempo 120
meter 4
bars 1
loop yes
level 0.5
voice v wave=sine attack=0.01 decay=1 sustain=1 release=0.5
track t voice=v
| r/3 A4/1 |
)",
                                  "c");
    // The clip lasts 4 beats of 0.5 s. The note sounds from 1.5 s to the end at 2 s, and its 0.5 s
    // release wraps to 0 to 0.5 s. So the first tenth of a second must be loud and the stretch
    // from 0.5 s to 1 s exactly zero.
    const auto samples = Render(score);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(2.0 * SampleRate));
    double peak = 0, head = 0, middle = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        peak = std::max(peak, double(std::abs(samples[i])));
        if (i < SampleRate / 10)
            head = std::max(head, double(std::abs(samples[i])));
        if (i > SampleRate / 2 && i < SampleRate)
            middle = std::max(middle, double(std::abs(samples[i])));
    }
    EXPECT_NEAR(peak, 0.5, 1e-4); // normalised to its level
    EXPECT_GT(head, 0.1);         // the release sounds at the start of the loop
    EXPECT_EQ(middle, 0);         // and nowhere the score leaves silent
}

TEST(Render, OneShotRingsOutAndEndsSilent) {
    const auto score = ParseScore(R"(
tempo 60
meter 1
bars 1
tail 0.5
voice v wave=saw filter=lowpass:2000 attack=0.001 decay=0.2 sustain=0.5 release=1
track t voice=v
| C4/1 |
)",
                                  "c");
    // One beat of a second plus the 0.5 s tail makes 1.5 s. The release starts at 1 s and would
    // last until 2 s, so the silent last sample shows that the renderer brings the sound down by
    // the clip's end.
    const auto samples = Render(score);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(1.5 * SampleRate));
    EXPECT_EQ(samples.front(), 0.0f);
    EXPECT_NEAR(samples.back(), 0.0f, 1e-6);
    // Two samples 20 apart are added because a single one could fall on a zero crossing of the
    // wave.
    EXPECT_GT(std::abs(samples[static_cast<std::size_t>(1.2 * SampleRate)]) +
                  std::abs(samples[static_cast<std::size_t>(1.2 * SampleRate) + 20]),
              0.0f);                   // still ringing in the tail
    EXPECT_EQ(Render(score), samples); // noise and all, every run is the same
}

TEST(Wav, WritesWhatItReads) {
    const auto file = std::filesystem::temp_directory_path() / "weekwise-synth-wav-test.wav";
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f};
    ASSERT_TRUE(WriteWav(file, samples, SampleRate));
    const auto wav = ReadWav(file);
    // Removed before the checks, so a failing one leaves no file behind; the samples are already
    // in memory.
    std::filesystem::remove(file);
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->rate, SampleRate);
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->bits, 16);
    // 0.5 * 32767 = 16383.5 rounds away from zero to 16384, and likewise for -0.5. The 2.0 is
    // clipped to full scale.
    const std::vector<std::int16_t> expected = {0, 16384, -16384, 32767, -32767, 32767};
    EXPECT_EQ(wav->samples, expected);
    // The file is gone by now, so this covers the missing-file case.
    EXPECT_FALSE(ReadWav(file));
}

} // namespace
