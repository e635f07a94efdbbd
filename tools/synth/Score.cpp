/*
 * Parses a line-based text score into a Score, ending with an exception at the first fault. Lines
 * starting with a bar line or a repeat add bars to the open track; any other statement first
 * closes that track, which checks its bar count and moves its notes to their place in the clip.
 * Order in the text therefore matters: a voice must come before a track that names it, and meter,
 * bars and transpose before the tracks they apply to. Errors carry the number of the line being
 * read where Parser raises them.
 */
#include "Score.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace synth {

namespace {

// An empty piece in the middle is kept, so "1::2" has three parts and Number rejects the blank
// one. A separator at the very end adds no part, and empty text gives none.
std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by))
        parts.push_back(part);
    return parts;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Collects one track at a time, with Line called in text order and End once afterwards. Finished
// bars wait in bars_ with times counted from their own start; only EndTrack writes them to the
// score.
class Parser {
public:
    Parser(Score& score) : score_(score) {}

    void Line(int number, std::string text) {
        line_ = number;
        // '#' opens a comment at the start of a word; inside one it is a sharp (F#3).
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '#' &&
                (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])))) {
                text.erase(i);
                break;
            }
        auto words = Words(text);
        // Blank and comment-only lines leave before EndTrack, so they may stand between the bars
        // of a track.
        if (words.empty())
            return;
        // A bar line must be a word of its own. "|C4/1" without a space would be taken for a
        // statement.
        if (words[0] == "|" || words[0].starts_with("*")) {
            if (!track_)
                Fail("notes outside a track");
            Bars(words);
            return;
        }
        // Closing comes before the statement takes effect, so a new meter or bar count cannot
        // change the checks on the track just written.
        EndTrack();
        Statement(words);
    }

    // No statement follows the last track to close it; without this call its notes would never
    // reach the score.
    void End() { EndTrack(); }

