#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <functional>

namespace weekwise::engine::ui {
class Button;
class Sprite;
} // namespace weekwise::engine::ui

namespace weekwise::ui {

// The colour keeper of a button: its sprite shows the default colour; hover and disabled are
// the default, pressed the darkened default. The tutorial freezes and highlights through it.
class DarkenButton : public engine::Component {
public:
    engine::Color DefaultColor() const { return _defaultColor; }
    void SetDefaultColor(engine::Color c);
    // Default, hover and disabled c; pressed c darkened.
    void SetColor(engine::Color c);
    void SetDarkColor(engine::Color c) { _darkColor = c; }
    void SetLightColor(engine::Color c) { _lightColor = c; }
    void DisableButtonFunctionality();
    void EnableButtonFunctionality();
    void HighLightButton();
    void ForceEnd();
    bool Highlighted() const { return _isBeingHighlighted; }
    bool Frozen() const { return _frozen; }
    bool Initialized() const { return initialized; }
    // Pressing a highlighted button clears the mark (the tutorial moves on).
    void OnPressed();
    // Colours `sprite` instead of a sprite of its own object (a push button's face), and
    // takes its colour now as the one to restore.
    void Bind(engine::ui::Sprite* sprite);

    // The tutorial's side, in the game context: a lit button was pressed; a button went away;
    // buttons were made that the tutorial must freeze too (the mall's arrows call it).
    struct TutorialCalls {
        std::function<void(DarkenButton&)> LitPressed;
        std::function<void(DarkenButton&)> Gone;
        std::function<void()> Rescan;
    };
    static TutorialCalls& Tutorial();
    // Set by an action slot: its look follows the frozen mark.
    std::function<void()> FrozenChanged;
    // An action slot only marks itself frozen; other buttons keep the frozen grey.
    bool actionSlot = false;

    engine::ui::Sprite* _sprite = nullptr;
    engine::ui::Button* _button = nullptr;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Init();
    engine::Color _defaultColor = engine::Color::White();
    engine::Color _darkColor;
    engine::Color _originalColor;
    engine::Color _lightColor;
    bool initialized = false;
    bool _isBeingHighlighted = false;
    bool _frozen = false;
};

} // namespace weekwise::ui
