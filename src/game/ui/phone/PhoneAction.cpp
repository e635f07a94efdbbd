/*
 * Plays a text conversation on the phone: a header, incoming lines as bubbles, reply buttons and
 * optional special content. A new dialog, or a result that is a text, sets the header and buttons
 * and queues its lines; the button reveal then runs and, at its end, starts the routine that shows
 * the queued lines one after another. Earlier dialogs stay on a stack, and looking back moves only
 * a depth counter, so the live dialog or result can be shown again without applying effects twice.
 * Bubbles may be destroyed while a routine waits on them, so each is tracked with a life token
 * beside its pointer.
 */
#include "game/expr/TextTools.h"
#include "game/ui/phone/PhoneAction.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/content/Evaluate.h"
#include "game/ui/dialogs/ActionButton.h"
#include "game/ui/dialogs/Things.h"
#include "game/ui/hud/CreateStatBars.h"
#include "game/ui/hud/TopBarUIController.h"
#include "game/ui/phone/TextMessageScript.h"
#include "game/world/ThePlayer.h"
#include "game/world/TheWorld.h"

#include <algorithm>
#include <cctype>

namespace weekwise::ui {

namespace eui = engine::ui;

namespace {

std::string Upper(const std::string& s) {
    return expr::text::ToUpper(s);
}

// Absent and empty text are treated alike, so callers get a non-empty string to put in a bubble.
std::string OrMissing(const std::optional<std::string>& text) {
    return text && !text->empty() ? *text : "Missing";
}

// A text's words as its bubble shows them. The content writes a text as "Sender: 'words'",
// for a one-line header; under a header that names the sender, the tag and the quotes go.
std::string MessageLine(const std::string& sender, std::string line) {
    // With sender "Aunt Mary", "Mary: 'Call me'" has its colon at 4; the tag "MARY" occurs in
    // "AUNT MARY", so five characters plus the space go and "'Call me'" is left for the quote
    // step. A prefix that is not part of the sender, such as "Reminder: ", stays. An empty tag
    // would match any sender, hence the test for a colon past 0.
    const std::size_t colon = line.find(": ");
    if (colon != std::string::npos && colon > 0) {
        const std::string tag = expr::text::ToUpper(line.substr(0, colon));
        if (expr::text::ToUpper(sender).find(tag) != std::string::npos)
            line.erase(0, colon + 2);
    }
    auto quoted = [&](std::string_view open, std::string_view close) {
        // The size test keeps a line that is a single quote mark from counting as both its opening
        // and its closing mark.
        return line.size() >= open.size() + close.size() && line.starts_with(open) &&
               line.ends_with(close);
    };
    for (auto [open, close] : {std::pair<std::string_view, std::string_view>{"'", "'"},
                               {"\"", "\""},
                               {"\u2018", "\u2019"},
                               {"\u201c", "\u201d"}})
        if (quoted(open, close)) {
            // Sizes are in bytes, so a multi-byte curly quote is removed whole.
            line = line.substr(open.size(), line.size() - open.size() - close.size());
            // One pair at most is removed: without the break, double quotes nested inside single
            // ones would go too.
            break;
        }
    return line.empty() ? "Missing" : line;
}

constexpr float ContentFadeSpeed = 2.0f; // special content: 0.5 s
constexpr int ContentDepth = 25;
// Both are added to the phone widget's own depth, with the words one above their bubble: a phone
// at depth 10 gives 28 and 29.
constexpr int BubbleDepth = 18, WordsDepth = 19;
constexpr float SlotGap = 14; // between two bubbles, with their tails

} // namespace

void PhoneAction::Awake() {
    PhoneScreen::Awake();
}

// --- filling ---

void PhoneAction::ClearScreen() {
    // With no current dialog, the next SetDialog has nothing to push, so a dialog left from before
    // the phone was hidden does not join the stack. The stack itself is kept.
    _currentData = nullptr;
    for (ActionButton* b : Buttons)
        b->Clear();
}

// Makes a dialog the live one and stacks the one it replaces. After A, B and C the stack is [A, B]
// and C is current; the live dialog is not on the stack itself.
void PhoneAction::SetDialog(const content::DialogPtr& data) {
    if (!Visible())
        ClearScreen();
    if (_currentData)
        _stack.push_back(_currentData);
    _currentData = data;
    _pastDepth = 0;
    Fill(data, true);
}

void PhoneAction::SetHeader(const content::DialogPtr& data) {
    const std::optional<std::string> caller = data ? data->SubTitleParsed() : std::nullopt;
    if (Title)
        Title->SetText(caller && !caller->empty() ? Upper(*caller) : "INCOMING TEXT");
    if (Subtitle)
        Subtitle->SetText("Someone is texting");
}

// Shows a dialog as the live one; a null dialog gives the default header, a "Missing" bubble and a
// Done button. ReturnToLive passes withContent as false because the special content stayed up
// while older dialogs were viewed. Predicates are evaluated on each call, so the replies offered
// may differ on return.
void PhoneAction::Fill(const content::DialogPtr& data, bool withContent) {
    SetHeader(data);
    SetYourResponse(false, OrMissing(data ? data->TitleParsed() : std::nullopt));

    // Replies are packed without gaps: if the second of three fails its predicate, the third takes
    // slot 1. Replies beyond the number of buttons are dropped.
    std::size_t slot = 0;
    if (data)
        for (const content::ButtonPtr& b : data->Buttons)
            if (b && content::HoldsOrEmpty(b->Predicate) && slot < Buttons.size())
                Buttons[slot++]->SetDataPhone(b);
    // A conversation always has a way to end, even when its content offers no answer.
    if (slot == 0 && !Buttons.empty())
        Buttons[slot++]->SetDone();
    for (; slot < Buttons.size(); ++slot)
        Buttons[slot]->ClearData();
    StartReveal();
    if (!withContent)
        return;

    // The outgoing content is handed to the routine as arguments, so the fields can be reset and
    // refilled for the new content while the old one is still fading.
    if (_currentObject)
        StartRoutine(FadeContent(_currentObject, _currentWidget, _currentThing, false));
    _currentObject = nullptr;
    _currentWidget = nullptr;
    _currentThing = nullptr;
    if (data)
        ShowSpecialContent(data->SpecialContentName);
}

// Shows an action's result and applies its effects once. Clearing _currentData is what later sends
// ReturnToLive to _liveAction. The result's words are parsed before the clock and statistics
// change.
void PhoneAction::SetAction(const content::ActionPtr& action) {
    if (!Visible())
        ClearScreen();
    _currentData = nullptr;
    _pastDepth = 0;
    _liveAction = action;
    ShowResult(action);
    if (action) {
        // A result on the phone moves the clock and the statistics, never the wallet or flags.
        world::TheWorld::SetNow(world::TheWorld::Now() + action->DurationParsed());
        // Applied as the window's result applies them: the value moves and the change is
        // recorded for the week's feedback.
        for (const world::StatChangeData& change : action->StatChanges) {
            world::ThePlayer::SetStat(change.Type,
                                      world::ThePlayer::GetStat(change.Type) + change.Amount);
            world::ThePlayer::AddToStat(change.Type, change);
        }
        if (auto* bar = TopBarUIController::instance(); bar && bar->statBarController)
            bar->statBarController->UpdateValues();
    }
    StartReveal();
}

// Display only: it changes no game state, so ReturnToLive can call it again. The cast relies on
// the Kind check before it. A result that is not a text goes into the header labels and queues no
// bubble.
void PhoneAction::ShowResult(const content::ActionPtr& action) {
    const auto* text = action && action->Kind() == content::TextMessageData::KindName
                           ? static_cast<const content::TextMessageData*>(action.get())
                           : nullptr;
    if (text) {
        // A text reads like a conversation: the sender in the header, the words in bubbles
        // (the one-line header cut them off).
        if (Title)
            Title->SetText(text->Name.empty() ? "INCOMING TEXT" : Upper(text->Name));
        if (Subtitle)
            Subtitle->SetText("Someone is texting");
        SetYourResponse(false, MessageLine(text->Name, OrMissing(text->FinishedTitleParsed())));
        // A text without a second line has no second bubble (not a "Missing" one).
        if (!content::SourceText(text->FinishedSubtitle).empty())
            if (auto more = text->FinishedSubtitleParsed(); more && !more->empty())
                SetYourResponse(false, MessageLine(text->Name, *more));
    } else {
        if (Title)
            Title->SetText(action ? action->FinishedTitleParsed().value_or("") : "");
        if (Subtitle)
            Subtitle->SetText(action ? action->FinishedSubtitleParsed().value_or("") : "");
    }
    for (std::size_t i = 0; i < Buttons.size(); ++i)
        i == 0 ? Buttons[i]->SetDone() : Buttons[i]->ClearData();
}

// Steps one dialog further back without changing the stack. With [A, B] stacked, the first call
// reads index 2 - 1 and shows B, the second reads index 0 and shows A. HasBack must refuse once
// the depth equals the stack size, or the unsigned index would wrap.
void PhoneAction::Pop() {
    if (!HasBack())
        return;
    ++_pastDepth;
    const content::DialogPtr& past = _stack[_stack.size() - _pastDepth];
    ClearMessages();
    SetHeader(past);
    SetYourResponse(false, OrMissing(past ? past->TitleParsed() : std::nullopt));
    if (!_returnButton) {
        auto back = std::make_shared<content::ActionButtonData>();
        back->Type = content::ActionButtonData::ButtonType::Back;
        back->Title = content::MakeExpr("Back to the chat");
        _returnButton = back;
    }
    for (std::size_t i = 0; i < Buttons.size(); ++i)
        i == 0 ? Buttons[i]->SetDataPhone(_returnButton) : Buttons[i]->ClearData();
    StartReveal();
}

// Leaves the past view; at depth 0 it does nothing, so the live bubbles are not cleared and queued
// again.
void PhoneAction::ReturnToLive() {
    if (_pastDepth == 0)
        return;
    _pastDepth = 0;
    ClearMessages();
    if (_currentData) {
        Fill(_currentData, false);
        return;
    }
    // The conversation ended on an action's result: shown again, not performed again.
    ShowResult(_liveAction);
    StartReveal();
}

// --- the reply buttons ---

bool PhoneAction::RevealRunning() const {
    // The id alone is not enough: if the routine ends inside StartRoutine, it zeroes _reveal
    // before the finished id is stored there.
    return _reveal != 0 && IsRunning(_reveal);
}

// An unfinished reveal is stopped first, since two at once would clear and show the same buttons
// in turn. The bubble routine has its own id and keeps running.
void PhoneAction::StartReveal() {
    StopRoutine(_reveal);
    _reveal = StartRoutine(showButtons());
}

// Clears the visible buttons from last to first, then shows them from first to last, 0.1 s apart.
// With four buttons, all visible, bubbles start after about 0.8 s.
engine::Routine PhoneAction::showButtons() {
    for (std::size_t i = Buttons.size(); i-- > 0;)
        if (Buttons[i]->Visible()) {
            Buttons[i]->Clear();
            co_await engine::Wait::Seconds(0.1);
        }
    for (ActionButton* b : Buttons) {
        b->Show();
        co_await engine::Wait::Seconds(0.1);
    }
    if (!showTextRoutine.empty() && currentRoutine == 0) {
        const engine::RoutineId id = StartRoutine(RunBubbles());
        // RunBubbles zeroes currentRoutine when it ends. If it ended within the start call,
        // storing its id would leave the field non-zero and block later bubbles.
        if (IsRunning(id))
            currentRoutine = id;
    }
    _reveal = 0;
}

// --- bubbles ---

void PhoneAction::SetYourResponse(bool yours, std::string text) {
    showTextRoutine.push_back({yours, std::move(text)});
}

// Lines queued while a bubble is appearing are picked up by this same loop. Each is copied and
// removed before the wait, because the queue may change meanwhile.
engine::Routine PhoneAction::RunBubbles() {
    while (!showTextRoutine.empty()) {
        const bool yours = showTextRoutine.front().yours;
        const std::string text = showTextRoutine.front().text;
        showTextRoutine.erase(showTextRoutine.begin());
        co_await ShowTextsInStack(yours, text);
    }
    currentRoutine = 0;
}

engine::Routine PhoneAction::ShowTextsInStack(bool yours, std::string text) {
    // Taken before the new bubble is queued, so only earlier bubbles are refitted and moved up.
    const std::vector<TextMessageScript*> older = Bubbles();
    engine::GameObject* made =
        engine().resources().Instantiate(yours ? YOUR_MESSAGE : THEIR_MESSAGE, BubbleParent);
    TextMessageScript* bubble = made ? made->GetComponent<TextMessageScript>() : nullptr;
    if (!bubble) {
        engine::Log::Warning("The phone has no bubble template: " +
                             std::string(yours ? YOUR_MESSAGE : THEIR_MESSAGE));
        if (made)
            made->Destroy();
        co_return;
    }
    const int base = widget() ? widget()->Depth() : 0;
    if (bubble->theWidget)
        bubble->theWidget->SetDepth(base + BubbleDepth);
    if (bubble->words)
        bubble->words->SetDepth(base + WordsDepth);
    bubble->SetWords(text);
    bubble->Init();
    // Must come before MoveUp: it looks for the bubble still in slot 0 and sets the anchors for
    // the move.
    FitSlots(*bubble, older);
    for (TextMessageScript* b : older)
        b->MoveUp();
    _messageQueue.push_back({bubble, bubble->Life()});
    const std::weak_ptr<int> life = bubble->Life();
    bubble->Appear();
    // ClearMessages can destroy the bubble during this wait. The token is tested first, so the
    // pointer is not read once it has expired, and the queue goes on.
    co_await engine::Wait::Until([life, bubble] { return life.expired() || !bubble->hidden; });
}

// The middle and top anchors sit just above the bubbles that are about to stand in the slot
// below them, so lines of any length stack without overlapping. The bubbles already under the
// middle anchor keep where they stand while it moves.
void PhoneAction::FitSlots(const TextMessageScript& newest,
                           const std::vector<TextMessageScript*>& older) {
    auto widgetOf = [](engine::GameObject* o) {
        return o ? o->GetComponent<eui::Widget>() : nullptr;
    };
    eui::Widget* bottom = widgetOf(newest.bottomPosition);
    eui::Widget* mid = widgetOf(newest.midPosition);
    eui::Widget* top = widgetOf(newest.topPosition);
    if (!bottom || !mid || !top)
        return;
    float below = 0; // the bubble moving up from the bottom slot
    for (TextMessageScript* b : older)
        if (b->position == 0)
            below = b->Height();
    // World centres are recorded before the anchor moves, then converted back to its local space
    // afterwards.
    std::vector<std::pair<eui::Widget*, eui::Vec2>> kept;
    for (TextMessageScript* b : older)
        if (auto* w = b->gameObject().GetComponent<eui::Widget>(); w && !b->hidden)
            kept.emplace_back(w, w->WorldCenter());
    // With the bottom at 0, a new bubble 60 high and an older one 40 high, the middle goes to 74
    // and the top to 74 + 40 + 14 = 128.
    const float midY = bottom->Position().y + newest.Height() + SlotGap;
    mid->SetPosition(mid->Position().x, midY);
    top->SetPosition(top->Position().x, midY + below + SlotGap);
    for (auto& [w, world] : kept)
        if (w->gameObject().Parent() == &mid->gameObject())
            w->SetPosition(mid->WorldToLocal(world));
}

std::vector<TextMessageScript*> PhoneAction::Bubbles() const {
    std::vector<TextMessageScript*> alive;
    for (const Queued& q : _messageQueue)
        if (!q.life.expired() && !q.bubble->gameObject().IsDestroyed())
            alive.push_back(q.bubble);
    return alive;
}

void PhoneAction::ClearMessages() {
    for (TextMessageScript* b : Bubbles()) {
        b->StopAllRoutines();
        b->gameObject().Destroy();
    }
    _messageQueue.clear();
}

// --- special content ---

void PhoneAction::ShowSpecialContent(const std::string& name) {
    if (name.empty() || !ContentSpace)
        return;
    const std::string path = "Content/" + name;
    auto& resources = engine().resources();
    if (!resources.HasTemplate(path))
        return;
    engine::GameObject* made = resources.Instantiate(path, ContentSpace);
    if (!made)
        return;
    auto* root = made->GetComponent<eui::Widget>();
    IThing* thing = nullptr;
    // Stops at the first component that is an IThing; if none is, the last failed cast leaves
    // thing null.
    for (const auto& c : made->Components())
        if ((thing = dynamic_cast<IThing*>(c.get())))
            break;
    if (!root && !thing) {
        made->Destroy();
        return;
    }
    if (thing)
        thing->Show();
    // Alpha starts at 0 in the same call that creates the content, ahead of the fade-in.
    if (root) {
        root->SetScale(1);
        root->AddDepthToTree(ContentDepth);
        root->SetAlpha(0);
    }
    _currentObject = made;
    _currentWidget = root;
    _currentThing = thing;
    StartRoutine(FadeContent(made, root, thing, true));
}

// Fades content in, or out and then destroys it. At 0.1 s a frame, progress grows by 0.2 and ends
// on the fifth step. Without a widget the loop is skipped, so outgoing content is hidden and
// destroyed at once.
engine::Routine PhoneAction::FadeContent(engine::GameObject* object, eui::Widget* widget,
                                         IThing* thing, bool in) {
    float progress = 0;
    while (widget && progress < 1) {
        progress = std::min(1.0f, progress + ContentFadeSpeed * engine().time().DeltaTime());
        widget->SetAlpha(in ? progress : 1 - progress);
        if (progress < 1)
            co_await engine::Wait::NextFrame();
    }
    if (!in) {
        if (thing)
            thing->Hide();
        object->Destroy();
    }
}

} // namespace weekwise::ui