private:
    // Being noreturn, it can end a function that otherwise returns a value, as in Number.
    [[noreturn]] void Fail(const std::string& why) const {
        throw ScoreError("line " + std::to_string(line_) + ": " + why);
    }

    double Number(const std::string& text) const {
        try {
            std::size_t used = 0;
            double value = std::stod(text, &used);
            // stod stops at the first character it cannot use, so "1.5x" is caught by comparing
            // the length used. It also accepts "inf" and "nan", which the second test refuses.
            if (used == text.size() && std::isfinite(value))
                return value;
        } catch (const std::exception&) {
        }
        // This stands outside the try block, so its own exception cannot be swallowed by the catch
        // above.
        Fail("not a number: " + text);
    }

    // The exact count lets callers index the result without further checks.
    std::vector<double> Numbers(const std::string& text, std::size_t count) const {
        auto parts = Split(text, ':');
        if (parts.size() != count)
            Fail("expected " + std::to_string(count) + " values joined by ':' in " + text);
        std::vector<double> values;
        for (const auto& p : parts)
            values.push_back(Number(p));
        return values;
    }

    // A repeated name keeps its last value, and a value may itself contain '='. Callers go through
    // the settings in alphabetical order, not in the order written.
    std::map<std::string, std::string> Options(const std::vector<std::string>& words,
                                               std::size_t from) const {
        std::map<std::string, std::string> options;
        for (std::size_t i = from; i < words.size(); ++i) {
            auto eq = words[i].find('=');
            if (eq == std::string::npos || eq == 0)
                Fail("expected name=value, got " + words[i]);
            options[words[i].substr(0, eq)] = words[i].substr(eq + 1);
        }
        return options;
    }

    void Statement(const std::vector<std::string>& w) {
        const auto& word = w[0];
        auto rest = [&](std::size_t n) {
            if (w.size() < n + 1)
                Fail(word + " needs a value");
            return w[1];
        };
        if (word == "clip") {
            score_.clip = rest(1);
        } else if (word == "key") {
            // Called only to insist on at least one word; the loop below joins all of them, so a
            // key may be written as "D minor".
            rest(1);
            score_.key.clear();
            for (std::size_t i = 1; i < w.size(); ++i)
                score_.key += (i > 1 ? " " : "") + w[i];
        } else if (word == "tempo") {
            score_.tempo = Number(rest(1));
            if (score_.tempo <= 0)
                Fail("tempo must be positive");
        } else if (word == "meter") {
            score_.meter = static_cast<int>(Number(rest(1)));
        } else if (word == "bars") {
            score_.bars = static_cast<int>(Number(rest(1)));
        } else if (word == "loop") {
            // Any word other than "yes" turns looping off.
            score_.loop = rest(1) == "yes";
        } else if (word == "tail") {
            score_.tail = Number(rest(1));
        } else if (word == "level") {
            score_.level = Number(rest(1));
        } else if (word == "transpose") {
            score_.transpose = static_cast<int>(Number(rest(1)));
        } else if (word == "voice") {
            VoiceStatement(w);
        } else if (word == "track") {
            TrackStatement(w);
        } else if (word == "scatter") {
            Scatter(w);
        } else {
            Fail("unknown statement " + word);
        }
    }

    // Starts from a fresh Voice and replaces an earlier one of the same name entirely. Tracks
    // store only the name, so redefining a voice also changes the sound of tracks written above it
    // when the score is rendered.
    void VoiceStatement(const std::vector<std::string>& w) {
        if (w.size() < 2)
            Fail("voice needs a name");
        Voice v;
        v.name = w[1];
        for (const auto& [key, value] : Options(w, 2)) {
            if (key == "wave") {
                v.wave = value;
                if (value != "sine" && value != "triangle" && value != "square" && value != "saw" &&
                    value != "noise" && value != "pluck")
                    Fail("unknown wave " + value);
            } else if (key == "partials") {
                // "1:1,2:0.5" gives ratio 1 at amplitude 1 and ratio 2 at amplitude 0.5.
                for (const auto& pair : Split(value, ',')) {
                    auto n = Numbers(pair, 2);
                    v.partials.emplace_back(n[0], n[1]);
                }
            } else if (key == "fm") {
                auto n = Numbers(value, 2);
                v.fmRatio = n[0];
                v.fmIndex = n[1];
            } else if (key == "filter") {
                auto parts = Split(value, ':');
                v.filter = parts[0];
                if (v.filter != "lowpass" && v.filter != "highpass" && v.filter != "bandpass")
                    Fail("unknown filter " + v.filter);
                // Cutoff and resonance are optional: "lowpass:800" sets the cutoff and leaves the
                // resonance at its default.
                if (parts.size() > 1)
                    v.cutoff = Number(parts[1]);
                if (parts.size() > 2)
                    v.resonance = Number(parts[2]);
            } else if (key == "glide") {
                auto n = Numbers(value, 2);
                v.glideRatio = n[0];
                v.glideTime = n[1];
            } else if (key == "sweep") {
                auto n = Numbers(value, 2);
                v.sweepTo = n[0];
                v.sweepTime = n[1];
            } else if (key == "vibrato") {
                auto n = Numbers(value, 2);
                v.vibratoRate = n[0];
                v.vibratoDepth = n[1];
            } else if (key == "tremolo") {
                auto n = Numbers(value, 2);
                v.tremoloRate = n[0];
                v.tremoloDepth = n[1];
            } else if (key == "pitch") {
                // A value starting with a capital A to G is a note name; anything else is a
                // frequency, so "A4" and "440" mean the same.
                v.pitch = value.find_first_of("ABCDEFG") == 0 ? PitchOf(value) : Number(value);
            } else {
                // Settings that take a single number share this table, built once, which maps each
                // name to a member of Voice. Another such setting needs only an entry here.
                static const std::map<std::string, double Voice::*> plain = {
                    {"width", &Voice::width},     {"pdecay", &Voice::partialDecay},
                    {"fmdecay", &Voice::fmDecay}, {"noise", &Voice::noise},
                    {"attack", &Voice::attack},   {"decay", &Voice::decay},
                    {"sustain", &Voice::sustain}, {"release", &Voice::release},
                    {"gain", &Voice::gain},       {"drive", &Voice::drive},
                    {"detune", &Voice::detune},   {"damping", &Voice::damping},
                };
                auto it = plain.find(key);
                if (it == plain.end())
                    Fail("unknown voice setting " + key);
                v.*(it->second) = Number(value);
            }
        }
        score_.voices[v.name] = v;
    }

    const Voice& VoiceNamed(const std::string& name) const {
        auto it = score_.voices.find(name);
        if (it == score_.voices.end())
            Fail("no voice named " + name);
        return it->second;
    }

    void TrackStatement(const std::vector<std::string>& w) {
        if (w.size() < 2)
            Fail("track needs a name");
        Track t;
        t.name = w[1];
        for (const auto& [key, value] : Options(w, 2)) {
            if (key == "voice") {
                // Called only for its check; an unknown voice fails on this line and not later
                // during rendering.
                VoiceNamed(value);
                t.voice = value;
            } else if (key == "gain") {
                t.gain = Number(value);
            } else if (key == "echo") {
                auto n = Numbers(value, 3);
                t.echoTime = n[0];
                t.echoFeedback = n[1];
                t.echoMix = n[2];
                // At 1 or more the echo would never die away, and Render works out how many rounds
                // to run from the logarithm of the feedback, which is 0 at 1.
                if (t.echoFeedback >= 1)
                    Fail("echo feedback must stay below 1");
            } else {
                Fail("unknown track setting " + key);
            }
        }
        if (t.voice.empty())
            Fail("track " + t.name + " needs voice=");
        score_.tracks.push_back(std::move(t));
        // The pointer into the vector stays valid because every statement that could add another
        // track runs EndTrack first, which clears it.
        track_ = &score_.tracks.back();
        bars_.clear();
        bar_.clear();
        barBeats_ = 0;
        inBar_ = false;
    }

    void Bars(const std::vector<std::string>& words) {
        for (const auto& word : words) {
            if (word == "|") {
                // One bar line both ends the bar before it and opens the next.
                CloseBar();
                inBar_ = true;
            } else if (word.starts_with("*")) {
                if (bars_.empty() || (inBar_ && !bar_.empty()))
                    Fail("*N must follow a closed bar");
                const int times = static_cast<int>(Number(word.substr(1)));
                if (times < 1)
                    Fail("*N needs N of at least 1");
                // Counting starts at 1 because the bar is already there once: *4 adds three
                // copies.
                for (int i = 1; i < times; ++i)
                    bars_.push_back(bars_.back());
            } else {
                if (!inBar_)
                    Fail("a note outside the bar lines: " + word);
                NoteWord(word);
            }
        }
    }

    void NoteWord(const std::string& word) {
        auto slash = word.find('/');
        if (slash == std::string::npos)
            Fail("a note needs /BEATS: " + word);
        std::string pitch = word.substr(0, slash);
        std::string length = word.substr(slash + 1);
        double velocity = 1;
        if (auto at = length.find('@'); at != std::string::npos) {
            velocity = Number(length.substr(at + 1));
            length.erase(at);
        }
        const double beats = Number(length);
        if (beats <= 0)
            Fail("a note needs a positive length: " + word);
        // A rest adds no note, but its beats still count towards the bar.
        if (pitch != "r") {
            for (const auto& name : Split(pitch, '+')) {
                Note n;
                n.start = barBeats_;
                n.length = beats;
                n.velocity = velocity;
                // "x" plays the voice's own pitch, as set at this point in the text, and ignores
                // the transposition.
                n.frequency = name == "x" ? VoiceNamed(track_->voice).pitch
                                          : PitchOfLine(name, score_.transpose);
                bar_.push_back(n);
            }
        }
        barBeats_ += beats;
    }

    // PitchOf knows nothing of lines, so its error is caught and raised again with the current
    // line number.
    double PitchOfLine(const std::string& name, int transpose) const {
        try {
            return PitchOf(name, transpose);
        } catch (const ScoreError& e) {
            Fail(e.what());
        }
    }

    void CloseBar() {
        if (!inBar_)
            return;
        if (bar_.empty() && barBeats_ == 0)
            return; // "| |" around nothing, or the closing bar line of a line
        // The tolerance lets rounded fractions fill a bar: three notes of 0.3333 count as one
        // beat, three of 0.33 do not.
        if (std::abs(barBeats_ - score_.meter) > 1e-3)
            Fail("bar " + std::to_string(bars_.size() + 1) + " of track " + track_->name +
                 " holds " + std::to_string(barBeats_) + " beats, not " +
                 std::to_string(score_.meter));
        bars_.push_back(bar_);
        bar_.clear();
        barBeats_ = 0;
    }

    void EndTrack() {
        if (!track_)
            return;
        // Beats are tested as well as notes, so an unclosed bar holding only rests is reported
        // too.
        if (!bar_.empty() || barBeats_ > 0)
            Fail("the last bar of track " + track_->name + " is not closed with |");
        if (static_cast<int>(bars_.size()) != score_.bars)
            Fail("track " + track_->name + " has " + std::to_string(bars_.size()) +
                 " bars, the clip " + std::to_string(score_.bars));
        for (std::size_t b = 0; b < bars_.size(); ++b)
            for (Note n : bars_[b]) {
                // Bar-relative times become clip times: beat 1.5 of the third bar in a meter of 4
                // is 2 * 4 + 1.5 = 9.5.
                n.start += static_cast<double>(b) * score_.meter;
                track_->notes.push_back(n);
            }
        // With no track open, a bar line that follows another statement fails instead of adding to
        // the old track.
        track_ = nullptr;
    }

    // Adds a complete track of random notes with start times directly in beats. It leaves track_
    // null and needs no bars, so the bar count is not checked. The same seed gives the same notes.
    void Scatter(const std::vector<std::string>& w) {
        if (w.size() < 2)
            Fail("scatter needs a voice");
        VoiceNamed(w[1]);
        auto o = Options(w, 2);
        auto get = [&](const char* key, const char* fallback) {
            auto it = o.find(key);
            return it == o.end() ? std::string(fallback) : it->second;
        };
        Track t;
        t.name = "scatter " + w[1];
        t.voice = w[1];
        t.gain = Number(get("gain", "1"));
        const int count = static_cast<int>(Number(get("count", "10")));
        const double from = Number(get("from", "0")), to = Number(get("to", "1"));
        // Working in logarithms spreads notes evenly by pitch and not by frequency: halfway from
        // C5 to C6 is F#5. The transposition of 0 keeps the range as written.
        const double low = std::log2(PitchOfLine(get("low", "C5"), 0));
        const double high = std::log2(PitchOfLine(get("high", "C6"), 0));
        const bool rise = get("rise", "0") == "1";
        const double length = Number(get("dur", "0.1"));
        auto vel = Numbers(get("vel", "1:1"), 2);
        std::uint32_t state = static_cast<std::uint32_t>(Number(get("seed", "1"))) * 2654435761u;
        auto next = [&state] {
            // The state wraps at 32 bits by design. The low 8 bits of such a generator repeat
            // quickly, so only the upper 24 are used, giving a value from 0 to just below 1.
            state = state * 1664525u + 1013904223u;
            return (state >> 8) / double(1 << 24);
        };
        // The order and number of next() calls decide every note, so adding or moving one changes
        // the result for all existing seeds.
        for (int i = 0; i < count; ++i) {
            Note n;
            const double at = next();
            n.start = from + at * (to - from);
            // With rise, 60% of the height follows the time and 40% is chance: the earliest notes
            // fall in the lowest 0.4 of the range, the latest in the highest 0.4.
            const double place = rise ? 0.6 * at + 0.4 * next() : next();
            n.frequency = std::exp2(low + place * (high - low));
            // The length varies from 0.6 to 1.4 times `dur`, so 0.1 gives 0.06 to 0.14 beats.
            n.length = length * (0.6 + 0.8 * next());
            n.velocity = vel[0] + next() * (vel[1] - vel[0]);
            t.notes.push_back(n);
        }
        score_.tracks.push_back(std::move(t));
    }

    Score& score_;
    // Null whenever no track is open; otherwise the last track in score_.
    Track* track_ = nullptr;
    std::vector<std::vector<Note>> bars_;
    std::vector<Note> bar_;
    // Beats used so far in the open bar, which is also where the next note starts.
    double barBeats_ = 0;
    bool inBar_ = false;
    int line_ = 0;
};

} // namespace

