// Pictures of a place and of its dialog window, drawn by the offscreen renderer. They are saved
// into WEEKWISE_SHOT_DIR when it is set (to look at them), else into the test's data folder.
#include "PlaceTestSupport.h"

#include "engine/ui/UiSystem.h"
#include "game/content/Evaluate.h"
#include "game/content/PlaceData.h"
#include "game/world/ThePlayer.h"
#include "game/ui/palette/Constants.h"

#include <cstdlib>

namespace weekwise::scenes::testing {
namespace {

class PlaceScreens : public PlaceTest {
protected:
    std::filesystem::path Shot(const char* name) {
        const char* dir = std::getenv("WEEKWISE_SHOT_DIR");
        auto path = (dir ? std::filesystem::path(dir) : context.DataFolder()) / name;
        driver.Ui().Draw();
        EXPECT_TRUE(driver.Screenshot(path));
        return path;
    }
};

TEST_F(PlaceScreens, ThePlaceAndItsOpenDialogAreDrawn) {
    Enter();
    Shot("place.png");
    // The wall behind the choices, a choice button's face in the choice green.
    const auto wall = driver.PixelAt({0, 400});
    EXPECT_NEAR(wall.r, 0xf1 / 255.0f, 0.02f);
    OpenChoice("Bed");
    Shot("dialog.png");
    const auto panel = driver.PixelAt({0, 150});
    EXPECT_NEAR(panel.r, 0xfb / 255.0f, 0.02f); // the window's paper over the dimmed room
}

// A change-place button squeezed thin (as it is while it pops in) keeps its name inside it;
// whole again, the name shows.
TEST_F(PlaceScreens, AButtonSqueezedThinKeepsItsCaptionInsideIt) {
    Enter();
    auto* button = driver.FindWidget("Place/ChangePlace_Kitchen/ChangePlacesButton");
    ASSERT_NE(button, nullptr);
    const auto at = button->WorldRect().Center();
    const auto whiteBeside = [&] {
        driver.Ui().Draw();
        int white = 0;
        for (float x = 24; x <= 110; x += 2) // from past the squeezed face to the name's end
            for (float y = -12; y <= 12; y += 2) {
                const auto p = driver.PixelAt({at.x + x, at.y + y});
                white += p.r > 0.9f && p.g > 0.9f && p.b > 0.9f;
            }
        return white;
    };
    EXPECT_GT(whiteBeside(), 10); // the name, drawn on the whole button
    button->SetScale(engine::ui::Vec2{0.1f, 1.f});
    driver.RunFrames(1);
    EXPECT_EQ(whiteBeside(), 0);
    button->SetScale(engine::ui::Vec2{1.f, 1.f});
    driver.RunFrames(1);
    EXPECT_GT(whiteBeside(), 10);
}

TEST_F(PlaceScreens, TheResultOfAnActionShowsItsCountsAndBars) {
    Enter();
    world::ThePlayer::SetStat(world::StatType::Health, 600);
    ui::StateActions::ShowAction(content::Store().Get<content::ActionData>("Actions/Bedroom/Stretch"));
    ASSERT_TRUE(UntilDone());
    driver.RunSeconds(0.6);
    Shot("result.png");
    EXPECT_EQ(Text(Slot(0).Done), "DONE");
    ASSERT_TRUE(driver.Tap(SlotPath(0)));
    driver.RunSeconds(1);
    ui::StateActions::ShowAction(content::Store().Get<content::ActionData>("Actions/Bedroom/Workout"));
    ASSERT_TRUE(UntilDone());
    driver.RunSeconds(0.6);
    Shot("result-six.png");
}

} // namespace
} // namespace weekwise::scenes::testing

