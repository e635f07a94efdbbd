/*
 * Drives the laptop's web search through its dialogs and checks what the player reads and gains: a
 * new tip, a known one, a missing one, none, and the cooldown between searches. The fixture's
 * helpers form one round: OpenSearch goes from the laptop's dialog to the search and may swap in
 * the results, DoneAndClose leads back out, and PassCooldown moves the world clock so that the
 * next round can search. Results have to be swapped in before Search is tapped, as the search
 * draws on them.
 */
#include "ActivityTestSupport.h"
#include "game/activities/LaptopResearch.h"
#include "game/content/ContentStore.h"
#include "game/content/Evaluate.h"
#include "game/world/ThePlayer.h"

#include <optional>
#include <set>

namespace weekwise::scenes::testing {
namespace {

using content::LaptopResearchResult;
using ::weekwise::activities::LaptopResearch;
using world::StatType;
using world::ThePlayer;

class Laptop : public ActivityTest {
protected:
    const std::string Root = std::string(Content) + "LaptopResearch";
    const std::string Result = Root + "/Laptop/Result";

    LaptopResearch& Screen() { return *driver.FindComponent<LaptopResearch>(Root); }
    // From the laptop's dialog to its web search, with these results to find.
    void OpenSearch(std::optional<std::vector<std::shared_ptr<LaptopResearchResult>>> results) {
        world::TheWorld::SetState("HasInternetPerm", true);
        Open("Laptop");
        TapButton("Search for tips");
        ASSERT_TRUE(driver.RunUntil([&] { return Title() == "Search the web"; }, 120));
        ASSERT_TRUE(driver.RunUntil([&] { return Slot(0).Visible() && Slot(0).Current(); }, 300));
        // An empty optional leaves the shipped results in place, while an optional holding an
        // empty vector replaces them with none.
        if (results)
            Screen().PotentialResults = std::move(*results);
        EXPECT_EQ(LabelText(Result), "");
    }
    // Done on the result goes back to the laptop's dialog, which the search was opened from.
    void DoneAndClose() {
        ASSERT_TRUE(UntilDone());
        Tap(SlotPath(0));
        ASSERT_TRUE(driver.RunUntil([&] { return Title() == "Laptop"; }, 120));
        ASSERT_TRUE(driver.RunUntil([&] { return driver.FindTarget("text:Close"); }, 120));
        driver.RunSeconds(0.5);
        TapButton("Close");
        // Waits for both the flag and the fade, so that a test that opens the laptop again starts
        // with the old dialog fully gone.
        ASSERT_TRUE(driver.RunUntil(
            [&] { return !Dialog().Showing && Dialog().Base()->Alpha() <= 0; }, 300));
        driver.RunSeconds(0.5);
    }
    // The clock moves on by the search's cooldown.
    void PassCooldown() {
        // The length comes from the action's own data, so the jump follows any change made to the
        // cooldown there.
        const auto search =
            content::Store().Get<content::ActionData>("Actions/Bedroom/SearchTheWeb");
        ASSERT_TRUE(search);
        const int minutes = content::EvalSpan(search->CoolDown).TotalMinutes();
        // With zero minutes the clock would stand still, and the steps after it would show nothing
        // about the cooldown.
        ASSERT_GT(minutes, 0);
        world::TheWorld::SetNow(world::ClockTime(world::TheWorld::Now().RunningMinutes() + minutes));
    }
    // Effect and teaser carry the same amount on a single stat, so a test can predict the exact
    // gain.
    static std::shared_ptr<LaptopResearchResult> Tip(int employability) {
        auto tip = std::make_shared<LaptopResearchResult>();
        tip->Text = "Bring two questions about the team.";
        tip->statsEffected = {{StatType::Employability, employability}};
        tip->statsEffectedTeaser = {{StatType::Employability, employability}};
        return tip;
    }
};

TEST_F(Laptop, ASearchFindsAResultShowsItAndKnowsItTheSecondTime) {
    Enter("Bedroom");
    const auto tip = Tip(60);
    OpenSearch(std::vector{tip});
    // Read once the dialogs are open and just before the search, so that the difference of 60 is
    // the search's own.
    const int before = ThePlayer::GetStat(StatType::Employability);
    TapButton("Search");
    ASSERT_TRUE(driver.RunUntil([&] { return Title() == "Searching"; }, 60));
    EXPECT_EQ(SubTitle(), "Looking for some hints...");
    // The in-progress screen shows the laptop again, loading, then the text.
    ASSERT_TRUE(driver.RunUntil([&] { return LabelText(Result) == "Loading..."; }, 60));
    ASSERT_TRUE(UntilDone());
    EXPECT_EQ(Title(), "Found something!");
    EXPECT_EQ(SubTitle(), "That was fruitful.");
    ASSERT_TRUE(driver.RunUntil([&] { return LabelText(Result) == tip->Text; }, 180));
    EXPECT_EQ(ThePlayer::GetStat(StatType::Employability), before + 60);
    Shot("LaptopResearch.png");
    DoneAndClose();

    PassCooldown();
    Open("Laptop");
    TapButton("Search for tips");
    ASSERT_TRUE(driver.RunUntil([&] { return Slot(0).Visible() && Slot(0).Current(); }, 300));
    // With the same tip as the only candidate, the second search has to find it again.
    Screen().PotentialResults = {tip};
    TapButton("Search");
    ASSERT_TRUE(UntilDone());
    EXPECT_EQ(SubTitle(), "Oh, you knew that already.");
}

// The search's result is an action of its own; the button's action must still cool down.
TEST_F(Laptop, TheSearchCoolsDownAfterUseAndComesBackOnceTheTimeIsUp) {
    Enter("Bedroom");
    OpenSearch(std::vector{Tip(60)});
    TapButton("Search");
    DoneAndClose();
    Open("Laptop");
    TapButton("Search for tips");
    ASSERT_TRUE(driver.RunUntil([&] { return Title() == "Search the web"; }, 120));
    ASSERT_TRUE(driver.RunUntil([&] { return Slot(0).Visible() && Slot(0).Current(); }, 300));
    driver.RunSeconds(1.2); // every slot has come in
    EXPECT_FALSE(Slot(0).Enabled());
    // Labels are matched whole: "Search again later" is on show here, and "Search" must still not
    // be found.
    EXPECT_FALSE(driver.FindTarget("text:Search"));
    EXPECT_TRUE(driver.FindTarget("text:Search again later"));

    PassCooldown();
    TapButton("Back");
    ASSERT_TRUE(driver.RunUntil([&] { return Title() == "Laptop"; }, 120));
    ASSERT_TRUE(driver.RunUntil([&] { return driver.FindTarget("text:Search for tips"); }, 300));
    driver.RunSeconds(0.5);
    TapButton("Search for tips");
    ASSERT_TRUE(driver.RunUntil([&] { return Title() == "Search the web"; }, 120));
    ASSERT_TRUE(driver.RunUntil([&] { return Slot(0).Visible() && Slot(0).Current(); }, 300));
    EXPECT_TRUE(Slot(0).Enabled());
    EXPECT_TRUE(driver.FindTarget("text:Search"));
}

TEST_F(Laptop, AMissingResultReadsMissingAndNoResultsWasteTheTime) {
    Enter("Bedroom");
    // One null entry still counts as a result to find and reads "Missing"; the empty list further
    // down takes a different path. The element type is spelled out because it cannot be deduced
    // from nullptr.
    OpenSearch(std::vector<std::shared_ptr<LaptopResearchResult>>{nullptr}); // named, not there
    TapButton("Search");
    ASSERT_TRUE(UntilDone());
    EXPECT_EQ(SubTitle(), "Didn't really help though...");
    ASSERT_TRUE(driver.RunUntil([&] { return LabelText(Result) == "Missing"; }, 180));
    DoneAndClose();

    PassCooldown();
    OpenSearch(std::vector<std::shared_ptr<LaptopResearchResult>>{});
    const int comfort = ThePlayer::GetStat(StatType::Comfort);
    TapButton("Search");
    ASSERT_TRUE(UntilDone());
    EXPECT_EQ(Title(), "Wasted your time on the internet");
    EXPECT_EQ(SubTitle(), "That was a waste.");
    // A wasted search is not without effect: it raises Comfort by 100.
    EXPECT_EQ(ThePlayer::GetStat(StatType::Comfort), comfort + 100);
}

TEST_F(Laptop, TheShippedSearchFindsOneOfTheShippedResults) {
    Enter("Bedroom");
    OpenSearch(std::nullopt);
    std::set<std::string> texts;
    for (const auto& result : Screen().PotentialResults) {
        ASSERT_TRUE(result);
        texts.insert(result->Text);
    }
    // The set drops duplicates, so a size of 6 means six different texts; two results sharing one
    // would make it 5.
    EXPECT_EQ(texts.size(), 6u);
    TapButton("Search");
    ASSERT_TRUE(UntilDone());
    // The test does not fix which result is picked, so any of the collected texts will do.
    ASSERT_TRUE(driver.RunUntil([&] { return texts.count(LabelText(Result)) == 1; }, 180));
}

} // namespace
} // namespace weekwise::scenes::testing
