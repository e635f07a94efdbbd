// Speeding to the interview and being stopped for it: the choice starts a ten-minute drive that
// counts as speeding; the stop's car drives up behind the player as the road halts, the ticket
// is paid, and the car passes and leaves as the road picks up again.
#include "../frontend/FrontendTestSupport.h"
#include "app/TestStorm.h"
#include "engine/ui/Widget.h"
#include "game/activities/Roadside.h"
#include "game/activities/ScreenEffects.h"
#include "game/activities/TravelPieces.h"
#include "game/content/ContentStore.h"
#include "game/frontend/HorizontalMover.h"
#include "game/frontend/Travel.h"
#include "game/ui/dialogs/ActionButton.h"
#include "game/ui/dialogs/DialogWindow.h"
#include "game/world/clock/NonrelativistcTime.h"

#include <cstdlib>
#include <filesystem>

namespace weekwise::scenes::testing {
namespace {

using activities::PoliceCar;
using activities::XMove;
using frontend::Travel;
using world::Locations;
using world::TheWorld;

class PoliceStop : public FrontendTest {
protected:
    ui::DialogWindow& Dialog() { return *ui::StateActions::Window(); }
    ui::ActionButton& Slot(int i) { return *Dialog().Buttons.at(i); }
    bool SlotShows(int i, content::ActionButtonData::ButtonType type) {
        return Slot(i).Visible() && Slot(i).Enabled() && Slot(i).Data() &&
               Slot(i).Data()->Type == type;
    }
    XMove& Road() { return *driver.FindComponent<XMove>("Road/Roadside"); }
    float Backdrop() {
        return driver.FindComponent<frontend::HorizontalMover>("Road/Scenery")->Speed;
    }
    engine::ui::Widget& Car() { return *driver.FindWidget("Road/Vehicles/Police"); }
    float Gap(const char* marker) {
        return std::abs(Car().WorldCenter().x -
                        driver.FindWidget(std::string("Road/Vehicles/") + marker)->WorldCenter().x);
    }
    void Shot(const std::string& name) {
        const char* dir = std::getenv("WEEKWISE_SHOT_DIR");
        driver.Ui().Draw();
        EXPECT_TRUE(
            driver.Screenshot((dir ? std::filesystem::path(dir) : context.DataFolder()) / name));
    }
    // A speeding drive whose ending is the stop (the shipped one is a draw between the stop
    // and getting away with it).
    void StoppedOnTheWayTo(Locations place) {
        Enter(Locations::Bedroom);
        TheWorld::SetState("Speeding", world::StateValue(true));
        Travel::DriveTo(place, world::ClockSpan(20));
        ASSERT_TRUE(driver.RunUntil([&] { return engine.ActiveScene() == "Driving"; }, 240));
        engine.FindComponent<Travel>()->SpeedAction =
            content::Store().Get<content::ActionData>("Actions/Travel/PoliceStop");
        ASSERT_TRUE(driver.RunUntil(
            [&] { return driver.Find("UI/DialogWindow/Panel/ContentSpace/Police") != nullptr; },
            240));
        EXPECT_FALSE(TheWorld::GetState<bool>("Speeding")); // the arrival used it up
    }
};

TEST_F(PoliceStop, SpeedingToTheInterviewIsATenMinuteDriveThatCountsAsSpeeding) {
    Enter(Locations::Outside);
    TheWorld::SetState("Speeding", world::StateValue(false));
    ui::StateActions::ShowDialog(
        content::Store().Get<content::ChoiceDialogData>("Dialogs/Travel/Speed"));
    ASSERT_TRUE(driver.RunUntil(
        [&] { return SlotShows(0, content::ActionButtonData::ButtonType::Execute); }, 240));
    driver.RunSeconds(0.5);
    ASSERT_TRUE(driver.Find("UI/DialogWindow/Panel/ContentSpace/SpeedToInterview"));
    Shot("SpeedToInterview.png");
    ASSERT_TRUE(driver.Tap("UI/DialogWindow/Panel/Buttons/Slot0"))
        << driver.LastError(); // "Floor it"
    EXPECT_TRUE(TheWorld::GetState<bool>("Speeding"));
    EXPECT_EQ(TheWorld::Location(), Locations::Traveling);
    EXPECT_EQ(TheWorld::CarLocation(), Locations::TheInterview);
    ASSERT_TRUE(driver.RunUntil([&] { return engine.ActiveScene() == "Driving"; }, 240));
    EXPECT_EQ(Travel::State()._minutes, 10);
    EXPECT_EQ(Travel::State()._type, world::TravelType::Drive);
    EXPECT_EQ(Travel::State()._toLocation, Locations::TheInterview);
}

TEST_F(PoliceStop, TheCarPullsUpAsTheRoadStopsAndTheTicketIsPaid) {
    StoppedOnTheWayTo(Locations::Mall);
    EXPECT_EQ(Road().Speed, -6);
    auto* police = PoliceCar::_lastPolice();
    ASSERT_TRUE(police);
    ASSERT_TRUE(driver.RunUntil([&] { return police->CameraOn(); }, 60));
    driver.RunSeconds(1);
    EXPECT_LT(Road().Speed, 0); // slowing, not yet stopped
    EXPECT_GT(Road().Speed, -6);
    EXPECT_NEAR(Backdrop(), -Road().Speed, 0.1f); // the town slows with the road, a frame later
    ASSERT_TRUE(driver.RunUntilSeconds([&] { return Road().Speed == 0; }, 6));
    driver.RunFrames(1);
    EXPECT_EQ(Backdrop(), 0);
    EXPECT_LT(Gap("PoliceStop"), 10);
    ASSERT_TRUE(driver.RunUntil(
        [&] { return SlotShows(0, content::ActionButtonData::ButtonType::Done); }, 600));
    Shot("Police_Stop.png");
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 40.0f); // a 60-dollar ticket

