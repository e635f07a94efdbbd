/*
 * Holds one audio backend per game context and opens it either when ConfigureAudio asks or when
 * Backend is first called. Both go through Install, so the clip loader is always tied to the
 * stored backend.
 */
#include "game/sound/AudioSetup.h"

#include "engine/audio/ClipLoader.h"
#include "engine/core/Log.h"
#include "game/context/GameContext.h"
#include "game/sound/SoundThing.h"

#include <memory>

namespace weekwise::sound {

namespace {

struct AudioState {
    std::unique_ptr<engine::audio::AudioBackend> backend;
};

void Install(AudioState& state, std::unique_ptr<engine::audio::AudioBackend> backend) {
    state.backend = std::move(backend);
    // The loader is handed the stored backend, so it has to be installed again whenever
    // ConfigureAudio replaces that backend before the first sound.
    engine::audio::InstallClipLoader(GameContext::Current().Engine().resources(), *state.backend);
}

} // namespace

void ConfigureAudio(bool silent) {
    auto& state = GameContext::Current().Get<AudioState>();
    if (state.backend && SoundThing::Existing()) {
        // Its sources hold channels of the backend in use; swapping it now would strand them.
        engine::Log::Warning("Audio is configured after the first sound; keeping " +
                             state.backend->Kind());
        return;
    }
    Install(state, engine::audio::OpenBackend(silent));
}

engine::audio::AudioBackend& Backend() {
    auto& state = GameContext::Current().Get<AudioState>();
    if (!state.backend)
        Install(state, engine::audio::OpenBackend(true));
    return *state.backend;
}

} // namespace weekwise::sound
