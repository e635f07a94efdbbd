/*
 * Moves each scheduled event between two lists: StartOccurrence takes it from the schedule into
 * the active list when its window opens, and EndOccurrences takes it out again, sending a daily
 * one back to the schedule. Fill loads the lists from the content arrays in a routine, Update runs
 * the checks over them, and SaveState and LoadState carry them through a save. Create only copies
 * the content arrays, so BuildEvents, ResetEvents or LoadState must follow to start a filling.
 * Other systems reach the scheduler through the hooks set by Install.
 */
#include "game/events/StandardEvents.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Widget.h"
#include "game/content/ContentStore.h"
#include "game/content/Evaluate.h"
#include "game/content/StandardEventsContent.h"
#include "game/events/EventFacades.h"
#include "game/events/RandomEvents.h"
#include "game/expr/ActiveTriggers.h"
#include "game/save/GameSaveSystem.h"
#include "game/world/TheWorld.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace weekwise::events {

using content::ScheduledEventPtr;
using world::TheWorld;
namespace Wait = engine::Wait;

namespace {

template <class T> bool Contains(const std::vector<T>& list, const T& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

template <class T> void EraseFirst(std::vector<T>& list, const T& item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

// Index of the last entry, in list order, that passes; -1 for none.
template <class T, class P> int FindLast(const std::vector<T>& list, P passes) {
    // The signed index lets an empty list start at -1 and fall straight through. Null entries are
    // skipped; if entries 0 and 2 pass, the answer is 2.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
        if (list[static_cast<std::size_t>(i)] && passes(*list[static_cast<std::size_t>(i)]))
            return i;
    return -1;
}

// Removes `item`, preferably at `index` (where it was found before a call out that may have
// changed the list).
template <class T> void EraseAt(std::vector<T>& list, int index, const T& item) {
    // Say the item was found at 2 and the call out removed entry 0: it now sits at 1, the test at
    // 2 fails, and EraseFirst finds it by value. If it is already gone, nothing is removed.
    const auto i = static_cast<std::size_t>(index);
    if (index >= 0 && i < list.size() && list[i] == item)
        list.erase(list.begin() + index);
    else
        EraseFirst(list, item);
}

// These limits are in minutes: 1200 is 20:00 as a time of day, 1860 is 31 hours and 1140 is 19
// hours.
constexpr std::int32_t MidnightWindowEnd = 10;
constexpr std::int32_t SleptRemovedAt = 1200;
constexpr std::int32_t NoSleepMinutes = 1860;
constexpr std::int32_t NoEatMinutes = 1140;
constexpr const char* NotificationIcon = "Notification_Icon";

std::string Upper(std::string text) {
    // Works byte by byte. The cast to unsigned char is needed because std::toupper is undefined
    // for negative values other than EOF.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// Lives on a root object of the current scene; its removal is a scene load.
class SceneMarker : public engine::Component {
protected:
    void OnDestroy() override {
        // The scheduler may already be gone when the marker is destroyed, hence the lookup.
        // Clearing the flag makes the next Update place a new marker and refresh the icon.
        if (auto* scheduler = StandardEvents::instance())
            scheduler->_sceneMarked = false;
    }
};

StandardEvents* StandardEvents::instance() {
    auto* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->Instance<StandardEvents>() : nullptr;
}

void StandardEvents::Install() {
    // The callbacks capture nothing and look the scheduler up on each call, so they can be set
    // before Create runs. Without a scheduler they do nothing or answer with an empty result.
    auto& hooks = TheWorld::Hooks();
    hooks.ResetHungerCooldown = [] {
        if (auto* self = instance())
            self->ResetEatCooldown();
    };
    hooks.ResetSleepCooldown = [] {
        if (auto* self = instance())
            self->ResetSleepCooldown();
    };
    hooks.ResetEvents = [] {
        if (auto* self = instance())
            self->ResetEvents();
    };
    hooks.ClearMessages = [] {
        if (auto* self = instance())
            self->ClearMessages();
    };
    auto& saves = save::GameSaveSystem::Hooks();
    saves.SaveEvents = [] {
        auto* self = instance();
        return self ? self->SaveState() : save::StandardEventsSave{};
    };
    saves.LoadEvents = [](const save::StandardEventsSave& saved) {
        if (auto* self = instance())
            self->LoadState(saved);
    };
    expr::ActiveTriggers::Hooks().GetAllAvailableTriggers = [] {
        auto* self = instance();
        return self ? self->GetAllAvailableTriggers() : std::vector<std::string>{};
    };
}

StandardEvents& StandardEvents::Create() {
    // An existing scheduler is returned before the content is read, so its arrays stay as they
    // are.
    if (auto* self = instance())
        return *self;
    auto& object = engine::Engine::Current().CreateObject("Standard Events");
    auto& scheduler = object.AddComponent<StandardEvents>();
    const auto lists = content::Store().Get<content::StandardEventsContent>(
        content::StandardEventsContentPath);
    if (!lists) {
        engine::Log::Warning("No scheduler content at " +
                             std::string(content::StandardEventsContentPath) +
                             ": nothing is scheduled, offered or rung");
        return scheduler;
    }
    scheduler.initialScheduledEvents = lists->initialScheduledEvents;
    scheduler.initialPreActionScheduleEvents = lists->initialPreActionScheduleEvents;
    scheduler.initialCalls = lists->initialCalls;
    scheduler.tutorialCalls = lists->tutorialCalls;
    return scheduler;
}

void StandardEvents::Awake() {
    // A second scheduler fails the claim and leaves before placing a scene marker. With its object
    // inactive, BuildEvents starts nothing on it either.
    if (!ClaimInstance<StandardEvents>()) {
        gameObject().SetActive(false);
        return;
    }
    WatchSceneLoads();
}

void StandardEvents::WatchSceneLoads() {
    engine().CreateObject("Scene Marker").AddComponent<SceneMarker>();
    _sceneMarked = true;
}

// --- filling ---

void StandardEvents::BuildEvents() {
    if (gameObject().ActiveInHierarchy())
        StartFill();
}

void StandardEvents::StartFill() {
    // One filling at a time: a new week resets the world (which refills) and then fills, and
    // both wait for the top bar; two would list every offer twice.
    if (_filling)
        return;
    // Set before the routine starts, because Fill clears it as its last step; set afterwards, it
    // could stay true and block later fillings.
    _filling = true;
    StartRoutine(Fill());
}

void StandardEvents::ResetEvents() {
    // The calls still to ring, the missed calls and the hours without food are kept. If a filling
    // is already waiting for the top bar, BuildEvents adds no second one and the waiting one fills
    // these emptied lists.
    _scheduledEventsQueue.clear();
    _triggerActions.clear();
    _activeEvents.clear();
    BuildEvents();
}

engine::Routine StandardEvents::Fill() {
    // This is the only wait in the routine. Once the top bar exists, the rest runs in one go, so
    // Update never sees half-filled lists.
    while (!TopBarExists())
        co_await Wait::NextFrame();
    for (const auto& e : initialScheduledEvents) {
        if (!e)
            continue;
        e->addedToCalendar = false;
        if (!Contains(_scheduledEventsQueue, e))
            _scheduledEventsQueue.push_back(e);
        // During a load _takingOver is still true here, since TakeOverSaved waits for _filling to
        // clear before it resets the flag.
        if (e->Name() == "ConcertEvent" && !_takingOver)
            e->AddToCalendar();
    }
    // Offers are appended without a duplicate test, so the offer list has to be empty before a
    // filling; ResetEvents and LoadState see to that.
    for (const auto& offer : initialPreActionScheduleEvents) {
        if (!offer)
            continue;
        engine::Log::Message(std::string(content::SourceText(offer->TriggerTime)));
        _triggerActions.push_back(offer);
    }
    for (const auto& call : initialCalls) {
        if (!call)
            continue;
        engine::Log::Message("got call");
        // A refill (a reset, a load) finds the calls not yet rung still listed; listing them
        // again would ring each of them twice.
        if (!Contains(_phoneCalls, call))
            _phoneCalls.push_back(call);
    }
    auto& store = content::Store();
    noSleepEvent = store.Get<content::EventData>("ConsequenceEvents/NoSleepEvent");
    noEatEvent = store.Get<content::EventData>("ConsequenceEvents/NoEatEvent");
    for (const auto& e : _scheduledEventsQueue)
        for (const auto& day : *e->scheduledDays)
            if (day)
                day->triggeredOnThisDay = false;
    // The tutorial list only names calls to strike; such a call rings only if it was also listed
    // in _phoneCalls. One removal per call is enough because the loop above lets no duplicate in.
    if (SkipTutorial())
        for (const auto& call : tutorialCalls)
            EraseFirst(_phoneCalls, call);
    // Releases TakeOverSaved, which may be waiting for this flag.
    _filling = false;
}

void StandardEvents::ClearMessages() {
    _unansweredCalls->clear();
}

void StandardEvents::AddEventToSchedule(const ScheduledEventPtr& e) {
    if (!e)
        return;
    // The marks are cleared even when the event is already scheduled, so adding it again still
    // resets its days.
    for (const auto& day : *e->scheduledDays)
        if (day)
            day->triggeredOnThisDay = false;
    if (!Contains(_scheduledEventsQueue, e))
        _scheduledEventsQueue.push_back(e);
    if (e->showOnCalendar)
        e->AddToCalendar();
}

std::vector<std::string> StandardEvents::GetAllAvailableTriggers() const {
    std::vector<std::string> names;
    names.reserve(_activeEvents.size());
    for (const auto& e : _activeEvents)
        names.push_back(e->TriggerName);
    return names;
}

// --- each frame ---

void StandardEvents::Update() {
    // Comes before the world test, so a scene load is noticed even while no world exists.
    // WatchSceneLoads sets the flag again, which limits this to one refresh per load.
    if (!_sceneMarked) {
        WatchSceneLoads();
        StartRoutine(RefreshIconAfterLoad());
    }
    if (!TheWorld::isInitialized())
        return;
    const std::int32_t timeOfDay = TheWorld::Now().GetTimeOfDay();
    // Runs on each frame in the window, not once a night: a non-permanent flag set at 0:05 is gone
    // on the next frame.
    if (timeOfDay >= 0 && timeOfDay <= MidnightWindowEnd)
        TheWorld::ResetAllNonPermanentStates();
    if (timeOfDay == SleptRemovedAt)
        TheWorld::RemoveState("Slept");
    // Counts 1 to 9 and then 0, so the first check falls on the tenth frame with a world. Frames
    // without one are not counted.
    _frameCount = (_frameCount + 1) % 10;
    if (_frameCount != 0)
        return;
    RunChecks();
}

void StandardEvents::RunChecks() {
    // The order matters: an occurrence that ends here goes back to the schedule after
    // StartOccurrence has run, so it cannot start again before the next check.
    MakeOffer();
    StartOccurrence();
    EndOccurrences();
    RingCall();
    CheckHungerAndTiredness();
}

void StandardEvents::MakeOffer() {
    const int index = FindLast(_triggerActions, [](const content::PreActionScheduleEvent& offer) {
        return offer.CheckTriggered();
    });
    if (index < 0)
        return;
    // Holds its own pointer, so the offer outlives any change TriggerEvent makes to the list.
    // EraseAt then copes with a shifted index.
    OfferPtr offer = _triggerActions[static_cast<std::size_t>(index)];
    offer->TriggerEvent();
    EraseAt(_triggerActions, index, offer);
}

void StandardEvents::StartOccurrence() {
    const world::ClockTime now = TheWorld::Now();
    ScheduledEventPtr chosen;
    int index = -1;
    for (std::size_t i = 0; i < _scheduledEventsQueue.size(); ++i) {
        const ScheduledEventPtr& e = _scheduledEventsQueue[i];
        if (!e)
            continue;
        // Reached only for entries up to the one that starts, because the loop breaks there.
        // AddToCalendar must not change the queue, since `e` refers into it.
        if (e->TriggerName == "GoToWork" && TheWorld::HasState("GotWorkSchedulePerm"))
            e->AddToCalendar();
        // Both ends count: an event from 9:00 to 17:00 can still start at exactly 17:00.
        if (e->StartTime() <= now && e->EndTime() >= now && e->TriggersToday()) {
            chosen = e;
            index = static_cast<int>(i);
            break;
        }
    }
    if (!chosen)
        return;
    // Taken off the schedule before Init and listed as active after it, so during Init the event
    // is in neither list. `chosen` keeps it alive in between.
    EraseAt(_scheduledEventsQueue, index, chosen);
    chosen->Init();
    _activeEvents.push_back(chosen);
}

void StandardEvents::EndOccurrences() {
    // Endings are collected first, because erasing from _activeEvents inside the loop over it
    // would invalidate the iteration.
    std::vector<ScheduledEventPtr> ending;
    for (const auto& e : _activeEvents) {
        if (!e)
            continue;
        e->UpdateTime();
        // The TriggerName state is read only while the availability state exists.
        const bool available = TheWorld::HasState(e->ActionAvailableName);
        const bool done = available && TheWorld::GetState<bool>(e->TriggerName);
        // The nightly reset took the flag: the day is over even when no consequence is due
        // (past midnight the time alive counts from 0 again, so none may ever be).
        const bool dayOver = !available && !e->ActionAvailableName.empty();
        // TriggerConsequence is called last and only when neither flag is true, so an occurrence
        // that was done, or whose flag the night took, does not fire its consequence here.
        if (done || dayOver || e->TriggerConsequence())
            ending.push_back(e);
    }
    for (const auto& e : ending) {
        EraseFirst(_activeEvents, e);
        e->Reset();
        // An event that is not daily is simply dropped: it has left the active list and is not
        // scheduled again.
        if (!e->dailyEvent)
            continue;
        if (e->removedPerm) {
            // Ended for good: nothing more is offered or scheduled in this game.
            _scheduledEventsQueue.clear();
            _triggerActions.clear();
            _activeEvents.clear();
            // Returning skips the rest of `ending`; otherwise later daily events would be pushed
            // back into the schedule just emptied.
            return;
        }
        // Goes to the back, so when several windows are open, events already waiting are started
        // first.
        _scheduledEventsQueue.push_back(e);
    }
}

void StandardEvents::RingCall() {
    const int index = FindLast(_phoneCalls, [](const content::PhoneCallData& call) {
        return content::EvalTruth(call.Predicate) && content::EvalTruth(call.DayExpression);
    });
    if (index < 0)
        return;
    // The call leaves the list once it has been shown, whatever the answer. Only a later filling
    // can list it again.
    CallPtr call = _phoneCalls[static_cast<std::size_t>(index)];
    ShowYesOrNoChoicePhone(call, nullptr);
    EraseAt(_phoneCalls, index, call);
}

void StandardEvents::CheckHungerAndTiredness() {
    // The absolute value makes a negative count weigh by its size. Setting the count to 0
    // afterwards means another 1860 minutes must pass before the event is queued again.
    if (noSleepEvent && std::abs(TheWorld::MinutesSinceSlept()) >= NoSleepMinutes) {
        RandomEvents::AddToEventList(noSleepEvent);
        TheWorld::SetMinutesSinceSlept(0);
    }
    const std::int32_t sinceFood = std::abs(TheWorld::MinutesSinceAte());
    if (noEatEvent && sinceFood >= NoEatMinutes) {
        // The food count is not reset, so whole hours prevent repeats: 1140 to 1199 minutes give
        // hour 19 and queue the event once, and 1200 gives hour 20 and queues it again.
        const std::int32_t hour = sinceFood / 60;
        if (!Contains(*hoursNotEaten, hour)) {
            hoursNotEaten->push_back(hour);
            RandomEvents::AddToEventList(noEatEvent);
        }
    }
}

void StandardEvents::ResetEatCooldown() {
    RandomEvents::RemoveFromEventList(noEatEvent);
    TheWorld::SetMinutesSinceAte(0);
    // Without this, hour 19 would still be listed and the next hunger would pass it silently.
    hoursNotEaten->clear();
}

void StandardEvents::ResetSleepCooldown() {
    RandomEvents::RemoveFromEventList(noSleepEvent);
    TheWorld::SetMinutesSinceSlept(0);
}

// --- missed calls ---

void StandardEvents::AddToMessages(const CallPtr& phoneCall, const OfferPtr& preAction) {
    if (!phoneCall)
        return;
    save::MessageStruct message;
    const content::DialogPtr& dialog = phoneCall->PhoneCall;
    message.Title = Upper(dialog ? dialog->SubTitleParsed().value_or("") : "");
    const std::string_view when = content::SourceText(phoneCall->DayExpression);
    // Cuts the first four characters, so "days[Mon]" becomes "[MON]". A condition without "days"
    // leaves the date unset.
    if (when.find("days") != std::string_view::npos)
        message.Date = Upper(std::string(when.substr(std::min<std::size_t>(4, when.size()))));
    message.Message = dialog ? dialog->TitleParsed().value_or("") : "";
    message.data = save::PhoneCallSaver(*phoneCall);
    if (preAction)
        message.preActionSaver = save::PreActionScheduleEventSaver(*preAction);
    if (!Contains(*_unansweredCalls, message))
        _unansweredCalls->push_back(std::move(message));
    // Also runs when an equal entry was already listed, so the icon is shown again in that case.
    if (!_unansweredCalls->empty())
        SetIconAlpha(1);
}

void StandardEvents::RemoveMessage(const content::DialogPtr& phoneCall) {
    if (!phoneCall)
        return;
    const std::string_view title = content::SourceText(phoneCall->Title);
    auto& list = *_unansweredCalls;
    for (auto it = list.begin(); it != list.end(); ++it) {
        // Entries hold the saver, not the call, so each is restored to reach its dialog. Titles
        // are compared as source text, which keeps the match independent of what an expression in
        // them evaluates to.
        const auto call = it->data.Restore();
        const content::DialogPtr dialog = call ? call->PhoneCall : nullptr;
        if (dialog && content::SourceText(dialog->Title) == title) {
            list.erase(it);
            break;
        }
    }
    if (list.empty())
        SetIconAlpha(0);
}

void StandardEvents::SetIconAlpha(float alpha) {
    // Looked up on each call, not stored, so no pointer to an icon of an unloaded scene is kept.
    // Without an icon nothing happens.
    engine::GameObject* icon = engine().Find(NotificationIcon);
    if (!icon)
        return;
    if (auto* widget = icon->GetComponent<engine::ui::Widget>())
        widget->SetAlpha(alpha);
}

engine::Routine StandardEvents::RefreshIconAfterLoad() {
    co_await Wait::Seconds(1);
    // The list is read after the wait, so calls added or removed during that second count.
    SetIconAlpha(_unansweredCalls->empty() ? 0.0f : 1.0f);
}

// --- saving ---

save::StandardEventsSave StandardEvents::SaveState() const {
    // Null entries are not allowed in these three lists, and the methods that fill them skip
    // nulls. Calls still to ring are not part of the record.
    save::StandardEventsSave saved;
    for (const auto& e : _scheduledEventsQueue)
        saved.scheduledEventsQueue.emplace_back(*e);
    for (const auto& offer : _triggerActions)
        saved.triggerActions.emplace_back(*offer);
    for (const auto& e : _activeEvents)
        saved.activeEvents.emplace_back(*e);
    // Shares the list objects with the record instead of copying them, so later changes in place
    // show through it.
    saved.unansweredCalls = _unansweredCalls;
    saved.hoursNotEaten = hoursNotEaten;
    return saved;
}

void StandardEvents::LoadState(const save::StandardEventsSave& saved) {
    _scheduledEventsQueue.clear();
    _triggerActions.clear();
    _activeEvents.clear();
    // A new list, not a clear: the record may share the current one through SaveState, and
    // clearing would empty the saved calls too.
    _unansweredCalls = std::make_shared<save::MessageList>();
    // Must be set before the filling starts, because Fill reads it to leave the calendar alone.
    _takingOver = true;
    StartFill();
    StartRoutine(TakeOverSaved(saved));
}

// Takes the record by value, since the routine goes on after LoadState has returned and a
// reference could dangle.
engine::Routine StandardEvents::TakeOverSaved(save::StandardEventsSave saved) {
    co_await Wait::Seconds(1);
    // The filling waits for the top bar; taking over before it has run would let it lay the
    // content's lists over the saved ones (a doubled schedule, a taken offer pending again).
    while (_filling)
        co_await Wait::NextFrame();
    // Throws away what the filling listed. Saved entries that cannot be restored are left out,
    // which keeps nulls out of the lists.
    _scheduledEventsQueue.clear();
    for (const auto& e : saved.scheduledEventsQueue)
        if (auto restored = e.Restore())
            _scheduledEventsQueue.push_back(std::move(restored));
    _triggerActions.clear();
    for (const auto& offer : saved.triggerActions)
        if (auto restored = offer.Restore())
            _triggerActions.push_back(std::move(restored));
    _activeEvents.clear();
    for (const auto& e : saved.activeEvents)
        if (auto restored = e.Restore())
            _activeEvents.push_back(std::move(restored));
    // A record without these lists gets empty ones, because other methods dereference both
    // pointers without a test.
    hoursNotEaten = saved.hoursNotEaten ? saved.hoursNotEaten : std::make_shared<save::HourList>();
    _unansweredCalls =
        saved.unansweredCalls ? saved.unansweredCalls : std::make_shared<save::MessageList>();
    _takingOver = false;
}

} // namespace weekwise::events