    // Let go: it passes the player, then drives off while the road takes up its speed again.
    police->Leave();
    driver.RunSeconds(1);
    EXPECT_LT(Gap("PolicePass"), 25);
    EXPECT_NEAR(Road().Speed, 0, 0.2f);
    driver.RunSeconds(1);
    EXPECT_NEAR(Road().Speed, -3, 0.2f);
    driver.RunSeconds(1.1);
    EXPECT_EQ(Road().Speed, -6);
    EXPECT_EQ(Car().Alpha(), 0);
    ASSERT_TRUE(driver.Tap("UI/DialogWindow/Panel/Buttons/Slot0")) << driver.LastError();
    EXPECT_TRUE(driver.RunUntilSeconds([&] { return engine.ActiveScene() == "Mall"; }, 8));
}

TEST_F(PoliceStop, OnTheWayHomeItComesFromTheOtherSideAndDoneSendsItOnItsWay) {
    StoppedOnTheWayTo(Locations::LivingRoom);
    EXPECT_EQ(Road().Speed, 6);
    EXPECT_GT(Car().WorldCenter().x, 960); // behind the player, who faces left
    ASSERT_TRUE(driver.RunUntilSeconds([&] { return Road().Speed == 0; }, 6));
    ASSERT_TRUE(driver.RunUntil(
        [&] { return SlotShows(0, content::ActionButtonData::ButtonType::Done); }, 600));
    const float stopped = Car().WorldCenter().x;
    ASSERT_TRUE(driver.Tap("UI/DialogWindow/Panel/Buttons/Slot0")) << driver.LastError();
    driver.RunSeconds(0.3);
    EXPECT_LT(Car().WorldCenter().x, stopped - 100); // hiding the content sends it past
    EXPECT_TRUE(driver.RunUntilSeconds([&] { return engine.ActiveScene() == "LivingRoom"; }, 8));
    // The trip's old-paper look does not follow the player into the room.
    driver.RunFrames(2);
    const auto& params = driver.Ui().BandEffect(engine::ui::Band::World).params;
    const auto paper = params.find("_Paper");
    EXPECT_TRUE(paper == params.end() || paper->second == 0);
}

TEST_F(PoliceStop, AStopWeathersAStormOfTapsAndDragsAndTheTripStillEnds) {
    StoppedOnTheWayTo(Locations::Mall);
    const auto log = weekwise::testing::Storm(driver, 17, 90);
    driver.Ui().SetDrawEveryFrame(false); // the rest is about state, not pictures
    // Whatever the storm left open, closing it lets the trip arrive (the storm may have played on
    // from there).
    EXPECT_TRUE(driver.RunUntilSeconds(
        [&] {
            if (DialogOpen())
                ui::StateActions::ForceClose();
            return engine.ActiveScene() != "Driving" && !engine.SceneLoadPending();
        },
        10))
        << log.back() << " scene " << engine.ActiveScene() << " at "
        << world::ToString(TheWorld::Location()) << " normal time "
        << world::NonrelativistcTime::IsInNormalTime() << " closed " << !DialogOpen();
}

TEST_F(PoliceStop, ATripComesInFromGreyAndWearsTheOldPaperLookWithMovingGrain) {
    Enter(Locations::Bedroom);
    Travel::DriveTo(Locations::Mall, world::ClockSpan(20));
    ASSERT_TRUE(driver.RunUntil([&] { return engine.ActiveScene() == "Driving"; }, 240));
    driver.RunFrames(2);
    const auto& look = driver.Ui().BandEffect(engine::ui::Band::World);
    ASSERT_TRUE(look.apply);
    EXPECT_GT(look.params.at("_Amount"), 0.9f);
    EXPECT_EQ(look.params.at("_Paper"), 1);
    Shot("Effect_Paper_Grey.png");
    driver.RunSeconds(1.1);
    EXPECT_EQ(look.params.at("_Amount"), 0);
    ASSERT_TRUE(look.apply); // the paper stays on
    const float frame = look.params.at("_Frame");
    driver.RunSeconds(0.13);
    EXPECT_NE(look.params.at("_Frame"), frame);
    // The edges are darker than the sky they are drawn from.
    driver.Ui().Draw();
    const auto corner = driver.PixelAt({-950, 400}), inner = driver.PixelAt({-300, 400});
    EXPECT_LT(corner.r + corner.g + corner.b, inner.r + inner.g + inner.b - 0.1f);
    Shot("Effect_Paper.png");
}

} // namespace
} // namespace weekwise::scenes::testing
