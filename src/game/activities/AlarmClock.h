#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/ui/dialogs/Things.h"
#include "game/world/ClockTime.h"
#include "game/world/StateInitializer.h"

#include <string>

namespace weekwise::activities {

// The bedside alarm clock shown in its dialog: the time being set blinks until it is set; the
// dialog's action stores it in the world.
class AlarmClock : public engine::Component, public ui::ITask, public world::IStateInitializer {
public:
    static constexpr const char* IS_SET = "AlarmClock.IsSet";
    static constexpr const char* SET_TIME = "AlarmClock.SetTime";

    engine::ui::Label* TimeLabel = nullptr;
    engine::ui::Label* DayHalfLabel = nullptr;
    // The display's unlit segments: the same time, faint, seen while the blink is dark.
    engine::ui::Label* UnlitTimeLabel = nullptr;
    engine::ui::Label* UnlitDayHalfLabel = nullptr;

    // The world's start-up step: the default alarm (6:00 AM, not set) where there is none.
    static void Install();
    static void Defaults();
    void Initialize() override;

    void IncrementTime(int minutes);
    content::ActionPtr DoTask() override;

    world::ClockTime Time() const { return _time; }
    bool Blinking() const { return _blinking != 0; }

protected:
    void Start() override;

private:
    void ShowTime();
    void LabelsOn(bool on);
    void StartBlinking();
    void RestartBlinking();
    engine::Routine Blink();

    world::ClockTime _time;
    engine::RoutineId _blinking = 0;
    float _maxTime = 1440;
};

// A key on the clock: one step at once, then repeats while it is held, faster and faster.
class AlarmClockButton : public engine::Component {
public:
    AlarmClock* Clock = nullptr;
    int IncrementMinutes = 0;
    std::string PressedStateSpriteName;

    void OnPress(bool isDown);
    const std::string& DefaultSprite() const { return _defaultSprite; }

protected:
    void Awake() override;

private:
    engine::Routine HeldDown();
    engine::Routine UnPress();
    void Step();

    engine::ui::Sprite* _sprite = nullptr;
    std::string _defaultSprite;
    engine::RoutineId _unPress = 0;
    engine::RoutineId _heldDown = 0;
};

} // namespace weekwise::activities
