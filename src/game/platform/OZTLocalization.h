#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace weekwise::platform {

enum class Language { ENGLISH = 0, SPANISH = 1 };

// The platform windows' fixed texts in English and Spanish, from the packed text file
// "OZTLocalizationFile" (platform/OZTLocalizationFile.json: {"items": [{"Key", "English",
// "Spanish"}]}). One instance lives with the platform overlay. At creation it stores
// "Language" from the system language (1 for Spanish, else 0); the windows still start in
// English and change only through SetGameLanguage.
class OZTLocalizationManager final : public engine::Component {
public:
    static constexpr const char* FileName = "platform/OZTLocalizationFile.json";
    static constexpr const char* missingTextString = "Localized text not found";

    static OZTLocalizationManager* Instance();

    std::string GetLocalizedValue(const std::string& key) const;
    // What a label with this key shows: the text, with "{address}" in "Email1" and "Email2"
    // replaced by the signed-in player's e-mail address.
    std::string LabelText(const std::string& key) const;
    void SetGameLanguage(Language language);
    Language GameLanguage() const { return _shownLanguage; }
    bool GetIsReady() const { return isReady; }
    std::size_t Count() const { return localizedText.size(); }

    // Refreshes every managed label: the labels register here (the overlay's text component).
    void SetAllTextObjects();
    int AddLabelRefresher(std::function<void()> refresh);
    void RemoveLabelRefresher(int id);

protected:
    void Awake() override;
    void Start() override { SetAllTextObjects(); }

private:
    void LoadFile();

    std::map<std::string, std::vector<std::string>> localizedText;
    bool isReady = false;
    Language _shownLanguage = Language::ENGLISH;
    std::vector<std::pair<int, std::function<void()>>> refreshers;
    int nextRefresher = 1;
};

} // namespace weekwise::platform
