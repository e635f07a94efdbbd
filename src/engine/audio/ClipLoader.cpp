/*
 * Turns a clip name into a file path under the asset root and hands that file to the backend for
 * decoding; the installed loader keeps references to both arguments, so both must outlive its use.
 */
#include "engine/audio/ClipLoader.h"

#include "engine/core/Log.h"

namespace weekwise::engine::audio {

std::filesystem::path LocateClip(const Resources& resources, std::string_view name) {
    return resources.Locate("audio/" + std::string(name) + ".wav");
}

void InstallClipLoader(Resources& resources, AudioBackend& backend) {
    resources.SetLoader<AudioClip>(
        [&resources, &backend](const std::string& name) -> std::shared_ptr<AudioClip> {
            const auto file = LocateClip(resources, name);
            if (file.empty()) {
                Log::Warning("Missing audio clip " + name);
                return nullptr;
            }
            return backend.LoadClip(file, name);
        });
}

} // namespace weekwise::engine::audio
