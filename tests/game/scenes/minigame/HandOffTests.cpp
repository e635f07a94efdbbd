// The work action hands the screen to the shift through the dialog window, and the shift's pay
// comes back as the action's bonus money, added to the wallet.
#include "engine/core/GameObject.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/content/ActionData.h"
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

TEST(ShiftHandOff, TheWorkActionPlaysTheShiftAndItsPayReachesTheWallet) {
    ScopedGameContext context;
    sound::ConfigureAudio(true);
    engine::ui::TestDriver driver(context->Engine());
    driver.Ui().SetDrawEveryFrame(false);
    InstallTemplates(context->Engine());
    world::TheWorld::SetMoney(world::Wallet(10));
    auto& uiRoot = engine::GameObject::Create("UI");
    auto* made = context->Engine().resources().Instantiate("UI/DialogWindow", &uiRoot);
    ASSERT_NE(made, nullptr);
    auto* window = made->GetComponent<ui::DialogWindow>();
    driver.RunFrames(1);

    auto work = std::make_shared<content::ActionData>();
    work->isMinigameAction = true;
    work->Duration = std::make_shared<expr::Expression>("240");
    work->FinishedTitle = std::make_shared<expr::Expression>("Shift done");
    window->SetData(work);
    ASSERT_TRUE(driver.RunUntil([] { return GameManager::instance() != nullptr; }, 60 * 5));
    auto* manager = GameManager::instance();
    EXPECT_TRUE(manager->gameIsPlaying);
    driver.RunFrames(2);
    ASSERT_TRUE(driver.Tap("WorkShift/Minigame/Canvas/ReadyPanel/Card/Start"))
        << driver.LastError();
    manager->AddToTips(5.6f);
    ASSERT_TRUE(driver.RunUntil([&] { return manager->Ended(); }, 60 * 62));
    ASSERT_TRUE(driver.RunUntil([&] { return manager->endPanel->CountUpDone(); }, 60 * 8));
    ASSERT_TRUE(driver.Tap("WorkShift/Minigame/Canvas/EndPanel/Card/Collect"))
        << driver.LastError();

    ASSERT_TRUE(driver.RunUntil([] { return GameManager::instance() == nullptr; }, 60 * 2));
    EXPECT_EQ(window->_bonusMoney, 25);
    driver.RunSeconds(3);
    EXPECT_FLOAT_EQ(world::TheWorld::Money()->Cash(), 35);
}

} // namespace
} // namespace weekwise::scenes
