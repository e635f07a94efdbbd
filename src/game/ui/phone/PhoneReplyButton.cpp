/*
 * Fills, shows and acts on one answer slot of a phone conversation. A caller first loads data,
 * which leaves the slot deaf to taps, and then calls Show, which checks the predicate, dresses the
 * slot and arms it. A tap on an armed slot goes to the static Press, which turns the button type
 * into routing calls and touches no slot state itself.
 */
#include "game/ui/phone/PhoneReplyButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/content/Evaluate.h"
#include "game/ui/palette/GameColors.h"
#include "game/ui/phone/PhoneRouting.h"

#include <algorithm>
#include <cctype>

namespace weekwise::ui {

namespace {

using Type = content::ActionButtonData::ButtonType;

// Works byte by byte. The unsigned char parameter matters: toupper is undefined for negative
// values other than EOF, and a plain char may be negative.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

} // namespace

void PhoneReplyButton::Awake() {
    _clickButton = gameObject().GetComponent<engine::ui::Button>();
    if (!_clickButton)
        _clickButton = &gameObject().AddComponent<engine::ui::Button>();
    _clickButton->OnClick([this] { OnClick_ButtonPress(); });
    SetVisible(false);
}

// New data clears _current, so taps do nothing until Show has drawn the new answer. Phone mode is
// dropped as well, which is why SetDataPhone sets it after this call and not before.
void PhoneReplyButton::SetData(content::ButtonPtr data) {
    _data = std::move(data);
    _current = false;
    _phone = false;
}

void PhoneReplyButton::SetDataPhone(content::ButtonPtr data) {
    SetData(std::move(data));
    _phone = true;
}

void PhoneReplyButton::SetDone() {
    auto done = std::make_shared<content::ActionButtonData>();
    done->Type = Type::Done;
    SetData(std::move(done));
}

void PhoneReplyButton::ClearData() {
    _data = nullptr;
    _current = false;
}

void PhoneReplyButton::Clear() {
    SetVisible(false);
}

// Hiding also disarms the slot, but showing does not arm it: Show sets _enabled itself once the
// slot is fully dressed.
void PhoneReplyButton::SetVisible(bool on) {
    _visible = on;
    if (!on)
        _enabled = false;
    gameObject().SetActive(on);
}

engine::Color PhoneReplyButton::ColorFor(Type type) {
    switch (type) {
    case Type::ChangeTask:
    case Type::ShowPhone:
        return GameColors::OTHER_TASK_BLUE;
    case Type::Done:
    case Type::Yes:
    case Type::Execute:
    case Type::Travel:
    case Type::ShowMessages:
    case Type::WebLink:
        return GameColors::CONFIRM_GREEN;
    case Type::Back:
        return GameColors::STRESS;
    default:
        return GameColors::CANCEL_RED;
    }
}

void PhoneReplyButton::Show() {
    if (!_data || !content::HoldsOrEmpty(_data->Predicate))
        return;
    const Type type = _data->Type;
    std::string caption;
    if (type == Type::Done)
        caption = "DONE";
    else if (auto title = _data->TitleParsed())
        caption = Upper(*title);
    else
        caption = "MISSING";
    if (Title)
        Title->SetText(caption);
    const bool showsCost = type != Type::ChangeTask && type != Type::ShowPhone &&
                           type != Type::Done && type != Type::Cancel;
    if (Cost) {
        // A parsed cost of -1 ends up blank, just like the types without a cost. The label is
        // written in both cases, so no cost of an earlier answer stays behind.
        const std::string cost = showsCost ? _data->CostParsed() : "";
        Cost->SetText(cost == "-1" ? "" : cost);
    }
    // Shown first: a button on an inactive object takes its disabled colour.
    SetVisible(true);
    const engine::Color color = ColorFor(type);
    if (Background)
        Background->SetColor(color);
    _clickButton->SetColor(color);
    if (Lip)
        Lip->SetColor(GameColors::Darken(color));
    _current = true;
    _enabled = true;
}

void PhoneReplyButton::OnClick_ButtonPress() {
    if (!_enabled || !_current || !_data)
        return;
    const content::ButtonPtr data = _data; // the press may refill this slot
    Press(*data, _phone);
}

// The phone mode matters to ChangeTask alone, which then puts the title up as the player's line
// before the dialog changes; Yes and No do so in either mode.
void PhoneReplyButton::Press(const content::ActionButtonData& data, bool phoneMode) {
    const std::string line(content::SourceText(data.Title));
    switch (data.Type) {
    case Type::Execute:
        routing::ShowAction(data.Action);
        break;
    case Type::ChangeTask:
        if (phoneMode)
            routing::ShowResponse(line);
        routing::ShowDialog(data.OtherTaskToDo);
        break;
    case Type::Done:
        routing::ClickDone();
        break;
    case Type::Yes:
        routing::ShowResponse(line);
        routing::ShowDialog(data.OtherTaskToDo);
        routing::DoYes();
        break;
    case Type::No:
        routing::ShowResponse(line);
        routing::ShowDialog(data.OtherTaskToDo);
        routing::DoNo();
        break;
    case Type::ShowPhone:
        routing::ForceClose();
        routing::ShowYesOrNoChoice(data.OtherTaskToDo, data.Evt);
        break;
    default:
        routing::ClearDialog();
        break;
    }
}

} // namespace weekwise::ui
