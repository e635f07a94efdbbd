#include "game/ui/dialogs/ChoiceButton.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/content/Evaluate.h"
#include "game/context/GameContext.h"
#include "game/ui/dialogs/DialogWindow.h"
#include "game/ui/dialogs/FunButton.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/world/TheWorld.h"
#include "game/world/clock/NonrelativistcTime.h"

#include <algorithm>

namespace weekwise::ui {

namespace eui = engine::ui;
using engine::Routine;
namespace Wait = engine::Wait;
using world::Locations;

namespace {
// Held by the game context and not by a button, so the ChoiceButtons share one record and it
// outlasts the button that was tapped.
struct ChoiceState {
    std::string lastIcon;
    content::DialogPtr lastDialog;
};

FunButton* PushButtonOf(engine::Component& c) {
    return c.gameObject().GetComponent<FunButton>();
}

// Without a FunButton, or without its inner button, nothing is hooked up. The handlers passed in
// below may therefore use _button unchecked: they are registered only when it exists.
void OnClick(FunButton* button, std::function<void()> act) {
    if (button && button->_button)
        button->_button->OnClick(std::move(act));
}
} // namespace

std::string& ChoiceButton::LastIcon() {
    return GameContext::Current().Get<ChoiceState>().lastIcon;
}

content::DialogPtr& ChoiceButton::LastDialog() {
    return GameContext::Current().Get<ChoiceState>().lastDialog;
}

// --- choices ---

void ChoiceButton::Awake() {
    _button = PushButtonOf(*this);
    OnClick(_button, [this] { OnClick_Button(); });
}

void ChoiceButton::SetData(const std::shared_ptr<content::ChoiceData>& choice) {
    if (!choice)
        return;
    _icon = choice->Icon;
    // A picture that is not there leaves the plain button (no placeholder over the place).
    const auto& resources = engine().resources();
    // An icon "cup" is looked for as pictures/cup.svg, then as pictures/cup.png; an empty name is
    // not looked up at all.
    const bool exists = !_icon.empty() && (!resources.Locate("pictures/" + _icon + ".svg").empty() ||
                                           !resources.Locate("pictures/" + _icon + ".png").empty());
    if (Icon && exists)
        Icon->SetPicture(_icon);
    else if (Icon)
        Icon->gameObject().SetActive(false);
    _dialogData = choice->DialogWindow;
    _predicate = choice->Predicate;
    if (!content::HoldsOrEmpty(_predicate))
        gameObject().SetActive(false);
}

// Leaves the removal to the FunButton's Pop; an object that has none is destroyed directly.
void ChoiceButton::PopOrDestroy() {
    if (_button)
        _button->Pop();
    else
        gameObject().Destroy();
}

void ChoiceButton::OnClick_Button() {
    if (!_dialogData)
        return;
    // Tested again here because AddChoice looks only once a second, so the predicate may have
    // failed since its last look. A stale button then goes away and opens nothing.
    if (content::HoldsOrEmpty(_predicate)) {
        // Recorded before ShowDialog, so that code running inside that call already finds this
        // choice in LastIcon and LastDialog.
        LastIcon() = _icon;
        LastDialog() = _dialogData;
        if (_button)
            _button->Lock();
        StateActions::ShowDialog(_dialogData);
    } else {
        PopOrDestroy();
    }
}

void ChoiceButton::Pop() {
    if (_button)
        _button->Pop();
}

// The tap's predicate test without the opening; a button that has no dialog is left alone.
void ChoiceButton::UpdateButtonStatus() {
    if (_dialogData && !content::HoldsOrEmpty(_predicate))
        PopOrDestroy();
}

// --- a choice at its anchor ---

void AddChoice::Awake() {
    _anchor = gameObject().GetComponent<eui::Widget>();
}

// With an empty predicate the button is made once and no watch runs. Otherwise one watch starts,
// chosen by whether the predicate holds now.
void AddChoice::Start() {
    if (!Choice) {
        gameObject().Destroy();
        return;
    }
    if (!content::IsEmpty(Choice->Predicate)) {
        if (!content::EvalTruth(Choice->Predicate)) {
            StartRoutine(AppearWatch());
            return;
        }
        StartRoutine(DisappearWatch());
    }
    MakeButton();
}

// The button becomes a child of the anchor. If the template or its ChoiceButton is missing,
// _lastButton has nothing new to point to, which is why DisappearWatch tests it.
void AddChoice::MakeButton() {
    auto* made = engine().resources().Instantiate(TEMPLATE, &gameObject());
    if (!made)
        return;
    made->SetName("ChoiceButton_" + std::string(Choice->Name()));
    _lastButton = made->GetComponent<ChoiceButton>();
    if (_lastButton) {
        _lastButton->Connect = _anchor;
        _lastButton->SetData(Choice);
    }
}

Routine AddChoice::AppearWatch() {
    while (!content::EvalTruth(Choice->Predicate))
        co_await Wait::Poll(1);
    StartRoutine(DisappearWatch());
    MakeButton();
}

Routine AddChoice::DisappearWatch() {
    while (content::EvalTruth(Choice->Predicate))
        co_await Wait::Poll(1);
    if (_lastButton)
        _lastButton->Pop();
    _lastButton = nullptr;
    StartRoutine(AppearWatch());
}

// --- places ---

void ChangePlace(Locations place) {
    // ChangeToLocation takes no argument, so the new place has to be set before it is called.
    world::TheWorld::SetLocation(place);
    world::TheWorld::ChangeToLocation();
}

void TravelTo(world::TravelType mode, Locations place, world::ClockSpan span) {
    StateActions::ForceClose();
    // A hook that is set gets the whole trip: fare, car, clock and change of place below are then
    // skipped.
    if (const auto& travel = world::TheWorld::Hooks().TravelTo) {
        travel(mode, place, span);
        return;
    }
    // A bus trip costs the fare, a walk costs nothing and leaves the car, and other modes take the
    // car along to the destination.
    if (mode == world::TravelType::Bus)
        world::TheWorld::SetMoney(*world::TheWorld::Money() -
                                  static_cast<float>(world::TheWorld::State().BusCost));
    else if (mode != world::TravelType::Walk)
        world::TheWorld::SetCarLocation(place);
    // Bus and Walk are remembered as they are; other modes are stored as Drive.
    const auto taken = mode == world::TravelType::Bus || mode == world::TravelType::Walk
                           ? mode
                           : world::TravelType::Drive;
    world::TheWorld::SetState("LastTravelMode", world::StateValue(taken));
    world::NonrelativistcTime::DoAction(span.TotalMinutes(), 2.0f);
    ChangePlace(place);
}

// The switch has no default, so a compiler that checks enum switches can point out a new place
// without a caption.
std::string PlaceCaption(world::Locations place) {
    using L = world::Locations;
    switch (place) {
    case L::Bedroom: return "Bedroom";
    case L::Bathroom: return "Bathroom";
    case L::Kitchen: return "Kitchen";
    case L::LivingRoom: return "Living room";
    case L::TheInterview: return "Brightline";
    case L::Traveling: return "On the way";
    case L::Feedback: return "The week";
    case L::Library: return "Library";
    case L::COFFEE: return "The Daily Grind";
    case L::Outside: return "Maple Street";
    case L::FastFood: return "Rocket Burger";
    case L::Work: return "Burger Barn";
    case L::GroceryStore: return "FreshMart";
    case L::FriendHouse: return "Sam's place";
    case L::Mall: return "Westfield Mall";
    case L::Work_Minigame: return "The shift";
    case L::Concert: return "The Foundry";
    case L::LifeCoach: return "Life coach";
    }
    return "";
}

void AddChangePlace::Awake() {
    _anchor = gameObject().GetComponent<eui::Widget>();
}

void AddChangePlace::Start() {
    auto* made = engine().resources().Instantiate(TEMPLATE, &gameObject());
    if (!made)
        return;
    if (auto* button = made->GetComponent<ChangePlacesButton>())
        button->SetSceneToLoad(NewPlace);
    if (auto* caption = made->Find("Place"))
        if (auto* label = caption->GetComponent<eui::Label>())
            label->SetText(PlaceCaption(NewPlace));
}

void ChangePlacesButton::Awake() {
    _button = PushButtonOf(*this);
    // The place is read at the tap, so SetSceneToLoad may follow Awake, as it does in
    // AddChangePlace::Start.
    OnClick(_button, [this] {
        _button->Pop();
        ChangePlace(_newLocation);
    });
}

void StaticChangePlacesButton::Awake() {
    _button = PushButtonOf(*this);
    OnClick(_button, [this] {
        _button->Pop();
        ChangePlace(Location);
    });
}

// Looked at once, when the button starts: it hides in the place it would lead to.
void StaticChangePlacesButton::Start() {
    if (world::TheWorld::Location() == Location)
        gameObject().SetActive(false);
}

void StaticChangeDialogButton::Awake() {
    _button = PushButtonOf(*this);
    OnClick(_button, [this] {
        _button->Pop();
        StateActions::ShowDialog(DialogToShow);
    });
}

// Hides in the listed places; an empty list hides it nowhere.
void StaticChangeDialogButton::Start() {
    if (std::find(Location.begin(), Location.end(), world::TheWorld::Location()) != Location.end())
        gameObject().SetActive(false);
}

void MapDialogButton::Awake() {
    _button = PushButtonOf(*this);
    OnClick(_button, [this] {
        // The place is read at each tap: in the Kitchen HomeDialog opens, at the Mall WorldDialog.
        // If the chosen dialog is not set, the tap does nothing and the button is not locked.
        const auto here = world::TheWorld::Location();
        const bool home = here == Locations::Bedroom || here == Locations::Bathroom ||
                          here == Locations::Kitchen || here == Locations::LivingRoom;
        const auto& dialog = home ? HomeDialog : WorldDialog;
        if (!dialog)
            return;
        _button->Lock();
        StateActions::ShowDialog(dialog);
    });
}

void LaunchDialogButton::Awake() {
    _button = PushButtonOf(*this);
    OnClick(_button, [this] {
        // Not while an action is under way: a work action's shift opens as its window closes,
        // and a trip would leave the shift behind.
        auto* window = StateActions::Window();
        if (!Dialog || (window && window->busyAction))
            return;
        _button->Lock();
        StateActions::ShowDialog(Dialog);
    });
}

} // namespace weekwise::ui
