/*
 * Fills a label with the text for its key and hands SetText to the text manager, so a refresh of
 * the labels takes the same path as Start, SetKey and Localize. Register may run many times: it
 * does nothing while the manager it registered with is still the current one. SetText changes
 * nothing without a manager or a label.
 */
#include "game/ui/overlay/OZTLocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "game/platform/OZTLocalization.h"

namespace weekwise::overlay {

using platform::Language;
using platform::OZTLocalizationManager;

void OZTLocalizedText::Start() {
    Register();
    SetText();
}

void OZTLocalizedText::Register() {
    auto* manager = OZTLocalizationManager::Instance();
    if (!manager || manager == registeredWith_)
        return;
    refresher_ = manager->AddLabelRefresher([this] { SetText(); });
    registeredWith_ = manager;
}

void OZTLocalizedText::OnDestroy() {
    auto* manager = OZTLocalizationManager::Instance();
    // The refresher number belongs to the manager that gave it, so it is not used on another one.
    if (manager && manager == registeredWith_)
        manager->RemoveLabelRefresher(refresher_);
    registeredWith_ = nullptr;
}

void OZTLocalizedText::SetKey(std::string newKey) {
    key = std::move(newKey);
    SetText();
}

void OZTLocalizedText::SetText() {
    if (suppress)
        return;
    auto* manager = OZTLocalizationManager::Instance();
    auto* label = gameObject().GetComponent<engine::ui::Label>();
    if (!manager || !label)
        return;
    Register();
    // An empty text keeps the label's words, while size and position still follow the language.
    const std::string text = manager->LabelText(key);
    if (!text.empty())
        label->SetText(text);
    const bool spanish = manager->GameLanguage() == Language::SPANISH;
    if (isSized)
        label->SetFontSize(spanish ? spanishSize : englishSize);
    if (isChangedPosition)
        label->SetPosition(spanish ? spanishPosition : englishPosition);
}

OZTLocalizedText& Localize(engine::ui::Label& label, const std::string& key) {
    auto& text = label.gameObject().AddComponent<OZTLocalizedText>();
    text.key = key;
    text.SetText();
    return text;
}

} // namespace weekwise::overlay
