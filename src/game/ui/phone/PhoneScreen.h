#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace weekwise::engine::ui {
class Widget;
}

namespace weekwise::ui {

// One screen of the phone that fades in and out as a whole. Visible() is the screen's logical
// state: it changes when a fade starts, not when it ends. A fade is linear in alpha and lasts
// 0.25 s of frame time (progress += 4 x frame time per frame, from the frame it starts); its
// last step sets the target alpha exactly. A new fade stops the one running.
class PhoneScreen : public engine::Component {
public:
    static constexpr float FadeSpeed = 4.0f;

    bool Visible() const { return _visible; }
    void Show();
    void Hide();
    void ShowNow();
    void HideNow();

    engine::ui::Widget* widget() const { return _widget; }
    bool Fading() const { return _routine != 0; }

protected:
    void Awake() override;
    void Start() override;

private:
    void SetVisible(bool visible);
    void FadeTo(float target);
    engine::Routine Fade(float target);

    engine::ui::Widget* _widget = nullptr;
    engine::RoutineId _routine = 0;
    bool _visible = false;
};

} // namespace weekwise::ui
