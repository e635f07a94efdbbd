#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <memory>

namespace weekwise::engine::audio {

// A player of one clip at a time on a channel of its own. An object may hold several.
//
// Volume and mute are the source's own and last across clips; a muted source still plays
// (at volume 0), so unmuting brings the sound back where it is. Changing the clip stops the
// old one; Play starts the clip from its beginning. Disabling the source stops it.
// The backend must outlive the source.
class AudioSource : public Component {
public:
    explicit AudioSource(AudioBackend& backend);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip);

    float Volume() const { return volume_; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    bool Mute() const { return mute_; }
    void SetMute(bool mute);

    // Nothing without a clip.
    void Play();
    void Stop();
    bool IsPlaying() const;

    int Channel() const { return channel_; }
    AudioBackend& Backend() const { return backend_; }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PushVolume();
    void Close();

    AudioBackend& backend_;
    int channel_ = -1;
    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
};

} // namespace weekwise::engine::audio
