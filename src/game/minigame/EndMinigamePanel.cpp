/*
 * Plays the closing count: DoRoutine resets the stack and starts CountUp, which runs CountOne for
 * the base pay and then for the tips before it brings in the total. Both counts add to the same
 * stack, and CountUpDone turns true only after the last tween has had its time.
 */
#include "game/minigame/EndMinigamePanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"
#include "game/sound/SoundThing.h"

namespace weekwise::minigame {

namespace eui = engine::ui;
using sound::SoundThing;

void EndMinigamePanel::DoRoutine(int baseTipNum, int gameTipNum) {
    if (totalTipsValue)
        totalTipsValue->SetText("$" + std::to_string(baseTipNum + gameTipNum));
    _baseXPos = startStackPosition.x;
    _currentStackPosition = startStackPosition;
    bills_ = 0;
    done_ = false;
    StartRoutine(CountUp(baseTipNum, gameTipNum));
}

engine::Routine EndMinigamePanel::CountUp(int baseTipNum, int gameTipNum) {
    SoundThing::MinigameMusic(false);
    co_await engine::Wait::Seconds(2);
    co_await engine::Wait::Seconds(FadeSeconds);
    co_await CountOne(baseTipsTween, BaseTipsValue, baseTipNum);
    co_await CountOne(gameTipsTween, GameTipsValue, gameTipNum);
    if (TotalTipsTween)
        TotalTipsTween->PlayForward();
    SoundThing::PlaySoundEffect(SoundThing::SoundEffects::ChaChing);
    co_await engine::Wait::Seconds(TotalTipsTween ? TotalTipsTween->Duration : 0);
    if (punchOutTween)
        punchOutTween->PlayForward();
    co_await engine::Wait::Seconds(punchOutTween ? punchOutTween->Duration : 0);
    done_ = true;
}

engine::Routine EndMinigamePanel::CountOne(eui::TweenPosition* tween, eui::Label* value, int to) {
    if (tween)
        tween->PlayForward();
    co_await engine::Wait::Seconds(tween ? tween->Duration : 0);
    if (value)
        value->SetAlpha(1);
    // One dollar is counted per frame, so 20 takes 20 frames; an amount of 0 plays no sound and
    // leaves the label's text as it was.
    for (int i = 1; i <= to; ++i) {
        SoundThing::PlayCountUp();
        if (value)
            value->SetText("$" + std::to_string(i));
        AddToStack();
        co_await engine::Wait::NextFrame();
        SoundThing::StopCountUp();
    }
}

void EndMinigamePanel::AddToStack() {
    auto* parent = stack ? &stack->gameObject() : &gameObject();
    // x is jittered around the fixed base, so the pile does not drift sideways, while y builds on
    // the previous bill: with _height 12 the third bill lies 36 above the start. Adding bills_ to
    // the depth raises each bill over the one before.
    const float x = _baseXPos + (-0.5f + engine().random().Value() * 5.5f);
    const float y = _currentStackPosition.y + _height;
    if (auto* bill = engine().resources().Instantiate(moneyStacker, parent))
        if (auto* w = bill->GetComponent<eui::Widget>()) {
            w->SetPosition(x, y);
            w->SetDepth(w->Depth() + bills_);
        }
    _currentStackPosition = {x, y};
    ++bills_;
}

} // namespace weekwise::minigame
