/*
 * Plays sound clips on SDL_mixer channels and shuts the sound device while nothing is heard.
 * Callers and a watcher thread share the channel table and the open flag under one mutex; helpers
 * such as Find, Reopen and WatchIdle expect it to be held already. Play and LoadClip reopen a
 * closed device, then restart the idle countdown, which the watcher sleeps through before closing
 * again. Channel numbers index the table, which outlives the device, so they stay valid across a
 * close and reopen.
 */
#include "engine/audio/SdlMixerBackend.h"

#include "engine/audio/MixerFormat.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "engine/core/SessionBus.h"
#include "engine/storage/Files.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>

namespace weekwise::engine::audio {

namespace {
constexpr int OutputRate = 44100;
constexpr int OutputChunk = 1024; // about 23 ms of latency
} // namespace

namespace {
// SDL_mixer's callback carries no user pointer, so the condition variable to wake has to be
// reachable globally.
std::condition_variable* finishedWake = nullptr; // the open backend's idle watcher
// Mix_HaltChannel can run this on the calling thread while that thread holds `mutex_`, so locking
// it here would deadlock.
void ChannelFinished(int) {
    if (finishedWake)
        finishedWake->notify_all();
}
} // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string& why, double idleClose) {
    NoSessionBusLaunch();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(OutputRate, MIX_DEFAULT_FORMAT, 2, OutputChunk) != 0) {
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
    // The device may have been granted with another rate or channel count than asked for; clip
    // conversion, lengths and Reopen all work from what it really has.
    Mix_QuerySpec(&backend->frequency_, &backend->format_, &backend->outChannels_);
    Mix_AllocateChannels(0);
    backend->open_ = true;
    backend->idleClose_ = idleClose;
    backend->lastSound_ = SDL_GetTicks();
    // Set before the callback is registered, and the thread starts last, so both find every field
    // they read filled in.
    finishedWake = &backend->idle_;
    Mix_ChannelFinished(ChannelFinished);
    backend->watcher_ = std::thread([b = backend.get()] { b->IdleLoop(); });
    return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the watcher cannot test the flag, miss the change and then sleep
        // through the notification.
        stopping_ = true;
    }
    idle_.notify_all();
    if (watcher_.joinable())
        watcher_.join();
    // The watcher also closes the device, so `open_` is read without the lock only after the join.
    if (open_) {
        Mix_ChannelFinished(nullptr);
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    finishedWake = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::DeviceOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

// Closes the device once nothing has played for idleClose_ seconds.
void SdlMixerBackend::IdleLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!open_) {
            // With the device closed there is nothing to time, so the wait has no limit; WatchIdle
            // or the destructor ends it.
            idle_.wait(lock);
            continue;
        }
        if (Mix_Playing(-1) > 0) {
            // Woken by a channel that finishes (or a Stop); a long song needs no polling.
            idle_.wait(lock);
            // The quiet time counts from the end of playback, not from when the sound began.
            lastSound_ = SDL_GetTicks();
            continue;
        }
        const double quiet = (SDL_GetTicks() - lastSound_) / 1000.0;
        if (quiet >= idleClose_) {
            Mix_ChannelFinished(nullptr);
            Mix_CloseAudio();
            open_ = false;
            Log::Message("Audio: nothing plays, the sound device is closed until the next sound");
            continue;
        }
        // With a limit of 2 s and the last sound 0.5 s ago this sleeps 1.5 s. An early wake does
        // no harm, as the loop works everything out again.
        idle_.wait_for(lock, std::chrono::duration<double>(idleClose_ - quiet));
    }
}

bool SdlMixerBackend::Reopen() {
    if (open_)
        return true;
    // The format the clips were converted to, exactly: SDL converts if the card differs.
    if (Mix_OpenAudioDevice(frequency_, format_, outChannels_, OutputChunk, nullptr, 0) != 0) {
        Log::Warning(std::string("Audio: cannot reopen the sound device: ") + Mix_GetError());
        return false;
    }
    open_ = true;
    Mix_ChannelFinished(ChannelFinished);
    // The new device starts with its own channel count and full volumes, so both are put back from
    // `channels_` to match the numbers callers hold.
    Mix_AllocateChannels(static_cast<int>(channels_.size()));
    for (std::size_t i = 0; i < channels_.size(); ++i)
        Mix_Volume(static_cast<int>(i), channels_[i].volume);
    return true;
}

