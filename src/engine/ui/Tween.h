#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Geometry.h"

#include <functional>
#include <vector>

namespace weekwise::engine::ui {

class Widget;

enum class Ease { Linear, EaseIn, EaseOut, EaseInOut, Back };

// A timed change of one widget property from `From` to `To` over `Duration` seconds of frame
// time (or real time with SetIgnoreTimeScale). PlayForward runs towards To, PlayReverse back
// towards From, each from wherever the tween stands now. Frame by frame at a fixed step h:
//
//   frame      factor (forward, linear)
//   Play...    unchanged (the value is applied at once at the current factor)
//   next       factor + h / Duration
//   ...        until it reaches 1 (or 0 in reverse); that frame applies the end value
//              exactly, stops the tween and then calls the on-finished callbacks
//
// A tween is on the object of the widget it moves (its own object's widget unless
// SetTarget says otherwise). Styles Loop and PingPong run until stopped.
class Tween : public Component {
public:
    enum class Style { Once, Loop, PingPong };

    float Duration = 0.3f;
    float Delay = 0;
    Ease Curve = Ease::Linear;
    Style Mode = Style::Once;

    void PlayForward();
    void PlayReverse();
    // Jumps to the start (factor 0) or the end (factor 1) without playing.
    void ResetToBeginning();
    void JumpToEnd();
    void Stop();
    // Applies the value at `factor` (0 to 1, before easing) without playing: how an Animator
    // drives the tweens of its states.
    void Sample(float factor);
    bool Playing() const { return playing_; }
    bool Forward() const { return forward_; }
    float Factor() const { return factor_; }

    using Callback = std::function<void()>;
    // Runs each time the tween finishes (Once style). Returns an id for RemoveOnFinished.
    int OnFinished(Callback callback);
    void RemoveOnFinished(int id);
    void SetIgnoreTimeScale(bool on) { realTime_ = on; }

    void SetTarget(Widget* widget) { target_ = widget; }
    Widget* Target() const;

    // Running tweens of an engine: while any plays, the window keeps drawing frames.
    static int PlayingCount(const class Engine& engine);

protected:
    void Update() override;
    void OnDestroy() override;
    // Sets the property for an eased factor in [0, 1] (may overshoot with Back).
    virtual void Apply(float eased) = 0;

private:
    void SetPlaying(bool on);
    void Finish();
    float Eased() const;

    Widget* target_ = nullptr;
    float factor_ = 0;
    float delayLeft_ = 0;
    bool playing_ = false;
    bool forward_ = true;
    bool realTime_ = false;
    struct Entry {
        int id;
        Callback fn;
    };
    std::vector<Entry> onFinished_;
    int nextId_ = 1;
};

class TweenAlpha : public Tween {
public:
    float From = 0, To = 1;
    TweenAlpha() = default;
    TweenAlpha(float from, float to, float duration) : From(from), To(to) { Duration = duration; }

protected:
    void Apply(float eased) override;
};

class TweenPosition : public Tween {
public:
    Vec2 From, To;
    TweenPosition() = default;
    TweenPosition(Vec2 from, Vec2 to, float duration) : From(from), To(to) { Duration = duration; }

protected:
    void Apply(float eased) override;
};

class TweenScale : public Tween {
public:
    Vec2 From{1, 1}, To{1, 1};
    TweenScale() = default;
    TweenScale(Vec2 from, Vec2 to, float duration) : From(from), To(to) { Duration = duration; }

protected:
    void Apply(float eased) override;
};

class TweenColor : public Tween {
public:
    Color From = Color::White(), To = Color::White();
    TweenColor() = default;
    TweenColor(Color from, Color to, float duration) : From(from), To(to) { Duration = duration; }

protected:
    void Apply(float eased) override;
};

} // namespace weekwise::engine::ui
