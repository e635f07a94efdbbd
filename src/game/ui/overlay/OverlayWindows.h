#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <memory>
#include <string>

namespace weekwise::engine::ui {
class Button;
class Label;
class Texture;
} // namespace weekwise::engine::ui

namespace weekwise::platform {
struct Badge;
}

namespace weekwise::overlay {

class OZTLocalizedText;

// The small windows of the platform overlay. Each sits on the widget it shows; fades run on
// real time, so a paused game still shows its platform windows.

// A window that fades in and out as a whole. `showing` changes when the fade starts; a hidden
// window's children are switched off once it has faded out, so nothing in it takes a touch,
// the focus or the keyboard.
//
// The platform's windows (`isWindow`) queue: one is on screen at a time. The one shown last is
// on top, raised above every window it covers; the windows under it stay `showing` but are
// out of sight and take no touch, and the next one down comes back when the top one goes.
class SimplePanel : public engine::Component {
public:
    static constexpr float FadeSeconds = 0.2f;
    // Depth between a window and the one it covers: room for a card's own layers.
    static constexpr int RaiseStep = 10;

    bool showing = false;
    bool isWindow = false;
    void Show();
    void Hide();
    void Toggle() { showing ? Hide() : Show(); }
    // Faded in fully or out fully.
    bool Settled() const;
    // Queued under the window on top.
    bool Covered() const;
    // Showing and not covered.
    bool OnScreen() const { return showing && !Covered(); }
    // The window on top of the queue, or null.
    static SimplePanel* TopWindow();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    virtual void OnShow() {}
    // Kept out of sight for now though still showing (it comes back by itself).
    virtual bool Held() const { return false; }

private:
    float TargetAlpha() const { return showing && !Held() && !Covered() ? 1.0f : 0.0f; }
    void SetContentActive(bool on);
    void Lower();
    engine::ui::Widget* widget_ = nullptr;
    bool contentActive_ = true;
    int raised_ = 0; // depth added while on top of other windows
};

// A waiting indicator that blocks input while shown: its label's dots count up.
class LoadingPanel final : public SimplePanel {
public:
    engine::ui::Label* dots = nullptr;
    // A centred caption the dots follow, however long it is in the language shown.
    engine::ui::Label* caption = nullptr;

protected:
    void Update() override;

private:
    double elapsed_ = 0;
};

// An error text that blocks input while shown.
class ErrorPanel final : public SimplePanel {
public:
    engine::ui::Label* errorLabel = nullptr;
    void Show(const std::string& message);
};

// A darkening layer over the screen that blocks input while dark. It also darkens the game's
// own layer named "ZentrioFade" when a scene has one (found on first use).
class OverlayFadeController final : public engine::Component {
public:
    static constexpr float DarkAlpha = 0.5f;
    static constexpr float FadeSeconds = 0.2f;

    void Darken();
    void Undarken();
    bool Dark() const { return dark_; }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::ui::Widget* widget_ = nullptr;
    engine::ui::Widget* gameFade_ = nullptr;
    bool searched_ = false;
    bool dark_ = false;
};

// A layer of the game's own that the banner gives way to (a start screen panel's dim, the
// options screen): the banner cannot share the top edge with a panel that tall.
class BannerCover final : public engine::Component {
public:
    // One is on screen now, however faintly.
    static bool AnyShown(const engine::Engine& engine);
};

// The banner: a main text by key and a sub text by key or as it is. While a BannerCover shows,
// it fades out and keeps its message and its timer; it comes back when the cover is gone.
class ZTMessageBanner final : public SimplePanel {
public:
    float showTime = 4;
    OZTLocalizedText* mainText = nullptr;
    OZTLocalizedText* subText = nullptr;

    void ShowMessage(const std::string& mainTextKey, const std::string& subTextKey, bool autoHide,
                     bool useKeyForSub);

protected:
    void Update() override;
    bool Held() const override { return held_; }

private:
    bool held_ = false;
    engine::Routine HideLater(double seconds);
    engine::RoutineId hideRoutine_ = 0;
};

// The platform button, with the player's initials.
class ZentrioButton final : public engine::Component {
public:
    static constexpr float AnimationSeconds = 0.3f;

    engine::ui::Button* button = nullptr;
    engine::ui::Label* initials = nullptr;
    engine::ui::Widget* initialsBadge = nullptr;
    bool visible = false;

    void SetTouchable(bool on);
    void ShowInitials();
    void HideInitials();
    void PlayAppearAnimation();
    void PlayDisappearAnimation();
    // The animation that ran last ("LoginButtonAppear", "LoginButtonDisappear") and whether it
    // is still running.
    const std::string& LastAnimation() const { return animation_; }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::ui::Widget* widget_ = nullptr;
    std::string animation_;
    float factor_ = 0;  // 0 hidden .. 1 shown
    float target_ = 0;
    float initialsAlpha_ = 0, initialsTarget_ = 0;
};

// The badge pop-up: the picture, the title and the description in the shown language, and a
// continue button.
class ZTBadgePopup final : public SimplePanel {
public:
    engine::ui::Texture* image = nullptr;
    engine::ui::Label* title = nullptr;
    engine::ui::Label* description = nullptr;
    std::function<void()> onContinue;

    void ShowBadge(std::shared_ptr<platform::Badge> badge, bool offline);
    void ContinueButton_OnTap();
    const std::shared_ptr<platform::Badge>& Shown() const { return badge_; }
    bool Offline() const { return offline_; }

private:
    std::shared_ptr<platform::Badge> badge_;
    bool offline_ = false;
};

} // namespace weekwise::overlay
