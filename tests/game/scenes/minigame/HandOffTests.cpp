// The work action hands the screen to the shift through the dialog window, and the shift's pay
// comes back as the action's bonus money, added to the wallet.
#include "engine/core/GameObject.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/content/ActionData.h"
#include "game/content/ContentStore.h"
#include "game/context/GameContext.h"
#include "game/expr/Expression.h"
#include "game/minigame/EndMinigamePanel.h"
#include "game/minigame/GameManager.h"
#include "game/scenes/Templates.h"
#include "game/sound/AudioSetup.h"
#include "game/ui/dialogs/DialogWindow.h"
#include "game/world/TheWorld.h"
#include "game/world/Wallet.h"

#include <gtest/gtest.h>

namespace weekwise::scenes {
namespace {

using minigame::GameManager;

class ShiftHandOff : public ::testing::Test {
protected:
    ShiftHandOff() : driver(context->Engine()) {
        sound::ConfigureAudio(true);
        driver.Ui().SetDrawEveryFrame(false);
        InstallTemplates(context->Engine());
        world::TheWorld::SetMoney(world::Wallet(10));
        auto& uiRoot = engine::GameObject::Create("UI");
        auto* made = context->Engine().resources().Instantiate("UI/DialogWindow", &uiRoot);
        window = made ? made->GetComponent<ui::DialogWindow>() : nullptr;
        driver.RunFrames(1);
    }

    // Performs the action, plays its shift through the panels with `tips` earned, and waits
    // until the shift is gone and the result has counted up.
    void Work(const content::ActionPtr& action, float tips) {
        ASSERT_NE(window, nullptr);
        window->SetData(action);
        ASSERT_TRUE(driver.RunUntil([] { return GameManager::instance() != nullptr; }, 60 * 5));
        auto* manager = GameManager::instance();
        EXPECT_TRUE(manager->gameIsPlaying);
        driver.RunFrames(2);
        ASSERT_TRUE(driver.Tap(std::string(Canvas) + "/ReadyPanel/Card/Start"))
            << driver.LastError();
        manager->AddToTips(tips);
        ASSERT_TRUE(driver.RunUntil([&] { return manager->Ended(); }, 60 * 62));
        ASSERT_TRUE(driver.RunUntil([&] { return manager->endPanel->CountUpDone(); }, 60 * 8));
        ASSERT_TRUE(driver.Tap(std::string(Canvas) + "/EndPanel/Card/Collect"))
            << driver.LastError();
        ASSERT_TRUE(driver.RunUntil([] { return GameManager::instance() == nullptr; }, 60 * 2));
        driver.RunSeconds(3);
    }

    static constexpr const char* Canvas = "WorkShift/Minigame/Canvas";
    ScopedGameContext context;
    engine::ui::TestDriver driver;
    ui::DialogWindow* window = nullptr;
};

TEST_F(ShiftHandOff, AWorkActionPlaysTheShiftAndItsPayReachesTheWallet) {
    auto work = std::make_shared<content::ActionData>();
    work->isMinigameAction = true;
    work->Duration = std::make_shared<expr::Expression>("240");
    work->FinishedTitle = std::make_shared<expr::Expression>("Shift done");
    Work(work, 5.6f);
    EXPECT_EQ(window->_bonusMoney, 25);
    EXPECT_FLOAT_EQ(world::TheWorld::Money()->Cash(), 35);
}

// The shipped content's shift, begun on time (or one of its surprises, all of them shifts).
TEST_F(ShiftHandOff, TheShippedWorkActionIsAShiftThatPays) {
    auto report = content::Store().LoadFolder(DefaultAssetRoot() / "content");
    ASSERT_TRUE(report.faults.empty());
    auto onTime = content::Store().Get<content::ActionData>("Actions/Work/OnTime");
    ASSERT_NE(onTime, nullptr);
    ASSERT_TRUE(onTime->isMinigameAction);
    Work(onTime, 3.2f);
    EXPECT_EQ(window->_bonusMoney, 23);
    EXPECT_FLOAT_EQ(world::TheWorld::Money()->Cash(), 33);
}

} // namespace
} // namespace weekwise::scenes
