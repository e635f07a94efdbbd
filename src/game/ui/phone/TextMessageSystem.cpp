/*
 * Builds and fades the message list and lays out and answers clicks on its entries.
 * PopulateMessages starts the fade, destroys the old entries, then places a new one per message
 * below the last and stretches the content to hold them. Each entry fills its labels in Init,
 * where the texts are set before they are measured for layout. A click goes back through the list
 * to clear the old selection, then opens a dialog built from the data the entry kept. The open
 * flag is shared by opening, hiding and the fade, and only the fade changes it.
 */
#include "game/ui/phone/TextMessageSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/content/Dialogs.h"
#include "game/content/Evaluate.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/ui/palette/Constants.h"

#include <algorithm>
#include <cmath>

namespace weekwise::ui {

namespace eui = engine::ui;

// --- the list ---

TextMessageSystem* TextMessageSystem::instance() {
    // Gives null when no engine is current, so callers have to check the result.
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->Instance<TextMessageSystem>() : nullptr;
}

void TextMessageSystem::Awake() {
    if (!ClaimInstance<TextMessageSystem>(false))
        return;
    if (!widget)
        widget = gameObject().GetComponent<eui::Widget>();
    if (widget)
        widget->SetAlpha(0);
}

// Does nothing while the list is open, so the entries on screen are not replaced until it has been
// hidden.
void TextMessageSystem::PopulateMessages(const save::MessageList& messages) {
    if (_showing)
        return;
    StartRoutine(Fade());
    // The objects are destroyed while the pointers to them are still held; clearing the vector
    // first would leave the old entries in the scroller with nothing to reach them by.
    for (TextMessageUI* entry : _messages)
        entry->gameObject().Destroy();
    _messages.clear();
    for (const save::MessageStruct& m : messages)
        AddToMessages(m);
    FitScroller();
}

void TextMessageSystem::HideMessages() {
    if (_showing)
        StartRoutine(Fade());
}

void TextMessageSystem::DeselectMessages() {
    for (TextMessageUI* entry : _messages)
        entry->Deselect();
}

// Puts the entry below the last one in _messages, so the order of calls is the order on screen.
// Without a scroller nothing is made.
void TextMessageSystem::AddToMessages(const save::MessageStruct& message) {
    if (!scroller)
        return;
    engine::GameObject* made =
        engine().resources().Instantiate(messageTemplate, &scroller->gameObject());
    TextMessageUI* entry = made ? made->GetComponent<TextMessageUI>() : nullptr;
    // An instance that lacks the entry component is destroyed again, or it would stay in the
    // scroller without being tracked.
    if (!entry) {
        if (made)
            made->Destroy();
        return;
    }
    auto* w = made->GetComponent<eui::Widget>();
    if (_messages.empty()) {
        w->SetPosition(firstEntryPosition);
    } else {
        const TextMessageUI* previous = _messages.back();
        const eui::Vec2 p = previous->gameObject().GetComponent<eui::Widget>()->Position();
        // Steps down by 1.2 times the previous entry's height, centre to centre: a 100 high entry
        // at y -50 puts the next at -170, which leaves a gap of 20 between equal entries.
        w->SetPosition(p.x, p.y - 1.2f * previous->height);
    }
    w->SetScale(1);
    entry->Init(_scrollView, message);
    _messages.push_back(entry);
}

// The content must be as tall as its entries for the scroll area to reach the last one. It
// grows downwards: every entry keeps its distance from the top.
void TextMessageSystem::FitScroller() {
    if (!scroller || _messages.empty())
        return;
    const auto* last = _messages.back()->gameObject().GetComponent<eui::Widget>();
    const float top = scroller->Height() / 2;
    // Distance from the content's top edge to the bottom of the last entry, plus a margin of 16.
    // With a height of 400 and a last entry 100 high at y -250, this is 200 + 300 + 16 = 516.
    const float needed = top - (last->Position().y - _messages.back()->height / 2) + 16;
    if (needed > scroller->Height()) {
        const float grow = needed - scroller->Height();
        scroller->SetHeight(needed);
        for (TextMessageUI* entry : _messages) {
            auto* w = entry->gameObject().GetComponent<eui::Widget>();
            // Positions count from the content's centre, so growing by 116 lifts the top edge by
            // 58, and each entry rises by the same 58 to stay in place under it.
            w->SetPosition(w->Position().x, w->Position().y + grow / 2);
        }
    }
    if (_scrollView)
        _scrollView->ScrollTo({0, 0});
}

// Heads for the opposite of the current open state, starting from the widget's present alpha so
// there is no jump. Without a widget the start equals the goal, and the flag flips on the first
// pass.
engine::Routine TextMessageSystem::Fade() {
    const float goal = _showing ? 0.0f : 1.0f;
    const float from = widget ? widget->Alpha() : goal;
    float elapsed = 0;
    for (;;) {
        const float k = std::clamp(elapsed / FadeSeconds, 0.0f, 1.0f);
        const float alpha = from + (goal - from) * k;
        if (widget)
            widget->SetAlpha(alpha);
        // The clamp makes the last step land on the goal, for example 1 + (0 - 1) * 1 = 0, which
        // is what ends the loop.
        if (alpha == goal) {
            _showing = !_showing;
            co_return;
        }
        co_await engine::Wait::NextFrame();
        elapsed += engine().time().DeltaTime();
    }
}

// --- one entry ---

void TextMessageUI::Awake() {
    _selectedColor = Constants::BluePressColor;
    _unselectedColor = Constants::DateBlueColor;
    _messageButton = gameObject().GetComponent<eui::Button>();
    if (!_messageButton)
        _messageButton = &gameObject().AddComponent<eui::Button>();
    _messageButton->OnClick([this] { OnClick_Button(); });
    if (!Background)
        Background = gameObject().GetComponent<eui::Sprite>();
    if (Background)
        height = Background->Height();
}

// Uses the button that Awake found or added, so Awake has to run first. The height is read again
// here because the list spaces the next entry by it.
void TextMessageUI::Init(eui::ScrollView* list, const save::MessageStruct& message) {
    (void)list; // a press that moves becomes the list's drag by itself
    if (Background)
        height = Background->Height();
    _messageButton->SetNormalColor(_unselectedColor);
    _messageButton->SetHoverColor(_unselectedColor);
    _messageButton->SetDisabledColor(_unselectedColor);
    _messageButton->SetPressedColor(_selectedColor);
    for (eui::Label* l : {Title, Date, Message})
        if (l)
            l->SetColor(engine::Color::White());
    if (Title)
        Title->SetText(message.Title);
    if (Date)
        Date->SetText(message.Date);
    if (Message)
        Message->SetText(message.Message);
    // Has to follow the SetText calls, since the widths and line counts are measured from the
    // current texts.
    LayOutTexts();
    _data = message.data;
    _actionData = message.preActionSaver;
}

// The title and the date share the top row, from the title's left edge to the date's right
// edge: the date takes the width its text needs at the right end, the title the rest, a gap
// apart. A title too long for one line even at the smallest size takes two, and the caller's
// line below keeps the whole lines that are left.
void TextMessageUI::LayOutTexts() {
    if (!Title || !Date)
        return;
    // Recorded once, before any box is changed, so that a later layout starts from the built sizes
    // and not from boxes an earlier one has shrunk.
    if (!_frame) {
        Frame f;
        f.left = Title->Position().x - Title->Width() / 2;
        f.right = Date->Position().x + Date->Width() / 2;
        f.top = Title->Position().y + Title->Height() / 2;
        f.rowHeight = Title->Height();
        f.titleSize = Title->FontSize();
        if (Message) {
            f.messageAt = Message->Position();
            f.messageSize = Message->Size();
        }
        _frame = f;
    }
    const Frame& f = *_frame;
    constexpr float Gap = 16;

    Date->SetWrap(false);
    // The date gets at most half the row, and an empty date gets none. In a row from -200 to 200,
    // a 78 wide date takes 80 and is centred at 160; the title gets 400 - 80 - 16 = 304.
    const float dateWidth =
        Date->Text().empty() ? 0 : std::min(Date->PreferredSize().x + 2, (f.right - f.left) / 2);
    Date->SetSize({std::max(dateWidth, 1.0f), Date->Height()});
    Date->SetPosition({f.right - dateWidth / 2, Date->Position().y});

    const float width = f.right - f.left - (dateWidth > 0 ? dateWidth + Gap : 0);
    Title->SetWrap(false);
    Title->SetAlignment(Title->Alignment(), engine::ui::VAlign::Middle);
    Title->SetFontSize(f.titleSize);
    Title->SetSize({width, f.rowHeight});
    Title->SetPosition({f.left + width / 2, f.top - f.rowHeight / 2});
    // Undoes the shorter box that a two-line title may have left from an earlier layout.
    if (Message) {
        Message->SetPosition(f.messageAt);
        Message->SetSize(f.messageSize);
    }
    if (Title->Lines().textSize.x <= width + 0.5f)
        return;

    // Beyond two lines the rest is cut off below: the top two read whole.
    Title->SetWrap(true);
    Title->SetAlignment(Title->Alignment(), engine::ui::VAlign::Top);
    Title->SetFontSize(Title->MinFontSize());
    Title->SetSize({width, f.rowHeight * 2});
    const auto& two = Title->Lines();
    const float height = std::min(two.textSize.y, two.lineHeight * 2) + 1;
    Title->SetSize({width, height});
    Title->SetPosition({f.left + width / 2, f.top - height / 2});
    if (!Message)
        return;
    const float bottom = f.messageAt.y - f.messageSize.y / 2;
    const float top = f.top - height - 4;
    const float line = std::max(1.0f, Message->Lines().lineHeight);
    // Rounds the space under the title down to whole lines: 50 units with 20 high lines give 40,
    // so no line is cut through. The floor of 1 on the line height avoids a division by zero.
    const float room = std::floor(std::max(0.0f, top - bottom) / line) * line;
    Message->SetSize({f.messageSize.x, std::max(room, 1.0f)});
    Message->SetPosition({f.messageAt.x, top - room / 2});
}

void TextMessageUI::Select() {
    _messageButton->SetNormalColor(_selectedColor);
    _messageButton->SetHoverColor(_selectedColor);
}

void TextMessageUI::Deselect() {
    _messageButton->SetNormalColor(_unselectedColor);
    _messageButton->SetHoverColor(_unselectedColor);
}

// Deselecting comes first because it resets every entry in the list, including this one.
void TextMessageUI::OnClick_Button() {
    if (auto* list = TextMessageSystem::instance())
        list->DeselectMessages();
    Select();

    using Type = content::ActionButtonData::ButtonType;
    auto dialog = std::make_shared<content::ChoiceDialogData>();
    dialog->Title = content::MakeExpr("View a message");
    dialog->SubTitle = content::MakeExpr("It's a message!");
    auto cancel = std::make_shared<content::ActionButtonData>();
    cancel->Type = Type::Cancel;
    cancel->Title = content::MakeExpr("CANCEL");
    auto view = std::make_shared<content::ActionButtonData>();
    view->Type = Type::ShowPhone;
    view->Title = content::MakeExpr("VIEW MESSAGE");
    // The call is restored on the click, not in Init; when there is none, the view button carries
    // no follow-up task.
    if (const auto call = _data.Restore())
        view->OtherTaskToDo = call->PhoneCall;
    if (_actionData)
        view->Evt = _actionData->Restore();
    dialog->Buttons = {cancel, view};
    StateActions::ShowDialog(dialog);
}

} // namespace weekwise::ui
