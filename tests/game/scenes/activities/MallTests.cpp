#include "ActivityTestSupport.h"
#include "game/activities/MallItems.h"
#include "game/content/ContentStore.h"
#include "game/scenes/activities/MallStage.h"
#include "game/world/ThePlayer.h"

namespace weekwise::scenes::testing {
namespace {

using activities::BuildMallStage;
using content::ActionData;
using ::weekwise::activities::MallItemSystem;
using world::TheWorld;

class Mall : public ActivityTest {
protected:
    const std::string Caption = std::string(Content) + "Shopping/CaptionBand/Caption";
    const std::string Next = std::string(Content) + "Shopping/Next";
    const std::string Prev = std::string(Content) + "Shopping/Prev";

    static content::ActionPtr Action(const char* name) {
        return content::Store().Get<ActionData>(std::string("Actions/Mall/") + name);
    }
    // The action behind the dialog's last filled slot: the item button comes after the
    // dialog's own two (browse, leave).
    content::ActionPtr ItemButtonAction() {
        auto data = Slot(2).Data();
        return data ? data->Action : nullptr;
    }
    engine::ui::Widget& ItemWidget(const char* name) {
        return *driver.FindWidget(std::string("MallStage/") + name);
    }
    void Change(const std::string& arrow) {
        Tap(arrow);
        driver.RunSeconds(1.6); // the items have moved and the caption is in again
    }
};

TEST_F(Mall, ArrowsLeafBothWaysAndTheBuyButtonFollowsTheItemOnShow) {
    Enter("Mall");
    Open("Clothes");
    auto* system = MallItemSystem::GetLast();
    ASSERT_TRUE(system);
    EXPECT_TRUE(system->CameraOn());
    EXPECT_EQ(LabelText(Caption), "Hype swag\n$55"); // "|" is a line break
    EXPECT_EQ(ItemButtonAction(), Action("HypeSwag"));
    EXPECT_FLOAT_EQ(ItemWidget("HypeSwag").Position().x, 0);     // frozen in the middle
    EXPECT_GT(ItemWidget("DressShirt").Position().x, 281 + 110); // waiting off to the right
    Shot("Mall.png");

    Tap(Next);
    driver.RunSeconds(0.3);
    EXPECT_TRUE(system->Animating());
    Tap(Next); // within the second: ignored
    Tap(Prev); // the other arrow waits too
    driver.RunSeconds(1.4);
    EXPECT_FALSE(system->Animating());
    EXPECT_EQ(system->CurrentOption(), 1);
    EXPECT_EQ(LabelText(Caption), "Dress shirt\n$25");
    EXPECT_EQ(ItemButtonAction(), Action("DressShirt"));
    EXPECT_FLOAT_EQ(ItemWidget("DressShirt").Position().x, 0);
    EXPECT_LT(ItemWidget("HypeSwag").Position().x, -281 - 110); // gone out to the left

    Change(Prev);
    Change(Prev); // from the first back to the last, coming in from the left
    EXPECT_EQ(system->CurrentOption(), 3);
    EXPECT_EQ(LabelText(Caption), "Work shoes\n$40");
    EXPECT_EQ(ItemButtonAction(), Action("WorkShoes"));
    EXPECT_FLOAT_EQ(ItemWidget("WorkShoes").Position().x, 0);
    EXPECT_GT(ItemWidget("HypeSwag").Position().x, 281 + 110); // left the way it came
    Change(Next);
    EXPECT_EQ(system->CurrentOption(), 0);
    EXPECT_EQ(ItemButtonAction(), Action("HypeSwag"));
}

TEST_F(Mall, BuyingTheItemOnShowPaysForItAndTakesItOffTheCarousel) {
    Enter("Mall");
    Open("Clothes");
    Change(Next);
    Change(Next); // the sunglasses
    auto* system = MallItemSystem::GetLast();
    ASSERT_EQ(system->CurrentOption(), 2);
    const int appearance = world::ThePlayer::GetStat(world::StatType::Appearance);
    Tap(SlotPath(2));
    ASSERT_TRUE(UntilDone());
    EXPECT_TRUE(TheWorld::GetState<bool>("SunglassesPerm"));
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 100 - 15);
    EXPECT_EQ(world::ThePlayer::GetStat(world::StatType::Appearance), appearance + 25);
    // Bought, it left the lists; the unchanged index now names the work shoes.
    EXPECT_EQ(system->Count(), 3);
    const auto* next = driver.FindWidget(std::string(Content) + "Shopping/Next");
    EXPECT_TRUE(!next || !driver.Shown(*next)); // arrows off
    EXPECT_EQ(system->GetCurrentActionButton()->Action, Action("WorkShoes"));
    Done();

    Open("Clothes");
    EXPECT_EQ(LabelText(Caption), "Work shoes\n$40");
    EXPECT_EQ(ItemButtonAction(), Action("WorkShoes"));
    EXPECT_FLOAT_EQ(ItemWidget("WorkShoes").Position().x, 0);
}

TEST_F(Mall, AnItemWithoutItsActionReadsMissingAndAShopWithoutCarouselHasItsOwnButtons) {
    Enter("Mall");
    auto& stage = BuildMallStage(
        {{"Ghost", "Activities/Item_HypeSwag", "Ghost", "Actions/Mall/NoSuchThing"}});
    driver.RunFrames(1);
    Open("Clothes");
    EXPECT_EQ(MallItemSystem::GetLast()->Count(), 1);
    EXPECT_EQ(LabelText(Caption), "Missing");
    ASSERT_TRUE(Slot(2).Data());
    EXPECT_FALSE(Slot(2).Data()->Action);
    Tap(SlotPath(2)); // buys nothing
    Tap(Next);
    driver.RunSeconds(1.6);
    EXPECT_EQ(LabelText(Caption), "Missing");
    EXPECT_TRUE(Dialog().Showing);
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 100);
    Tap("text:Leave");
    driver.RunSeconds(1.5);

    // Without any carousel in the scene the dialog has only its own buttons.
    stage.Destroy();
    if (auto* other = driver.Find("MallStage"))
        other->Destroy();
    driver.RunFrames(1);
    ASSERT_FALSE(MallItemSystem::GetLast());
    Open("Clothes");
    EXPECT_TRUE(Slot(1).Data());
    EXPECT_FALSE(Slot(2).Data());
    EXPECT_EQ(LabelText(Caption), "Missing");
}

} // namespace
} // namespace weekwise::scenes::testing
