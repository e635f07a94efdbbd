#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/input/Pointer.h"

#include <functional>
#include <vector>

namespace weekwise::engine::ui {

class Widget;

// A pressable button: add it to an object with a widget (usually a Sprite); it adds a
// Collider if there is none. It owns its target widget's colour (its own object's widget
// unless SetTarget says otherwise) and sets it by state; until colours are given it takes
// the widget's colour at its first frame as the normal colour.
//
//   state      when
//   Disabled   not interactable (touches are still caught, nothing fires)
//   Pressed    the pointer went down on it and has not left or been released
//   Hover      a mouse pointer is over it
//   Normal     otherwise
//
// A click fires on release over the button after a press on it, unless the press became a
// drag. Callbacks run in the input phase of the frame, in the order they were added.
class Button : public Component, public input::PointerHandler {
public:
    enum class State { Normal, Hover, Pressed, Disabled };

    Button();

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);

    void SetColors(Color normal, Color hover, Color pressed, Color disabled);
    // Normal colour c, hover c, pressed c darkened, disabled c at half alpha.
    void SetColor(Color c);
    Color NormalColor() const { return normal_; }
    Color HoverColor() const { return hover_; }
    Color PressedColor() const { return pressed_; }
    Color DisabledColor() const { return disabled_; }
    void SetNormalColor(Color c);
    void SetHoverColor(Color c);
    void SetPressedColor(Color c);
    void SetDisabledColor(Color c);
    // Seconds over which the colour follows a state change (0: at once).
    void SetColorDuration(float seconds) { colorDuration_ = seconds; }
    // When off, the button leaves its target's colour alone (a behaviour that colours it).
    void SetColorsTarget(bool on) { colorsTarget_ = on; }

    void SetTarget(Widget* target) { target_ = target; }
    Widget* Target() const;

    State GetState() const;
    bool IsPressed() const { return pressedNow_; }

    using Callback = std::function<void()>;
    int OnClick(Callback callback);
    int OnPress(Callback callback);
    int OnRelease(Callback callback);
    void RemoveCallback(int id);
    // Fires the click callbacks as a tap would (when interactable).
    void Click();

    // input::PointerHandler
    void OnPointerEnter(const input::PointerInfo&) override;
    void OnPointerExit(const input::PointerInfo&) override;
    void OnPointerDown(const input::PointerInfo&) override;
    void OnPointerUp(const input::PointerInfo&, bool inside) override;
    void OnClick(const input::PointerInfo&) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    enum class Kind { Click, Press, Release };
    void Fire(Kind kind);
    void ApplyColor(bool instant);
    Color StateColor() const;

    Color normal_ = Color::White();
    Color hover_ = Color::White();
    Color pressed_ = {0.75f, 0.75f, 0.75f, 1};
    Color disabled_ = {0.5f, 0.5f, 0.5f, 0.5f};
    float colorDuration_ = 0;
    bool colorsTarget_ = true;
    bool chosen_ = false; // colours set by the owner, not taken from the widget
    Widget* target_ = nullptr;
    bool interactable_ = true;
    bool hovered_ = false;
    bool pressedNow_ = false;
    Color fadeFrom_{};
    Color fadeTo_{};
    float fadeTime_ = 0;
    bool fading_ = false;
    struct Entry {
        int id;
        Kind kind;
        Callback fn;
    };
    std::vector<Entry> callbacks_;
    int nextId_ = 1;
};

} // namespace weekwise::engine::ui
