/*
 * Imitates playback by arithmetic on a clock: Play stores the start time and length, and IsPlaying
 * compares them with the time now, so nothing has to run in between. Play and Stop also add to
 * events_, which outlives the channels it speaks of. Channel numbers only count up and are not
 * reused, so events of a closed channel are not mixed with those of a later one.
 */
#include "engine/audio/SilentBackend.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

#include <SDL.h>

namespace weekwise::engine::audio {

SilentBackend::SilentBackend(Clock clock) : clock_(std::move(clock)) {}

// A clock given to the constructor wins over the engine's. With neither, time stands at 0, and a
// clip played once with a length above 0 does not run out.
double SilentBackend::Now() const {
    if (clock_)
        return clock_();
    auto* engine = Engine::CurrentOrNull();
    return engine ? engine->time().Seconds() : 0.0;
}

std::shared_ptr<AudioClip> SilentBackend::LoadClip(const std::filesystem::path& file,
                                                   std::string name) {
    // SDL's WAV reader needs no audio device; it checks the file as the mixer would.
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    const auto bytes = ReadFile(file, FileCap::Audio);
    if (!bytes) {
        Log::Warning("Cannot read audio clip " + name + ": " + file.filename().string());
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &format, &buffer, &length)) {
        Log::Warning("Cannot read audio clip " + name + ": " + SDL_GetError());
        return nullptr;
    }
    // Only the format and byte count are needed from here on, so the samples are dropped and the
    // clip carries no native data.
    SDL_FreeWAV(buffer);
    // Nothing was converted, so the file's own format counts: 22050 Hz, mono and 16 bits make
    // 44100 bytes per second.
    const double bytesPerSecond =
        double(format.freq) * format.channels * (SDL_AUDIO_BITSIZE(format.format) / 8);
    return std::make_shared<AudioClip>(std::move(name),
                                       bytesPerSecond > 0 ? length / bytesPerSecond : 0.0);
}

void SilentBackend::Record(Event event) {
    // At 4096 entries the oldest 2048 go at once; dropping one per call would shift the whole
    // vector for every new event.
    if (events_.size() >= MaxEvents)
        events_.erase(events_.begin(), events_.begin() + MaxEvents / 2);
    events_.push_back(std::move(event));
}

int SilentBackend::OpenChannel() {
    channels_[nextChannel_] = Channel{};
    return nextChannel_++;
}

void SilentBackend::CloseChannel(int channel) {
    channels_.erase(channel);
}

// Does not look at Native(), which is null for clips loaded by this backend.
void SilentBackend::Play(int channel, const AudioClip& clip, bool loop) {
    auto it = channels_.find(channel);
    if (it == channels_.end())
        return;
    auto& c = it->second;
    c.clip = clip.Name();
    c.length = clip.Length();
    c.loop = loop;
    c.playing = true;
    c.startedAt = Now();
    Record({Event::Kind::Play, channel, c.clip, loop, c.startedAt});
}

void SilentBackend::SetLoop(int channel, bool loop) {
    auto it = channels_.find(channel);
    if (it == channels_.end())
        return;
    auto& c = it->second;
    if (!c.loop || loop || !IsPlaying(channel))
        return; // looping switched on counts from the next Play, as on the sound card
    // The pass now under way still finishes: count the clip as started at its beginning.
    const double elapsed = Now() - c.startedAt;
    // A 2 s clip started at 10 and changed at 15 has 2 whole passes behind it, so its start moves
    // to 14 and it ends at 16. A length of 0 is skipped to avoid dividing by it.
    if (c.length > 0)
        c.startedAt += c.length * static_cast<double>(static_cast<long long>(elapsed / c.length));
    c.loop = false;
}

void SilentBackend::Stop(int channel) {
    auto it = channels_.find(channel);
    // The playing flag stays set when a clip runs out by itself, so IsPlaying is asked; such a
    // clip gets no Stop event.
    if (it == channels_.end() || !IsPlaying(channel))
        return;
    it->second.playing = false;
    Record({Event::Kind::Stop, channel, it->second.clip, it->second.loop, Now()});
}

void SilentBackend::SetVolume(int channel, float volume) {
    if (auto it = channels_.find(channel); it != channels_.end())
        it->second.volume = volume;
}

bool SilentBackend::IsPlaying(int channel) const {
    auto it = channels_.find(channel);
    if (it == channels_.end() || !it->second.playing)
        return false;
    const auto& c = it->second;
    // The end is exclusive: a clip of length 0 that does not loop is over as soon as it starts.
    return c.loop || Now() < c.startedAt + c.length;
}

// Reads only what events_ still holds, so plays dropped by Record or ClearEvents are absent.
std::vector<std::string> SilentBackend::PlayedOn(int channel) const {
    std::vector<std::string> played;
    for (const auto& e : events_)
        if (e.channel == channel && e.kind == Event::Kind::Play)
            played.push_back(e.clip);
    return played;
}

std::string SilentBackend::ClipOn(int channel) const {
    auto it = channels_.find(channel);
    // The name stays in the channel after the clip ends or is stopped, so IsPlaying decides
    // whether it counts.
    return it != channels_.end() && IsPlaying(channel) ? it->second.clip : std::string();
}

float SilentBackend::VolumeOf(int channel) const {
    auto it = channels_.find(channel);
    return it == channels_.end() ? 0.0f : it->second.volume;
}

bool SilentBackend::LoopOf(int channel) const {
    auto it = channels_.find(channel);
    return it != channels_.end() && it->second.loop;
}

} // namespace weekwise::engine::audio
