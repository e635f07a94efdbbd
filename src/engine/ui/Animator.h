#pragma once

#include "engine/core/Component.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace weekwise::engine::ui {

class Tween;

// Named states made of tween groups, switched by triggers and float parameters: the
// "animation controller with triggers" of the screens ("Open", "Close", "Show", "Walk").
//
//   AddState("Open").Add(fade).Add(slide)   a state plays its tweens together; each starts
//                                            after its own Delay, and the state lasts until
//                                            the last one ends
//   AddTransition("Closed", "Open", "Open")  from a state (empty: any) to a state on a trigger
//   SetTrigger("Open")                       stays set until a transition uses it (or
//                                            ResetTrigger); a trigger that names a state and
//                                            has no transition goes straight to that state
//   SetFloat("Direction", -1)                parameters: a state's SpeedParameter multiplies
//                                            its speed; transitions may test them
//   Play("Anim", 0.85f / 1.67f); Speed = 0   jump to a normalised time, freeze there
//
// The tweens belong to the animator while it runs them: do not play them yourself, and keep
// them on the animator's object or below it, so they go when it does. Frame by
// frame at a fixed step h (Update):
//
//   frame    what happens
//   1        advance the current state by h x speed; if it reached its end (0 when running
//            backwards): apply the end exactly, fire OnFinished(state) once, and follow
//            the state's Next; then the first transition whose trigger is set and whose
//            test holds enters its state at time 0 (the trigger is used up); the current
//            state's tweens are applied at its time
//   2...     the same
class Animator : public Component {
public:
    struct State {
        std::string Name;
        std::vector<Tween*> Tweens;
        float Speed = 1;
        // A float parameter multiplying Speed (empty: none).
        std::string SpeedParameter;
        // Starts again at its end (no OnFinished).
        bool Loop = false;
        // Entered when this state finishes (empty: stays at its end).
        std::string Next;

        State& Add(Tween& tween) {
            Tweens.push_back(&tween);
            return *this;
        }
        // Seconds from the start to the end of the last tween.
        float Length() const;
    };

    struct Transition {
        std::string From; // empty: from any state
        std::string To;
        std::string Trigger; // empty: no trigger needed
        // A test of a float parameter (empty: none): Parameter > Value, or < when Less.
        std::string Parameter;
        float Value = 0;
        bool Less = false;
    };

    // The state of that name, made when missing. The first state added is the entry state,
    // entered in the first Update unless something else was played.
    State& AddState(std::string name);
    State* FindState(std::string_view name);
    void AddTransition(Transition transition);
    void AddTransition(std::string from, std::string to, std::string trigger) {
        Transition t;
        t.From = std::move(from);
        t.To = std::move(to);
        t.Trigger = std::move(trigger);
        AddTransition(std::move(t));
    }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // Enters `state` now at a normalised time (0: its start, 1: its end) and applies it.
    void Play(std::string_view state, float normalizedTime = 0);
    const std::string& CurrentState() const;
    // 0 at the start of the current state, 1 at its end (looping states wrap).
    float NormalizedTime() const;
    // True while the current state has not reached its end or loops, and the speed is not 0.
    bool IsPlaying() const;

    // Multiplies the speed of every state; negative plays backwards, 0 freezes.
    float Speed = 1;

    using FinishedCallback = std::function<void(const std::string& state)>;
    int OnFinished(FinishedCallback callback);
    void RemoveOnFinished(int id);

    // Animators that are playing in an engine: while any is, the window keeps drawing.
    static int PlayingCount(const class Engine& engine);

protected:
    void Update() override;

private:
    float StateSpeed(const State& s) const;
    void Enter(State& s, float time);
    void ApplyCurrent();
    bool Advance(float dt);
    void TakeTransition();
    bool Holds(const Transition& t) const;
    std::size_t IndexOf(const State& s) const;

    // The state a transition would enter now, and the trigger it uses up.
    struct Move {
        std::string to, trigger;
    };
    std::optional<Move> Pending() const;

    std::deque<State> states_; // a deque: AddState's references stay valid
    std::vector<Transition> transitions_;
    std::vector<std::string> triggers_;
    std::map<std::string, float, std::less<>> floats_;
    int current_ = -1;
    float time_ = 0;
    bool finished_ = false;
    struct Entry {
        int id;
        FinishedCallback fn;
    };
    std::vector<Entry> onFinished_;
    int nextId_ = 1;
};

} // namespace weekwise::engine::ui
