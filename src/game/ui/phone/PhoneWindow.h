#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/content/ActionData.h"
#include "game/content/Dialogs.h"
#include "game/ui/dialogs/PhoneSeam.h"

namespace weekwise::ui {

class PhoneAction;
class PhoneScreen;

// The phone as a whole, on the phone's root object (which carries the main PhoneScreen): a
// home screen and a conversation screen, one of them up at a time. Showing is set from the
// moment it is opened until it is put down; while it is set, dialogs for the window wait.
//
// Opening (ShowHome, SetData): the clock is paused (not for an action's result) and Showing
// set. An open phone switches screens with a fade; a closed one puts the wanted screen up at
// once and then, in the show step, closes the top bar's panels, goes to (0, -50), waits
// 0.25 s and fades in.
class PhoneWindow : public engine::Component, public IPhone {
public:
    static constexpr const char* PHONE_WINDOW = "UI/PhoneWindow";

    PhoneScreen* HomeScreen = nullptr;
    PhoneAction* DataScreen = nullptr;

    // --- IPhone ---
    engine::Component& RoutineOwner() override { return *this; }
    bool Usable() const override { return IsActiveAndEnabled(); }
    bool Visible() const override;
    bool Showing() const override { return _showing; }
    void ShowHome() override;
    void SetData(const content::DialogPtr& data) override;
    void SetData(const content::ActionPtr& action) override;
    void SetShownData(const content::DialogPtr& data) override { _dataShown = data; }
    void Hide() override;
    void ForceClose() override;
    void ClearTexts() override;
    // A reply of type Back: from a past line back to the conversation as it stands.
    void Back() override;
    void SetYourResponse(const std::string& response) override;
    void Answered() override;
    void Ring(const content::DialogPtr& call) override;
    void PopulateMessages(const save::MessageList& messages) override;
    void HideMessages() override;

    PhoneScreen* UpScreen() const { return _upScreen; }
    const content::DialogPtr& DataShown() const { return _dataShown; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Open(PhoneScreen* wanted, bool pauseClock);
    engine::Routine ShowStep(PhoneScreen* screen);
    void PutDown();

    PhoneScreen* _mainScreen = nullptr;
    PhoneScreen* _upScreen = nullptr;
    content::DialogPtr _dataShown;
    bool _showing = false;
};

} // namespace weekwise::ui
