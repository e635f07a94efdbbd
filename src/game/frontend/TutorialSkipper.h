#pragma once

#include "engine/core/Component.h"

namespace weekwise::engine::ui {
class Widget;
}

namespace weekwise::frontend {

// The stored choice to skip the tutorial, under the setting "Skip". The stored number is the
// inverse of the flag (1: play it, 0: skip it); with nothing stored the tutorial is played.
class TutorialSkipper {
public:
    static constexpr const char* Key = "Skip";
    static bool SkipTutorial();
    static void SetSkipTutorial(bool skip);
};

// The box that ticks the stored choice: it shows the stored state when made, and each press
// flips and stores it.
class SkipTutorialCheck : public engine::Component {
public:
    engine::ui::Widget* CheckMark = nullptr;
    bool Checked = false;

    void OnClick();

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowMark();
};

} // namespace weekwise::frontend
