// The work shift played through drags at fixed steps, as a player plays it.
#include "engine/audio/SilentBackend.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "game/minigame/Beckon.h"
#include "game/minigame/EndMinigamePanel.h"
#include "game/minigame/InventoryItems.h"
#include "game/minigame/MinigamePanel.h"
#include "game/minigame/OrderCounter.h"
#include "game/minigame/RandomlyCreateThingHere.h"
#include "game/minigame/TableInteraction.h"
#include "game/scenes/minigame/ShiftFixture.h"
#include "game/scenes/minigame/WorkShift.h"
#include "game/sound/AudioSetup.h"
#include "game/world/ThePlayer.h"
#include "game/world/TheWorld.h"

#include <algorithm>

namespace weekwise::scenes::testing {
namespace {

using minigame::TableType;

// Plays the work shift at 60 frames a second and checks its rules: what each drag does to a table,
// the tray and the kitchen counter, and how pausing, the clock and the player's statistics shape
// the shift and its pay. A typical test starts the shift, forces a table into a known state with
// SetState, drags something, and reads the result from the table, the tray slots or the manager.
// Forcing the state matters because the tables' own choices vary from run to run. Tables move all
// the time, so positions are looked up right before each drag. Tests that finish a shift and start
// another must store the new one in the shared manager pointer.
TEST_F(Shift, TheReadyPanelWaitsAndStartSeatsCustomersAndMovesTheRoom) {
    Snap("ready_panel");
    auto& table = TableById(1);
    EXPECT_EQ(table.StateObject(), nullptr);
    const float x0 = table.gameObject().GetComponent<eui::Widget>()->Position().x;
    driver.RunSeconds(1);
    // The row stands still until the shift is started, so a full second leaves the position
    // exactly as it was.
    EXPECT_EQ(table.gameObject().GetComponent<eui::Widget>()->Position().x, x0);
    StartShift();
    for (int id = 1; id <= 5; ++id) {
        EXPECT_NE(TableById(id).StateObject(), nullptr) << id;
        // A customer who has just sat down has not ordered, so none may start by waiting for food.
        EXPECT_NE(TableById(id).type, TableType::WaitForOrder) << id;
    }
    const float x1 = table.gameObject().GetComponent<eui::Widget>()->Position().x;
    driver.RunSeconds(1);
    // The row moves left at 60 units a second. One frame is one unit, so the tolerance of 1.5
    // allows for a step more or less.
    EXPECT_NEAR(x1 - table.gameObject().GetComponent<eui::Widget>()->Position().x, 60, 1.5f);
    Snap("shift_start");
}

// The row's places at the start: each on the screen whole, or wholly off it at the wrap.
TEST_F(Shift, NoPlaceOfTheRowStartsCutAtAnEdge) {
    // The canvas has its origin in the middle, so its edges lie at minus and plus half its width.
    const auto half = eui::CanvasSize / 2;
    auto check = [&](const eui::Widget& w, const std::string& what) {
        const auto r = w.WorldRect();
        // Touching an edge exactly passes as inside or as outside; only a rectangle that crosses
        // the edge fails both tests.
        const bool inside = r.xMin >= -half.x && r.xMax <= half.x;
        const bool outside = r.xMax <= -half.x || r.xMin >= half.x;
        EXPECT_TRUE(inside || outside) << what << " spans " << r.xMin << " to " << r.xMax;
    };
    StartShift();
    int whole = 0;
    for (auto* table : manager->tables) {
        auto& w = *table->gameObject().GetComponent<eui::Widget>();
        check(w, table->gameObject().Name());
        whole += w.WorldRect().xMax <= half.x && w.WorldRect().xMin >= -half.x;
        if (auto* state = table->StateObject())
            check(*state->GetComponent<eui::Widget>(), table->gameObject().Name() + "'s customer");
    }
    // The check above would also pass with the whole row off the screen, so the places that are
    // fully visible are counted as well.
    EXPECT_EQ(whole, 5);
}

// In a window wider than the canvas, the sides show the window's own dark only: the row never
// slides on past the room's edges, nor pops in and out at the wrap there.
TEST_F(Shift, AWideWindowShowsNothingOfTheRowBesideTheRoom) {
    auto& engine = context->Engine();
    // The wide renderer is installed before the shift starts, so everything drawn from here on
    // goes to a 2560 by 1080 picture.
    eui::UiSystem::Install(engine, engine::render::CreateOffscreenRenderer(
                                       engine.resources().AssetRoot(), {}, 2560, 1080));
    StartShift();
    // Draws before it reads, so the colour belongs to the current frame and not to an earlier one.
    auto pixel = [&](float x, float y) {
        driver.Ui().Draw();
        return driver.PixelAt({x, y});
    };
    // The reference colour comes from a point near the upper corner, above the heights sampled
    // below.
    const auto dark = pixel(1275, 530);
    // Sixteen steps of half a second at 60 units a second carry the row 480 units, so pieces of it
    // reach the edge while the sides are being sampled.
    for (int step = 0; step < 16; ++step) {
        for (float side : {-1.0f, 1.0f})
            for (float x : {980.0f, 1100.0f, 1200.0f, 1270.0f})
                for (float y : {-150.0f, -90.0f, 60.0f, 200.0f})
                    ASSERT_EQ(pixel(side * x, y), dark)
                        << "at " << side * x << ", " << y << " after " << step * 0.5 << " s";
        driver.RunSeconds(0.5);
    }
}

TEST_F(Shift, AtMostOneTableHasFlowers) {
    int vases = 0;
    for (int id = 1; id <= 5; ++id)
        vases += TableById(id).gameObject().FindInChildren("Vase") != nullptr;
    EXPECT_LE(vases, 1);
    // Holds in both directions: with a vase there is a last instance, and without one there is
    // none left over from an earlier shift.
    EXPECT_EQ(vases == 1, minigame::RandomlyCreateThingHere::LastInstance() != nullptr);
}

TEST_F(Shift, ADropOnNothingFliesHomeAndChangesNothing) {
    StartShift();
    auto& table = TableById(2);
    SetState(table, TableType::ReadyToOrder);
    const std::string glow = std::string(Canvas) + "/Inventory/GoalGlow";
    // Pressed, moved and released by hand instead of with DragFromTo, so that the glow can be
    // looked at while the order is still held.
    driver.Press(StateCenter(table));
    driver.MoveTo({300, -100});
    EXPECT_NE(driver.Find(glow), nullptr) << "the tray glows while an order is in the hand";
    Snap("dragging_order");
    driver.MoveTo({600, -250});
    driver.Release({600, -250});
    // Gives the dragged picture time to fly back; the checks below expect it to be gone by then.
    driver.RunSeconds(0.3);
    EXPECT_EQ(driver.Find(glow), nullptr);
    EXPECT_EQ(table.type, TableType::ReadyToOrder);
    EXPECT_EQ(driver.Find(std::string(Canvas) + "/icon"), nullptr);
    EXPECT_EQ(InventoryItem<minigame::OrderItem>(0), nullptr);
}

// Each state's own interaction completes it and the table moves to a state that may follow.
TEST_F(Shift, EachStatesInteractionCompletesItAndTheTableMovesOn) {
    StartShift();
    auto& table = TableById(3);

    SetState(table, TableType::NeedsWaterMenu);
    DragFromTo(CenterOf("Pitcher"), StateCenter(table));
    // Without an order taken, water leads to one of two states, and the choice varies, so both are
    // accepted.
    EXPECT_TRUE(table.type == TableType::ReadyToOrder || table.type == TableType::DoNothingMenu);

    SetState(table, TableType::ReadyToOrder);
    DragFromTo(StateCenter(table), CenterOf("Inventory"));
    // Taking the order makes the table thirsty again and sets orderTaken, which decides what the
    // next pouring leads to.
    EXPECT_EQ(table.type, TableType::NeedsWaterMenu);
    EXPECT_TRUE(table.orderTaken);
    ASSERT_NE(InventoryItem<minigame::OrderItem>(0), nullptr);
    EXPECT_EQ(InventoryItem<minigame::OrderItem>(0)->TableID(), 3);

    DragFromTo(CenterOf("Pitcher"), StateCenter(table));
    // The same drag as at the start of the test now leads to waiting for food, because the order
    // has been taken.
    EXPECT_EQ(table.type, TableType::WaitForOrder);

    SetState(table, TableType::DoNothingMenu);
    auto* wait = dynamic_cast<minigame::DoNothing*>(table.GetCurrentInteraction());
    ASSERT_NE(wait, nullptr);
    EXPECT_GE(wait->WaitTime(), 4);
    EXPECT_LE(wait->WaitTime(), 9);
    // The wait differs from one to the next, between 4 and 9 seconds, so its length is read from
    // the interaction and a little is added.
    driver.RunSeconds(wait->WaitTime() + 0.2);
    EXPECT_TRUE(table.type == TableType::NeedsWaterMenu || table.type == TableType::ReadyToOrder);

    SetState(table, TableType::CleanOffTable, true, true);
    DragFromTo(StateCenter(table), CenterOf("Inventory"));
    EXPECT_EQ(table.StateObject(), nullptr); // the tip shows
    EXPECT_FALSE(table.served || table.orderTaken);
    // The tip is on its way for a moment. The money is counted and the next customer seated only
    // after it, so the checks for both come after this run.
    driver.RunSeconds(1.2);
    EXPECT_FLOAT_EQ(manager->GetMoneyEarned(), manager->tipMultiplier);
    EXPECT_EQ(table.type, TableType::DoNothingMenu);
    EXPECT_NE(table.StateObject(), nullptr);
    // Slot 0 still holds the order taken earlier in this test, so slot 1 is where anything stored
    // by the cleaning would have gone.
    EXPECT_EQ(InventoryItem<minigame::OrderItem>(1), nullptr) << "a clean table stores nothing";
}

// Order, water, kitchen, plate, serve, eat, clean: one customer from sitting down to the tip.
TEST_F(Shift, OneCustomersFullCycleEndsInATip) {
    StartShift();
    auto& table = TableById(4);
    SetState(table, TableType::ReadyToOrder);
    Snap("cycle_1_ready_to_order");
    DragFromTo(StateCenter(table), CenterOf("Inventory"));
    DragFromTo(CenterOf("Pitcher"), StateCenter(table));
    ASSERT_EQ(table.type, TableType::WaitForOrder);

    // The slip goes to the kitchen; the counter rides the conveyor, so aim at it now.
    auto* slip = InventoryItem<minigame::OrderItem>(0);
    ASSERT_NE(slip, nullptr);
    DragFromTo(slip->gameObject().GetComponent<eui::Widget>()->WorldCenter(),
               CenterOf("Tables/Counter/ItemLocations/Order2"));
    EXPECT_EQ(InventoryItem<minigame::OrderItem>(0), nullptr);
    auto* counter = manager->orderCounter;
    // The slip was dropped on the place named Order2 but lands in slot 0: the first free slot is
    // filled, wherever on the counter the drop falls.
    ASSERT_TRUE(counter->CounterSlots()[0].has_value());
    Snap("cycle_2_cooking");
    // Cooking runs on the shift's own time; ten seconds of frames is the limit, not the expected
    // length.
    ASSERT_TRUE(driver.RunUntil([&] { return counter->CounterSlots()[0]->foodSpawned; }, 60 * 10));
    driver.RunFrames(1);
    Snap("cycle_3_plate_ready");

    DragFromTo(CenterOf("Tables/Counter/ItemLocations/Food0/CookedFood"), CenterOf("Inventory"));
    auto* plate = InventoryItem<minigame::FoodItem>(0);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->TableID(), 4);
    // Taking the plate is what frees the counter slot, not the moment the food is ready.
    EXPECT_FALSE(counter->CounterSlots()[0].has_value());
    Snap("cycle_4_plate_on_tray");

