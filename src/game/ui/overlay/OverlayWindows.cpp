/*
 * Drives the overlay's fading panels, message banner, dark layer, platform button and badge
 * pop-up. Calls such as Show, Hide or Darken mainly set a state; the Update of the same component
 * then moves the widget's alpha towards it through Approach, in unscaled time. Since a fade needs
 * frames to run in, KeepFrames asks the UI for slightly more than its length. Panels marked
 * isWindow also share a queue in the game context: Show puts a panel last, Hide and OnDestroy take
 * it out, and a panel that is not last has a target alpha of zero.
 */
#include "game/ui/overlay/OverlayWindows.h"
#include "game/ui/overlay/PictureShower.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiSystem.h"
#include "game/context/GameContext.h"
#include "game/platform/BadgeController.h"
#include "game/platform/OZTLocalization.h"
#include "game/ui/overlay/OZTLocalizedText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace weekwise::overlay {

namespace {

// Moves `value` towards `target` by a step of a fade lasting `seconds`; true while moving.
bool Approach(float& value, float target, float seconds, float delta) {
    // The min and max below land on the target exactly, so this float comparison does end the
    // fade.
    if (value == target)
        return false;
    // For a 0.2 second fade and a frame of 0.05 seconds the step is 0.25, so going from 0 to 1
    // takes four frames. A duration of zero gives a step of 1, the whole alpha range at once.
    const float step = seconds > 0 ? delta / seconds : 1;
    value = value < target ? std::min(target, value + step) : std::max(target, value - step);
    // Also true for the step that arrives, so the caller still writes the final value.
    return true;
}

void KeepFrames(engine::Engine& engine, double seconds) {
    if (auto* ui = engine::ui::UiSystem::Of(engine))
        ui->RequestFrames(seconds);
}

// The windows showing, oldest first: the last one is on screen. Kept with the game's state,
// so every run (and every test) starts with none.
struct WindowQueue {
    std::vector<SimplePanel*> windows;
};

std::vector<SimplePanel*>& Windows() {
    return GameContext::Current().Get<WindowQueue>().windows;
}

// Does nothing for a panel that is not queued, so callers need not check first.
void Remove(SimplePanel* panel) {
    auto& windows = Windows();
    windows.erase(std::remove(windows.begin(), windows.end(), panel), windows.end());
}

} // namespace

// --- SimplePanel ---

SimplePanel* SimplePanel::TopWindow() {
    auto& windows = Windows();
    return windows.empty() ? nullptr : windows.back();
}

// A panel outside the queue is never covered, nor is a hidden window, whatever is on top.
bool SimplePanel::Covered() const {
    if (!isWindow || !showing)
        return false;
    const auto* top = TopWindow();
    return top && top != this;
}

// Takes back exactly the depth Show added. Without this a window shown again and again would climb
// a little higher each time.
void SimplePanel::Lower() {
    if (raised_ && widget_)
        widget_->AddDepthToTree(-raised_);
    raised_ = 0;
}

// The queue holds plain pointers, so a destroyed panel must leave it before anyone asks for the
// top window.
void SimplePanel::OnDestroy() {
    if (isWindow)
        Remove(this);
}

void SimplePanel::Awake() {
    widget_ = gameObject().GetComponent<engine::ui::Widget>();
    if (widget_ && !showing)
        widget_->SetAlpha(0);
}

void SimplePanel::Start() {
    if (!showing)
        SetContentActive(false);
}

// Switches the children and not the panel's own object, which has to stay active for Update to run
// the fades.
void SimplePanel::SetContentActive(bool on) {
    contentActive_ = on;
    for (const auto& child : gameObject().Children())
        child->SetActive(on);
}

void SimplePanel::Show() {
    // Remembered so that OnShow runs on the change from hidden to showing and not when a showing
    // window is merely brought to the top again.
    const bool was = showing;
    showing = true;
    // A window already on top is not raised twice. Any other one first gives up its old place and
    // its old raise, so the depth below is worked out from its laid-out value.
    if (isWindow && TopWindow() != this) {
        Remove(this);
        Lower();
        // Above everything it covers, their own layers and the dark layers between included.
        if (auto* below = TopWindow(); below && below->widget_ && widget_) {
            // If the covered window lies at 20 with layers up to 27 and this one at 5, the new
            // depth is max(5, 27 + 10) = 37 and raised_ becomes 32. Inactive widgets are asked for
            // too.
            int highest = below->widget_->Depth();
            for (auto* w : below->gameObject().GetComponentsInChildren<engine::ui::Widget>(true))
                highest = std::max(highest, w->Depth());
            const int depth = std::max(widget_->Depth(), highest + RaiseStep);
            raised_ = depth - widget_->Depth();
            if (raised_)
                widget_->AddDepthToTree(raised_);
            // Out of sight and out of reach at once: a touch in this frame is the new one's.
            below->SetContentActive(false);
            below->widget_->SetAlpha(0);
        }
        Windows().push_back(this);
    }
    if (!contentActive_)
        SetContentActive(true);
    KeepFrames(engine(), FadeSeconds + 0.1);
    if (!was)
        OnShow();
}

