#pragma once

#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <memory>
#include <string>

namespace weekwise::engine::audio {

// Where sound goes: the sound card (SdlMixerBackend) or nowhere (SilentBackend). Every
// AudioSource owns one channel, so the volumes of two sources never affect each other.
// A phone backend implements this interface with the platform's player.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // "SDL_mixer", "silent"...: for the log.
    virtual std::string Kind() const = 0;

    // Decodes a clip file; null, with a warning logged, when it cannot.
    virtual std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file,
                                                std::string name) = 0;

    // A channel of its own for one source; closed again when the source goes.
    virtual int OpenChannel() = 0;
    virtual void CloseChannel(int channel) = 0;

    // Starts the clip from its beginning, cutting off whatever the channel played.
    virtual void Play(int channel, const AudioClip& clip, bool loop) = 0;
    // Turning looping off while a clip loops lets the current pass finish, then stops; turning
    // it on while a clip plays once counts from the next Play.
    virtual void SetLoop(int channel, bool loop) = 0;
    virtual void Stop(int channel) = 0;
    // 0 (silent) to 1 (full); muting is a volume of 0.
    virtual void SetVolume(int channel, float volume) = 0;
    virtual bool IsPlaying(int channel) const = 0;
};

// The sound card through SDL_mixer when one can be opened and `silent` is false; otherwise
// the silent backend. Never fails: a machine without sound runs silently.
std::unique_ptr<AudioBackend> OpenBackend(bool silent);

} // namespace weekwise::engine::audio
