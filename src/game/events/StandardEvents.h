#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/content/ActionData.h"
#include "game/content/Dialogs.h"
#include "game/content/ScheduledEvent.h"
#include "game/save/SaveRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace weekwise::events {

using OfferPtr = std::shared_ptr<content::PreActionScheduleEvent>;
using CallPtr = std::shared_ptr<content::PhoneCallData>;

// The event scheduler: makes the week's offers, keeps the schedule of accepted calendar events,
// opens and closes each occurrence, fires the consequences of a missed one, rings the content's
// calls, keeps the missed calls, watches hunger and tiredness, and runs the nightly reset.
//
// One scheduler lives for the whole run and survives scene loads; a second one removes its own
// object. Its lists are filled from the four content arrays by BuildEvents.
//
// What a frame sees (only while the world is initialised):
//
//   every frame       0:00 to 0:10 inclusive: every non-permanent flag removed
//                     exactly 20:00: "Slept" removed
//   every 10th frame  one check, in this order:
//                     1. the last due offer in the list is made (one per check)
//                     2. the first scheduled event inside today's window starts (one per check)
//                     3. running occurrences end: done (TriggerName true), the night took their
//                        flag, or a consequence ends them (one for good empties every list)
//                     4. the last call whose two conditions hold rings (one per check)
//                     5. 1860 minutes without sleep, 1140 without food: their events queue
//
// The filling routine waits a frame at a time for the top bar. A load fills from the content at
// once and takes the saved lists over one second later. After every scene load the
// notification icon is refreshed one second later.
class StandardEvents : public engine::Component {
public:
    static StandardEvents* instance();
    // Fills the world's hooks (cooldown resets, ResetEvents, ClearMessages) and the trigger
    // list of the expression language. Called once per game context.
    static void Install();
    // The game's scheduler: a root object "Standard Events" that survives every scene load,
    // with the four content arrays taken from the content set's StandardEventsContent record
    // (without one they stay empty, and a warning is logged). The one already there when
    // there is one.
    static StandardEvents& Create();

    // --- content: set on the scheduler's object with the content set ---
    std::vector<content::ScheduledEventPtr> initialScheduledEvents;
    std::vector<OfferPtr> initialPreActionScheduleEvents;
    std::vector<CallPtr> initialCalls;
    std::vector<CallPtr> tutorialCalls;

    // --- filling ---
    // Starts the filling routine (when the object is active): waits for the top bar, then
    // fills the lists from the content arrays.
    void BuildEvents();
    // New empty schedule, offers and active list, then filled as BuildEvents does.
    void ResetEvents();
    // Empties the missed-call list (a new game).
    void ClearMessages();

    // --- saving: the lists through their savers; the missed calls and hours themselves ---
    save::StandardEventsSave SaveState() const;
    // Empties the lists and fills them from the content again; one second later the saved
    // schedule, offers and occurrences replace them, with the saved missed calls and hours.
    void LoadState(const save::StandardEventsSave& saved);

    // Clears every ScheduleDay's start mark, adds it unless already scheduled, and puts it on
    // the calendar when it shows there.
    void AddEventToSchedule(const content::ScheduledEventPtr& e);

    // The TriggerName of every running occurrence, in order.
    std::vector<std::string> GetAllAvailableTriggers() const;

    void ResetEatCooldown();
    void ResetSleepCooldown();

    // --- missed calls ---
    // Lists the call (with the offer it came with, if any) unless an equal entry is there, and
    // shows the notification icon.
    void AddToMessages(const CallPtr& phoneCall, const OfferPtr& preAction);
    // Strikes the first entry whose call dialog has the same title text; hides the icon when
    // none is left.
    void RemoveMessage(const content::DialogPtr& phoneCall);
    save::MessageList& GetMessages() { return *_unansweredCalls; }

    // --- what it holds (for the calendar, the save and tests) ---
    const std::vector<content::ScheduledEventPtr>& ScheduledEvents() const {
        return _scheduledEventsQueue;
    }
    const std::vector<OfferPtr>& Offers() const { return _triggerActions; }
    const std::vector<content::ScheduledEventPtr>& ActiveEvents() const { return _activeEvents; }
    const std::vector<CallPtr>& Calls() const { return _phoneCalls; }
    const save::HourList& HoursNotEaten() const { return *hoursNotEaten; }
    const content::EventPtr& NoSleepEvent() const { return noSleepEvent; }
    const content::EventPtr& NoEatEvent() const { return noEatEvent; }

protected:
    void Awake() override;
    void Update() override;

private:
    friend class SceneMarker;
    void StartFill();
    engine::Routine Fill();
    engine::Routine TakeOverSaved(save::StandardEventsSave saved);
    engine::Routine RefreshIconAfterLoad();
    void WatchSceneLoads();
    void SetIconAlpha(float alpha);
    void RunChecks();
    void MakeOffer();
    void StartOccurrence();
    void EndOccurrences();
    void RingCall();
    void CheckHungerAndTiredness();

    int _frameCount = 0;
    std::vector<content::ScheduledEventPtr> _scheduledEventsQueue;
    std::vector<OfferPtr> _triggerActions;
    std::vector<content::ScheduledEventPtr> _activeEvents;
    std::shared_ptr<save::MessageList> _unansweredCalls = std::make_shared<save::MessageList>();
    std::vector<CallPtr> _phoneCalls;
    content::EventPtr noSleepEvent;
    content::EventPtr noEatEvent;
    std::shared_ptr<save::HourList> hoursNotEaten = std::make_shared<save::HourList>();
    // A scene object that goes with every scene load, so the scheduler notices the load.
    bool _sceneMarked = false;
    bool _filling = false; // a filling routine waits for the top bar or runs
    // A loaded day is being taken over: its calendar came with the save, sharing each entry's
    // days with the saved event, and the filling leaves it alone.
    bool _takingOver = false;
};

} // namespace weekwise::events
