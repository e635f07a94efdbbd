/*
 * Keeps one player's clip, volume, mute and loop settings and passes them on to a single backend
 * channel. The channel is opened on construction and closed by OnDestroy or the destructor,
 * whichever comes first. Once it is closed channel_ is -1, and the playback and volume calls do
 * nothing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

namespace weekwise::engine::audio {

AudioSource::AudioSource(AudioBackend& backend)
    : backend_(backend), channel_(backend.OpenChannel()) {
    PushVolume();
}

AudioSource::~AudioSource() {
    Close();
}

void AudioSource::Close() {
    if (channel_ < 0)
        return;
    backend_.CloseChannel(channel_);
    channel_ = -1;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the clip it already holds leaves it playing.
    if (clip == clip_)
        return;
    // Stopped first, as clip_ may hold the last reference to the sound being played.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    PushVolume();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (channel_ >= 0)
        backend_.SetLoop(channel_, loop);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    PushVolume();
}

void AudioSource::PushVolume() {
    if (channel_ >= 0)
        backend_.SetVolume(channel_, mute_ ? 0.0f : volume_);
}

void AudioSource::Play() {
    if (!clip_ || channel_ < 0)
        return;
    backend_.Play(channel_, *clip_, loop_);
}

void AudioSource::Stop() {
    if (channel_ >= 0)
        backend_.Stop(channel_);
}

bool AudioSource::IsPlaying() const {
    return channel_ >= 0 && backend_.IsPlaying(channel_);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Close();
}

} // namespace weekwise::engine::audio
