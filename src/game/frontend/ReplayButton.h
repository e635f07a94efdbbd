#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <vector>

namespace weekwise::engine::ui {
class Button;
class Collider;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::frontend {

// The way out of the week's feedback: start over from the start screen, or open the day panel
// and replay a day from its save. It comes up a moment after the window, so a tap meant for
// the window does not leave it at once, and fades while a detail page shows.
class ReplayButton : public engine::Component {
public:
    static constexpr float AppearDelay = 2.5f;
    static constexpr float AppearFade = 0.5f;
    static constexpr float BackdropFade = 0.15f;
    static constexpr float WidgetFade = 0.5f;
    static constexpr const char* StartScene = "Start";

    engine::ui::Widget* widget = nullptr;
    engine::ui::Widget* loadScreenBack = nullptr;
    engine::ui::Collider* _collider = nullptr;
    // Every button the way out holds: switched with the collider.
    std::vector<engine::ui::Button*> _buttons;
    // A button of the same row that is not part of the way out (the local help): it fades and
    // switches with the row around a detail page, so the page covers none of them. It does not
    // wait for the row's first coming up.
    std::vector<engine::ui::Widget*> rowMates;
    std::vector<engine::ui::Button*> rowMateButtons;

    void OnClick_Button();
    void OnClick_Reload();
    void OnClick_Back();
    void ShowHide(float start, float end);
    bool Pressable() const;

protected:
    void Start() override;

private:
    engine::Routine Appear();
    engine::Routine FadeBackdrop(float start, float end);
    void SetPressable(bool on);

    engine::RoutineId _showRoutine = 0;
    engine::RoutineId _routine = 0;
    bool _inRoutine = false;
};

} // namespace weekwise::frontend
