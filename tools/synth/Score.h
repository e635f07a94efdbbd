#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

// A clip's score, read from a recipe: a few voices (instruments) and tracks of notes on them.
//
//   clip    HomeSong                 # defaults to the file name
//   key     F major                  # what the ear should hear; documents the choice
//   tempo   84                       # beats per minute
//   meter   4                        # beats per bar
//   bars    6                        # every track fills exactly this many bars
//   loop    yes                      # yes: tails wrap round to the start, so it loops seamlessly
//   tail    0.4                      # no-loop clips: seconds of ring-out after the last bar
//   level   0.7                      # peak after normalising
//   transpose 5                      # semitones added to every named pitch
//   voice   keys wave=sine fm=1:1.2 fmdecay=0.6 attack=0.005 decay=0.8 sustain=0.2 release=0.3
//   track   chords voice=keys gain=0.5 echo=0.357:0.3:0.25
//   | C4+E4+G4/2 r/1 G3/1 | F3/4 | *3
//   scatter bubble count=30 from=0.1 to=1.0 low=C5 high=C7 rise=1 dur=0.05 seed=3
//
// A note is PITCH/BEATS[@VELOCITY]: PITCH is a name with octave (C4, F#3, Bb2), several joined
// by '+' (a chord), 'x' (the voice's own pitch: drums) or 'r' (a rest). "| ... |" is a bar and
// must add up to the meter; "*N" after a bar repeats it to N times in all.
struct Voice {
    std::string name;
    std::string wave = "sine";                       // sine triangle square saw noise pluck
    double width = 0.5;                              // square: duty cycle
    std::vector<std::pair<double, double>> partials; // ratio:amplitude, replaces the wave
    double partialDecay = 0; // extra decay per second, times the partial's ratio
    double fmRatio = 0, fmIndex = 0, fmDecay = 0;
    double noise = 0;                     // white noise mixed in, 0..1
    double glideRatio = 1, glideTime = 0; // pitch starts at ratio x and settles over time
    std::string filter;                   // lowpass highpass bandpass, or none
    double cutoff = 20000, resonance = 0.7;
    double sweepTo = 0, sweepTime = 0; // cutoff glides to sweepTo over sweepTime
    double attack = 0.005, decay = 0.3, sustain = 0.7, release = 0.1;
    double gain = 1;
    double vibratoRate = 0, vibratoDepth = 0; // depth in semitones
    double tremoloRate = 0, tremoloDepth = 0;
    double drive = 0;
    double detune = 0;    // cents of a second oscillator
    double damping = 0.5; // pluck: 0 bright .. 1 dull
    double pitch = 440;   // of 'x' notes, in hertz
};

struct Note {
    double start = 0;  // beats
    double length = 0; // beats
    double frequency = 0;
    double velocity = 1;
};

struct Track {
    std::string name;
    std::string voice;
    double gain = 1;
    double echoTime = 0, echoFeedback = 0, echoMix = 0; // seconds, 0..1, 0..1
    std::vector<Note> notes;
};

struct Score {
    std::string clip;
    std::string key;
    double tempo = 120;
    int meter = 4;
    int bars = 1;
    bool loop = false;
    double tail = 0.3;
    double level = 0.8;
    int transpose = 0;
    std::map<std::string, Voice> voices;
    std::vector<Track> tracks;

    double BeatSeconds() const { return 60.0 / tempo; }
    double Seconds() const { return bars * meter * BeatSeconds(); }
};

// A recipe that cannot be read: the message names the line.
class ScoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Score ParseScore(const std::string& text, const std::string& defaultName);
// A pitch name ("A4", "C#5", "Bb2") in hertz, A4 = 440; throws ScoreError.
double PitchOf(const std::string& name, int transpose = 0);

} // namespace synth
