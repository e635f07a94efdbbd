/*
 * Runs a state machine in which each state holds tweens placed on a shared clock, time_. Update
 * enters the first state or advances the clock, then takes at most one pending transition and
 * samples the tweens of whichever state is now current. A state that ends without looping calls
 * the finished callbacks and may pass on to its Next. Triggers and floats set from outside decide
 * the transitions, and a taken trigger is cleared.
 */
#include "engine/ui/Animator.h"

#include "engine/core/Engine.h"
#include "engine/ui/Tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace weekwise::engine::ui {

namespace {
// Float steps of 1/60 s can land a hair short of the end: within this is the end.
constexpr float Eps = 1e-5f;
} // namespace

// The latest end among the tweens, before any speed is applied: delay 0.5 with duration 1 beside
// delay 0 with duration 1.2 gives 1.5. A state without tweens has length 0.
float Animator::State::Length() const {
    float end = 0;
    for (const Tween* t : Tweens)
        end = std::max(end, t->Delay + t->Duration);
    return end;
}

// --- building ---

Animator::State& Animator::AddState(std::string name) {
    // An existing state is returned as it stands, which keeps names unique for FindState.
    if (State* s = FindState(name))
        return *s;
    states_.push_back(State{});
    states_.back().Name = std::move(name);
    return states_.back();
}

Animator::State* Animator::FindState(std::string_view name) {
    for (State& s : states_)
        if (s.Name == name)
            return &s;
    return nullptr;
}

void Animator::AddTransition(Transition transition) {
    transitions_.push_back(std::move(transition));
}

// Compares addresses, so the argument must be an element of states_ and not a copy.
std::size_t Animator::IndexOf(const State& s) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (&states_[i] == &s)
            return i;
    assert(false && "not a state of this animator");
    return 0;
}

// --- parameters ---

void Animator::SetTrigger(std::string_view name) {
    if (!IsTriggerSet(name))
        triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase(triggers_, name);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::SetFloat(std::string_view name, float value) {
    auto it = floats_.find(name);
    if (it == floats_.end())
        floats_.emplace(std::string(name), value);
    else
        it->second = value;
}

float Animator::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}

// --- playing ---

void Animator::Play(std::string_view state, float normalizedTime) {
    State* s = FindState(state);
    assert(s && "no state of that name");
    if (!s)
        return;
    // The position is a share of the length: 0.25 in a 2 s state starts at 0.5 s. The pose is
    // applied at once, without waiting for Update.
    Enter(*s, std::clamp(normalizedTime, 0.f, 1.f) * s->Length());
    ApplyCurrent();
}

const std::string& Animator::CurrentState() const {
    static const std::string none;
    return current_ < 0 ? none : states_[static_cast<std::size_t>(current_)].Name;
}

float Animator::NormalizedTime() const {
    if (current_ < 0)
        return 0;
    const float length = states_[static_cast<std::size_t>(current_)].Length();
    return length > 0 ? time_ / length : 1;
}

bool Animator::IsPlaying() const {
    if (current_ < 0)
        return false;
    const State& s = states_[static_cast<std::size_t>(current_)];
    return !finished_ && StateSpeed(s) != 0;
}

float Animator::StateSpeed(const State& s) const {
    // A named parameter that was never set reads as 0 and so holds the state still.
    const float param = s.SpeedParameter.empty() ? 1.f : GetFloat(s.SpeedParameter);
    return Speed * s.Speed * param;
}

void Animator::Enter(State& s, float time) {
    current_ = static_cast<int>(IndexOf(s));
    time_ = time;
    finished_ = false;
}

void Animator::ApplyCurrent() {
    if (current_ < 0)
        return;
    for (Tween* t : states_[static_cast<std::size_t>(current_)].Tweens) {
        // With delay 0.5 and duration 2, time 1.5 gives 0.5. The result is not clamped here and is
        // negative before the delay. A tween of no duration jumps from 0 to 1 at its delay, which
        // avoids dividing by zero.
        const float local = t->Duration > 0 ? (time_ - t->Delay) / t->Duration
                                             : (time_ >= t->Delay ? 1.f : 0.f);
        t->Sample(local);
    }
}

