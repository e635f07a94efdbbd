/*
 * Decides in each update, from the window's current choice, the last choice's icon and the result
 * display, whether the emblem is visible, where it stands and which picture it holds, and writes
 * just the values that differ.
 */
#include "game/ui/dialogs/DialogEmblem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "game/ui/dialogs/ChoiceButton.h"
#include "game/ui/dialogs/DialogWindow.h"
#include "game/ui/dialogs/StatChanges.h"

namespace weekwise::ui {

void DialogEmblem::Update() {
    auto* widget = gameObject().GetComponent<engine::ui::Widget>();
    if (!widget || !Window)
        return;
    const std::string& icon = ChoiceButton::LastIcon();
    const bool shown = Window->_currentChoice && Window->_currentChoice == ChoiceButton::LastDialog() &&
                       !Window->SpecialInstance() && !icon.empty();
    const float alpha = shown ? 1.0f : 0.0f;
    if (widget->Alpha() != alpha)
        widget->SetAlpha(alpha);
    // While invisible, the place and picture stay as they were; the update that makes it visible
    // again brings both up to date.
    if (!shown)
        return;
    const auto* result = Window->statChanges ? Window->statChanges->_base : nullptr;
    const engine::ui::Vec2 at = result && result->Alpha() > 0 ? BesideResult : Alone;
    if (widget->Position() != at)
        widget->SetPosition(at);
    if (Icon && icon != _shownIcon) {
        _shownIcon = icon;
        Icon->SetPicture(icon);
    }
}

} // namespace weekwise::ui
