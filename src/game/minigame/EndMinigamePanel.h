#pragma once

#include "engine/core/Geometry.h"
#include "game/minigame/MinigamePanel.h"

#include <string>

namespace weekwise::engine::ui {
class TweenPosition;
class TweenScale;
} // namespace weekwise::engine::ui

namespace weekwise::minigame {

// The end panel: the base pay and the tips count up dollar by dollar, one bill per dollar on a
// growing stack, then the total and a cha-ching.
class EndMinigamePanel final : public MinigamePanel {
public:
    engine::ui::Label* BaseTipsValue = nullptr;
    engine::ui::Label* GameTipsValue = nullptr;
    engine::ui::Label* totalTipsValue = nullptr;
    engine::ui::TweenPosition* baseTipsTween = nullptr;
    engine::ui::TweenPosition* gameTipsTween = nullptr;
    engine::ui::TweenPosition* TotalTipsTween = nullptr;
    engine::ui::TweenScale* punchOutTween = nullptr;
    std::string moneyStacker = "Minigame/Bill"; // one bill
    engine::ui::Widget* stack = nullptr;        // the bills' parent
    engine::ui::Vec2 startStackPosition{};
    float _height = 12;

    void DoRoutine(int baseTipNum, int gameTipNum);
    void AddToStack();

    int BillCount() const { return bills_; }
    bool CountUpDone() const { return done_; }

private:
    engine::Routine CountUp(int baseTipNum, int gameTipNum);
    engine::Routine CountOne(engine::ui::TweenPosition* tween, engine::ui::Label* value, int to);

    engine::ui::Vec2 _currentStackPosition{};
    float _baseXPos = 0;
    int bills_ = 0;
    bool done_ = false;
};

} // namespace weekwise::minigame
