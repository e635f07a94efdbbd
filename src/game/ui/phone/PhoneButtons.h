#pragma once

#include "engine/core/Component.h"
#include "game/content/Dialogs.h"

namespace weekwise::engine::ui {
class Button;
class Label;
} // namespace weekwise::engine::ui

namespace weekwise::ui {

class PhoneWindow;

// The small buttons around the phone. Each takes the button of its own object; a button that
// opens the phone locks itself until the phone is put down.

// Opens the phone on its home screen.
class LaunchPhoneButton : public engine::Component {
public:
    void OnClick();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::ui::Button* _button = nullptr;
};

// Starts a conversation (a contact on the home screen).
class CellPhoneDialogButton : public engine::Component {
public:
    content::DialogPtr FallbackDialog;
    void OnClick_Button();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::ui::Button* _button = nullptr;
};

// Puts the phone down.
class PutDownPhone : public engine::Component {
public:
    PhoneWindow* Phone = nullptr;
    void OnClick();

protected:
    void Awake() override;
};

class PhoneAction;

// The conversation's back arrow: shown while there is an earlier line of this conversation
// to go back to, and goes back to it.
class PhoneBackButton : public engine::Component {
public:
    PhoneAction* Screen = nullptr;
    void OnClick();

protected:
    void Awake() override;
    void Update() override;
};

// The missed-calls badge ("Notification_Icon"): the scheduler shows it (alpha 1) while calls
// wait unanswered, and it counts them. A tap with one missed call opens the phone on it; with
// more it opens a dialog in the window whose CHECK MESSAGES button lists them. While it is
// hidden it takes no touches.
class MissedCallsButton : public engine::Component {
public:
    static constexpr const char* NAME = "Notification_Icon";
    engine::ui::Label* Count = nullptr;
    void OnClick();
    // The dialog a tap opens, made on the spot.
    static content::DialogPtr MissedCallsDialog();

protected:
    void Awake() override;
    void Update() override;

private:
    engine::ui::Button* _button = nullptr;
    bool _shown = true;
};

// Unlocks every button the phone's buttons locked (the push buttons' UnLockAll).
void UnlockPhoneButtons();

} // namespace weekwise::ui
