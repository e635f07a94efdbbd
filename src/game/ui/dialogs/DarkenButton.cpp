/*
 * Keeps a button's colours and its frozen state, and tells the tutorial about presses on a lit
 * button. Init takes the sprite's colour as the base, and the dark and light shades are derived
 * from it. Freezing either notifies the action slot through FrozenChanged or works on the button
 * and its FunButton directly. HighLightButton starts a highlight, which a press or ForceEnd
 * finishes.
 */
#include "game/ui/dialogs/DarkenButton.h"

#include "engine/core/GameObject.h"
#include "game/context/GameContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "game/ui/dialogs/FunButton.h"
#include "game/ui/palette/Constants.h"
#include "game/ui/palette/GameColors.h"

namespace weekwise::ui {

using engine::Color;

DarkenButton::TutorialCalls& DarkenButton::Tutorial() {
    return GameContext::Current().Get<TutorialCalls>();
}

void DarkenButton::Awake() {
    Init();
    if (_button)
        _button->OnClick([this] { OnPressed(); });
}

// With the game context already gone there are no tutorial calls to reach, so the button goes
// silently.
void DarkenButton::OnDestroy() {
    if (!GameContext::CurrentOrNull())
        return;
    if (const auto& gone = Tutorial().Gone)
        gone(*this);
}

// Takes over the sprite's colour without painting anything. Alpha is forced to 1, so a sprite that
// is faded at the moment does not give a transparent base.
void DarkenButton::Bind(engine::ui::Sprite* sprite) {
    _sprite = sprite;
    _originalColor = sprite ? sprite->GetColor().WithAlpha(1) : Color::White();
    _defaultColor = _originalColor;
    _darkColor = GameColors::Darken(_originalColor);
    _lightColor = GameColors::Lighten(_originalColor);
}

void DarkenButton::Init() {
    // Runs once: a later pass could take a highlighted or frozen colour for the original.
    if (initialized)
        return;
    initialized = true;
    if (!_sprite)
        _sprite = gameObject().GetComponent<engine::ui::Sprite>();
    if (!_button)
        _button = gameObject().GetComponent<engine::ui::Button>();
    const Color c = _sprite ? _sprite->GetColor().WithAlpha(1) : Color::White();
    _originalColor = c;
    SetDefaultColor(c);
}

void DarkenButton::SetDefaultColor(Color c) {
    _defaultColor = c;
    _darkColor = GameColors::Darken(c);
    _lightColor = GameColors::Lighten(c);
    if (_sprite)
        _sprite->SetColor(c);
    if (_button)
        _button->SetColors(c, c, _darkColor, c);
}

// Changes the button's state colours only; _defaultColor stays, so ForceEnd can return to it.
void DarkenButton::SetColor(Color c) {
    if (_button)
        _button->SetColors(c, c, GameColors::Darken(c), c);
}

void DarkenButton::DisableButtonFunctionality() {
    if (_button)
        _button->SetInteractable(false);
    // Set before FrozenChanged is called, so a listener that asks finds the new state.
    _frozen = true;
    if (actionSlot) {
        if (FrozenChanged)
            FrozenChanged();
        return;
    }
    if (auto* push = gameObject().GetComponent<FunButton>())
        push->HideButton();
}

void DarkenButton::EnableButtonFunctionality() {
    _frozen = false;
    if (actionSlot) {
        // The slot's own look decides whether it takes touches.
        if (FrozenChanged)
            FrozenChanged();
        return;
    }
    if (_button)
        _button->SetInteractable(true);
    // Goes back to the original colour, which also replaces a default set since.
    SetDefaultColor(_originalColor.WithAlpha(1));
    if (auto* push = gameObject().GetComponent<FunButton>())
        push->ShowButton();
}

void DarkenButton::Update() {
    if (!_frozen || actionSlot || !_sprite)
        return;
    // A button whose default is fully transparent stays invisible instead of turning grey.
    const Color frozen = _defaultColor.a == 0 ? Color::Clear() : Constants::ChoiceFrozenGrey;
    _sprite->SetColor(frozen);
}

void DarkenButton::HighLightButton() {
    _isBeingHighlighted = true;
    if (_sprite)
        _sprite->SetColor(_lightColor);
}

void DarkenButton::OnPressed() {
    if (!_isBeingHighlighted)
        return;
    // Ended before the call, so a listener that lights this button again keeps its new highlight.
    _isBeingHighlighted = false;
    if (const auto& lit = Tutorial().LitPressed)
        lit(*this);
}

// Ends the highlight without reporting a press.
void DarkenButton::ForceEnd() {
    _isBeingHighlighted = false;
    SetDefaultColor(_defaultColor);
}

} // namespace weekwise::ui