void SimplePanel::Hide() {
    showing = false;
    if (isWindow) {
        // Must be asked before Remove, after which this panel can no longer be on top. Hiding a
        // window from the middle of the queue leaves the one on screen as it is.
        const bool wasTop = TopWindow() == this;
        Remove(this);
        Lower();
        // The next one down comes back.
        if (auto* next = TopWindow(); wasTop && next && !next->contentActive_)
            next->SetContentActive(true);
    }
    KeepFrames(engine(), FadeSeconds + 0.1);
}

// Compares with the current target, so a covered or held panel counts as settled at alpha 0 though
// it is still showing.
bool SimplePanel::Settled() const {
    if (!widget_)
        return true;
    return widget_->Alpha() == TargetAlpha();
}

void SimplePanel::Update() {
    if (!widget_)
        return;
    float alpha = widget_->Alpha();
    if (Approach(alpha, TargetAlpha(), FadeSeconds, engine().time().UnscaledDeltaTime()))
        widget_->SetAlpha(alpha);
    // A hidden panel keeps its children until the fade reaches 0; a covered one loses them without
    // waiting for it.
    if (!showing && alpha == 0 && contentActive_)
        SetContentActive(false);
    else if (Covered() && contentActive_)
        SetContentActive(false);
}

// --- LoadingPanel ---

void LoadingPanel::Update() {
    SimplePanel::Update();
    if (!showing || !dots)
        return;
    elapsed_ += engine().time().UnscaledDeltaTime();
    // One more dot every third of a second, then back to one: at 0.5 seconds 1.5 truncates to 1
    // and gives two dots, at 1 second 3 % 3 is 0 and gives one.
    const int count = 1 + static_cast<int>(elapsed_ * 3) % 3;
    dots->SetText(std::string(static_cast<std::size_t>(count), '.'));
    if (caption) {
        // Uses the measured text and not the label's width. With the caption at x = 100, a text 60
        // wide and dots 20 wide, the text ends at 130 and the dots are placed at 142.
        const float right = caption->Position().x + caption->Lines().textSize.x / 2;
        dots->SetPosition(right + 2 + dots->Size().x / 2, caption->Position().y);
    }
    // The dots never settle, so each frame asks for the next half second while the panel shows.
    KeepFrames(engine(), 0.5);
}

// --- ErrorPanel ---

void ErrorPanel::Show(const std::string& message) {
    if (errorLabel)
        errorLabel->SetText(message);
    // This class's Show hides the inherited one by name, so the base call has to be qualified.
    SimplePanel::Show();
}

// --- OverlayFadeController ---

void OverlayFadeController::Awake() {
    widget_ = gameObject().GetComponent<engine::ui::Widget>();
    if (widget_)
        widget_->SetAlpha(0);
}

void OverlayFadeController::Darken() {
    dark_ = true;
    KeepFrames(engine(), FadeSeconds + 0.1);
}

void OverlayFadeController::Undarken() {
    dark_ = false;
    KeepFrames(engine(), FadeSeconds + 0.1);
}

void OverlayFadeController::Update() {
    if (!searched_) {
        // Set before the search, so a scene without that layer is not searched again in each
        // frame.
        searched_ = true;
        if (auto* found = engine().Find("ZentrioFade"))
            gameFade_ = found->GetComponent<engine::ui::Widget>();
    }
    const float delta = engine().time().UnscaledDeltaTime();
    const float target = dark_ ? DarkAlpha : 0.0f;
    if (widget_) {
        float a = widget_->Alpha();
        // The alpha travels just 0 to 0.5 here, so the duration is stretched to 0.2 / 0.5 = 0.4
        // seconds per unit. Both layers thus finish together after 0.2 seconds.
        if (Approach(a, target, FadeSeconds / DarkAlpha, delta))
            widget_->SetAlpha(a);
    }
    if (gameFade_) {
        float a = gameFade_->Alpha();
        if (Approach(a, dark_ ? 1.0f : 0.0f, FadeSeconds, delta))
            gameFade_->SetAlpha(a);
    }
}

// --- BannerCover ---

bool BannerCover::AnyShown(const engine::Engine& engine) {
    for (auto* cover : engine.FindComponents<BannerCover>()) {
        auto* widget = cover->gameObject().GetComponent<engine::ui::Widget>();
        // A cover without a widget has no alpha to read and counts as shown.
        if (!widget || widget->Alpha() > 0)
            return true;
    }
    return false;
}

// --- ZTMessageBanner ---

