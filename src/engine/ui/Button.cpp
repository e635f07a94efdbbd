/*
 * Keeps hover, press and interactable flags, derives one state from them and paints the target
 * widget in that state's colour, at once or as a fade. The enter, exit, down and up handlers
 * change a flag first and then call ApplyColor, which works the state out afresh; Update carries a
 * started fade forward. Press, release and click callbacks share one list, from which Fire picks
 * the kind wanted.
 */
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Widget.h"

#include <algorithm>

namespace weekwise::engine::ui {

namespace {
// Scales only the brightness: a value of 0.5 becomes 0.4, while hue, saturation and alpha stay.
Color Darker(Color c) {
    Hsv hsv = ToHsv(c);
    hsv.v *= 0.8f;
    return FromHsv(hsv, c.a);
}
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
} // namespace

Button::Button() = default;

void Button::Awake() {
    if (!gameObject().GetComponent<Collider>())
        gameObject().AddComponent<Collider>();
    if (Widget* t = Target())
        SetColor(t->GetColor());
    // SetColor ends in SetColors, which marks the colours as chosen; clearing the mark lets Start
    // take the widget's colour again.
    chosen_ = false;
}

void Button::Start() {
    // A builder that coloured the widget after adding the button meant that colour.
    if (Widget* t = Target(); t && !chosen_) {
        SetColor(t->GetColor());
        chosen_ = false;
    }
    ApplyColor(true);
}

void Button::SetInteractable(bool on) {
    if (interactable_ == on)
        return;
    interactable_ = on;
    Widget::NoteChange();
    // With the press dropped, a later pointer up returns early and runs no release callbacks.
    if (!on)
        pressedNow_ = false;
    ApplyColor(false);
}

void Button::SetColors(Color normal, Color hover, Color pressed, Color disabled) {
    normal_ = normal;
    hover_ = hover;
    pressed_ = pressed;
    disabled_ = disabled;
    chosen_ = true;
    ApplyColor(true);
}

void Button::SetColor(Color c) {
    SetColors(c, c, Darker(c), c.WithAlpha(c.a * 0.5f));
}

void Button::SetNormalColor(Color c) {
    normal_ = c;
    chosen_ = true;
    ApplyColor(true);
}
void Button::SetHoverColor(Color c) {
    hover_ = c;
    chosen_ = true;
    ApplyColor(true);
}
void Button::SetPressedColor(Color c) {
    pressed_ = c;
    chosen_ = true;
    ApplyColor(true);
}
void Button::SetDisabledColor(Color c) {
    disabled_ = c;
    chosen_ = true;
    ApplyColor(true);
}

Widget* Button::Target() const {
    return target_ ? target_ : gameObject().GetComponent<Widget>();
}

// Disabled wins over the rest. Pressed needs both flags, so a held pointer that slides off gives
// Normal, and Pressed again when it comes back.
Button::State Button::GetState() const {
    if (!interactable_ || !IsActiveAndEnabled())
        return State::Disabled;
    if (pressedNow_ && hovered_)
        return State::Pressed;
    if (hovered_ && !pressedNow_)
        return State::Hover;
    return State::Normal;
}

Color Button::StateColor() const {
    switch (GetState()) {
    case State::Disabled:
        return disabled_;
    case State::Pressed:
        return pressed_;
    case State::Hover:
        return hover_;
    case State::Normal:
        break;
    }
    return normal_;
}

void Button::ApplyColor(bool instant) {
    Widget* t = Target();
    if (!colorsTarget_ || !t)
        return;
    const Color goal = StateColor();
    if (instant || colorDuration_ <= 0) {
        fading_ = false;
        t->SetColor(goal);
        return;
    }
    // Starting from the colour now shown, not the old state's, keeps a change in mid-fade from
    // jumping.
    fadeFrom_ = t->GetColor();
    fadeTo_ = goal;
    fadeTime_ = 0;
    fading_ = true;
}

void Button::Update() {
    if (!fading_)
        return;
    Widget* t = Target();
    fadeTime_ += engine().time().UnscaledDeltaTime();
    // With a duration of 0.2 and 0.05 elapsed, p is 0.25, so a channel going from 1 to 0.8 stands
    // at 0.95.
    const float p = std::min(1.f, fadeTime_ / colorDuration_);
    if (t)
        t->SetColor(Mix(fadeFrom_, fadeTo_, p));
    fading_ = p < 1;
}

void Button::OnDisable() {
    hovered_ = false;
    pressedNow_ = false;
}

// --- callbacks ---

int Button::OnClick(Callback callback) {
    // Ids count up from 1 across the three kinds, so RemoveCallback needs no kind to find its
    // entry.
    callbacks_.push_back({nextId_, Kind::Click, std::move(callback)});
    return nextId_++;
}
int Button::OnPress(Callback callback) {
    callbacks_.push_back({nextId_, Kind::Press, std::move(callback)});
    return nextId_++;
}
int Button::OnRelease(Callback callback) {
    callbacks_.push_back({nextId_, Kind::Release, std::move(callback)});
    return nextId_++;
}
void Button::RemoveCallback(int id) {
    std::erase_if(callbacks_, [id](const Entry& e) { return e.id == id; });
}

void Button::Fire(Kind kind) {
    // Copied: a callback may add or remove callbacks, or destroy this button's object.
    const auto entries = callbacks_;
    for (const auto& e : entries)
        if (e.kind == kind && e.fn)
            e.fn();
}

void Button::Click() {
    if (interactable_ && IsActiveAndEnabled())
        Fire(Kind::Click);
}

// --- pointer ---

void Button::OnPointerEnter(const input::PointerInfo&) {
    hovered_ = true;
    ApplyColor(false);
}

void Button::OnPointerExit(const input::PointerInfo&) {
    hovered_ = false;
    ApplyColor(false);
}

void Button::OnPointerDown(const input::PointerInfo&) {
    if (!interactable_)
        return;
    pressedNow_ = true;
    // Makes the state Pressed even if no enter event came first.
    hovered_ = true;
    ApplyColor(false);
    // Must stay last: a callback may destroy the button, so no member may be touched after it.
    Fire(Kind::Press);
}

void Button::OnPointerUp(const input::PointerInfo& info, bool) {
    if (!pressedNow_)
        return;
    pressedNow_ = false;
    // A lifted finger hovers over nothing, so the button returns to Normal; a mouse still over it
    // gives Hover.
    if (info.touch)
        hovered_ = false;
    ApplyColor(false);
    Fire(Kind::Release);
}

void Button::OnClick(const input::PointerInfo&) {
    Click();
}

} // namespace weekwise::engine::ui