    DragFromTo(plate->gameObject().GetComponent<eui::Widget>()->WorldCenter(), StateCenter(table));
    EXPECT_TRUE(table.served);
    EXPECT_EQ(InventoryItem<minigame::FoodItem>(0), nullptr);
    EXPECT_FALSE(manager->inventorySlots[0].occupied);
    Snap("cycle_5_eating");

    // Eating, with water now and then, until the table is left dirty.
    for (int guard = 0; guard < 20 && table.type != TableType::CleanOffTable; ++guard) {
        if (table.type == TableType::NeedsWaterEating)
            DragFromTo(CenterOf("Pitcher"), StateCenter(table));
        else
            driver.RunSeconds(1);
    }
    ASSERT_EQ(table.type, TableType::CleanOffTable);
    Snap("cycle_6_dirty");
    DragFromTo(StateCenter(table), CenterOf("Inventory"));
    driver.RunSeconds(1.2);
    EXPECT_FLOAT_EQ(manager->GetMoneyEarned(), manager->tipMultiplier);
    // The text has a fixed amount, so it also relies on a tip multiplier of 1, as a shift with low
    // statistics has.
    EXPECT_EQ(driver.FindComponent<eui::Label>(std::string(Canvas) + "/Hud/Tips/Value")->Text(),
              "$1.00");
}

// What the player should take next swells and shrinks: the pitcher while someone wants water,
// a plate in the tray once its table waits for it; nothing beckons in the hand or while paused.
TEST_F(Shift, WhatToTakeNextBeckonsAndStandsStillInTheHandOrWhilePaused) {
    StartShift();
    // The largest scale of the thing's picture over the next half second.
    auto swell = [&](minigame::Beckon* cue) {
        float most = 0;
        for (int f = 0; f < 30; ++f) {
            driver.RunFrames(1);
            most = std::max(most, cue->gameObject().GetComponent<eui::Widget>()->Scale().x);
        }
        return most;
    };
    auto* pitcher = driver.FindComponent<minigame::Beckon>(std::string(Canvas) + "/Pitcher");
    ASSERT_NE(pitcher, nullptr);
    // The states drawn at the start may include a customer who wants water, so the whole row is
    // set to eating before the pitcher is expected to rest.
    for (int id = 1; id <= 5; ++id)
        SetState(TableById(id), TableType::DoNothingFood, true, true);
    EXPECT_FLOAT_EQ(swell(pitcher), 1) << "nobody wants water";
    EXPECT_FALSE(pitcher->Beckoning());
    manager->AddToInventory(true, 2, "Food");
    // The item in the tray is looked up only after some frames have run, since adding it to the
    // inventory does not promise it exists at once.
    driver.RunFrames(2);
    auto* early = InventoryItem<minigame::Beckon>(0);
    ASSERT_NE(early, nullptr);
    EXPECT_FLOAT_EQ(swell(early), 1) << "table 2 is still eating";

    auto& table = TableById(3);
    SetState(table, TableType::NeedsWaterMenu, false, true);
    EXPECT_GT(swell(pitcher), 1.05f);
    EXPECT_TRUE(pitcher->Beckoning());
    manager->OnClick_Pause();
    EXPECT_FLOAT_EQ(swell(pitcher), 1) << "paused";
    manager->OnClick_Resume();

    manager->AddToInventory(true, 3, "Food");
    driver.RunFrames(2);
    // Slot 1, because table 2's plate still lies in slot 0.
    auto* plate = InventoryItem<minigame::Beckon>(1);
    ASSERT_NE(plate, nullptr);
    EXPECT_FLOAT_EQ(swell(plate), 1) << "its table wants water first";
    DragFromTo(CenterOf("Pitcher"), StateCenter(table));
    // The order counts as taken for this table, so pouring moves it straight to waiting for food,
    // which is what lets its plate beckon next.
    ASSERT_EQ(table.type, TableType::WaitForOrder);
    EXPECT_FLOAT_EQ(swell(pitcher), 1) << "the water is poured";
    EXPECT_GT(swell(plate), 1.05f);
    Snap("beckoning_plate");

    // Picked up, it stands still; put back, it beckons again.
    const auto home = plate->gameObject().GetComponent<eui::Widget>()->WorldCenter();
    driver.Press(home);
    driver.MoveTo({500, -280}); // the floor, away from every table
    EXPECT_FLOAT_EQ(swell(plate), 1);
    driver.Release({500, -280});
    driver.RunSeconds(0.3);
    EXPECT_GT(swell(plate), 1.05f);
}

TEST_F(Shift, APlateBroughtToTheWrongTableIsRefusedAndStaysOnTheTray) {
    StartShift();
    auto& mine = TableById(2);
    auto& other = TableById(3);
    // Both tables are in the same state, so the number on the plate is the one thing that can
    // decide which of them accepts it.
    SetState(mine, TableType::WaitForOrder, false, true);
    SetState(other, TableType::WaitForOrder, false, true);
    manager->AddToInventory(true, 2, "Food");
    driver.RunFrames(2);
    auto* plate = InventoryItem<minigame::FoodItem>(0);
    ASSERT_NE(plate, nullptr);
    const auto home = plate->gameObject().GetComponent<eui::Widget>()->WorldCenter();
    DragFromTo(home, StateCenter(other));
    driver.RunSeconds(0.3);
    EXPECT_EQ(other.type, TableType::WaitForOrder);
    // Compares the pointer, not just its presence: the refused plate is the same object, back in
    // its slot, not a new one.
    EXPECT_EQ(InventoryItem<minigame::FoodItem>(0), plate);
    EXPECT_EQ(driver.Find(std::string(Canvas) + "/icon"), nullptr);
    // The tray does not travel with the row, so the plate's first position still holds, while the
    // table's place is looked up again.
    DragFromTo(home, StateCenter(mine));
    EXPECT_TRUE(mine.served);
    EXPECT_EQ(InventoryItem<minigame::FoodItem>(0), nullptr);
}

TEST_F(Shift, APlateWaitsWithoutAGoalWhileItsTableWantsWaterFirst) {
    StartShift();
    auto& table = TableById(3);
    SetState(table, TableType::NeedsWaterMenu, false, true);
    manager->AddToInventory(true, 3, "Food");
    driver.RunFrames(2);
    auto* plate = InventoryItem<minigame::FoodItem>(0);
    ASSERT_NE(plate, nullptr);
    // A plate knows its table from the start, but has no place to be dropped while that table
    // still wants water.
    EXPECT_TRUE(plate->Goals().empty());
    DragFromTo(CenterOf("Pitcher"), StateCenter(table));
    ASSERT_EQ(table.type, TableType::WaitForOrder);
    driver.RunFrames(1);
    ASSERT_EQ(plate->Goals().size(), 1u);
    // The goal is the customer's widget, not the table's, so it has to be worked out anew whenever
    // the table changes its state.
    EXPECT_EQ(plate->Goals()[0].get(), table.StateObject()->GetComponent<eui::Widget>());
}

TEST_F(Shift, ATablePastTheLeftBorderComesBackAtTheRightWithItsCustomer) {
    StartShift();
    auto& table = TableById(1);
    auto* w = table.gameObject().GetComponent<eui::Widget>();
    SetState(table, TableType::DoNothingFood, true, true);
    // One unit past the left border at -1200. The next frame sets the table to exactly 1200;
    // moving it by the row's width of 2400 would leave it at 1199 or less.
    w->SetPosition(-1201, w->Position().y);
    auto* state = table.StateObject()->GetComponent<eui::Widget>();
    const float offset = state->Position().x - w->Position().x;
    driver.RunFrames(1);
    EXPECT_FLOAT_EQ(w->Position().x, 1200);
    // The customer has a position of its own and has to make the same jump, or it would be left
    // behind at the left edge.
    EXPECT_FLOAT_EQ(state->Position().x - w->Position().x, offset);
}

TEST_F(Shift, AFullTrayRefusesAnotherOrderWithARedCueAndTheCustomerKeepsWaiting) {
    StartShift();
    // The tray has four slots, so four orders fill it and the fifth table's order is the first to
    // be refused.
    for (int id = 1; id <= 4; ++id) {
        auto& t = TableById(id);
        SetState(t, TableType::ReadyToOrder);
        DragFromTo(StateCenter(t), CenterOf("Inventory"));
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(manager->inventorySlots[static_cast<std::size_t>(i)].occupied) << i;
    auto& fifth = TableById(5);
    SetState(fifth, TableType::ReadyToOrder);
    driver.DragPoints(StateCenter(fifth), CenterOf("Inventory"), 8);
    Snap("tray_full");
    // Read straight after the drop, before the second of frames below, in which the cue may fade
    // again.
    EXPECT_GT(manager->inventoryFullCue->Alpha(), 0);
    driver.RunSeconds(1);
    EXPECT_EQ(fifth.type, TableType::ReadyToOrder);
    EXPECT_FALSE(fifth.orderTaken);
    // A clean table needs no room on the tray.
    SetState(fifth, TableType::CleanOffTable, true, true);
    DragFromTo(StateCenter(fifth), CenterOf("Inventory"));
    EXPECT_EQ(fifth.StateObject(), nullptr);
}

TEST_F(Shift, AFifthOrderWaitsOnTheTrayUntilACounterSlotFrees) {
    StartShift();
    auto* counter = manager->orderCounter;
    // The counter has four slots. They are filled with orders for table 9, which is not one of the
    // five tables, so they cannot be mistaken for the slip under test.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(counter->AddToOrderOnCounter(9));
    manager->AddToInventory(true, 5, "Order");
    driver.RunFrames(1);
    auto* slip = InventoryItem<minigame::OrderItem>(0);
    ASSERT_NE(slip, nullptr);
    DragFromTo(slip->gameObject().GetComponent<eui::Widget>()->WorldCenter(),
               CenterOf("Tables/Counter/ItemLocations/Order1"));
    // The refused slip stays in its tray slot as the same object.
    EXPECT_EQ(InventoryItem<minigame::OrderItem>(0), slip);
    ASSERT_TRUE(driver.RunUntil([&] { return counter->CounterSlots()[0]->foodSpawned; }, 600));
    DragFromTo(CenterOf("Tables/Counter/ItemLocations/Food0/CookedFood"), CenterOf("Inventory"));
    driver.RunFrames(2);
    EXPECT_EQ(InventoryItem<minigame::OrderItem>(0), nullptr);
    // No second drag was needed: taking the finished plate freed slot 0, and the order waiting on
    // the tray moved into it by itself. The table number 5 in place of 9 shows which order is
    // there now.
    EXPECT_EQ(counter->CounterSlots()[0]->tableID, 5);
}

TEST_F(Shift, TheSpeedUpButtonDoublesTheSpeedOnlyWhileHeld) {
    EXPECT_FALSE(manager->speedUpButton->gameObject().ActiveSelf()) << "no work shoes";
    // The running shift was set up without the shoes, so the button appears only in a shift
    // started after this.
    world::TheWorld::SetState("WorkShoesPerm", true);
    auto* again = StartWorkShift(nullptr);
    EXPECT_EQ(again, nullptr) << "one shift at a time";
    // The old shift has to be finished and given a frame to go away before StartWorkShift will
    // return a new one. Until the assignment below, manager must not be used.
    FinishWorkShift(*manager);
    driver.RunFrames(1);
    manager = StartWorkShift(nullptr);
    driver.RunFrames(2);
    ASSERT_TRUE(manager->speedUpButton->gameObject().ActiveSelf());
    StartShift();
    const auto at = CenterOf("Hud/SpeedUp");
    driver.Press(at);
    // Twice the normal 60 units a second, and back to 60 on release.
    EXPECT_FLOAT_EQ(manager->tableSpeed, 120);
    Snap("speed_up_held");
    driver.Release(at);
    EXPECT_FLOAT_EQ(manager->tableSpeed, 60);
    driver.Press(at);
    manager->OnClick_Pause();
    // Pausing with the button held drops the speed by itself, so the shift does not resume at
    // double speed if the release never reaches the button.
    EXPECT_FLOAT_EQ(manager->tableSpeed, 60);
    driver.Release(at);
}

TEST_F(Shift, PauseFreezesTimerTablesAndWaitsAndResumeGoesOn) {
    StartShift();
    auto& table = TableById(1);
    SetState(table, TableType::DoNothingFood, true, true);
    auto* wait = dynamic_cast<minigame::DoNothing*>(table.GetCurrentInteraction());
    driver.RunSeconds(1);
    ASSERT_TRUE(driver.Tap(std::string(Canvas) + "/Hud/Pause")) << driver.LastError();
    // The frozen values are read after the panel has come up, so whatever ran before the pause
    // took hold is not counted as drift.
    driver.RunSeconds(0.3);
    Snap("pause_panel");
    const float time = manager->RunningTime();
    const float waited = wait->Waited();
    const float x = table.gameObject().GetComponent<eui::Widget>()->Position().x;
    driver.RunSeconds(3);
    EXPECT_FLOAT_EQ(manager->RunningTime(), time);
    EXPECT_FLOAT_EQ(wait->Waited(), waited);
    EXPECT_FLOAT_EQ(table.gameObject().GetComponent<eui::Widget>()->Position().x, x);
    // Nothing on the board can be dragged through the panel.
    DragFromTo(CenterOf("Pitcher"), {0, 0});
    EXPECT_EQ(manager->CurrentDragItem(), nullptr);

    ASSERT_TRUE(driver.Tap(std::string(Canvas) + "/PausePanel/Card/Resume")) << driver.LastError();
    driver.RunSeconds(1);
    // The clock goes on from where it stopped: one second of play adds one second, and the three
    // seconds spent paused are not made up.
    EXPECT_NEAR(manager->RunningTime() - time, 1, 0.05f);
    EXPECT_LT(table.gameObject().GetComponent<eui::Widget>()->Position().x, x);

    // Leaving the window pauses the shift too.
    context->Engine().RaiseAppEvent(engine::Engine::AppEvent::FocusLost);
    // Nobody resumes the shift here; losing the focus has the same effect as pressing pause.
    EXPECT_TRUE(manager->GamePaused());
}

TEST_F(Shift, TheTimerEndsTheShiftAndTheEndPanelCountsThePayUpInBills) {
    StartShift();
    for (int i = 0; i < 7; ++i)
        manager->AddToTips(1.1f); // 7.70: seven whole dollars
    // The cast is to a reference, so the test fails with an exception if the sound does not run on
    // the silent backend.
    auto& backend = dynamic_cast<engine::audio::SilentBackend&>(sound::Backend());
    // Emptied here so that the sounds counted below come from this point on, not from the start of
    // the shift.
    backend.ClearEvents();
    // Two seconds more than the shift's 60, enough to see it end without hiding a clock that runs
    // much too slowly.
    ASSERT_TRUE(driver.RunUntil([&] { return manager->Ended(); }, 60 * 62));
    EXPECT_NEAR(manager->RunningTime(), 60, 0.001f);
    EXPECT_EQ(driver.FindComponent<eui::Label>(std::string(Canvas) + "/Hud/Timer/Value")->Text(),
              "0:00");
    auto* end = manager->endPanel;
    // The total is 20 of base pay and the 7 whole dollars of 7.70. It is complete as soon as the
    // panel appears, while the bills are still being counted.
    EXPECT_EQ(end->totalTipsValue->Text(), "$27");
    ASSERT_TRUE(driver.RunUntil([&] { return end->CountUpDone(); }, 60 * 8));
    Snap("end_panel");
    EXPECT_EQ(end->BillCount(), 27);
    EXPECT_EQ(end->BaseTipsValue->Text(), "$20");
    EXPECT_EQ(end->GameTipsValue->Text(), "$7");
    int countUps = 0;
    for (const auto& e : backend.Events())
        countUps += e.kind == engine::audio::SilentBackend::Event::Kind::Play &&
                    e.clip.find("CountUp") != std::string::npos;
    // One sound for each bill, so 27 dollars give 27 sounds.
    EXPECT_EQ(countUps, 27);
    // The end of the clock does not end the game; that happens with Collect, so the panel is still
    // part of a running game.
    EXPECT_TRUE(manager->gameIsPlaying);
    ASSERT_TRUE(driver.Tap(std::string(Canvas) + "/EndPanel/Card/Collect")) << driver.LastError();
    driver.RunFrames(2);
    EXPECT_FALSE(manager->gameIsPlaying);
    EXPECT_EQ(FinishWorkShift(*manager), 27);
    driver.RunFrames(1);
    // The manager is gone one frame after the shift is finished, so the fixture's pointer must not
    // be followed any more.
    EXPECT_EQ(minigame::GameManager::instance(), nullptr);
}

TEST_F(Shift, ADrainingShiftSeatsNobodyNewAndEndsWhenEveryTableIsDone) {
    StartShift();
    for (int id = 1; id <= 5; ++id)
        SetState(TableById(id), TableType::CleanOffTable, true, true);
    // Starts the draining routine directly instead of running the clock down, so the tables can be
    // cleared in a known order.
    manager->StartRoutine(manager->WaitForTables());
    driver.RunFrames(2);
    EXPECT_TRUE(manager->WaitingForTables);
    for (int id = 1; id <= 5; ++id) {
        auto& t = TableById(id);
        DragFromTo(StateCenter(t), CenterOf("Inventory"));
        // This holds for the fifth table too: right after its drag the tip is still on its way,
        // and the shift waits for it.
        EXPECT_FALSE(manager->Ended()) << id;
        ASSERT_TRUE(driver.RunUntil([&] { return t.Done; }, 120)) << id;
        // A drained table shows an empty place instead of a new customer.
        EXPECT_EQ(t.StateObject()->Name(), "EmptyTable");
    }
    driver.RunFrames(2);
    EXPECT_TRUE(manager->Ended());
    // Five cleaned tables at a tip of 1 each.
    EXPECT_FLOAT_EQ(manager->GetMoneyEarned(), 5);
}

TEST_F(Shift, ATipStillOnItsWayWhenTheTimeRunsOutIsNotPaid) {
    StartShift();
    auto& table = TableById(2);
    SetState(table, TableType::CleanOffTable, true, true);
    // Stops with less than 0.3 seconds on the clock, which is shorter than the tip takes to
    // arrive.
    ASSERT_TRUE(driver.RunUntil(
        [&] { return manager->TotalGameTime() - manager->RunningTime() < 0.3f; }, 60 * 61));
    DragFromTo(StateCenter(table), CenterOf("Inventory"), 4);
    ASSERT_TRUE(driver.RunUntil([&] { return manager->endPanel->CountUpDone(); }, 60 * 10));
    // Base pay alone, although the table was cleaned before the end: a tip counts when it arrives,
    // not when it is earned.
    EXPECT_EQ(manager->endPanel->totalTipsValue->Text(), "$20");
    EXPECT_FLOAT_EQ(manager->GetMoneyEarned(), 0);
}

// The tips earned, and the base pay for the part of the shift played: half of 20 here.
TEST_F(Shift, AShiftEndedEarlyPaysWhatWasEarned) {
    StartShift();
    manager->AddToTips(3.5f);
    ASSERT_TRUE(driver.RunUntil(
        [&] { return manager->RunningTime() >= manager->TotalGameTime() / 2; }, 60 * 61));
    ASSERT_TRUE(driver.Tap(std::string(Canvas) + "/Hud/Pause"));
    driver.RunSeconds(0.3);
    ASSERT_TRUE(driver.Tap(std::string(Canvas) + "/PausePanel/Card/End")) << driver.LastError();
    EXPECT_FALSE(manager->gameIsPlaying);
    EXPECT_NEAR(manager->ShareWorked(), 0.5f, 0.01f);
    // Half of the base pay is 10, and with tips of 3.5 that makes 13.5, paid as 13 whole dollars.
    // The share may be a little over one half without changing this.
    EXPECT_EQ(FinishWorkShift(*manager), 13);
}

TEST_F(Shift, TheBackdropKeepsItsOwnTransparencyThroughAFade) {
    auto* panel = manager->pausePanel;
    // MainPanelAlpha is the transparency the panel was set up with, and Alpha below is the current
    // one. The fade has to end at the first, not at fully opaque.
    EXPECT_FLOAT_EQ(panel->MainPanelAlpha(), 0.5f);
    panel->Show();
    driver.RunSeconds(0.3);
    EXPECT_FLOAT_EQ(panel->mainPanel->Alpha(), 0.5f);
    panel->Show(); // again: from 0
    EXPECT_FLOAT_EQ(panel->mainPanel->Alpha(), 0);
}

TEST_F(Shift, HowToPlayOpensTheInstructionsAndBackClosesThem) {
    const std::string ready = std::string(Canvas) + "/ReadyPanel";
    ASSERT_TRUE(driver.Tap(ready + "/Card/HowTo")) << driver.LastError();
    driver.RunSeconds(0.3);
    Snap("instructions");
    EXPECT_FLOAT_EQ(manager->readyPanel->Instructions->Alpha(), 1);
    ASSERT_TRUE(driver.Tap(ready + "/Instructions/Back")) << driver.LastError();
    driver.RunSeconds(0.3);
    EXPECT_FLOAT_EQ(manager->readyPanel->Instructions->Alpha(), 0);
    // Being able to press Start again shows that the instructions, once faded out, no longer take
    // the touches meant for the card.
    EXPECT_TRUE(driver.Tap(ready + "/Card/Start")) << driver.LastError();
}

// The statistics are shared by the whole game and are read when a shift is started, so this has an
// effect only on shifts started afterwards.
void SetAllStats(int value) {
    for (auto& [type, stat] : world::ThePlayer::stats())
        stat->SetStat(value);
}

TEST_F(Shift, LowAndHighStatisticsSetTheShiftsLengthAndTip) {
    struct Case {
        int stat;
        float seconds;
        float tip;
    };
    // Length and tip grow in a straight line with the statistics: 0 gives 60 seconds and a tip of
    // 1, 1000 gives 120 and 2, and 500 lies halfway at 90 and 1.5.
    for (const Case c : {Case{0, 60, 1}, Case{1000, 120, 2}, Case{500, 90, 1.5f}}) {
        // One shift runs at a time, so each round first ends the one left by the round before, or
        // by the fixture in the first round.
        FinishWorkShift(*manager);
        driver.RunFrames(1);
        world::ThePlayer::Initialize();
        SetAllStats(c.stat);
        manager = StartWorkShift(nullptr);
        ASSERT_NE(manager, nullptr);
        EXPECT_FLOAT_EQ(manager->TotalGameTime(), c.seconds) << c.stat;
        EXPECT_FLOAT_EQ(manager->tipMultiplier, c.tip) << c.stat;
    }
}

} // namespace
} // namespace weekwise::scenes::testing
