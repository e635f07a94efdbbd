/*
 * Sizes a speech bubble to its text and moves it through the conversation's three slots. Init has
 * to find the anchors before the bubble can travel between them, and SetWords fixes the size and
 * side. Appear and Disappear run as routines timed by the scale tween, with hidden guarding both,
 * while MoveUp uses position to choose the next target or the end.
 */
#include "game/ui/phone/TextMessageScript.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"

#include <algorithm>

namespace weekwise::ui {

namespace eui = engine::ui;

eui::Widget* TextMessageScript::Root() const {
    return gameObject().GetComponent<eui::Widget>();
}

void TextMessageScript::SetWords(const std::string& text) {
    if (!words)
        return;
    // Measure on one wide line first, then wrap at the widest a line may be.
    words->SetText(text);
    words->SetSize(maxTextWidth, 10000);
    const eui::Label::Layout& layout = words->Lines();
    float width = 0;
    for (float w : layout.widths)
        width = std::max(width, w);
    // The lower bound keeps very short texts from making a sliver. With the default sizes a widest
    // line of 120 gives a label 122 wide and a bubble of 172; a line of 10 counts as 40 and gives
    // 92.
    width = std::min(std::max(width, 40.0f), maxTextWidth);
    const float height = std::max(layout.textSize.y, layout.lineHeight);
    words->SetSize(width + 2, height);
    if (theWidget) {
        theWidget->SetSize(width + 2 * padX, height + 2 * padY);
        // Their bubbles hang from the left edge of the row, the player's from the right.
        eui::Widget* root = Root();
        const float rowHalf = root ? root->Width() / 2 : 0;
        // In a row 600 wide, a bubble of 172 is centred at 214 for the player and at -214 for the
        // other side, flush with the edge.
        const float x =
            yours ? rowHalf - theWidget->Width() / 2 : -rowHalf + theWidget->Width() / 2;
        // The bubble stands on its slot: the row's origin is its lower edge.
        theWidget->SetPosition(x, theWidget->Height() / 2);
        words->SetPosition(x, theWidget->Height() / 2);
    }
    if (eui::Widget* root = Root())
        root->SetHeight(Height());
}

float TextMessageScript::Height() const {
    return theWidget ? theWidget->Height() : words ? words->Height() : 0;
}

void TextMessageScript::Init() {
    engine::Engine& e = engine();
    bottomPosition = e.Find("TextPosition1");
    midPosition = e.Find("TextPosition2");
    topPosition = e.Find("TextPosition3");
}

void TextMessageScript::Appear() {
    if (!hidden)
        return;
    StartRoutine(AppearRoutine());
}

engine::Routine TextMessageScript::AppearRoutine() {
    if (bottomPosition && gameObject().Parent() != bottomPosition)
        gameObject().SetParent(bottomPosition);
    Root()->SetPosition(0, 0);
    position = 0;
    if (words)
        words->SetEnabled(true);
    if (theWidget)
        theWidget->SetEnabled(true);
    const float duration = _tween ? _tween->Duration : 0;
    if (_tween) {
        // The tween's forward run is the shrinking one, so growing in starts from its end and
        // plays backwards.
        _tween->JumpToEnd();
        _tween->PlayReverse();
    }
    co_await engine::Wait::RealSeconds(2.0 * duration);
    // Until this point Disappear is ignored, because the bubble still counts as hidden.
    hidden = false;
    if (midPosition) {
        // The world position is read before the parent changes and converted afterwards, which
        // keeps the bubble where it stands. Its slot number stays 0 until MoveUp.
        const eui::Vec2 where = Root()->WorldCenter();
        gameObject().SetParent(midPosition);
        const eui::Widget* mid = midPosition->GetComponent<eui::Widget>();
        Root()->SetPosition(mid ? mid->WorldToLocal(where) : where);
    }
}

void TextMessageScript::MoveUp() {
    if (position >= 2) {
        Disappear();
        return;
    }
    eui::Widget* root = Root();
    const eui::Widget* mid = midPosition ? midPosition->GetComponent<eui::Widget>() : nullptr;
    const eui::Widget* top = topPosition ? topPosition->GetComponent<eui::Widget>() : nullptr;
    // A bubble leaving slot 0 already hangs under the middle anchor, so its target is that
    // anchor's origin. It keeps this parent on the way to the top, hence the top anchor's centre
    // in the middle one's coordinates.
    eui::Vec2 to{};
    if (position == 1 && mid && top)
        to = mid->WorldToLocal(top->WorldCenter());
    if (_tweenPos) {
        _tweenPos->From = root->Position();
        _tweenPos->To = to;
        _tweenPos->ResetToBeginning();
        _tweenPos->PlayForward();
    } else {
        root->SetPosition(to);
    }
    ++position;
}

void TextMessageScript::Disappear() {
    if (hidden)
        return;
    // Set before the routine starts, so a second call during the shrinking returns early and the
    // object is destroyed once.
    hidden = true;
    StartRoutine(DisappearRoutine());
}

engine::Routine TextMessageScript::DisappearRoutine() {
    const float duration = _tween ? _tween->Duration : 0;
    if (_tween) {
        _tween->ResetToBeginning();
        _tween->PlayForward();
    }
    co_await engine::Wait::RealSeconds(duration);
    gameObject().Destroy();
}

void TextMessageScript::OnDestroy() {
    // Makes the handles given out by Life expire here, without waiting for the component's memory
    // to be released.
    _life.reset();
}

} // namespace weekwise::ui
