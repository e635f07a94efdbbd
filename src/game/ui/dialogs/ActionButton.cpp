#include "game/expr/TextTools.h"
#include "game/ui/dialogs/ActionButton.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/content/Evaluate.h"
#include "game/ui/dialogs/ChoiceButton.h"
#include "game/ui/dialogs/CreateUIParts.h"
#include "game/ui/dialogs/DarkenButton.h"
#include "game/ui/dialogs/DialogWindow.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/ui/overlay/WebViewController.h"
#include "game/ui/palette/Constants.h"
#include "game/ui/palette/GameColors.h"
#include "game/world/TheWorld.h"

#include <algorithm>
#include <cctype>

namespace weekwise::ui {

using engine::Color;
using Type = content::ActionButtonData::ButtonType;

namespace {
std::string Upper(const std::string& s) {
    return expr::text::ToUpper(s);
}
std::string Caption(const std::optional<std::string>& text) {
    return text ? Upper(*text) : "MISSING";
}
// The glyph picture of each button type, by value.
constexpr const char* GlyphNames[] = {
    "Button_Cancel", "Button_Execute", "Button_ChangeTask", "Button_Travel",
    "Button_Done",   "Button_Yes",     "Button_No",         "Button_Back",
    "Button_OnCooldown", "Button_ShowMessages", "Button_ShowPhone", "Button_WebLink",
};
// Through the platform overlay's web view, as the platform's own links open.
void OpenWebLink(const std::string& url, const std::string& title) {
    auto* container = engine::Engine::Current().Find("ZentrioContainer");
    auto* controller = container ? container->GetComponent<overlay::WebViewController>() : nullptr;
    if (!controller) {
        engine::Log::Warning("No web view to open the link " + title + " in");
        return;
    }
    controller->OpenURL(url, title);
}
void SetText(engine::ui::Label* label, const std::string& text) {
    if (label)
        label->SetText(text);
}
} // namespace

void ActionButton::Awake() {
    if (!_button)
        _button = gameObject().GetComponent<DarkenButton>();
    if (!_clickButton)
        _clickButton = gameObject().GetComponent<engine::ui::Button>();
    if (_button) {
        _button->actionSlot = true;
        _button->SetDefaultColor(Color::Clear());
        // The tutorial's freeze: the slot keeps its data, greys and takes no touch.
        _button->FrozenChanged = [this] {
            _tutorialNonActive = _button->Frozen();
            // A hidden slot needs no repainting, because Show calls SetButtonColor itself and sees
            // the flag then.
            if (_visible)
                SetButtonColor();
            ApplyState();
        };
    }
    _visible = false;
    _current = false;
    gameObject().SetActive(false);
    if (_clickButton)
        _clickButton->OnClick([this] { OnClick_ButtonPress(); });
}

void ActionButton::SetData(content::ButtonPtr data) {
    Assign(std::move(data), false);
}

void ActionButton::SetDataPhone(content::ButtonPtr data) {
    Assign(std::move(data), true);
}

void ActionButton::SetDone() {
    auto done = std::make_shared<content::ActionButtonData>();
    done->Type = Type::Done;
    Assign(std::move(done), false);
}

void ActionButton::ClearData() {
    Assign(nullptr, _phone);
}

// A slot is seen only with the data it was shown with, so every button in sight takes its tap:
// new data hides the slot until Show. The same data again leaves a shown slot as it is.
void ActionButton::Assign(content::ButtonPtr data, bool phone) {
    const bool same = data && data == _data && phone == _phone;
    _data = std::move(data);
    _phone = phone;
    if (same && _visible)
        return;
    _current = false;
    if (_visible)
        Clear();
}

void ActionButton::Clear() {
    _visible = false;
    if (_button)
        _button->SetDefaultColor(Color::Clear());
    ApplyState();
}

// The flags reach the engine only here, so code that changes _visible, _enabled or
// _tutorialNonActive has to call this afterwards.
void ActionButton::ApplyState() {
    gameObject().SetActive(_visible);
    if (_clickButton)
        _clickButton->SetInteractable(_enabled && !_tutorialNonActive);
}

void ActionButton::ShowLabels(bool title, bool cost, bool done, bool more) {
    if (Title)
        Title->gameObject().SetActive(title);
    if (Cost)
        Cost->gameObject().SetActive(cost);
    if (MoneyCost)
        MoneyCost->gameObject().SetActive(cost);
    if (Done)
        Done->gameObject().SetActive(done);
    if (More)
        More->gameObject().SetActive(more);
}

void ActionButton::ShowGlyph(bool cooldown) {
    if (!Glyph)
        return;
    const auto type = cooldown ? Type::OnCooldown : _data->Type;
    const auto index = static_cast<std::size_t>(type);
    // The table is indexed by the enum's value, so its order has to follow the enum. A value past
    // the end gets Button_Cancel.
    Glyph->SetPicture(index < std::size(GlyphNames) ? GlyphNames[index] : "Button_Cancel");
    Glyph->SetPosition(type == Type::Done ? GlyphAtDone : GlyphAtTitle);
}

// Shifts the title, and the glyph with it, by AloneDrop when no second line shows; an AloneDrop of
// 0 turns this off. Positions are worked out from TitleAt and GlyphAtTitle and not from the
// present ones, so repeated calls do not add up. More counts only while it is active, although
// Show always gives it a text.
void ActionButton::PlaceCaption() {
    if (AloneDrop == 0 || !Title || !_data)
        return;
    const auto shows = [](engine::ui::Label* l) {
        return l && l->gameObject().ActiveSelf() && !l->Text().empty();
    };
    const bool alone = !shows(Cost) && !shows(MoneyCost) && !shows(More);
    const engine::ui::Vec2 drop{0, alone ? AloneDrop : 0};
    Title->SetPosition(TitleAt - drop);
    if (Glyph && _data->Type != Type::Done)
        Glyph->SetPosition(GlyphAtTitle - drop);
}

void ActionButton::SetButtonColor() {
    if (!_button)
        return;
    const Color normal = _button->DefaultColor();
    // The grey is painted on the sprite and the button without touching DefaultColor, so the other
    // branch can restore the true colour after the freeze. An alpha of 0 means an empty slot,
    // which stays clear even when frozen.
    if (_tutorialNonActive && normal.a != 0) {
        const Color frozen = Constants::ChoiceFrozenGrey;
        if (_button->_sprite)
            _button->_sprite->SetColor(frozen);
        if (_button->_button)
            _button->_button->SetColors(frozen, frozen, GameColors::Darken(frozen), frozen);
    } else {
        _button->SetDefaultColor(normal);
    }
}

void ActionButton::CommonSteps(bool affordable) {
    // Overrides the colour the caller chose, so that colour has to be set before this call. The
    // slot still becomes visible; it just cannot be pressed.
    if (!affordable) {
        _button->SetDefaultColor(GameColors::CANCEL_RED);
        _enabled = false;
    } else {
        _enabled = true;
    }
    // A web link keeps the labels Show picked for it, with More visible and the cost hidden.
    // ShowLabels here would swap the two.
    const bool webLink = _data->Type == Type::WebLink;
    if (webLink) {
        if (Title)
            Title->gameObject().SetActive(true);
    } else {
        ShowLabels(true, true, false, false);
    }
    SetText(Title, Caption(_data->TitleParsed()));
    SetText(Cost, _data->CostParsed());
    SetText(MoneyCost, _data->MoneyParsed());
    _visible = true;
    _current = true;
}

void ActionButton::Show() {
    // Reset on each Show because a web link shown earlier in this slot leaves "Visit Website" in
    // the label.
    SetText(More, "...");
    _button->SetDefaultColor(Color::Clear());
    SetButtonColor();
    _enabled = false;
    // An empty predicate counts as true. When the test fails, _visible keeps its earlier value, so
    // a slot that was showing needs Clear before Show to disappear.
    if (!_data || (!content::IsEmpty(_data->Predicate) && !content::EvalTruth(_data->Predicate))) {
        ApplyState();
        return;
    }
    const auto& action = _data->Action;
    bool done = false;
    if (action && !content::IsEmpty(action->CoolDown)) {
        const auto elapsed = world::TheWorld::Now() - action->lastUsedTime;
        // The cooldown applies to any button type whose action has one. With a cooldown of 60
        // minutes, an action used 45 minutes ago is shown grey and disabled; at exactly 60 it is
        // available again.
        if (elapsed.TotalMinutes() < content::EvalSpan(action->CoolDown).TotalMinutes()) {
            engine::Log::Message("Cooldown: " + std::to_string(elapsed.TotalMinutes()) +
                                 " minutes since last use");
            _button->SetDefaultColor(GameColors::ForUse(GameColors::Uses::CooldownGrey));
            ShowLabels(true, true, false, false);
            _visible = _current = true;
            _enabled = false;
            SetText(Title, Caption(_data->CoolDownTitle()));
            SetText(Cost, _data->CostParsed());
            SetText(MoneyCost, _data->MoneyParsed());
            ShowGlyph(true);
            done = true;
        }
    }
    if (!done) {
        const float price = _data->CostTransaction().TotalTransaction();
        // A price of 0 or less is affordable even when the player's money is negative. Otherwise
        // the money must cover it: 20 is enough for a price of 20, 19 is not.
        const bool affordable = price <= 0 || *world::TheWorld::Money() >= price;
        ShowGlyph(false);
        // ChangeTask, ShowPhone, Done and ShowMessages are enabled whatever the price, and
        // OnCooldown is shown but disabled. The other types leave the decision to CommonSteps.
        switch (_data->Type) {
        case Type::ChangeTask:
        case Type::ShowPhone:
            _button->SetDefaultColor(GameColors::OTHER_TASK_BLUE);
            ShowLabels(true, false, false, true);
            SetText(Title, Caption(_data->TitleParsed()));
            SetText(Cost, "");
            SetText(MoneyCost, "");
            _visible = _current = _enabled = true;
            break;
        case Type::Done:
            _button->SetDefaultColor(GameColors::CONFIRM_GREEN);
            ShowLabels(false, false, true, false);
            _visible = _current = _enabled = true;
            break;
        case Type::ShowMessages:
            _button->SetDefaultColor(GameColors::CONFIRM_GREEN);
            ShowLabels(true, false, false, true);
            SetText(Title, "CHECK MESSAGES");
            _visible = _current = _enabled = true;
            break;
        case Type::OnCooldown:
            _button->SetDefaultColor(GameColors::ForUse(GameColors::Uses::CooldownGrey));
            ShowLabels(true, true, false, false);
            _visible = _current = true;
            _enabled = false;
            SetText(Title, Caption(_data->TitleParsed()));
            SetText(Cost, _data->CostParsed());
            SetText(MoneyCost, _data->MoneyParsed());
            break;
        case Type::Yes:
            _button->SetDefaultColor(GameColors::CONFIRM_GREEN);
            CommonSteps(affordable);
            break;
        case Type::No:
            // An action the player cannot afford gets this same red, so for No the colour does not
            // tell the two apart; only _enabled does.
            _button->SetDefaultColor(GameColors::CANCEL_RED);
            CommonSteps(affordable);
            break;
        case Type::Back:
            _button->SetDefaultColor(GameColors::STRESS);
            CommonSteps(affordable);
            break;
        case Type::WebLink:
            _button->SetDefaultColor(GameColors::CONFIRM_GREEN);
            ShowLabels(true, false, false, true);
            SetText(More, "Visit Website");
            CommonSteps(affordable);
            break;
        case Type::Execute:
        case Type::Travel:
            _button->SetDefaultColor(GameColors::CONFIRM_GREEN);
            CommonSteps(affordable);
            break;
        default:
            _button->SetDefaultColor(GameColors::CANCEL_RED);
            CommonSteps(affordable);
            break;
        }
    }
    // PlaceCaption needs the final label texts, and SetButtonColor has to follow the last choice
    // of colour so that a frozen slot ends up grey. _originalColor still receives the true colour,
    // because the freeze leaves DefaultColor alone.
    PlaceCaption();
    SetButtonColor();
    _originalColor = _button->DefaultColor();
    ApplyState();
}

void ActionButton::OnClick_ButtonPress() {
    CreateUIParts::CloseTopBarPanels();
    if (!_enabled || !_current || !_data || _tutorialNonActive)
        return;
    const auto data = _data; // a route may give this slot new data
    if (data->Type != Type::WebLink) {
        _button->SetDefaultColor(Color::Clear());
        SetButtonColor();
    }
    const auto source = [](const content::ExprPtr& e) {
        return std::string(content::SourceText(e));
    };
    switch (data->Type) {
    case Type::Execute:
        StateActions::ShowAction(data->Action);
        break;
    case Type::ChangeTask:
        if (_phone)
            StateActions::ShowResponse(source(data->Title));
        StateActions::ShowDialog(data->OtherTaskToDo);
        break;
    case Type::Travel:
        TravelTo(data->TravelMode, data->Location, data->CostSpan());
        break;
    case Type::Done:
        StateActions::ClickDone();
        break;
    case Type::Yes:
        StateActions::ShowResponse(source(data->Title));
        StateActions::ShowDialog(data->OtherTaskToDo);
        StateActions::DoYes();
        break;
    case Type::No:
        StateActions::ShowResponse(source(data->Title));
        StateActions::ShowDialog(data->OtherTaskToDo);
        StateActions::DoNo();
        break;
    case Type::Back:
        StateActions::GoBack();
        break;
    case Type::ShowMessages:
        StateActions::ShowMessageDialog();
        break;
    case Type::ShowPhone:
        StateActions::ForceClose();
        StateActions::ShowYesOrNoChoice(data->OtherTaskToDo, data->Evt);
        break;
    case Type::WebLink:
        OpenWebLink(source(data->WebLink), source(data->Title));
        break;
    case Type::Cancel:
        // Cancel leaves the window, not just this level of it.
        if (auto* window = StateActions::Window();
            StateActions::WindowUsable() && !StateActions::PhoneUp() &&
            std::find(window->Buttons.begin(), window->Buttons.end(), this) != window->Buttons.end())
            window->CloseAll();
        else
            StateActions::ClearDialog();
        break;
    default:
        StateActions::ClearDialog();
        break;
    }
}

} // namespace weekwise::ui
