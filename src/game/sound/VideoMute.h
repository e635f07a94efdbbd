#pragma once

#include "engine/core/Component.h"

namespace weekwise::sound {

// Silences the music while the web view shows a page, and gives back only what it took: music
// that was muted before the page opened stays muted after it closes.
class VideoMute final : public engine::Component {
public:
    static void Mute();
    static void UnMute();
    // The music was muted already when Mute last ran.
    static bool MutedOnVideoLaunch();
};

} // namespace weekwise::sound