// Restarts the idle countdown and wakes the watcher, which may be in a wait without limit since
// the device was closed.
void SdlMixerBackend::WatchIdle() {
    lastSound_ = SDL_GetTicks();
    idle_.notify_all();
}

// A 16-bit clip at a rate the mixer's is a multiple of, raised to the mixer's format here;
// null for any other clip (or one SDL cannot read), which the mixer then converts itself.
Mix_Chunk* SdlMixerBackend::QuickChunk(const std::string& bytes) const {
    if (format_ != AUDIO_S16SYS)
        return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &length))
        return nullptr;
    std::optional<std::vector<std::int16_t>> raised;
    // `length` is in bytes, hence half as many 16-bit samples.
    if (wav.format == AUDIO_S16SYS)
        raised = RaiseToMixer({reinterpret_cast<const std::int16_t*>(buffer), length / 2},
                              wav.channels, wav.freq, outChannels_, frequency_);
    SDL_FreeWAV(buffer);
    if (!raised || raised->empty())
        return nullptr;
    const std::size_t size = raised->size() * sizeof(std::int16_t);
    // Mix_FreeChunk releases samples with SDL's allocator, so they must come from SDL_malloc. The
    // copy is needed because the chunk refers to this memory and `raised` goes away on return.
    auto* copy = static_cast<Uint8*>(SDL_malloc(size));
    if (!copy)
        return nullptr;
    std::memcpy(copy, raised->data(), size);
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(copy, static_cast<Uint32>(size));
    if (!chunk) {
        SDL_free(copy);
        return nullptr;
    }
    chunk->allocated = 1; // Mix_FreeChunk frees the samples too
    return chunk;
}

std::shared_ptr<AudioClip> SdlMixerBackend::LoadClip(const std::filesystem::path& file,
                                                     std::string name) {
    // Read as every file is (bounded, regular files only), then decoded from memory.
    const auto bytes = ReadFile(file, FileCap::Audio);
    if (!bytes) {
        Log::Warning("Cannot read audio clip " + name + ": " + file.filename().string());
        return nullptr;
    }
    // Taken only after the file is read, so a slow disk does not hold up the other calls.
    std::lock_guard lock(mutex_);
    if (!Reopen())
        return nullptr; // the mixer converts only while open
    WatchIdle();
    Mix_Chunk* chunk = QuickChunk(*bytes);
    SDL_RWops* rw =
        chunk ? nullptr : SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!chunk && rw)
        chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk) {
        Log::Warning("Cannot read audio clip " + name + ": " + Mix_GetError());
        return nullptr;
    }
    const double bytesPerSecond =
        double(frequency_) * outChannels_ * (SDL_AUDIO_BITSIZE(format_) / 8);
    // At 44100 Hz, stereo, 16-bit, a second is 176400 bytes, so a chunk of 352800 bytes lasts 2 s.
    const double seconds = bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0.0;
    // Freed under the lock: freeing looks at the mixer's channels, which closing takes away.
    std::shared_ptr<void> native(chunk, [m = &mutex_](void* c) {
        std::lock_guard freeing(*m);
        Mix_FreeChunk(static_cast<Mix_Chunk*>(c));
    });
    return std::make_shared<AudioClip>(std::move(name), seconds, std::move(native));
}

// Null for a negative, unknown or closed channel. The pointer holds only until OpenChannel grows
// the vector.
SdlMixerBackend::Channel* SdlMixerBackend::Find(int channel) {
    if (channel < 0 || channel >= static_cast<int>(channels_.size()) || !channels_[channel].open)
        return nullptr;
    return &channels_[channel];
}

