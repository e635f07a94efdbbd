#pragma once

#include "engine/audio/AudioBackend.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace weekwise::engine::audio {

// Plays nothing and records what would have been heard: for tests, headless runs, `--mute`
// and machines without a sound card. Clips are still read and checked, so a missing or broken
// file is noticed exactly as with a sound card.
//
// A clip played once counts as playing until its length has passed on the clock (by default
// the frame time of the current engine); a looping one until it is stopped.
class SilentBackend final : public AudioBackend {
public:
    using Clock = std::function<double()>;
    explicit SilentBackend(Clock clock = {});

    std::string Kind() const override { return "silent"; }
    std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file,
                                        std::string name) override;
    int OpenChannel() override;
    void CloseChannel(int channel) override;
    void Play(int channel, const AudioClip& clip, bool loop) override;
    void SetLoop(int channel, bool loop) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsPlaying(int channel) const override;

    struct Event {
        enum class Kind { Play, Stop };
        Kind kind;
        int channel;
        std::string clip; // the clip's name; for Stop, the clip that was playing
        bool loop;
        double at; // clock seconds
    };
    // The record keeps the latest MaxEvents entries, so a long headless run stays small.
    static constexpr std::size_t MaxEvents = 4096;
    const std::vector<Event>& Events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    // Every Play on the channel, oldest first, by clip name.
    std::vector<std::string> PlayedOn(int channel) const;
    // What the channel holds now (empty when nothing plays) and its volume.
    std::string ClipOn(int channel) const;
    float VolumeOf(int channel) const;
    // Whether what the channel plays now loops.
    bool LoopOf(int channel) const;
    std::size_t OpenChannels() const { return channels_.size(); }

private:
    struct Channel {
        std::string clip;
        double length = 0;
        double startedAt = 0;
        bool loop = false;
        bool playing = false;
        float volume = 1;
    };
    double Now() const;
    void Record(Event event);
    Clock clock_;
    std::map<int, Channel> channels_;
    std::vector<Event> events_;
    int nextChannel_ = 0;
};

} // namespace weekwise::engine::audio
