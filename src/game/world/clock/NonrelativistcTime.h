#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/world/StateInitializer.h"

#include <cstdint>

namespace weekwise::world {

// The game clock. Time moves only when the player acts or travels: between actions the clock
// stands still. This component owns the fast-forward of a journey, the pause switch that open
// windows hold, and the watcher that ends the week when content sets a closing flag.
//
// One instance lives from the first start-up to the end of the run and survives scene loads;
// a second one removes its own object. Every static operation acts on that instance and does
// nothing without one.
//
// A fast-forward of m minutes over d seconds, frame by frame:
//   wait d / m seconds; while paused, wait a frame; one minute on (TickTock); wait a frame
//   ... m times; then the idle routine, and normal time again
// so a trip of 30 minutes over 2 seconds takes 2 seconds plus 30 frames plus any pause.
//
// The week-end watcher looks once a frame while the world is initialised, for a flag named
// "Fired", "WentToConcert" or "DidntGoToConcert", in that order; it stops at the first.
class NonrelativistcTime : public engine::Component {
public:
    // The clock's start-up step: a new object "NonRelativisticTime" carrying the clock, which
    // removes itself again if a clock already exists.
    static void Initialize();
    // Registers that step first among the world's start-up steps and the end-of-start-up
    // restart of the idle routine. Called once per game context, before the world starts.
    static void Install();

    static NonrelativistcTime* _instance();

    static void Pause();
    static void Continue();
    static void ForceContinue();
    // True without a clock, or while paused.
    static bool IsPaused();
    // True with a clock that is not fast-forwarding.
    static bool IsInNormalTime();
    // Stops whichever routine runs and starts the idle routine.
    static void Restart();
    // Adds `minutes` game minutes, one by one, over `duration` seconds of frame time. Ignored
    // for a non-positive argument; an unfinished fast-forward loses its remaining minutes.
    static void DoAction(std::int32_t minutes, float duration);

protected:
    void Awake() override;
    // Watches for the week's end on frames that run anyway: a routine polling every frame
    // would keep a still screen from ever sleeping.
    void Update() override;

private:
    engine::Routine Idle();
    engine::Routine FastForward(std::int32_t minutes, float duration);
    // True when a closing flag was found and the week is over.
    static bool EndWeekIfClosed();

    bool _paused = false;
    bool _normalTime = true;
    engine::RoutineId _currentRoutine = 0;
    bool _watching = false; // the week's end is watched for, until it is found
};

// The clock's start-up step, as the world runs it.
class GameClockInitializer : public IStateInitializer {
public:
    void Initialize() override { NonrelativistcTime::Initialize(); }
};

} // namespace weekwise::world
