#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Routine.h"
#include "game/ui/dialogs/Things.h"

namespace weekwise::engine::ui {
class View;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::activities {

class XMove;

// The police car of the travel scene. When the stop's content shows, it drives up behind the
// player while the road slows to a stop; when the content goes, it passes and drives off as
// the road picks up its speed again. A view films the stop for the dialog.
class PoliceCar : public engine::Component {
public:
    engine::ui::Widget* InitialTarget = nullptr;
    engine::ui::Widget* PassTarget = nullptr;
    engine::ui::Widget* LeaveTarget = nullptr;
    XMove* Mover = nullptr;
    engine::ui::View* RenderCamera = nullptr;

    static PoliceCar* _lastPolice();
    void SetCamera(bool on) { _cameraOn = on; }
    bool CameraOn() const { return _cameraOn; }
    void Approach();
    void Leave();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine ApproachRoutine();
    engine::Routine LeaveRoutine();
    engine::Vec2 GoalFor(const engine::ui::Widget& target) const;
    void SetRoad(float speed);

    float _suspendedSpeed = 0;
    bool _cameraOn = false;
    engine::RoutineId _routine = 0;
};

// The stop's dialog content: the film of the last police car.
class PoliceRender : public engine::Component, public ui::IThing {
public:
    void Show() override;
    void Hide() override;
};

// The choice to speed to the interview: the drive there takes ten minutes and counts as
// speeding.
class ChooseToSpeedToInterview : public engine::Component, public ui::ITask {
public:
    static constexpr int Minutes = 10;
    content::ActionPtr DoTask() override;
};

// The interview's door: the dialog's own action is the interview.
class GoIntoInterview : public engine::Component, public ui::ITask {
public:
    content::ActionPtr DoTask() override { return nullptr; }
};

// Coffee down the shirt: the player has to dress again.
class SpillCoffee : public engine::Component, public ui::IThing {
public:
    void Show() override;
    void Hide() override {}
};

} // namespace weekwise::activities
