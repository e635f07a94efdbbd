#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Widget.h"

#include <string>

namespace weekwise::engine::ui {
class Label;
}

namespace weekwise::overlay {

// A label of the platform windows that fills itself from the platform text file in the shown
// language, and may take a font size and a position per language. It refreshes when it starts
// and whenever the text manager refreshes its labels (a change of language).
class OZTLocalizedText final : public engine::Component {
public:
    std::string key;
    bool suppress = false; // leave the label alone (the banner's plain sub text)
    bool isSized = false;
    float englishSize = 34, spanishSize = 34;
    bool isChangedPosition = false;
    engine::ui::Vec2 englishPosition, spanishPosition;

    void SetKey(std::string newKey);
    void SetText();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Register();
    int refresher_ = 0;
    void* registeredWith_ = nullptr;
};

// Puts a localized text component on a label, with its key; refreshed at once when the text
// manager is there.
OZTLocalizedText& Localize(engine::ui::Label& label, const std::string& key);

} // namespace weekwise::overlay
