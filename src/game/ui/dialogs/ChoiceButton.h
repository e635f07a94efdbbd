#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/content/Dialogs.h"
#include "game/world/ClockSpan.h"
#include "game/world/Locations.h"

#include <string>
#include <vector>

namespace weekwise::engine::ui {
class Sprite;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::ui {

class FunButton;

// A choice floating over its object in the place: a tap opens its dialog.
class ChoiceButton : public engine::Component {
public:
    engine::ui::Sprite* Icon = nullptr;
    engine::ui::Widget* Connect = nullptr; // the anchor it sits on

    void SetData(const std::shared_ptr<content::ChoiceData>& choice);
    void OnClick_Button();
    void Pop();
    void UpdateButtonStatus();
    const content::DialogPtr& Dialog() const { return _dialogData; }
    static std::string& LastIcon();
    // The dialog the last choice opened (its icon is LastIcon).
    static content::DialogPtr& LastDialog();

protected:
    void Awake() override;

private:
    void PopOrDestroy();
    std::string _icon;
    content::DialogPtr _dialogData;
    content::ExprPtr _predicate;
    FunButton* _button = nullptr;
};

// A scene anchor that carries one choice: its button exists while the choice's predicate holds,
// looked at once a second.
class AddChoice : public engine::Component {
public:
    std::shared_ptr<content::ChoiceData> Choice;
    static constexpr const char* TEMPLATE = "UI/ChoiceButton";
    ChoiceButton* LastButton() const { return _lastButton; }

protected:
    void Awake() override;
    void Start() override;

private:
    void MakeButton();
    engine::Routine AppearWatch();
    engine::Routine DisappearWatch();
    engine::ui::Widget* _anchor = nullptr;
    ChoiceButton* _lastButton = nullptr;
};

// A place as a change-place button names it to the player ("Living room", "The Daily Grind"):
// the names the travel dialogs use. "" outside the enumeration.
std::string PlaceCaption(world::Locations place);

// A scene anchor that carries a change of place.
class AddChangePlace : public engine::Component {
public:
    world::Locations NewPlace = world::Locations::Bedroom;
    static constexpr const char* TEMPLATE = "UI/ChangePlacesButton";

protected:
    void Awake() override;
    void Start() override;

private:
    engine::ui::Widget* _anchor = nullptr;
};

class ChangePlacesButton : public engine::Component {
public:
    void SetSceneToLoad(world::Locations place) { _newLocation = place; }
    world::Locations Place() const { return _newLocation; }

protected:
    void Awake() override;

private:
    FunButton* _button = nullptr;
    world::Locations _newLocation = world::Locations::Bedroom;
};

class StaticChangePlacesButton : public engine::Component {
public:
    world::Locations Location = world::Locations::Bedroom;

protected:
    void Awake() override;
    void Start() override;

private:
    FunButton* _button = nullptr;
};

class StaticChangeDialogButton : public engine::Component {
public:
    content::DialogPtr DialogToShow;
    std::vector<world::Locations> Location;

protected:
    void Awake() override;
    void Start() override;

private:
    FunButton* _button = nullptr;
};

class MapDialogButton : public engine::Component {
public:
    content::DialogPtr HomeDialog;
    content::DialogPtr WorldDialog;

protected:
    void Awake() override;

private:
    FunButton* _button = nullptr;
};

class LaunchDialogButton : public engine::Component {
public:
    content::DialogPtr Dialog;

protected:
    void Awake() override;

private:
    FunButton* _button = nullptr;
};

// Changes place: the scene of the place is loaded (LocationChange.Change).
void ChangePlace(world::Locations place);
// A trip: the dialogs close, the clock fast-forwards the trip's minutes over two seconds and
// the destination's scene is loaded (bus fare paid, the car moved for a drive).
void TravelTo(world::TravelType mode, world::Locations place, world::ClockSpan span);

} // namespace weekwise::ui
