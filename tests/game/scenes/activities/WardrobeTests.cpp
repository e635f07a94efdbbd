#include "ActivityTestSupport.h"
#include "engine/ui/Animator.h"
#include "game/activities/Wardrobe.h"

namespace weekwise::scenes::testing {
namespace {

using activities::ClothingRender;
using activities::ClothingSystem;
using world::TheWorld;

class Wardrobe : public ActivityTest {
protected:
    const std::string Caption = std::string(Content) + "Wardrobe/CaptionBand/Caption";
    const std::string Next = std::string(Content) + "Wardrobe/Next";
};

TEST_F(Wardrobe, LeafsThroughOutfitsOncePerSecondAndWraps) {
    Enter("Bedroom");
    Open("Wardrobe");
    auto* system = ClothingSystem::GetLast();
    ASSERT_TRUE(system);
    EXPECT_TRUE(system->CameraOn());
    EXPECT_EQ(LabelText(Caption), "Work clothes");
    Shot("Wardrobe.png");

    Tap(Next);
    driver.RunSeconds(0.3);
    Tap(Next); // within the second: ignored
    driver.RunSeconds(1.6);
    EXPECT_EQ(system->CurrentOption(), 1);
    EXPECT_EQ(LabelText(Caption), "The comfy hoodie");
    Tap(Next);
    driver.RunSeconds(1.6);
    EXPECT_EQ(system->CurrentOption(), 0) << "the swag is not bought: from the hoodie to the first";
    EXPECT_EQ(LabelText(Caption), "Work clothes");
}

// Only what the player owns is on show: the swag joins once it has been bought.
TEST_F(Wardrobe, ShowsOnlyTheOutfitsThePlayerOwns) {
    Enter("Bedroom");
    TheWorld::SetState("HypeSwagPerm", true);
    Open("Wardrobe");
    auto* system = ClothingSystem::GetLast();
    ASSERT_TRUE(system);
    for (const char* caption : {"The comfy hoodie", "Hype swag", "Work clothes"}) {
        Tap(Next);
        driver.RunSeconds(1.6);
        EXPECT_EQ(LabelText(Caption), caption);
    }
    EXPECT_EQ(system->CurrentOption(), 0);
    // A remembered outfit the player no longer has is not the one on show.
    ASSERT_TRUE(TapButton("Close"));
    ASSERT_TRUE(
        driver.RunUntil([&] { return !Dialog().Showing && Dialog().Base()->Alpha() <= 0; }, 300));
    TheWorld::SetState("HypeSwagPerm", false);
    system->PutOn(2);
    driver.RunSeconds(2);
    Open("Wardrobe");
    EXPECT_EQ(LabelText(Caption), "Work clothes");
}

TEST_F(Wardrobe, PickingAnOutfitRemembersItAndDressesThePlayer) {
    Enter("Bedroom");
    Open("Wardrobe");
    ASSERT_TRUE(driver.FindWidget(std::string(Content) + "Wardrobe/SelectArrow"));
    EXPECT_FALSE(TheWorld::GetState<bool>("WearEnabled"));
    auto* system = ClothingSystem::GetLast();
    ASSERT_TRUE(system);
    // The work clothes are on show; the button taken is the hoodie's.
    Tap(SlotPath(1)); // "Something comfy"
    EXPECT_TRUE(TheWorld::GetState<bool>("WearEnabled"));
    EXPECT_EQ(TheWorld::GetState<std::int32_t>("ClothingChoice"), 0); // the one on show
    // The dressing shows the wardrobe again with the outfit the action puts on coming out and
    // being worn, and nothing left to leaf through.
    auto& hoodie = *driver.FindComponent<engine::ui::Animator>("WardrobeStage/Outfit1");
    ASSERT_TRUE(driver.RunUntil([&] { return hoodie.CurrentState() == "Wear"; }, 120));
    EXPECT_EQ(TheWorld::GetState<std::int32_t>("ClothingChoice"), 1);
    EXPECT_EQ(system->CurrentOption(), 1);
    EXPECT_EQ(driver.FindWidget("WardrobeStage/Outfit0")->Alpha(), 0);
    EXPECT_EQ(Title(), "Getting dressed");
    EXPECT_TRUE(system->CameraOn());
    auto* dressing = Dialog().SpecialInstance()->gameObject().GetComponent<ClothingRender>();
    ASSERT_TRUE(dressing);
    EXPECT_FALSE(dressing->NextArrow->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(dressing->SelectArrow->gameObject().ActiveInHierarchy());
    EXPECT_EQ(driver.FindWidget("WardrobeStage/Outfit1")->Alpha(), 1);
    Shot("Wardrobe_Wear.png");
    ASSERT_TRUE(UntilDone());
    EXPECT_TRUE(TheWorld::GetState<bool>("Dressed")); // the dialog's own action ran
    Done();
    driver.RunSeconds(1.5);
    // Opened again, it is a new opening: the arrow is back and a tap picks once more.
    Open("Wardrobe");
    EXPECT_TRUE(driver.FindWidget(Next));
    EXPECT_EQ(LabelText(Caption), "The comfy hoodie");
}

TEST_F(Wardrobe, AWardrobeMadeAfterAPickShowsThePickedOutfitAndForgetsThePickWhenOpened) {
    TheWorld::SetState("HypeSwagPerm", true);
    TheWorld::SetState("WearEnabled", true);
    TheWorld::SetState("ClothingChoice", std::int32_t{2});
    Enter("Bedroom");
    auto* system = ClothingSystem::GetLast();
    ASSERT_TRUE(system);
    EXPECT_EQ(system->CurrentOption(), 2);
    EXPECT_TRUE(system->Done());
    EXPECT_FALSE(system->CameraOn());
    Open("Wardrobe");
    EXPECT_EQ(LabelText(Caption), "Hype swag");
    EXPECT_FALSE(system->Done()); // each opening picks anew
    Tap("text:Close");
    driver.RunSeconds(1.5);
    EXPECT_TRUE(system->CameraOn()); // closed without a pick: the doors shut on camera
}

TEST_F(Wardrobe, WithoutItsStageTheWardrobeReadsMissing) {
    Enter("Bedroom");
    driver.Find("WardrobeStage")->Destroy();
    driver.RunFrames(1);
    Open("Wardrobe");
    EXPECT_EQ(LabelText(Caption), "Missing");
    EXPECT_FALSE(driver.FindWidget(std::string(Content) + "Wardrobe/Frame/Film"));
    Tap(Next);
    Tap(SlotPath(1));
    ASSERT_TRUE(UntilDone());
    EXPECT_TRUE(TheWorld::GetState<bool>("Dressed"));
}

} // namespace
} // namespace weekwise::scenes::testing