// Needs a current state. True only for the step in which a state that does not loop reaches its
// end.
bool Animator::Advance(float dt) {
    State& s = states_[static_cast<std::size_t>(current_)];
    const float v = StateSpeed(s);
    if (finished_ || v == 0)
        return false;
    const float length = s.Length();
    time_ += dt * v;
    if (s.Loop) {
        // fmod keeps the sign of its input, so a backward loop needs the added length: -0.3 in a
        // length of 2 becomes 1.7. The outer fmod folds forward times back, 2.5 to 0.5.
        time_ = length > 0 ? std::fmod(std::fmod(time_, length) + length, length) : 0;
        return false;
    }
    const bool ended = v > 0 ? time_ >= length - Eps : time_ <= Eps;
    if (!ended)
        return false;
    time_ = v > 0 ? length : 0;
    // The end pose and finished_ are set before the callbacks, so they see the finished state and
    // a Play from one of them is not overwritten.
    ApplyCurrent();
    finished_ = true;
    // Names and callbacks are copied because a callback may change the lists they come from. One
    // removed during this round is still called in it.
    const std::string name = s.Name;
    const std::string next = s.Next;
    const auto callbacks = onFinished_;
    for (const auto& c : callbacks)
        c.fn(name);
    // Next is followed only if no callback moved on; Play clears finished_ even when it restarts
    // the same state.
    if (!next.empty() && CurrentState() == name && finished_)
        if (State* n = FindState(next))
            Enter(*n, StateSpeed(*n) < 0 ? n->Length() : 0);
    return true;
}

bool Animator::Holds(const Transition& t) const {
    if (!t.From.empty() && t.From != CurrentState())
        return false;
    if (!t.Trigger.empty() && !IsTriggerSet(t.Trigger))
        return false;
    if (t.Trigger.empty() && t.To == CurrentState())
        return false; // a condition alone does not restart the state it leads to
    if (!t.Parameter.empty()) {
        const float v = GetFloat(t.Parameter);
        // Both comparisons are strict, so a parameter equal to Value satisfies neither direction.
        if (t.Less ? !(v < t.Value) : !(v > t.Value))
            return false;
    }
    return true;
}

// Transitions are tried in the order they were added, and the first that holds wins.
std::optional<Animator::Move> Animator::Pending() const {
    for (const Transition& t : transitions_)
        if (Holds(t))
            return Move{t.To, t.Trigger};
    // A trigger named after a state, with no transition of its own, goes to that state.
    for (const std::string& name : triggers_) {
        // A trigger named by any transition counts as claimed, even if that transition cannot fire
        // from the current state; it then waits instead of jumping.
        const bool claimed = std::any_of(transitions_.begin(), transitions_.end(),
                                         [&](const Transition& t) { return t.Trigger == name; });
        const bool isState = std::any_of(states_.begin(), states_.end(),
                                         [&](const State& s) { return s.Name == name; });
        if (!claimed && isState)
            return Move{name, name};
    }
    return std::nullopt;
}

void Animator::TakeTransition() {
    const auto move = Pending();
    if (!move)
        return;
    // Cleared even if the target state does not exist, so the same move is not tried again on each
    // Update.
    if (!move->trigger.empty())
        ResetTrigger(move->trigger);
    if (State* s = FindState(move->to))
        Enter(*s, StateSpeed(*s) < 0 ? s->Length() : 0);
}

void Animator::Update() {
    if (states_.empty())
        return;
    if (current_ < 0)
        Enter(states_.front(), 0);
    else
        Advance(engine().time().DeltaTime());
    // Transitions come after the clock step, so a state can end and be left in one Update;
    // sampling last shows only the state finally chosen.
    TakeTransition();
    ApplyCurrent();
}

int Animator::OnFinished(FinishedCallback callback) {
    onFinished_.push_back({nextId_, std::move(callback)});
    return nextId_++;
}

void Animator::RemoveOnFinished(int id) {
    std::erase_if(onFinished_, [id](const Entry& e) { return e.id == id; });
}

int Animator::PlayingCount(const Engine& engine) {
    int n = 0;
    for (const Animator* a : engine.FindComponents<Animator>())
        if (a->IsActiveAndEnabled() && !a->states_.empty() &&
            (a->current_ < 0 || a->IsPlaying() || a->Pending()))
            ++n;
    return n;
}

} // namespace weekwise::engine::ui
