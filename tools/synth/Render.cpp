/*
 * Synthesises a score note by note and mixes it down to one normalised buffer. Each note runs
 * through its own chain: oscillator or plucked string, detuned copy, noise, filter, drive,
 * tremolo, then envelope, and is added to its track's buffer. The track then gets its echo and
 * gain and joins the mix. Oscillators, filters and strings start fresh for each note, and noise
 * seeds count up in track and note order, so reordering a score changes its noise. Peak scaling
 * comes last because it needs the finished mix.
 */
#include "Render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

namespace synth {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double MinAttack = 0.002; // below this a note starts with a click
// Keeps the release divisor above zero and gives a voice with no release a 5 ms fade instead of a
// hard cut.
constexpr double MinRelease = 0.005;

class Noise {
public:
    // The generator can never leave state 0, so the added 1 makes seed 0 start from 1. The
    // multiplication spreads neighbouring seeds, such as those of successive notes, far apart.
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the 32-bit state to between -1 and 1: a state of 2147483648 gives exactly 0.
        return state_ / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// Band-limiting step correction for the saw and square (polyBLEP).
double Blep(double t, double dt) {
    // t is the phase in cycles and dt the phase step of one sample. Just after a jump the
    // correction runs from -1 at t = 0 to 0 at t = dt; just before one it rises from 0 to 1.
    // Everywhere else it is 0, so only the samples next to the jump change.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Topology-preserving state-variable filter.
enum class Wave { Sine, Triangle, Square, Saw, Noise, Pluck, Partials };
enum class FilterKind { None, Lowpass, Highpass, Bandpass };

// Partials take precedence over any named wave, and an unrecognised name plays as a sine.
// Resolving the name once per note spares the sample loop string comparisons.
Wave WaveOf(const Voice& v) {
    if (!v.partials.empty())
        return Wave::Partials;
    if (v.wave == "triangle")
        return Wave::Triangle;
    if (v.wave == "square")
        return Wave::Square;
    if (v.wave == "saw")
        return Wave::Saw;
    if (v.wave == "noise")
        return Wave::Noise;
    if (v.wave == "pluck")
        return Wave::Pluck;
    return Wave::Sine;
}

// Any other name gives None, and RenderNote then bypasses the filter completely.
FilterKind FilterOf(const Voice& v) {
    if (v.filter == "lowpass")
        return FilterKind::Lowpass;
    if (v.filter == "highpass")
        return FilterKind::Highpass;
    if (v.filter == "bandpass")
        return FilterKind::Bandpass;
    return FilterKind::None;
}

// Keeps two integrator states between samples, so each note needs its own instance, stepped once
// per sample in order. Low, band and high outputs all come from the same step, and the cutoff may
// change from one sample to the next.
class Filter {
public:
    double Step(double in, double cutoff, double q, FilterKind kind) {
        // tan grows without bound towards half the sample rate, so the cutoff is held to 0.45 of
        // it, 9922.5 Hz.
        const double g = std::tan(Pi * std::min(cutoff, 0.45 * SampleRate) / SampleRate);
        // k is the damping, the inverse of the resonance; the floor of 0.1 limits it to 10 and
        // avoids a division by zero.
        const double k = 1 / std::max(q, 0.1);
        const double a1 = 1 / (1 + g * (g + k));
        const double v3 = in - ic2_;
        const double v1 = a1 * ic1_ + g * a1 * v3;
        const double v2 = ic2_ + g * v1;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        if (kind == FilterKind::Highpass)
            return in - k * v1 - v2;
        if (kind == FilterKind::Bandpass)
            return v1;
        return v2;
    }

private:
    double ic1_ = 0, ic2_ = 0;
};

// Gives the loudness t seconds into a note let go at `gate`. The attack rises in a straight line
// to 1, then the level falls exponentially to the sustain level.
double Envelope(const Voice& v, double t, double gate) {
    const double attack = std::max(v.attack, MinAttack);
    auto held = [&](double at) {
        if (at < attack)
            return at / attack;
        // With sustain 0.5 and decay 0.2, the level is about 0.68 at 0.2 s after the attack. A
        // decay of 0 drops straight to the sustain level.
        const double d = v.decay > 0 ? std::exp(-(at - attack) / v.decay) : 0.0;
        return v.sustain + (1 - v.sustain) * d;
    };
    if (t < gate)
        return held(t);
    const double release = std::max(v.release, MinRelease);
    const double x = std::min(1.0, (t - gate) / release);
    // The release starts from the level reached at the gate, so a note let go during its attack
    // does not jump. Released at 0.5, it is at 0.125 halfway through the release.
    return held(gate) * (1 - x) * (1 - x);
}

// Produces one sample per Step and keeps its phase in cycles from 0 to 1. It refers to the voice
// without copying it, so the voice must outlive it. A plucked voice gives silence here; RenderNote
// uses Pluck for that.
class Oscillator {
public:
    Oscillator(const Voice& v, std::uint32_t seed) : voice_(v), wave_(WaveOf(v)), noise_(seed) {}

    double Step(double frequency, double t) {
        const double dt = frequency / SampleRate;
        double out = 0;
        if (wave_ == Wave::Partials) {
            for (const auto& [ratio, amp] : voice_.partials)
                out += amp * std::sin(2 * Pi * phase_ * ratio) *
                       std::exp(-t * voice_.partialDecay * ratio);
        } else if (wave_ == Wave::Sine) {
            double index = voice_.fmIndex;
            if (voice_.fmDecay > 0)
                index *= std::exp(-t / voice_.fmDecay);
            const double mod = voice_.fmRatio > 0 ? index * std::sin(2 * Pi * modPhase_) : 0;
            out = std::sin(2 * Pi * phase_ + mod);
            // The modulator has a phase of its own, so a ratio such as 1.5 runs on smoothly when
            // the main phase wraps.
            modPhase_ = std::fmod(modPhase_ + dt * voice_.fmRatio, 1.0);
        } else if (wave_ == Wave::Triangle) {
            out = 1 - 4 * std::abs(phase_ - 0.5);
        } else if (wave_ == Wave::Saw) {
            out = 2 * phase_ - 1 - Blep(phase_, dt);
        } else if (wave_ == Wave::Square) {
            const double w = voice_.width;
            // The wave jumps up at phase 0 and down at phase w. The second correction shifts the
            // phase so that the falling edge lands on 0: with w = 0.25, phase 0.25 becomes 0.
            out = (phase_ < w ? 1.0 : -1.0) + Blep(phase_, dt) -
                  Blep(std::fmod(phase_ + 1 - w, 1.0), dt);
        } else if (wave_ == Wave::Noise) {
            out = noise_.Next();
        }
        phase_ += dt;
        phase_ -= std::floor(phase_);
        return out;
    }

private:
    const Voice& voice_;
    Wave wave_;
    Noise noise_;
    double phase_ = 0;
    double modPhase_ = 0;
};

// Karplus-Strong string: a burst of noise circulating through a damped delay line.
class Pluck {
public:
    Pluck(double frequency, double damping, std::uint32_t seed) : decay_(0.999 - 0.012 * damping) {
        // The two-point average delays by half a sample.
        const double period = SampleRate / frequency - 0.5;
        // The pitch is rounded to whole samples: 440 Hz gives 49.6, so 50 entries. The minimum of
        // two lets Step average with a neighbour.
        line_.resize(std::max<std::size_t>(2, static_cast<std::size_t>(std::lround(period))));
        Noise noise(seed);
        double smooth = 0;
        for (auto& s : line_) {
            // Damping softens the starting burst: at 0 the noise goes in unchanged, at 1 each
            // entry moves only 0.4 of the way to the new value.
            smooth += (noise.Next() - smooth) * (1 - 0.6 * damping);
            s = smooth;
        }
    }
    double Step() {
        const std::size_t n = line_.size();
        const double out = line_[read_];
        // The cell just played is replaced by the slightly reduced average of itself and its
        // neighbour. It is heard again one round later, so high frequencies die out first.
        line_[read_] = decay_ * 0.5 * (out + line_[(read_ + 1) % n]);
        read_ = (read_ + 1) % n;
        return out;
    }

private:
    std::vector<double> line_;
    std::size_t read_ = 0;
    double decay_;
};

// Adds the note to `out` without overwriting, so chords and tails overlap. The buffer grows when
// the release runs past its end, and Render later folds or trims the excess.
void RenderNote(const Voice& v, const Note& note, double beatSeconds, std::uint32_t seed,
                std::vector<double>& out) {
    const double gate = note.length * beatSeconds;
    const double release = std::max(v.release, MinRelease);
    const auto start = static_cast<std::size_t>(std::lround(note.start * beatSeconds * SampleRate));
    const auto count = static_cast<std::size_t>((gate + release) * SampleRate) + 1;
    if (out.size() < start + count)
        out.resize(start + count, 0.0);

    Oscillator main(v, seed), second(v, seed + 7);
    std::unique_ptr<Pluck> pluck;
    // The string is tuned once, from the note's own frequency, so glide, vibrato and detune do not
    // affect it.
    if (WaveOf(v) == Wave::Pluck)
        pluck = std::make_unique<Pluck>(note.frequency, v.damping, seed);
    Filter filter;
    const FilterKind filterKind = FilterOf(v);
    Noise noise(seed + 13);
    // Detune is in hundredths of a semitone: 1200 doubles the frequency.
    const double detune = std::exp2(v.detune / 1200);
    // Dividing by this keeps an input of 1 at an output of 1 however strong the drive.
    const double drive = v.drive > 0 ? std::tanh(v.drive) : 1;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        double f = note.frequency;
        // The exponent starts at 1 and decays towards 0, so the note begins at glideRatio times
        // its pitch and settles on it. After glideTime about 2% of the interval is left.
        if (v.glideTime > 0)
            f *= std::pow(v.glideRatio, std::exp(-4 * t / v.glideTime));
        // The depth is in semitones and grows in over the first 0.3 s.
        if (v.vibratoDepth > 0)
            f *= std::exp2(v.vibratoDepth / 12 * std::sin(2 * Pi * v.vibratoRate * t) *
                           std::min(1.0, t / 0.3));
        double s = pluck ? pluck->Step() : main.Step(f, t);
        if (v.detune != 0 && !pluck)
            s = 0.5 * (s + second.Step(f * detune, t));
        if (v.noise > 0)
            s = (1 - v.noise) * s + v.noise * noise.Next();
        if (filterKind != FilterKind::None) {
            double cutoff = v.cutoff;
            // The sweep moves evenly in octaves: from 8000 to 500 Hz it passes 2000 Hz at half
            // time, then stays at the target.
            if (v.sweepTime > 0)
                cutoff = v.cutoff * std::pow(v.sweepTo / v.cutoff, std::min(1.0, t / v.sweepTime));
            s = filter.Step(s, cutoff, v.resonance, filterKind);
        }
        if (v.drive > 0)
            s = std::tanh(v.drive * s) / drive;
        if (v.tremoloDepth > 0)
            s *= 1 - v.tremoloDepth * 0.5 * (1 + std::sin(2 * Pi * v.tremoloRate * t));
        out[start + i] += s * Envelope(v, t, gate) * v.gain * note.velocity;
    }
}

// Folds everything past `length` back onto the start.
void Fold(std::vector<double>& samples, std::size_t length) {
    // A tail may wrap several times: with length 100, sample 250 lands on 50.
    for (std::size_t i = length; i < samples.size(); ++i)
        samples[i % length] += samples[i];
    samples.resize(length);
}

void Echo(std::vector<double>& samples, const Track& t, bool loop) {
    if (t.echoMix <= 0 || t.echoTime <= 0)
        return;
    const auto delay = static_cast<std::size_t>(t.echoTime * SampleRate);
    if (delay == 0)
        return;
    const std::vector<double> dry = samples;
    std::vector<double> wet(samples.size(), 0.0);
    if (loop) {
        // The steady state of a repeating clip: go round until the feedback has died away.
        const std::size_t n = samples.size();
        // Enough rounds for the feedback to fall below 1e-4, plus two. With feedback 0.5 and a
        // delay of a quarter clip this gives 4 + 2 = 6. The floor of 1e-3 avoids the logarithm of
        // zero.
        const int rounds = 2 + static_cast<int>(std::ceil(std::log(1e-4) /
                                                          std::log(std::max(t.echoFeedback, 1e-3)) *
                                                          double(delay) / double(n)));
        for (int r = 0; r < rounds; ++r)
            for (std::size_t i = 0; i < n; ++i) {
                // Adding n first keeps the unsigned difference from wrapping, and the remainder
                // allows a delay longer than the clip: with n = 100 and delay 250, sample 10 reads
                // sample 60.
                const std::size_t from = (i + n - delay % n) % n;
                wet[i] = dry[from] + t.echoFeedback * wet[from];
            }
    } else {
        for (std::size_t i = delay; i < samples.size(); ++i)
            wet[i] = dry[i - delay] + t.echoFeedback * wet[i - delay];
    }
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = dry[i] + t.echoMix * wet[i];
}

} // namespace

std::vector<float> Render(const Score& score) {
    const double beat = score.BeatSeconds();
    const auto body = static_cast<std::size_t>(std::lround(score.Seconds() * SampleRate));
    const std::size_t length =
        score.loop ? body : body + static_cast<std::size_t>(score.tail * SampleRate);
    std::vector<double> mix(length, 0.0);
    std::uint32_t seed = 1;
    for (const auto& track : score.tracks) {
        const Voice& voice = score.voices.at(track.voice);
        std::vector<double> samples(length, 0.0);
        for (const auto& note : track.notes)
            RenderNote(voice, note, beat, seed++, samples);
        // Tails must be folded before the echo, because the looping echo treats the buffer as one
        // complete round.
        if (score.loop)
            Fold(samples, length);
        else
            samples.resize(length + static_cast<std::size_t>(track.echoTime * 4 * SampleRate), 0.0);
        Echo(samples, track, score.loop);
        if (score.loop)
            Fold(samples, length);
        for (std::size_t i = 0; i < length; ++i)
            mix[i] += samples[i] * track.gain;
    }
    if (!score.loop) {
        // Ring-out that the tail cuts short fades over its last 30 ms.
        const auto fade = std::min<std::size_t>(length, SampleRate * 3 / 100);
        // The last sample is multiplied by 0 and earlier ones by steadily more, so the clip ends
        // in silence without a click.
        for (std::size_t i = 0; i < fade; ++i)
            mix[length - 1 - i] *= static_cast<double>(i) / fade;
    }
    double peak = 0;
    for (double s : mix)
        peak = std::max(peak, std::abs(s));
    // A silent mix has no peak to divide by and stays silent. Otherwise a level of 0.8 with a peak
    // of 2.5 scales everything by 0.32.
    const double scale = peak > 0 ? score.level / peak : 0;
    std::vector<float> out(length);
    for (std::size_t i = 0; i < length; ++i)
        out[i] = static_cast<float>(mix[i] * scale);
    return out;
}

} // namespace synth
