#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Label.h"
#include "engine/ui/Tween.h"
#include "engine/ui/View.h"
#include "game/content/Dialogs.h"
#include "game/ui/dialogs/Things.h"

#include <memory>
#include <string>
#include <vector>

namespace weekwise::activities {

// The mall's carousel of things to buy, filmed by a view that the "Shopping" content shows.
// Each item's animator has one state "Anim" of `totalAnimationTime` seconds: the first
// `halfAnimationTime` bring the item to the middle, the rest carry it out; the float
// "Direction" plays it forwards or backwards.
class MallItemSystem : public engine::Component {
public:
    std::vector<engine::ui::Animator*> MallItemOptions;
    std::vector<content::ActionPtr> MallItemActions;
    std::vector<std::shared_ptr<content::ActionButtonData>> MallItemActionButtons;
    std::vector<std::string> MallItemStrings;

    float speedModifier = 2;
    float totalAnimationTime = 1.67f;
    float halfAnimationTime = 0.85f;
    bool inChangeRoutine = false;

    // The most recent system while it is active and enabled; it also answers the "Shopping"
    // dialogs' question for the item button.
    static MallItemSystem* GetLast();

    std::string Open();
    std::string Next();
    std::string Prev();
    std::shared_ptr<content::ActionButtonData> GetCurrentActionButton();
    void Select();
    void Close();

    bool Done() const { return _done; }
    bool Animating() const { return _animating; }
    int CurrentOption() const { return _currentOption; }
    int Count() const { return static_cast<int>(MallItemOptions.size()); }
    bool CameraOn() const { return _cameraOn; }
    engine::ui::View* Render() const { return _render; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine Change(bool forward);
    engine::Routine PlayUntil(engine::ui::Animator* item, float a, float b);
    engine::Routine PlayUntilReverse(engine::ui::Animator* item, float a, float b);
    engine::Routine CameraOffLater();
    void Freeze(engine::ui::Animator* item, float at);
    std::string Caption(int index) const;
    int Wrapped(int index) const;

    static MallItemSystem* _lastSystem;
    int _currentOption = 0;
    bool _done = false;
    bool _animating = false;
    bool _cameraOn = false;
    engine::ui::View* _render = nullptr;
    engine::RoutineId _currentRoutine = 0;
    int storedStart = 0;
    int storedFinish = 0;
    float startEnd = 0;
    float finishEnd = 0;
};

// An item's way across the carousel over the whole of "Anim": from `In` it slows into `Middle`
// at `half` of the way, then speeds up towards `Out`.
class CarouselSlide : public engine::ui::Tween {
public:
    engine::ui::Vec2 In, Middle, Out;
    float half = 0.5f;

protected:
    void Apply(float eased) override;
};

// The "Shopping" content: the film, the caption and the two arrows.
class MallItemRender : public engine::Component, public ui::IThing, public ui::ITask {
public:
    engine::ui::Widget* ForwardArrow = nullptr;
    engine::ui::Widget* PrevArrow = nullptr;
    engine::ui::Label* MallItemLabel = nullptr;
    engine::ui::Widget* Film = nullptr;

    void Show() override;
    void Hide() override;
    content::ActionPtr DoTask() override;
    void Next();
    void Prev();

protected:
    void Update() override;

private:
    void Arrows(bool on);
    void Caption(std::string text);
    engine::RoutineId labelShow = 0;
    engine::RoutineId labelHide = 0;
};

// One arrow of the carousel: one change a second at most, for both arrows.
class MallItemNext : public engine::Component {
public:
    MallItemRender* Render = nullptr;
    MallItemNext* otherButton = nullptr;
    bool next = true;

    void OnClick_Button();
    void SetClickable(bool clickable);
    bool Clickable() const { return _clickable; }

private:
    engine::Routine Pause();
    bool _clickable = true;
    engine::RoutineId btnRoutine = 0;
};

} // namespace weekwise::activities
