/*
 * Keeps shared objects, template factories and cached assets under string paths. Loaded assets
 * share one map with registered records and differ by the loaded flag, which decides what
 * ReleaseUnused may drop. Text goes through Locate and ReadFile and is not stored in that map.
 */
#include "engine/core/Resources.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace weekwise::engine {

std::filesystem::path Resources::Locate(std::string_view relative) const {
    auto path = assetRoot_ / std::filesystem::path(relative);
    // With an error_code the check does not throw: a directory, a missing file and a failed query
    // all give the empty path.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path : std::filesystem::path();
}

void Resources::Remove(std::string_view path) {
    if (auto it = records_.find(path); it != records_.end())
        records_.erase(it);
}

void Resources::RegisterTemplate(std::string path, Template factory) {
    templates_[std::move(path)] = std::move(factory);
}

bool Resources::HasTemplate(std::string_view path) const {
    return templates_.find(path) != templates_.end();
}

GameObject* Resources::Instantiate(std::string_view path, GameObject* parent) const {
    auto it = templates_.find(path);
    if (it == templates_.end()) {
        Log::Warning("No template named " + std::string(path));
        return nullptr;
    }
    return &it->second(parent);
}

std::optional<std::string> Resources::LoadText(std::string_view relative) const {
    const auto path = Locate(relative);
    if (path.empty())
        return std::nullopt;
    return ReadFile(path, FileCap::Asset);
}

std::size_t Resources::ReleaseUnused() {
    std::size_t released = 0;
    for (auto it = records_.begin(); it != records_.end();) {
        // A use count of 1 is the map's own reference; registered records stay even then. An asset
        // held only by another cached one goes in the same pass if its path sorts later, otherwise
        // in a later call.
        if (it->second.loaded && it->second.object.use_count() == 1) {
            it = records_.erase(it);
            ++released;
        } else {
            ++it;
        }
    }
    return released;
}

std::size_t Resources::LoadedCount() const {
    std::size_t n = 0;
    for (const auto& [path, entry] : records_)
        n += entry.loaded ? 1 : 0;
    return n;
}

} // namespace weekwise::engine
