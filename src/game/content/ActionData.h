#pragma once

#include "game/content/Record.h"
#include "game/world/ClockSpan.h"
#include "game/world/ClockTime.h"
#include "game/world/Locations.h"
#include "game/world/Stats.h"
#include "game/world/Transaction.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace weekwise::content {

class ChoiceDialogData;
class ScheduledEvent;
class PhoneCallData;
class EventData;

// An action the player performs. Its kinds (below) differ in which action GetData answers.
// A record built at run time (activities build actions in code) starts with the same defaults
// as one loaded from content.
class ActionData : public Record {
public:
    static constexpr std::string_view KindName = "ActionData";
    std::string_view Kind() const override { return KindName; }
    void Describe(FieldVisitor& v) override;

    ExprPtr InProgressTitle;
    ExprPtr InProgressSubtitle;
    std::string InProgressContentName;
    ExprPtr Duration;
    ExprPtr Cost;
    bool DoTeaser = false;
    std::vector<world::StatChangeData> StatChanges;
    std::vector<world::StatChangeData> TeaserStatChanges;
    // A work action's consequence of leaving its shift early, on top of its own changes (which
    // then count for the part of the shift played only).
    std::vector<world::StatChangeData> LeftEarlyStatChanges;
    ExprPtr FinishedTitle;
    ExprPtr FinishedSubtitle;
    std::string FinishedFlagToSet;
    std::string FinishedContentName;
    bool BadResult = false;
    ExprPtr RandomEventPredicate;
    std::shared_ptr<ActionData> RandomEvent;
    std::string Details;
    ExprPtr CoolDown;
    // Run-time: when the action last started. -1000 lies before the week, so no cooldown
    // applies to an action never used.
    world::ClockTime lastUsedTime{-1000};
    ExprPtr CooldownTitle;
    bool isMinigameAction = false;
    bool triggersConversation = false;
    ExprPtr triggerConversationDay;
    std::shared_ptr<ChoiceDialogData> ConversationToTrigger;
    float randomEventProb = 0.1f;

    // The texts evaluated; "Missing" when the field holds no expression at all, no text when
    // an expression gives none.
    std::optional<std::string> InProgressTitleParsed() const;
    std::optional<std::string> InProgressSubtitleParsed() const;
    std::optional<std::string> FinishedTitleParsed() const;
    std::optional<std::string> FinishedSubtitleParsed() const;
    // Zero without an expression.
    world::ClockSpan DurationParsed() const;
    world::Transaction CostParsed() const;

    // The action to perform when this record is chosen: this one itself. Null for none.
    virtual std::shared_ptr<ActionData> GetData();

protected:
    std::shared_ptr<ActionData> Self();
};

using ActionPtr = std::shared_ptr<ActionData>;

// A happening that performs another action (GetData answers `Action`).
class EventData : public ActionData {
public:
    static constexpr std::string_view KindName = "EventData";
    std::string_view Kind() const override { return KindName; }
    void Describe(FieldVisitor& v) override;

    ExprPtr Predicate; // empty means always
    bool DuringTravel = false;
    world::TravelType TravelType = world::TravelType::Drive;
    ActionPtr Action;

    ActionPtr GetData() override { return Action; }
};

using EventPtr = std::shared_ptr<EventData>;

// An incoming call: answered through its dialog, never performed (GetData answers nothing).
class PhoneCallData : public EventData {
public:
    static constexpr std::string_view KindName = "PhoneCallData";
    std::string_view Kind() const override { return KindName; }
    void Describe(FieldVisitor& v) override;

    std::shared_ptr<ChoiceDialogData> PhoneCall;
    ExprPtr DayExpression;

    ActionPtr GetData() override { return nullptr; }
};

// An action delivered on the phone; performed as itself.
class TextMessageData : public ActionData {
public:
    static constexpr std::string_view KindName = "TextMessageData";
    std::string_view Kind() const override { return KindName; }
    void Describe(FieldVisitor& v) override;

    std::string Name;
};

// An offer, by dialog or by call, that puts `Event` on the schedule if accepted.
class PreActionScheduleEvent : public ActionData {
public:
    static constexpr std::string_view KindName = "PreActionScheduleEvent";
    std::string_view Kind() const override { return KindName; }
    void Describe(FieldVisitor& v) override;

    ExprPtr Predicate; // carried in saves; the offer does not test it
    ExprPtr DayOfWeek;
    ExprPtr TriggerTime;
    std::shared_ptr<ChoiceDialogData> SignUpForEvent;
    std::shared_ptr<PhoneCallData> SignUpForEventCall;
    std::shared_ptr<ScheduledEvent> Event;
    EventPtr NoConsequence;
    bool isBasedOnCall = false;
    world::ClockSpan _aliveTime; // carried in saves

    // Due when DayOfWeek holds and the time of day has reached TriggerTime's (until midnight).
    bool CheckTriggered() const;
    // Rings SignUpForEventCall, or opens SignUpForEvent, with this offer pending.
    void TriggerEvent();
};

// Performs each of its actions once, in random order, then LastAction from then on.
class RandomAction : public ActionData {
public:
    static constexpr std::string_view KindName = "RandomAction";
    std::string_view Kind() const override { return KindName; }
    void Describe(FieldVisitor& v) override;

    std::vector<ActionPtr> Actions;
    ActionPtr LastAction;
    // Run-time: the entries not yet used, in the order of Actions; built on first use.
    std::vector<ActionPtr> _actions;
    bool _actionsBuilt = false;

    ActionPtr GetData() override;
    void Unlink() override;
};

struct PredicateActionPair {
    ExprPtr Predicate;
    ActionPtr Action;
};

// Performs the action of the first pair whose predicate holds, else Default.
class ActionFallThrough : public ActionData {
public:
    static constexpr std::string_view KindName = "ActionFallThrough";
    std::string_view Kind() const override { return KindName; }
    void Describe(FieldVisitor& v) override;

    std::vector<PredicateActionPair> Pairs;
    ActionPtr Default;

    ActionPtr GetData() override;
};

void Describe(FieldVisitor& v, world::StatChangeData& change);
void Describe(FieldVisitor& v, PredicateActionPair& pair);

} // namespace weekwise::content