void ZTMessageBanner::Update() {
    // Worked out before the base Update, which reads it through Held(), so the fade starts in this
    // frame. No Show or Hide happens on such a change, hence the separate request for frames.
    const bool held = showing && BannerCover::AnyShown(engine());
    if (held != held_) {
        held_ = held;
        KeepFrames(engine(), FadeSeconds + 0.1);
    }
    SimplePanel::Update();
}

void ZTMessageBanner::ShowMessage(const std::string& mainTextKey, const std::string& subTextKey,
                                  bool autoHide, bool useKeyForSub) {
    if (mainText)
        mainText->SetKey(mainTextKey);
    // With useKeyForSub false the string, a player's name for instance, goes to the label as it
    // stands instead of being looked up.
    if (subText) {
        subText->suppress = !useKeyForSub;
        if (useKeyForSub) {
            subText->SetKey(subTextKey);
        } else if (auto* label = subText->gameObject().GetComponent<engine::ui::Label>()) {
            subText->key = subTextKey;
            label->SetText(subTextKey);
        }
    }
    Show();
    // The previous message's timer must end here, or it would hide the new message too early. An
    // id of 0 means that no timer runs.
    if (hideRoutine_)
        StopRoutine(hideRoutine_);
    hideRoutine_ = autoHide ? StartRoutine(HideLater(showTime)) : 0;
}

engine::Routine ZTMessageBanner::HideLater(double seconds) {
    co_await engine::Wait::RealSeconds(seconds);
    // Forgotten before hiding, so that a later ShowMessage does not try to stop a finished
    // routine.
    hideRoutine_ = 0;
    Hide();
}

// --- ZentrioButton ---

void ZentrioButton::Awake() {
    widget_ = gameObject().GetComponent<engine::ui::Widget>();
    if (widget_) {
        widget_->SetAlpha(0);
        // The same scale Update computes for factor 0, so the first appearance starts without a
        // jump.
        widget_->SetScale(0.6f);
    }
}

void ZentrioButton::SetTouchable(bool on) {
    if (button)
        button->SetInteractable(on);
}

void ZentrioButton::ShowInitials() {
    initialsTarget_ = 1;
    KeepFrames(engine(), AnimationSeconds + 0.1);
}

void ZentrioButton::HideInitials() {
    initialsTarget_ = 0;
    KeepFrames(engine(), AnimationSeconds + 0.1);
}

void ZentrioButton::PlayAppearAnimation() {
    // Repeated calls do not restart the animation, but touch is switched on either way, since it
    // can have been turned off separately.
    if (!visible) {
        animation_ = "LoginButtonAppear";
        target_ = 1;
        KeepFrames(engine(), AnimationSeconds + 0.1);
    }
    visible = true;
    SetTouchable(true);
}

void ZentrioButton::PlayDisappearAnimation() {
    if (visible) {
        animation_ = "LoginButtonDisappear";
        target_ = 0;
        HideInitials();
        KeepFrames(engine(), AnimationSeconds + 0.1);
    }
    visible = false;
    SetTouchable(false);
}

void ZentrioButton::Update() {
    const float delta = engine().time().UnscaledDeltaTime();
    if (widget_ && Approach(factor_, target_, AnimationSeconds, delta)) {
        widget_->SetAlpha(factor_);
        // A small overshoot on the way in.
        const float grow = target_ > 0 ? 0.6f + 0.4f * factor_ + 0.12f * std::sin(factor_ * 3.14159f)
                                        : 0.6f + 0.4f * factor_;
        // Halfway in, the scale is 0.6 + 0.2 + 0.12 = 0.92, against 0.8 halfway out. The sine term
        // fades to nothing at both ends, so the button rests at about 1.
        widget_->SetScale(grow);
    }
    if (initialsBadge && Approach(initialsAlpha_, initialsTarget_, AnimationSeconds, delta))
        initialsBadge->SetAlpha(initialsAlpha_);
}

// --- ZTBadgePopup ---

void ZTBadgePopup::ShowBadge(std::shared_ptr<platform::Badge> badge, bool offline) {
    badge_ = std::move(badge);
    offline_ = offline;
    // A null badge replaces the stored one but does not open the pop-up.
    if (!badge_)
        return;
    auto* texts = platform::OZTLocalizationManager::Instance();
    const bool spanish = texts && texts->GameLanguage() == platform::Language::SPANISH;
    if (title)
        title->SetText(spanish ? badge_->title_sp : badge_->title);
    if (description)
        description->SetText(spanish ? badge_->desc_sp : badge_->desc);
    // Decoded off the frame, the whole picture centred in its box.
    if (image)
        ShowerOf(*image).Show(badge_->image);
    Show();
}

void ZTBadgePopup::ContinueButton_OnTap() {
    // Confirmed before the pointer is dropped. An offline badge is not reported as viewed. Hiding
    // the pop-up is left to others, as nothing here does it.
    if (badge_ && !offline_)
        platform::BadgeController::ConfirmedViewedBadge(badge_);
    badge_.reset();
    if (onContinue)
        onContinue();
}

} // namespace weekwise::overlay
