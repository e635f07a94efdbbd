/*
 * Mutes the music for a video and remembers, per game context, whether it was muted already, so
 * that UnMute knows whether to undo it.
 */
#include "game/sound/VideoMute.h"

#include "game/context/GameContext.h"
#include "game/sound/SoundThing.h"

namespace weekwise::sound {

namespace {
struct VideoMuteState {
    bool mutedOnVideoLaunch = false;
};
VideoMuteState& State() {
    return GameContext::Current().Get<VideoMuteState>();
}
} // namespace

void VideoMute::Mute() {
    if (!SoundThing::MutedMusic()) {
        State().mutedOnVideoLaunch = false;
        SoundThing::SetMutedMusic(true);
    } else {
        State().mutedOnVideoLaunch = true;
    }
}

void VideoMute::UnMute() {
    // Relies on the flag from the last Mute, so Mute has to come first.
    if (!State().mutedOnVideoLaunch)
        SoundThing::SetMutedMusic(false);
}

bool VideoMute::MutedOnVideoLaunch() {
    return State().mutedOnVideoLaunch;
}

} // namespace weekwise::sound