namespace weekwise::scenes::testing {
namespace {

// The shipped places with the shipped content: every choice of the place file gets its button.
class ShippedPlaces : public ::testing::Test {
protected:
    ShippedPlaces() : driver(context->Engine()) {
        sound::ConfigureAudio(true);
        driver.Ui().SetDrawEveryFrame(false);
        world::NonrelativistcTime::Install();
        events::RandomEvents::Install();
        events::StandardEvents::Install();
        world::TheWorld::initialize();
    }
    void Shoot(const char* place) {
        ASSERT_TRUE(LoadPlaceScene(context->Engine(), place));
        driver.RunSeconds(2.6);
        auto record = content::Store().Get<content::PlaceData>(std::string("Places/") + place);
        ASSERT_TRUE(record);
        for (const auto& c : record->Choices) {
            const std::string name(c.Choice->Name());
            EXPECT_TRUE(driver.FindWidget("Place/Choice_" + name + "/ChoiceButton_" + name))
                << name;
        }
        const char* dir = std::getenv("WEEKWISE_SHOT_DIR");
        driver.Ui().Draw();
        EXPECT_TRUE(driver.Screenshot((dir ? std::filesystem::path(dir) : context.DataFolder()) /
                                      (std::string(place) + ".png")));
    }
    ScopedGameContext context;
    engine::ui::TestDriver driver;
};

TEST_F(ShippedPlaces, TheBedroomAndTheKitchenShowTheirChoices) {
    Shoot("Bedroom");
    // A door names its room as a player would.
    auto* door = driver.FindWidget("Place/ChangePlace_LivingRoom/ChangePlacesButton/Place");
    ASSERT_NE(dynamic_cast<engine::ui::Label*>(door), nullptr);
    EXPECT_EQ(dynamic_cast<engine::ui::Label*>(door)->Text(), "Living room");
    ASSERT_TRUE(driver.Tap("Place/Choice_Bed/ChoiceButton_Bed")) << driver.LastError();
    ASSERT_TRUE(driver.RunUntil([] { return ui::StateActions::DialogShowing(); }, 60));
    driver.RunSeconds(1.5);
    const char* dir = std::getenv("WEEKWISE_SHOT_DIR");
    driver.Ui().Draw();
    driver.Screenshot((dir ? std::filesystem::path(dir) : context.DataFolder()) / "BedDialog.png");
    ui::StateActions::ForceClose();
    driver.RunSeconds(1);
    Shoot("Kitchen");
}

// Food is counted in meals: a purchase adds its meals to what is left at home, and the result
// says how many there are now.
TEST_F(ShippedPlaces, ABasketAddsItsFourMealsToTheOneLeft) {
    ASSERT_TRUE(LoadPlaceScene(context->Engine(), "GroceryStore"));
    driver.RunSeconds(2.6);
    world::TheWorld::SetState("Groceries", 1);
    ASSERT_TRUE(driver.Tap("Place/Choice_Produce/ChoiceButton_Produce")) << driver.LastError();
    ASSERT_TRUE(driver.RunUntil([] { return ui::StateActions::DialogShowing(); }, 60));
    driver.RunSeconds(1.5);
    ASSERT_TRUE(driver.Tap("text:A basket (4 meals)")) << driver.LastError();
    auto& window = *ui::StateActions::Window();
    ASSERT_TRUE(driver.RunUntil(
        [&] {
            const auto& data = window.Buttons.at(0)->Data();
            return data && data->Type == content::ActionButtonData::ButtonType::Done;
        },
        600));
    EXPECT_EQ(world::TheWorld::GetState<std::int32_t>("Groceries"), 5);
    EXPECT_EQ(window.SubTitle->Text(), "Bread, eggs, pasta, greens. Food for 5 meals at home now.");
}

} // namespace
} // namespace weekwise::scenes::testing

namespace weekwise::scenes::testing {
namespace {

// A button with no time or money expression shows "-1" there (the record's mark of a cost the
// content left out), so every button the window shows with its costs must write both. The
// phone's answers show no costs, so the call conversations may leave them out.
TEST(ShippedDialogs, EveryButtonTheWindowShowsWithItsCostsWritesBoth) {
    ScopedGameContext context;
    using Type = content::ActionButtonData::ButtonType;
    const auto dialogs = content::Store().Under<content::ChoiceDialogData>("Dialogs/");
    ASSERT_GT(dialogs.size(), 20u);
    int checked = 0;
    for (const auto& dialog : dialogs) {
        const std::string& name = dialog->Path();
        if (name.rfind("Dialogs/Calls/", 0) == 0)
            continue;
        for (const auto& b : dialog->Buttons) {
            if (b->Type != Type::Execute && b->Type != Type::Travel && b->Type != Type::Yes &&
                b->Type != Type::No && b->Type != Type::Back && b->Type != Type::OnCooldown)
                continue;
            ++checked;
            EXPECT_NE(b->CostParsed(), "-1") << name << ": " << content::SourceText(b->Title);
            EXPECT_NE(b->MoneyParsed(), "-1") << name << ": " << content::SourceText(b->Title);
        }
    }
    EXPECT_GT(checked, 50);
}

} // namespace
} // namespace weekwise::scenes::testing
