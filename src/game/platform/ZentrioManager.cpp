/*
 * Keeps one player's play counters and reports changes to them. Awake reads the stored counters
 * and registers an app listener; the Update methods then change a member, store it again and raise
 * a data event through EventManagerBase. Focus and quit events drive the play time, which is
 * measured from appOpenTime. Badges take a separate path: the badge is given first, and its event
 * follows when WebComms reports a sign-in.
 */
#include "game/platform/ZentrioManager.h"

#include "game/platform/AWSWrapper.h"

#include "engine/core/Engine.h"
#include "game/context/GameContext.h"
#include "game/platform/CurrentZentrant.h"
#include "game/platform/EventManagerBase.h"
#include "game/platform/PlatformHooks.h"
#include "game/platform/WebComms.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace weekwise::platform {

ZentrioManager* ZentrioManager::Instance() {
    auto* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->Instance<ZentrioManager>() : nullptr;
}

void ZentrioManager::CountSession() {
    if (auto* manager = Instance())
        manager->UpdateNumberOfSessions();
}

void ZentrioManager::Awake() {
    // A refused duplicate leaves here with appListener_ still 0, so its OnDestroy removes nothing.
    if (!ClaimInstance<ZentrioManager>(true))
        return;
    ID_ = CurrentZentrant::GetZid();
    auto& settings = GameContext::Current().Settings();
    // A key that does not exist yet is created with the member's initial value. decltype(field) is
    // a reference such as int&, so without decay_t the test for int would fail and the integer
    // counters would be read with GetFloat.
    auto load = [&](const char* name, auto& field) {
        const std::string key = name + ID_;
        if (!settings.HasKey(key)) {
            Store(name, field);
            return;
        }
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, int>)
            field = settings.GetInt(key);
        else
            field = settings.GetFloat(key);
    };
    load("numSessions", numSessions);
    load("numPlays", numPlays);
    load("maxTimeOfSessions", maxTimeOfSessions);
    load("totalTimePlayed", totalTimePlayed);
    load("highestCumulativeScoreReached", highestCumulativeScoreReached);
    load("numTimesPlayedWorkGame", numTimesPlayedWorkGame);
    load("highestWorkGameScore", highestWorkGameScore);
    appOpenTime = Now();
    // The lambda holds this, so the listener has to go before the object does. An event other than
    // Quit and FocusGained is handled as a loss of focus.
    appListener_ = engine().AddAppListener([this](engine::Engine::AppEvent event) {
        if (event == engine::Engine::AppEvent::Quit)
            OnApplicationQuit();
        else
            OnApplicationFocus(event == engine::Engine::AppEvent::FocusGained);
    });
}

void ZentrioManager::OnDestroy() {
    if (appListener_)
        engine().RemoveAppListener(appListener_);
    appListener_ = 0;
}

namespace {

// Counters come from a file and may stand anywhere: they stop at the end of their range.
int Counted(int& counter) {
    if (counter < std::numeric_limits<int>::max())
        ++counter;
    return counter;
}

} // namespace

double ZentrioManager::Now() const {
    return engine().time().RealSeconds();
}

// The key must match the one Awake builds, or the value is not found at the next start.
void ZentrioManager::Store(const char* name, int value) {
    GameContext::Current().Settings().SetInt(name + ID_, value);
}

void ZentrioManager::Store(const char* name, float value) {
    GameContext::Current().Settings().SetFloat(name + ID_, value);
}

// The badge is given before the sign-in is looked at, so a signed-out player gets it too; the hook
// runs in that case, if it is set.
void ZentrioManager::SendBronzeBadge() {
    EventManagerBase::GiveBronzeBadge();
    if (WebComms::LoggedIn())
        EventManagerBase::SendBadgeEvent();
    else if (auto& show = PlatformHooks::Current().showOfflineBronzeBadge)
        show();
}

void ZentrioManager::SendSilverBadge() {
    EventManagerBase::GiveSilverBadge();
    if (WebComms::LoggedIn())
        EventManagerBase::SendBadgeEvent();
}

void ZentrioManager::SendGoldBadge() {
    EventManagerBase::GiveGoldBadge();
    if (WebComms::LoggedIn())
        EventManagerBase::SendBadgeEvent();
}

void ZentrioManager::UpdateEvents(const std::string& eventName, const std::string& eventParameter,
                                  const std::string& eventValue) {
    EventManagerBase::SendDataEvent(eventName, {{eventParameter, eventValue}});
}

// CountSession and a return of focus both lead here, and sessionRecorded lets just the first call
// through. The event carries the step "1" while the setting holds the total: a stored 4 becomes 5.
void ZentrioManager::UpdateNumberOfSessions() {
    if (sessionRecorded)
        return;
    sessionRecorded = true;
    Store("numSessions", Counted(numSessions));
    UpdateEvents("sessionsUpdate", "numSessions", one);
}

void ZentrioManager::UpdateNumberOfPlays() {
    Store("numPlays", Counted(numPlays));
    UpdateEvents("playsUpdate", "numPlays", one);
}

void ZentrioManager::UpdatePlaySessions() {
    // Both timings in one write of the settings.
    engine::Settings::Batch batch(GameContext::Current().Settings());
    // The difference is taken in double and clamped at zero before it is narrowed to float. With t
    // = 75.8 the event carries "75", while the total grows by 75.8.
    const double t = std::max(0.0, Now() - appOpenTime);
    UpdateEvents("timeUpdate", "time", std::to_string(static_cast<long long>(std::floor(t))));
    totalTimePlayed += static_cast<float>(t);
    Store("totalTimePlayed", totalTimePlayed);
    maxTimeOfSessions = std::max(maxTimeOfSessions, static_cast<float>(t));
    Store("maxTimeOfSessions", maxTimeOfSessions);
}

// The event carries the score as given and the setting keeps the maximum: 300 after a best of 500
// sends "300" and leaves 500 stored.
void ZentrioManager::UpdateScore(int score) {
    UpdateEvents("scoreUpdate", "score", std::to_string(score));
    highestCumulativeScoreReached = std::max(highestCumulativeScoreReached, score);
    Store("highestCumulativeScoreReached", highestCumulativeScoreReached);
}

void ZentrioManager::UpdateWorkGame(int score) {
    UpdateEvents("highestWorkGameScoreUpdate", "score", std::to_string(score));
    Store("numTimesPlayedWorkGame", Counted(numTimesPlayedWorkGame));
    UpdateEvents("numTimesPlayedWorkGameUpdate", "num", one);
    highestWorkGameScore = std::max(highestWorkGameScore, score);
    Store("highestWorkGameScore", highestWorkGameScore);
}

void ZentrioManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        UpdatePlaySessions();
        return;
    }
    // Moving the mark on return keeps the time away out of the next measurement.
    appOpenTime = Now();
    if (WebComms::LoggedIn())
        UpdateNumberOfSessions();
}

void ZentrioManager::OnApplicationQuit() {
    // Comes first so that its time event is raised before the last send.
    UpdatePlaySessions();
    // No frame follows to send it: a short, bounded chance before the program ends.
    AWSWrapper::SendQueuedBeforeExit();
}

} // namespace weekwise::platform