int SdlMixerBackend::OpenChannel() {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (!channels_[i].open) {
            // The lowest closed slot is reused: with 0 and 2 open, 1 comes next. Its volume is
            // reset, or the new source would inherit the previous one's.
            channels_[i] = Channel{true};
            if (open_)
                Mix_Volume(static_cast<int>(i), MIX_MAX_VOLUME);
            return static_cast<int>(i);
        }
    }
    channels_.push_back(Channel{true});
    const int channel = static_cast<int>(channels_.size()) - 1;
    if (open_) {
        Mix_AllocateChannels(static_cast<int>(channels_.size()));
        Mix_Volume(channel, MIX_MAX_VOLUME);
    }
    return channel;
}

void SdlMixerBackend::CloseChannel(int channel) {
    std::lock_guard lock(mutex_);
    if (auto* c = Find(channel)) {
        if (open_)
            Mix_HaltChannel(channel);
        *c = Channel{};
        WatchIdle();
    }
}

void SdlMixerBackend::Play(int channel, const AudioClip& clip, bool loop) {
    std::lock_guard lock(mutex_);
    auto* c = Find(channel);
    // Reopen is tested last, so a bad channel or an empty clip does not open the device.
    if (!c || !clip.Native() || !Reopen())
        return;
    WatchIdle();
    if (Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(clip.Native()), loop ? -1 : 0) < 0) {
        Log::Warning("Cannot play audio clip " + clip.Name() + ": " + Mix_GetError());
        return;
    }
    // Recorded only once playback has begun; SetLoop works out the current pass from these.
    c->loop = loop;
    c->length = clip.Length();
    c->startedAt = SDL_GetTicks();
}

void SdlMixerBackend::SetLoop(int channel, bool loop) {
    std::lock_guard lock(mutex_);
    auto* c = Find(channel);
    if (!c || !open_)
        return;
    // Only the change from looping to playing once is acted on, and only for a playing clip of
    // known length; zero would break the fmod below.
    if (!c->loop || loop || !Mix_Playing(channel) || c->length <= 0)
        return;
    // The mixer cannot change a loop count in flight: end the channel where this pass ends.
    const double elapsed = (SDL_GetTicks() - c->startedAt) / 1000.0;
    // A 3 s clip started 7.5 s ago is 1.5 s into its third pass, so it expires in 1500 ms. At
    // least 1 ms is asked for because 0 would cancel the expiry and leave the clip looping.
    const double left = c->length - std::fmod(elapsed, c->length);
    Mix_ExpireChannel(channel, std::max(1, static_cast<int>(std::lround(left * 1000))));
    c->loop = false;
}

void SdlMixerBackend::Stop(int channel) {
    std::lock_guard lock(mutex_);
    if (Find(channel) && open_) {
        Mix_HaltChannel(channel);
        WatchIdle();
    }
}

void SdlMixerBackend::SetVolume(int channel, float volume) {
    std::lock_guard lock(mutex_);
    if (auto* c = Find(channel)) {
        // 0.5 becomes 64 of 128, and 1.5 is clamped to 128. The value is kept while the device is
        // closed, for Reopen to apply.
        c->volume =
            static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        if (open_)
            Mix_Volume(channel, c->volume);
    }
}

bool SdlMixerBackend::IsPlaying(int channel) const {
    std::lock_guard lock(mutex_);
    return open_ && channel >= 0 && channel < static_cast<int>(channels_.size()) &&
           channels_[channel].open && Mix_Playing(channel) != 0;
}

// Falls back to the silent backend when muted or when the device cannot be opened, so the caller
// gets a backend either way.
std::unique_ptr<AudioBackend> OpenBackend(bool silent) {
    if (silent) {
        Log::Message("Audio: muted, playing silently");
        return std::make_unique<SilentBackend>();
    }
    std::string why;
    if (auto backend = SdlMixerBackend::Open(why)) {
        Log::Message("Audio: SDL_mixer on " + std::string(SDL_GetCurrentAudioDriver()));
        return backend;
    }
    Log::Message("Audio: no sound device (" + why + "), playing silently");
    return std::make_unique<SilentBackend>();
}

} // namespace weekwise::engine::audio
