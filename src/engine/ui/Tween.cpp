/*
 * Moves a factor between 0 and 1 with frame time, bends it through an easing curve and passes the
 * result to Apply, which each subclass turns into one widget property. Starting a play sets the
 * direction and the delay, and Update then advances the factor until the tween ends or is stopped.
 * factor_ itself stays uneased, so a reversal midway starts from the same value without a jump.
 */
#include "engine/ui/Tween.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace weekwise::engine::ui {

namespace {
float EaseValue(Ease e, float t) {
    switch (e) {
    case Ease::Linear:
        return t;
    case Ease::EaseIn:
        return t * t;
    case Ease::EaseOut:
        return 1 - (1 - t) * (1 - t);
    case Ease::EaseInOut:
        return t * t * (3 - 2 * t);
    case Ease::Back: {
        // Overshoots by about 10 % before settling.
        constexpr float c1 = 1.70158f, c3 = c1 + 1;
        const float u = t - 1;
        // At t = 0.5, u is -0.5 and the result is about 1.09, already past the end; t = 0 gives 0
        // and t = 1 gives 1.
        return 1 + c3 * u * u * u + c1 * u * u;
    }
    }
    return t;
}
} // namespace

Widget* Tween::Target() const {
    return target_ ? target_ : gameObject().GetComponent<Widget>();
}

float Tween::Eased() const {
    return EaseValue(Curve, factor_);
}

void Tween::PlayForward() {
    forward_ = true;
    delayLeft_ = Delay;
    SetPlaying(true);
    Apply(Eased());
}

void Tween::PlayReverse() {
    forward_ = false;
    delayLeft_ = Delay;
    SetPlaying(true);
    Apply(Eased());
}

void Tween::ResetToBeginning() {
    factor_ = 0;
    Apply(Eased());
}

void Tween::JumpToEnd() {
    factor_ = 1;
    Apply(Eased());
}

void Tween::Sample(float factor) {
    factor_ = std::clamp(factor, 0.f, 1.f);
    Apply(Eased());
}

void Tween::Stop() {
    SetPlaying(false);
}

void Tween::SetPlaying(bool on) {
    playing_ = on;
}

int Tween::OnFinished(Callback callback) {
    onFinished_.push_back({nextId_, std::move(callback)});
    return nextId_++;
}

void Tween::RemoveOnFinished(int id) {
    std::erase_if(onFinished_, [id](const Entry& e) { return e.id == id; });
}

void Tween::Update() {
    if (!playing_)
        return;
    const Time& time = engine().time();
    float dt = realTime_ ? time.UnscaledDeltaTime() : time.DeltaTime();
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0)
            return;
        // The time past the delay goes into the motion: with 0.01 s left and a frame of 0.03 s,
        // the tween moves by 0.02 s.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    const float step = Duration > 0 ? dt / Duration : 1;
    factor_ += forward_ ? step : -step;
    // Float steps of 1/60 s can land a hair short of the end: within a millionth is the end.
    constexpr float eps = 1e-5f;
    const bool ended = forward_ ? factor_ >= 1 - eps : factor_ <= eps;
    if (!ended) {
        Apply(Eased());
        return;
    }
    switch (Mode) {
    case Style::Once:
        factor_ = forward_ ? 1 : 0;
        Apply(Eased());
        Finish();
        return;
    case Style::Loop:
        // A factor of 1.05 wraps to 0.05; the clamp below covers one accepted just short of the
        // end and frames longer than a cycle.
        factor_ = forward_ ? factor_ - 1 : factor_ + 1;
        factor_ = std::clamp(factor_, 0.f, 1.f);
        break;
    case Style::PingPong:
        // Reflects the excess at the end: 1.05 going forward becomes 0.95, and -0.05 in reverse
        // becomes 0.05.
        factor_ = std::clamp(forward_ ? 2 - factor_ : -factor_, 0.f, 1.f);
        forward_ = !forward_;
        break;
    }
    Apply(Eased());
}

void Tween::Finish() {
    // Cleared before the callbacks run, so that one of them can start the tween again.
    SetPlaying(false);
    // The copy lets a callback add or remove entries during the loop; one removed meanwhile is
    // still called this time.
    const auto callbacks = onFinished_;
    for (const auto& c : callbacks)
        if (c.fn)
            c.fn();
}

void Tween::OnDestroy() {
    playing_ = false;
}

int Tween::PlayingCount(const Engine& engine) {
    int n = 0;
    // A playing tween that is inactive or disabled is left out, so it does not keep frames coming.
    for (const Tween* t : engine.FindComponents<Tween>())
        n += t->playing_ && t->IsActiveAndEnabled();
    return n;
}

void TweenAlpha::Apply(float e) {
    if (Widget* w = Target())
        w->SetAlpha(Lerp(From, To, e));
}

void TweenPosition::Apply(float e) {
    if (Widget* w = Target())
        w->SetPosition(Lerp(From, To, e));
}

void TweenScale::Apply(float e) {
    if (Widget* w = Target())
        w->SetScale(Lerp(From, To, e));
}

void TweenColor::Apply(float e) {
    if (Widget* w = Target())
        w->SetColor({Lerp(From.r, To.r, e), Lerp(From.g, To.g, e), Lerp(From.b, To.b, e),
                     Lerp(From.a, To.a, e)});
}

} // namespace weekwise::engine::ui
