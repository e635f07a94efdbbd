#pragma once

#include "engine/core/Component.h"
#include "game/minigame/Refs.h"

#include <vector>

namespace weekwise::engine::ui {
class Button;
class Label;
class Sprite;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::minigame {

// Fades one graphic's alpha linearly over 0.15 s, stepped at the end of each frame.
inline constexpr float FadeSeconds = 0.15f;

// An overlay panel of the shift (ready, pause, end). Its graphics are the widgets directly
// under the panel's object, gathered at its first frame; the backdrop (`mainPanel`) is one of
// them and never becomes more opaque than it was made. The instructions page fades on its own.
class MinigamePanel : public engine::Component {
public:
    engine::ui::Sprite* mainPanel = nullptr;
    engine::ui::Widget* Instructions = nullptr;
    engine::ui::Widget* BackButton = nullptr;
    engine::ui::Label* ButtonText = nullptr;

    void Show();
    void Hide();
    void SetShown();
    void SetHidden();
    void ChangeAlphaToTarget(float a);
    void SetRaycast(bool b);
    void OnClick_Instructions();
    void OnClick_Back();

    bool Shown() const { return shown_; }
    // The instructions page is up, or fading in.
    bool InstructionsShowing() const { return instructionsShown_; }
    float MainPanelAlpha() const { return _mainPanelAlpha; }
    const std::vector<engine::ui::Widget*>& Graphics() const { return graphics; }

protected:
    void Start() override;
    virtual void CollectGraphics();
    engine::Routine AlphaTransition(float from, float to);
    engine::Routine AlphaTransitionTarget(engine::ui::Widget* target, float from, float to);
    void Collect();

    std::vector<engine::ui::Widget*> graphics;
    engine::RoutineId _routine = 0;
    float _mainPanelAlpha = 1;
    bool collected_ = false;
    bool shown_ = false;
    bool instructionsShown_ = false;

private:
    std::vector<engine::ui::Widget*> InstructionParts() const;
    void SetRaycastOn(engine::GameObject& root, bool b);
};

// Keeps the pause button its own colour whatever the pointer does.
class PauseMenuButton final : public engine::Component {
public:
    engine::ui::Sprite* image = nullptr;

protected:
    void Start() override;
};

} // namespace weekwise::minigame
