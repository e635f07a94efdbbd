#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace weekwise::engine {

class GameObject;

// Assets by resource path ("Events/FlatTire", "pictures/Phone.svg").
//
// - Records are registered objects, shared and never copied: Get<T> answers the very object.
// - Templates are factories that build an object tree under a parent (the engine's prefabs).
// - Loaded assets (pictures, clips, text) come from a loader for their type, are cached while
//   someone holds them, and ReleaseUnused() drops the ones nobody holds any more.
class Resources {
public:
    void SetAssetRoot(std::filesystem::path root) { assetRoot_ = std::move(root); }
    const std::filesystem::path& AssetRoot() const { return assetRoot_; }
    // A path inside the asset root; empty if the asset does not exist.
    std::filesystem::path Locate(std::string_view relative) const;

    // --- records ---
    template <class T> void Register(std::string path, std::shared_ptr<T> record) {
        records_[std::move(path)] = Entry{TypeKey<T>(), std::move(record), false};
    }
    template <class T> std::shared_ptr<T> Get(std::string_view path) const;
    bool Has(std::string_view path) const { return records_.find(path) != records_.end(); }
    void Remove(std::string_view path);

    // --- templates ---
    using Template = std::function<GameObject&(GameObject* parent)>;
    void RegisterTemplate(std::string path, Template factory);
    bool HasTemplate(std::string_view path) const;
    // Builds the template under `parent`; null (and a warning) for an unknown path.
    GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr) const;

    // --- loaded assets ---
    template <class T> using Loader = std::function<std::shared_ptr<T>(const std::string& path)>;
    template <class T> void SetLoader(Loader<T> loader) {
        loaders_[TypeKey<T>()] = [loader](const std::string& path) -> std::shared_ptr<void> {
            return loader(path);
        };
    }
    // The cached asset, or the loader's answer (which may be null) for a new path.
    template <class T> std::shared_ptr<T> Load(const std::string& path);
    // The whole text of an asset file; nothing when it is missing or unreadable.
    std::optional<std::string> LoadText(std::string_view relative) const;
    // Drops every loaded asset that only the cache still holds. Returns how many.
    std::size_t ReleaseUnused();
    std::size_t LoadedCount() const;

private:
    struct Entry {
        const void* type;
        std::shared_ptr<void> object;
        bool loaded;
    };
    std::filesystem::path assetRoot_;
    std::map<std::string, Entry, std::less<>> records_;
    std::map<std::string, Template, std::less<>> templates_;
    std::map<const void*, std::function<std::shared_ptr<void>(const std::string&)>> loaders_;
};

template <class T> std::shared_ptr<T> Resources::Get(std::string_view path) const {
    auto it = records_.find(path);
    if (it == records_.end() || it->second.type != TypeKey<T>())
        return nullptr;
    return std::static_pointer_cast<T>(it->second.object);
}

template <class T> std::shared_ptr<T> Resources::Load(const std::string& path) {
    if (auto found = Get<T>(path))
        return found;
    auto loader = loaders_.find(TypeKey<T>());
    if (loader == loaders_.end())
        return nullptr;
    auto object = std::static_pointer_cast<T>(loader->second(path));
    if (object)
        records_[path] = Entry{TypeKey<T>(), object, true};
    return object;
}

} // namespace weekwise::engine