// Turns a name such as F#3 into a frequency in equal temperament, shifted by `transpose`
// semitones. It throws ScoreError when the letter or the octave is missing.
double PitchOf(const std::string& name, int transpose) {
    static const std::map<char, int> steps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                              {'G', 7}, {'A', 9}, {'B', 11}};
    auto step = name.empty() ? steps.end() : steps.find(name[0]);
    if (step == steps.end())
        throw ScoreError("not a pitch: " + name);
    int semitone = step->second;
    std::size_t at = 1;
    // Only a small b is a flat and only a capital B a note, so "Bb3" is read without ambiguity.
    if (at < name.size() && (name[at] == '#' || name[at] == 'b'))
        semitone += name[at++] == '#' ? 1 : -1;
    if (at >= name.size() || name.find_first_not_of("0123456789", at) != std::string::npos)
        throw ScoreError("a pitch needs an octave: " + name);
    const int octave = std::stoi(name.substr(at));
    // Numbers semitones so that A4 is 12 * 5 + 9 = 69, which the next line maps to 440 Hz; every
    // 12 more double it.
    const int midi = 12 * (octave + 1) + semitone + transpose;
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

// The default name stands unless a clip statement replaces it. Lines are numbered from 1, blank
// ones included, so messages match a text editor.
Score ParseScore(const std::string& text, const std::string& defaultName) {
    Score score;
    score.clip = defaultName;
    Parser parser(score);
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);)
        parser.Line(++number, line);
    parser.End();
    if (score.tracks.empty())
        throw ScoreError("the score has no track");
    return score;
}

} // namespace synth
