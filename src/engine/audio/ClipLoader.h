#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Resources.h"

#include <string>
#include <string_view>

namespace weekwise::engine::audio {

// Clips are loaded by resource path through Resources::Load<AudioClip>: "Songs/HomeSong" is
// the file audio/Songs/HomeSong.wav under the asset root. A missing or unreadable clip logs a
// warning and loads as null, which every source plays as nothing.
// The loader holds `backend`, which must outlive the resources' clips.
void InstallClipLoader(Resources& resources, AudioBackend& backend);

// The file of a clip under the asset root; empty when there is none.
std::filesystem::path LocateClip(const Resources& resources, std::string_view name);

} // namespace weekwise::engine::audio
