/*
 * Lists the fields of the action records for a visitor, evaluates their expressions on demand, and
 * settles which action is performed when a record is chosen. Derived kinds call their base's
 * Describe first, so inherited fields come along. A caller asks GetData for the action to perform:
 * a plain action answers itself, while the random and fall-through kinds pick another. Offers take
 * a separate path, where CheckTriggered tells whether one is due and TriggerEvent hands it to a
 * hook. RandomAction keeps state between GetData calls, so it should be asked once per
 * performance.
 */
#include "game/content/ActionData.h"

#include "engine/core/Log.h"
#include "game/content/ContentHooks.h"
#include "game/content/Dialogs.h"
#include "game/content/Enums.h"
#include "game/content/Evaluate.h"
#include "game/content/ScheduledEvent.h"
#include "game/context/GameContext.h"
#include "game/world/TheWorld.h"

#include <algorithm>

namespace weekwise::content {

namespace {

// Only an absent expression gives "Missing"; one that evaluates to no text passes its empty
// optional through, so callers can tell the two apart.
std::optional<std::string> TextOrMissing(const ExprPtr& e) {
    if (!e)
        return std::string("Missing");
    return EvalText(e);
}

} // namespace

// --- ActionData ---

void Describe(FieldVisitor& v, world::StatChangeData& change) {
    v.Enum("Type", MakeEnum(change.Type));
    v.Integer("Amount", change.Amount);
}

void ActionData::Describe(FieldVisitor& v) {
    auto describeChange = [](FieldVisitor& fv, world::StatChangeData& c) {
        // The qualified name is needed: inside this member function a plain Describe would find
        // ActionData::Describe, which hides the free overload.
        content::Describe(fv, c);
    };
    // The ExprUse must match how the field is evaluated, as DurationParsed asks for a span and
    // CostParsed for money, because the content check tests each expression against it.
    v.Expr("InProgressTitle", InProgressTitle, ExprUse::Text);
    v.Expr("InProgressSubtitle", InProgressSubtitle, ExprUse::Text);
    v.Text("InProgressContentName", InProgressContentName);
    v.Expr("Duration", Duration, ExprUse::Span);
    v.Expr("Cost", Cost, ExprUse::Money);
    v.Flag("DoTeaser", DoTeaser);
    v.List("StatChanges", MakeEmbeddedList(StatChanges, describeChange));
    v.List("TeaserStatChanges", MakeEmbeddedList(TeaserStatChanges, describeChange));
    v.List("LeftEarlyStatChanges", MakeEmbeddedList(LeftEarlyStatChanges, describeChange));
    v.Expr("FinishedTitle", FinishedTitle, ExprUse::Text);
    v.Expr("FinishedSubtitle", FinishedSubtitle, ExprUse::Text);
    // The content check picks this field out by its name string to learn which states actions set,
    // so both spellings must stay equal.
    v.Text("FinishedFlagToSet", FinishedFlagToSet);
    v.Text("FinishedContentName", FinishedContentName);
    v.Flag("BadResult", BadResult);
    v.Expr("RandomEventPredicate", RandomEventPredicate, ExprUse::Truth);
    v.Ref("RandomEvent", MakeRef(RandomEvent));
    v.Text("Details", Details);
    v.Expr("CoolDown", CoolDown, ExprUse::Span);
    v.Expr("CooldownTitle", CooldownTitle, ExprUse::Text);
    v.Flag("isMinigameAction", isMinigameAction);
    v.Flag("triggersConversation", triggersConversation);
    v.Expr("triggerConversationDay", triggerConversationDay, ExprUse::Raw);
    v.Ref("ConversationToTrigger", MakeRef(ConversationToTrigger));
    v.Number("randomEventProb", randomEventProb);
}

std::optional<std::string> ActionData::InProgressTitleParsed() const {
    return TextOrMissing(InProgressTitle);
}
std::optional<std::string> ActionData::InProgressSubtitleParsed() const {
    return TextOrMissing(InProgressSubtitle);
}
std::optional<std::string> ActionData::FinishedTitleParsed() const {
    return TextOrMissing(FinishedTitle);
}
std::optional<std::string> ActionData::FinishedSubtitleParsed() const {
    return TextOrMissing(FinishedSubtitle);
}
world::ClockSpan ActionData::DurationParsed() const {
    return EvalSpan(Duration);
}
world::Transaction ActionData::CostParsed() const {
    return EvalMoney(Cost);
}

ActionPtr ActionData::GetData() {
    return Self();
}

// The record must already be owned by a shared_ptr, so this cannot be called from a constructor;
// shared_from_this would throw std::bad_weak_ptr.
ActionPtr ActionData::Self() {
    return std::static_pointer_cast<ActionData>(shared_from_this());
}

// --- the kinds ---

void EventData::Describe(FieldVisitor& v) {
    ActionData::Describe(v);
    v.Expr("Predicate", Predicate, ExprUse::Truth);
    v.Flag("DuringTravel", DuringTravel);
    v.Enum("TravelType", MakeEnum(TravelType));
    v.Ref("Action", MakeRef(Action));
}

void PhoneCallData::Describe(FieldVisitor& v) {
    EventData::Describe(v);
    v.Ref("PhoneCall", MakeRef(PhoneCall));
    v.Expr("DayExpression", DayExpression, ExprUse::Truth);
}

void TextMessageData::Describe(FieldVisitor& v) {
    ActionData::Describe(v);
    v.Text("Name", Name);
}

void PreActionScheduleEvent::Describe(FieldVisitor& v) {
    ActionData::Describe(v);
    v.Expr("Predicate", Predicate, ExprUse::Truth);
    v.Expr("DayOfWeek", DayOfWeek, ExprUse::Truth);
    v.Expr("TriggerTime", TriggerTime, ExprUse::Time);
    v.Ref("SignUpForEvent", MakeRef(SignUpForEvent));
    v.Ref("SignUpForEventCall", MakeRef(SignUpForEventCall));
    v.Ref("Event", MakeRef(Event));
    v.Ref("NoConsequence", SavedById(MakeRef(NoConsequence), HolderKind::Events));
    v.Flag("isBasedOnCall", isBasedOnCall);
}

// Keeps no record of an earlier trigger: it answers true at each call while the conditions hold,
// including at exactly the trigger time.
bool PreActionScheduleEvent::CheckTriggered() const {
    if (!EvalTruth(DayOfWeek))
        return false;
    return world::TheWorld::Now().SpecialSubtract(EvalTime(TriggerTime)) >= 0;
}

// The hook receives a shared pointer to this offer, so it can keep the offer alive until the
// player answers. An unset hook leaves only a log line.
void PreActionScheduleEvent::TriggerEvent() {
    auto& hooks = ContentHooks::Current();
    auto self = std::static_pointer_cast<PreActionScheduleEvent>(shared_from_this());
    if (isBasedOnCall) {
        if (hooks.ShowYesOrNoChoicePhone)
            hooks.ShowYesOrNoChoicePhone(SignUpForEventCall, self);
        else
            engine::Log::Message("Offer call (no phone yet): " + Path());
    } else {
        if (hooks.ShowYesOrNoChoice)
            hooks.ShowYesOrNoChoice(SignUpForEvent, self);
        else
            engine::Log::Message("Offer dialog (no dialog window yet): " + Path());
    }
}

void RandomAction::Describe(FieldVisitor& v) {
    ActionData::Describe(v);
    v.List("Actions", MakeRefList(Actions));
    v.Ref("LastAction", MakeRef(LastAction));
}

// Each call draws from the pool, so even a call made just to look changes what comes next. With
// Actions A, B, A the pool becomes A, B; two calls give both in either order, and later calls give
// LastAction.
ActionPtr RandomAction::GetData() {
    // A separate flag, since an empty pool also means that all entries are used; testing emptiness
    // instead would refill it.
    if (!_actionsBuilt) {
        _actionsBuilt = true;
        // A set: an entry listed twice is still used once.
        for (const auto& action : Actions)
            if (std::find(_actions.begin(), _actions.end(), action) == _actions.end())
                _actions.push_back(action);
    }
    if (_actions.empty())
        return LastAction;
    auto& random = GameContext::Current().Engine().random();
    auto index = static_cast<std::size_t>(random.Range(0, static_cast<int>(_actions.size())));
    ActionPtr chosen = _actions[index];
    if (!chosen)
        return nullptr;
    _actions.erase(_actions.begin() + static_cast<std::ptrdiff_t>(index));
    return chosen;
}

void RandomAction::Unlink() {
    _actions.clear();
    ActionData::Unlink();
}

void Describe(FieldVisitor& v, PredicateActionPair& pair) {
    v.Expr("Predicate", pair.Predicate, ExprUse::Truth);
    v.Ref("Action", MakeRef(pair.Action));
}

void ActionFallThrough::Describe(FieldVisitor& v) {
    ActionData::Describe(v);
    v.List("Pairs", MakeEmbeddedList(Pairs, [](FieldVisitor& fv, PredicateActionPair& p) {
               content::Describe(fv, p);
           }));
    v.Ref("Default", MakeRef(Default));
}

// Predicates are tested afresh at each call, stopping at the first that holds: with results false,
// true, true the second pair's action is returned. A matching pair without an action answers null,
// and Default is not tried.
ActionPtr ActionFallThrough::GetData() {
    for (const auto& pair : Pairs)
        if (PresentAndTrue(pair.Predicate))
            return pair.Action;
    return Default;
}

} // namespace weekwise::content
