// The shift's money and timer texts, and the table states' transitions.
#include "game/context/GameContext.h"
#include "game/minigame/BaseTable.h"
#include "game/minigame/InfoPanelScript.h"
#include "game/minigame/MinigameConstants.h"
#include "game/sound/AudioSetup.h"

#include <gtest/gtest.h>
#include <set>

namespace weekwise::minigame {
namespace {

TEST(ShiftTexts, MoneyCutsTheCentsAfterTwoDigits) {
    // 7.7f is stored as about 7.6999998, so plainly cutting the float after two digits would give
    // $7.69. The row demands $7.70, while 1.2345 must still be cut to $1.23.
    const std::pair<float, const char*> cases[] = {{1.5f, "$1.50"}, {2, "$2.00"},
                                                   {12, "$12.00"},  {1.2345f, "$1.23"},
                                                   {0, "$0.00"},    {7.7f, "$7.70"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(InfoPanelScript::MoneyText(value), text) << value;
    EXPECT_EQ(BaseTable::TipText(1.5f), "+ $1.50");
    EXPECT_EQ(BaseTable::TipText(2), "+ $2.00");
}

TEST(ShiftTexts, TheTimerReadsMinutesAndSecondsOrSecondsAndHundredths) {
    // The flag picks the format. Without it 75.4 is one minute and 15 seconds, the fraction
    // dropped; with it 9.5 is 9 seconds and 50 hundredths.
    EXPECT_EQ(InfoPanelScript::TimerText(75.4f, false), "1:15");
    EXPECT_EQ(InfoPanelScript::TimerText(9.0f, false), "0:09");
    EXPECT_EQ(InfoPanelScript::TimerText(120, false), "2:00");
    EXPECT_EQ(InfoPanelScript::TimerText(9.5f, true), "9:50");
    EXPECT_EQ(InfoPanelScript::TimerText(9, true), "9:00");
}

// Every completed state leads only where the table of transitions allows.
TEST(TableStates, EachCompletedStateLeadsOnlyToItsFollowers) {
    ScopedGameContext context;
    sound::ConfigureAudio(true);
    auto& c = MinigameConstants::Get();
    using T = TableType;
    struct Case {
        TableState& state;
        bool served, orderTaken;
        std::set<T> allowed;
    };
    // NeedsWaterMenu has two rows because orderTaken decides its way out: back to the menu states
    // before the order, only to WaitForOrder after it.
    const Case cases[] = {
        {c.DoNothingMenu, false, false, {T::NeedsWaterMenu, T::ReadyToOrder}},
        {c.NeedsWaterMenu, false, false, {T::ReadyToOrder, T::DoNothingMenu}},
        {c.ReadyToOrder, false, true, {T::NeedsWaterMenu}},
        {c.NeedsWaterMenu, false, true, {T::WaitForOrder}},
        {c.WaitForOrder, true, true, {T::DoNothingFood, T::NeedsWaterEating}},
        {c.DoNothingFood, true, true, {T::CleanOffTable, T::NeedsWaterEating}},
        {c.NeedsWaterEating, true, true, {T::DoNothingFood, T::CleanOffTable}},
        {c.CleanOffTable, false, false, {T::DoNothingMenu}},
    };
    for (const auto& k : cases) {
        std::set<T> seen;
        // One state can answer differently from call to call, so the followers are collected over
        // 200 calls. The sets must be equal: a follower outside the table fails, and so does a
        // listed one that never turns up. A follower with a very small chance could therefore fail
        // this by luck.
        for (int i = 0; i < 200; ++i)
            seen.insert(k.state.GetNextTableState(k.served, k.orderTaken));
        EXPECT_EQ(seen, k.allowed) << k.state.TemplateName();
    }
    // The empty table reports ReadyToOrder as its state, so its template name is what tells it
    // apart.
    EXPECT_EQ(c.EmptyTable.CurrentState(), T::ReadyToOrder);
    EXPECT_EQ(c.EmptyTable.TemplateName(), "EmptyTable");
}

} // namespace
} // namespace weekwise::minigame
