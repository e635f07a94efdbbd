/*
 * Keeps the choice both in the stored settings and in a Skip value in the game context. Reading
 * refreshes the context value from the setting, and writing updates both. The check box takes its
 * state from there in Start and writes it back on each press.
 */
#include "game/frontend/TutorialSkipper.h"

#include "engine/core/GameObject.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "game/context/GameContext.h"

namespace weekwise::frontend {

namespace {
struct Skip {
    bool value = false;
};
} // namespace

bool TutorialSkipper::SkipTutorial() {
    auto& skip = GameContext::Current().Get<Skip>();
    const auto& settings = GameContext::Current().Settings();
    // A stored 0 gives true and any other number false. Without the key the context value stands,
    // which is false until something sets it.
    if (settings.HasKey(Key))
        skip.value = settings.GetInt(Key, 1) == 0;
    return skip.value;
}

void TutorialSkipper::SetSkipTutorial(bool skip) {
    GameContext::Current().Settings().SetInt(Key, skip ? 0 : 1);
    GameContext::Current().Get<Skip>().value = skip;
}

void SkipTutorialCheck::Awake() {
    auto* button = gameObject().GetComponent<engine::ui::Button>();
    if (!button)
        button = &gameObject().AddComponent<engine::ui::Button>();
    button->OnClick([this] { OnClick(); });
}

void SkipTutorialCheck::Start() {
    if (CheckMark)
        CheckMark->gameObject().SetActive(false);
    Checked = TutorialSkipper::SkipTutorial();
    ShowMark();
}

void SkipTutorialCheck::OnClick() {
    Checked = !Checked;
    TutorialSkipper::SetSkipTutorial(Checked);
    ShowMark();
}

void SkipTutorialCheck::ShowMark() {
    if (CheckMark)
        CheckMark->gameObject().SetActive(Checked);
}

} // namespace weekwise::frontend
