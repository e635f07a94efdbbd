/*
 * Runs a clock face whose edited time reaches the world state only when DoTask stores it. Start
 * loads the stored time and blinks the lit labels while no alarm is set. A key calls IncrementTime
 * through its Clock pointer, once on press and then from a held-down routine that speeds up; each
 * step redraws the labels and restarts the blink.
 */
#include "game/activities/AlarmClock.h"

#include "engine/core/GameObject.h"
#include "game/world/TheWorld.h"

namespace weekwise::activities {

using engine::Routine;
namespace Wait = engine::Wait;
using world::ClockTime;
using world::TheWorld;

namespace {
Routine Frames(int n) {
    for (int i = 0; i < n; ++i)
        co_await Wait::NextFrame();
}
} // namespace

void AlarmClock::Install() {
    world::RegisterStateInitializer(world::InitializerSlot::AlarmClock,
                                    [](engine::GameObject&) { Defaults(); });
}

void AlarmClock::Defaults() {
    TheWorld::InitializeState(SET_TIME, ClockTime(360));
    TheWorld::InitializeState(IS_SET, false);
}

void AlarmClock::Initialize() {
    Defaults();
}

void AlarmClock::Start() {
    _time = TheWorld::HasState(SET_TIME) ? TheWorld::GetState<ClockTime>(SET_TIME) : ClockTime(360);
    if (!TheWorld::GetState<bool>(IS_SET))
        StartBlinking();
    ShowTime();
}

void AlarmClock::ShowTime() {
    for (auto* label : {TimeLabel, UnlitTimeLabel})
        if (label)
            label->SetText(_time.DigitalTime());
    for (auto* label : {DayHalfLabel, UnlitDayHalfLabel})
        if (label)
            label->SetText(_time.DayHalf());
}

void AlarmClock::LabelsOn(bool on) {
    for (auto* label : {TimeLabel, DayHalfLabel})
        if (label)
            label->gameObject().SetActive(on);
}

// A nonzero id means the blink is already running, so two routines never switch the same labels.
// Whoever stops the blink must also set the id back to 0, or it can't start again.
void AlarmClock::StartBlinking() {
    if (!_blinking)
        _blinking = StartRoutine(Blink());
}

// The time shows first, so the clock never opens blank and a key's step is always seen.
void AlarmClock::RestartBlinking() {
    StopRoutine(_blinking);
    _blinking = 0;
    StartBlinking();
}

Routine AlarmClock::Blink() {
    while (true) {
        LabelsOn(true);
        co_await Wait::Seconds(0.5);
        LabelsOn(false);
        co_await Wait::Seconds(0.5);
    }
}

// From 1435 minutes, a step of 10 gives 1445, which wraps to 5. Only one day is taken off, so a
// step must not exceed a day. The world state keeps its old time until DoTask runs.
void AlarmClock::IncrementTime(int minutes) {
    _time = _time + minutes;
    // A day on, the same time of day: the value stays within a day and the dial never jumps.
    if (static_cast<float>(_time.RunningMinutes()) >= _maxTime)
        _time = ClockTime(_time.GetTotalMinutes() - 1440);
    ShowTime();
    RestartBlinking();
}

content::ActionPtr AlarmClock::DoTask() {
    TheWorld::SetState(SET_TIME, _time);
    TheWorld::SetState(IS_SET, true);
    StopRoutine(_blinking);
    _blinking = 0;
    // The blink may have been stopped in its dark half, which would leave the labels hidden.
    LabelsOn(true);
    return nullptr;
}

// --- the keys ---

void AlarmClockButton::Awake() {
    _sprite = gameObject().GetComponent<engine::ui::Sprite>();
    if (_sprite)
        _defaultSprite = _sprite->Picture();
}

void AlarmClockButton::Step() {
    if (Clock)
        Clock->IncrementTime(IncrementMinutes);
}

void AlarmClockButton::OnPress(bool isDown) {
    if (isDown) {
        Step();
        // A routine from the last release may still be waiting to restore the default sprite; left
        // running, it would do so while the key is held.
        StopRoutine(_unPress);
        _unPress = 0;
        if (!_heldDown || !IsRunning(_heldDown))
            _heldDown = StartRoutine(HeldDown());
        if (_sprite && !PressedStateSpriteName.empty())
            _sprite->SetPicture(PressedStateSpriteName);
        return;
    }
    StopRoutine(_heldDown);
    _heldDown = 0;
    StopRoutine(_unPress);
    _unPress = StartRoutine(UnPress());
}

// The first repeat comes after 0.75 seconds, then six at 15 frames, six at 10 and the rest at 5.
// The last loop has no exit: the release in OnPress stops it.
Routine AlarmClockButton::HeldDown() {
    co_await Wait::Seconds(0.75);
    Step();
    for (int i = 0; i < 6; ++i) {
        co_await Frames(15);
        Step();
    }
    for (int i = 0; i < 6; ++i) {
        co_await Frames(10);
        Step();
    }
    while (true) {
        co_await Frames(5);
        Step();
    }
}

// The delay keeps the pressed picture up for a quarter second after release, so even a quick tap
// is seen.
Routine AlarmClockButton::UnPress() {
    co_await Wait::Seconds(0.25);
    if (_sprite)
        _sprite->SetPicture(_defaultSprite);
    _unPress = 0;
}

} // namespace weekwise::activities
