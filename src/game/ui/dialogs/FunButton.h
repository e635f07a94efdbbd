#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Geometry.h"
#include "game/ui/palette/GameColors.h"

#include <vector>

namespace weekwise::engine::ui {
class Button;
class Sprite;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::ui {

// The springy push button of the scene (choices, place buttons, the bottom bar). Its motions,
// p running from 0 to 1 over the time given, one step per frame:
//
//   bounce-appear  scale 0; wait 1 + random(0, 1) s; 0.5 s: x 0.1 up to p = 0.3, then
//                  7.22p - 4.57p^2 - 1.65; y 6.06p - 7.33p^2 up to p = 0.6, then 1; ends at 1
//   press          0.25 s, colour default -> darkened: x 1.04p^2 - 0.95p + 1 up to p = 0.8,
//                  then 0.9; y 1 up to p = 0.4, then 1.67p^2 - 2.49p + 1.73; ends (0.9, 0.91)
//                  (while another motion runs: 0.125 s straight to 0.9 and darkened)
//   release        one frame after the touch ends, unless locked: 0.25 s, darkened -> default:
//                  x 7.33p^2 - 3.46p + 0.9 up to p = 0.5, then 1; y 0.9 up to p = 0.4, then
//                  4.58p^2 - 6.25p + 2.66; ends (1, 0.99) (while another runs: 0.125 s to 1)
//   pop            0.125 s straight to 1.2 in the tool-bar colour, 0.125 s to 0, deactivated
//   hide           as pop, stays active
//
// Every push button of the context is in a registry (UnLockAll, UnPressAll, PopAll).
class FunButton : public engine::Component {
public:
    explicit FunButton(GameColors::Uses use = GameColors::Uses::ChoiceButton) : UseColor(use) {}

    GameColors::Uses UseColor;
    std::vector<engine::ui::Sprite*> ColoredSprites; // tinted with the button's colour
    engine::ui::Button* _button = nullptr;

    void Lock() { _locked = true; }
    void Unlock();
    void ForceUnlock();
    void Pop();
    void HideButton();
    void ShowButton();
    void Appear();
    void ChangeUse(GameColors::Uses use);
    bool Locked() const { return _locked; }
    bool Pushed() const { return _pushed; }
    engine::Color DefaultColour() const { return _defaultColor; }

    static void UnLockAll();
    static void UnPressAll();
    // Pops every active button, one after another with a random pause of 0 to 0.5 s.
    static engine::Routine PopAll();
    static std::vector<FunButton*>& All();
    static bool& buttonsLocked();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    enum class Motion { None, Appear, Press, Release, Pop, Hide, Straight };
    engine::Routine BounceAppear();
    engine::Routine PressMotion();
    engine::Routine ReleaseMotion();
    engine::Routine PopMotion(bool deactivate);
    engine::Routine StraightTo(engine::ui::Vec2 scale, engine::Color colour, float seconds);
    void Run(Motion motion, engine::Routine routine);
    void OnPressed();
    void OnReleased();
    void SetColour(engine::Color c);
    void SetScale(engine::ui::Vec2 s);
    engine::ui::Widget* Transform() const;

    Motion _currentMotion = Motion::None;
    engine::RoutineId _currentAnimation = 0;
    engine::Color _defaultColor;
    bool _pushed = false;
    bool _locked = false;
};

} // namespace weekwise::ui
