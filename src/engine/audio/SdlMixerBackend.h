#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct Mix_Chunk;

namespace weekwise::engine::audio {

// The sound card through SDL_mixer: 44.1 kHz stereo out, one mixer channel per source.
// There is one sound card: at most one of these is open at a time.
//
// SDL's audio thread wakes for every chunk even while paused, so while no channel has played
// for `IdleClose` seconds the device is closed, and the next Play opens it again (same
// format, so loaded clips stay valid; channel volumes are restored). A source that plays at
// volume 0 (muted music) still plays and keeps the device open, so it resumes where it is.
class SdlMixerBackend final : public AudioBackend {
public:
    // Opens SDL's audio and the mixer; null, with the reason in `why`, when it cannot.
    static constexpr double DefaultIdleClose = 2.0;
    static std::unique_ptr<SdlMixerBackend> Open(std::string& why,
                                                 double idleClose = DefaultIdleClose);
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
    // Whether the sound card is open now (for tests and the log).
    bool DeviceOpen() const;

private:
    SdlMixerBackend() = default;
    struct Channel {
        bool open = false;
        bool loop = false;
        double length = 0;
        unsigned startedAt = 0; // SDL ticks
        int volume = 128;       // MIX_MAX_VOLUME; restored when the device reopens
    };
    Channel* Find(int channel);
    bool Reopen();
    void WatchIdle();
    void IdleLoop();
    Mix_Chunk* QuickChunk(const std::string& bytes) const;
    std::vector<Channel> channels_;
    int frequency_ = 0;
    int outChannels_ = 0;
    unsigned short format_ = 0;
    double idleClose_ = DefaultIdleClose;
    // Every mixer call is made under `mutex_`: the idle watcher closes the device from its
    // own thread. The mixer's finished-channel callback (on the audio thread) only pokes
    // `idle_`, never taking `mutex_`.
    mutable std::mutex mutex_;
    bool open_ = false;
    std::condition_variable idle_;
    bool stopping_ = false;
    unsigned lastSound_ = 0; // SDL ticks when a channel last played or stopped
    std::thread watcher_;
};

} // namespace weekwise::engine::audio
