/*
 * Moves game time by running one routine at a time: an idle one that never finishes, or a
 * fast-forward that ticks the world's clock and then starts the idle one itself. The static calls
 * look up the engine's single clock component and do nothing without it. Beside the routines, the
 * frame update looks among the world's states for a flag that closes the week, asks for the
 * feedback place and, for two of the three flags, sets a player mark.
 */
#include "game/world/clock/NonrelativistcTime.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/world/ThePlayer.h"
#include "game/world/TheWorld.h"

namespace weekwise::world {

using engine::Routine;
namespace Wait = engine::Wait;

void NonrelativistcTime::Initialize() {
    engine::Engine::Current()
        .CreateObject("NonRelativisticTime")
        .AddComponent<NonrelativistcTime>();
}

void NonrelativistcTime::Install() {
    RegisterStateInitializer(InitializerSlot::GameClock, PlainInitializer<GameClockInitializer>());
    TheWorld::Hooks().RestartClockIdle = [] { Restart(); };
}

NonrelativistcTime* NonrelativistcTime::_instance() {
    auto* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->Instance<NonrelativistcTime>() : nullptr;
}

void NonrelativistcTime::Awake() {
    if (!ClaimInstance<NonrelativistcTime>())
        return;
    _currentRoutine = StartRoutine(Idle());
}

void NonrelativistcTime::Pause() {
    if (auto* clock = _instance())
        clock->_paused = true;
}

void NonrelativistcTime::Continue() {
    if (auto* clock = _instance())
        clock->_paused = false;
}

void NonrelativistcTime::ForceContinue() {
    Continue();
}

bool NonrelativistcTime::IsPaused() {
    auto* clock = _instance();
    return !clock || clock->_paused;
}

bool NonrelativistcTime::IsInNormalTime() {
    auto* clock = _instance();
    return clock && clock->_normalTime;
}

void NonrelativistcTime::Restart() {
    auto* clock = _instance();
    if (!clock)
        return;
    clock->StopRoutine(clock->_currentRoutine);
    clock->_currentRoutine = clock->StartRoutine(clock->Idle());
}

void NonrelativistcTime::DoAction(std::int32_t minutes, float duration) {
    auto* clock = _instance();
    if (!clock || minutes <= 0 || duration <= 0)
        return;
    // The old routine must stop first: two fast-forwards side by side would both tick the clock.
    // Minutes it has already added stay.
    clock->StopRoutine(clock->_currentRoutine);
    clock->_currentRoutine = clock->StartRoutine(clock->FastForward(minutes, duration));
}

Routine NonrelativistcTime::Idle() {
    _normalTime = true;
    // Re-arms the watch at every return to idle; once a closing flag was found, it stays off until
    // then.
    _watching = true;
    // Stays current until stopped; the clock does not move on its own. A condition that never
    // holds asks a still screen for no frame at all.
    co_await Wait::Until([] { return false; });
}

Routine NonrelativistcTime::FastForward(std::int32_t minutes, float duration) {
    _normalTime = false;
    const double interval = static_cast<double>(duration) / minutes;
    for (std::int32_t i = 0; i < minutes; ++i) {
        co_await Wait::Seconds(interval);
        // A pause holds back the tick, not the wait before it: one that is set and lifted within
        // the interval costs no time.
        while (_paused)
            co_await Wait::NextFrame();
        TheWorld::TickTock();
        co_await Wait::NextFrame();
    }
    // Stores the idle routine's id over this one's, so a later DoAction or Restart stops the
    // routine that really runs.
    _currentRoutine = StartRoutine(Idle());
}

void NonrelativistcTime::Update() {
    if (_watching && EndWeekIfClosed())
        _watching = false;
}

bool NonrelativistcTime::EndWeekIfClosed() {
    if (!TheWorld::isInitialized())
        return false;
    // Presence counts, not the value: content may set a closing flag to false.
    const auto toFeedback = [] {
        // An empty hook skips only the scene change; the marks are still set and the watch still
        // ends.
        if (const auto& change = TheWorld::Hooks().ChangeToLocation)
            change(Locations::Feedback);
    };
    if (TheWorld::HasState("Fired")) {
        toFeedback();
        ThePlayer::SetFired(true);
        return true;
    }
    if (TheWorld::HasState("WentToConcert")) {
        toFeedback();
        ThePlayer::SetConcert(true);
        return true;
    }
    if (TheWorld::HasState("DidntGoToConcert")) {
        toFeedback();
        return true;
    }
    return false;
}

} // namespace weekwise::world
