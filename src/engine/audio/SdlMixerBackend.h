#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace weekwise::engine::audio {

// The sound card through SDL_mixer: 44.1 kHz stereo out, one mixer channel per source.
// There is one sound card: at most one of these is open at a time.
class SdlMixerBackend final : public AudioBackend {
public:
    // Opens SDL's audio and the mixer; null, with the reason in `why`, when it cannot.
    static std::unique_ptr<SdlMixerBackend> Open(std::string& why);
    ~SdlMixerBackend() override;

    std::string Kind() const override { return "SDL_mixer"; }
    std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file,
                                        std::string name) override;
    int OpenChannel() override;
    void CloseChannel(int channel) override;
    void Play(int channel, const AudioClip& clip, bool loop) override;
    void SetLoop(int channel, bool loop) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsPlaying(int channel) const override;

private:
    SdlMixerBackend() = default;
    struct Channel {
        bool open = false;
        bool loop = false;
        double length = 0;
        unsigned startedAt = 0; // SDL ticks
    };
    Channel* Find(int channel);
    Mix_Chunk* QuickChunk(const std::string& bytes) const;
    std::vector<Channel> channels_;
    int frequency_ = 0;
    int outChannels_ = 0;
    unsigned short format_ = 0;
};

} // namespace weekwise::engine::audio
