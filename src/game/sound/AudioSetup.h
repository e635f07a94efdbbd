#pragma once

#include "engine/audio/AudioBackend.h"

#include <string>
#include <vector>

namespace weekwise::sound {

// Chooses where this context's sound goes; call once at start-up, before the first sound.
// `silent` (the program's --mute and --headless) or a machine without a sound device give the
// silent backend; the game never fails for want of sound. Without a call, the first sound
// request uses the silent backend.
void ConfigureAudio(bool silent);

// The context's backend (made silent on first use if ConfigureAudio was not called), with the
// clip loader of its resources installed.
engine::audio::AudioBackend& Backend();

} // namespace weekwise::sound
