/*
 * Loads the platform windows' texts into a map from key to an English and Spanish pair, and serves
 * them in the language shown. Labels register a callback, and a language change runs every
 * callback so that each label can fetch its text again. The shown language is a member separate
 * from the stored "Language" setting, and SetGameLanguage writes both.
 */
#include "game/platform/OZTLocalization.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/storage/JsonInput.h"
#include "game/context/GameContext.h"
#include "game/platform/CurrentZentrant.h"

#include <nlohmann/json.hpp>

namespace weekwise::platform {

OZTLocalizationManager* OZTLocalizationManager::Instance() {
    auto* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->Instance<OZTLocalizationManager>() : nullptr;
}

void OZTLocalizationManager::Awake() {
    if (!ClaimInstance<OZTLocalizationManager>(true))
        return;
    const bool spanish = engine::device::SystemLanguage() == "es";
    GameContext::Current().Settings().SetInt("Language", spanish ? 1 : 0);
    _shownLanguage = Language::ENGLISH;
    LoadFile();
}

void OZTLocalizationManager::LoadFile() {
    localizedText.clear();
    auto text = engine().resources().LoadText(FileName);
    if (!text) {
        engine::Log::Error("Cannot find file!");
        // Ready means that loading has finished, not that it succeeded. With no file the map stays
        // empty and every lookup returns missingTextString.
        isReady = true;
        return;
    }
    auto file = engine::ParseJson(*text, "The platform text file");
    if (file.is_object() && file.contains("items") && file["items"].is_array()) {
        for (const auto& item : file["items"]) {
            auto field = [&](const char* name) {
                auto it = item.find(name);
                return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
            };
            if (!item.is_object())
                continue;
            const std::string key = field("Key");
            // The first entry for a key wins; later ones are logged and dropped. An item without a
            // "Key" text is filed under the empty key.
            if (localizedText.count(key)) {
                engine::Log::Error(key);
                engine::Log::Error("An item with the same key has already been added. Key: " + key);
                continue;
            }
            // The order must match the Language values, because GetLocalizedValue uses the
            // language as an index: ENGLISH is 0 and SPANISH is 1.
            localizedText[key] = {field("English"), field("Spanish")};
        }
    } else {
        engine::Log::Error(std::string(FileName) + " is not a platform text file");
    }
    engine::Log::Message(
        "Data loaded, dictionary contains: " + std::to_string(localizedText.size()) + " entries");
    isReady = true;
}

std::string OZTLocalizationManager::GetLocalizedValue(const std::string& key) const {
    auto it = localizedText.find(key);
    if (it == localizedText.end())
        return missingTextString;
    return it->second[static_cast<std::size_t>(_shownLanguage)];
}

std::string OZTLocalizationManager::LabelText(const std::string& key) const {
    std::string text = GetLocalizedValue(key);
    if (key == "Email1" || key == "Email2") {
        const std::string placeholder = "{address}";
        const std::string& address = CurrentZentrant::State().emailAddr;
        // Each search resumes after the inserted address, so an address that itself contained
        // "{address}" could not loop forever. An empty address simply removes the placeholder.
        for (auto at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + address.size()))
            text.replace(at, placeholder.size(), address);
    }
    return text;
}

void OZTLocalizationManager::SetGameLanguage(Language language) {
    // Set before the refresh, since the callbacks read the texts through this member.
    _shownLanguage = language;
    GameContext::Current().Settings().SetInt("Language", static_cast<int>(language));
    SetAllTextObjects();
}

void OZTLocalizationManager::SetAllTextObjects() {
    // Iterates over a copy so that a callback may add or remove refreshers without invalidating
    // the loop. One added during the pass waits for the next pass, and one removed during it is
    // still called.
    const auto copy = refreshers;
    for (const auto& [id, refresh] : copy)
        refresh();
}

// Ids count up from 1 and are not reused after removal, so an old id cannot remove a newer label's
// callback.
int OZTLocalizationManager::AddLabelRefresher(std::function<void()> refresh) {
    const int id = nextRefresher++;
    refreshers.emplace_back(id, std::move(refresh));
    return id;
}

// An unknown id removes nothing.
void OZTLocalizationManager::RemoveLabelRefresher(int id) {
    std::erase_if(refreshers, [id](const auto& r) { return r.first == id; });
}

} // namespace weekwise::platform
