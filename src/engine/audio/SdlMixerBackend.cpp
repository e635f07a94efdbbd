#include "engine/audio/SdlMixerBackend.h"

#include "engine/audio/MixerFormat.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "engine/core/SessionBus.h"
#include "engine/storage/Files.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace weekwise::engine::audio {

namespace {
constexpr int OutputRate = 44100;
constexpr int OutputChunk = 1024; // about 23 ms of latency
} // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string& why) {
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
    Mix_QuerySpec(&backend->frequency_, &backend->format_, &backend->outChannels_);
    Mix_AllocateChannels(0);
    return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A 16-bit clip at a rate the mixer's is a multiple of, raised to the mixer's format here;
// null for any other clip (or one SDL cannot read), which the mixer then converts itself.
Mix_Chunk* SdlMixerBackend::QuickChunk(const std::string& bytes) const {
    if (format_ != AUDIO_S16SYS)
        return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length))
        return nullptr;
    std::optional<std::vector<std::int16_t>> raised;
    if (spec.format == AUDIO_S16SYS)
        raised = RaiseToMixer({reinterpret_cast<const std::int16_t*>(buffer), length / 2},
                              spec.channels, spec.freq, outChannels_, frequency_);
    SDL_FreeWAV(buffer);
    if (!raised || raised->empty())
        return nullptr;
    const std::size_t size = raised->size() * sizeof(std::int16_t);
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
    const double seconds = bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0.0;
    std::shared_ptr<void> native(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    return std::make_shared<AudioClip>(std::move(name), seconds, std::move(native));
}

SdlMixerBackend::Channel* SdlMixerBackend::Find(int channel) {
    if (channel < 0 || channel >= static_cast<int>(channels_.size()) || !channels_[channel].open)
        return nullptr;
    return &channels_[channel];
}

int SdlMixerBackend::OpenChannel() {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (!channels_[i].open) {
            channels_[i] = Channel{true};
            Mix_Volume(static_cast<int>(i), MIX_MAX_VOLUME);
            return static_cast<int>(i);
        }
    }
    channels_.push_back(Channel{true});
    Mix_AllocateChannels(static_cast<int>(channels_.size()));
    const int channel = static_cast<int>(channels_.size()) - 1;
    Mix_Volume(channel, MIX_MAX_VOLUME);
    return channel;
}

void SdlMixerBackend::CloseChannel(int channel) {
    if (auto* c = Find(channel)) {
        Mix_HaltChannel(channel);
        *c = Channel{};
    }
}

void SdlMixerBackend::Play(int channel, const AudioClip& clip, bool loop) {
    auto* c = Find(channel);
    if (!c || !clip.Native())
        return;
    if (Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(clip.Native()), loop ? -1 : 0) < 0) {
        Log::Warning("Cannot play audio clip " + clip.Name() + ": " + Mix_GetError());
        return;
    }
    c->loop = loop;
    c->length = clip.Length();
    c->startedAt = SDL_GetTicks();
}

void SdlMixerBackend::SetLoop(int channel, bool loop) {
    auto* c = Find(channel);
    if (!c)
        return;
    if (!c->loop || loop || !Mix_Playing(channel) || c->length <= 0)
        return;
    // The mixer cannot change a loop count in flight: end the channel where this pass ends.
    const double elapsed = (SDL_GetTicks() - c->startedAt) / 1000.0;
    const double left = c->length - std::fmod(elapsed, c->length);
    Mix_ExpireChannel(channel, std::max(1, static_cast<int>(std::lround(left * 1000))));
    c->loop = false;
}

void SdlMixerBackend::Stop(int channel) {
    if (Find(channel))
        Mix_HaltChannel(channel);
}

void SdlMixerBackend::SetVolume(int channel, float volume) {
    if (Find(channel))
        Mix_Volume(channel,
                   static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlMixerBackend::IsPlaying(int channel) const {
    return channel >= 0 && channel < static_cast<int>(channels_.size()) &&
           channels_[channel].open && Mix_Playing(channel) != 0;
}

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
