// The week's feedback window: reached when the week ends, its outcomes and its pages.
#include "FrontendTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/frontend/Feedback.h"
#include "game/ui/palette/Constants.h"
#include "game/ui/palette/GameColors.h"
#include "game/world/ThePlayer.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace weekwise::scenes::testing {
namespace {

using frontend::DisplayStats;
using frontend::MainFeedbackWindow;
using world::Locations;
using world::StatType;
using world::ThePlayer;
using world::TheWorld;
using Mood = sound::SoundThing::MusicTypes;

// A statistic's value for a star level.
std::int32_t ValueFor(int stars) {
    // One value from within each star level: 100 for none, 400 for one, 700 for two and 995 for
    // three. Any other argument is treated as three stars.
    return stars == 0 ? 100 : stars == 1 ? 400 : stars == 2 ? 700 : 995;
}

// Fixture for the feedback window. The order is Enter, SetGroups, EndWeek: Enter starts a new
// week, so statistics set before it would not last, and the window reads them once the week has
// ended.
class Feedback : public FrontendTest {
protected:
    // All three statistics of a group get the same value, so the group as a whole stands at the
    // same star level as each of them.
    void SetGroups(int pro, int wb) {
        for (auto t : {StatType::Employability, StatType::Punctuality, StatType::Appearance})
            ThePlayer::SetStat(t, ValueFor(pro));
        for (auto t : {StatType::Social, StatType::Comfort, StatType::Health})
            ThePlayer::SetStat(t, ValueFor(wb));
    }
    // Ends the week as the content does and waits for the window.
    void EndWeek(const char* flag) {
        // Only the flag is set here; the content's events notice it and change the scene, so the
        // test takes the same way as the game.
        TheWorld::SetState(flag, world::StateValue(true));
        ASSERT_TRUE(driver.RunUntilSeconds([&] { return engine.ActiveScene() == "Feedback"; }, 5));
        driver.RunFrames(3);
        window = engine.FindComponent<MainFeedbackWindow>();
        ASSERT_NE(window, nullptr);
    }
    std::string Text(const char* path) {
        auto* label = driver.FindComponent<engine::ui::Label>(path);
        // A missing label gives a text that no label is expected to have, so a wrong path shows up
        // as a failed comparison.
        return label ? label->Text() : "<none>";
    }
    // Compares the three colour channels within a thousandth and leaves out alpha, so a label in
    // the middle of a fade still matches its colour.
    static bool Same(engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f &&
               std::abs(a.b - b.b) < 1e-3f;
    }
    // Belongs to the loaded scene and is found again by each EndWeek. It must not be used after
    // another scene has been loaded.
    MainFeedbackWindow* window = nullptr;
};

struct Outcome {
    int pro, wb;
    const char* flag;
    const char* title;
    bool red;
    Mood music;
    const char* summaryStart;
};

TEST_F(Feedback, TheWeeksEndShowsItsOutcome) {
    // The title follows the flag, while the colour and the music follow the stars: 2/1 and 0/3
    // lose in red, 2/2 and 3/3 win, whether or not the player was fired.
    const Outcome cases[] = {
        {2, 1, "WentToConcert", "YOUR WEEK", true, Mood::Lose,
         "You were pretty professional but you didn't take care"},
        {3, 3, "WentToConcert", "YOUR WEEK", false, Mood::Win,
         "What a week!  You were a true professional"},
        {2, 2, "Fired", "YOU'RE FIRED", false, Mood::Win,
         "You were pretty professional and took decent care"},
        {0, 3, "Fired", "YOU'RE FIRED", true, Mood::Lose,
         "You were very unprofessional but you took good care"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pro) + "/" + std::to_string(c.wb) + " " + c.flag);
        Enter(Locations::Bedroom);
        // Clears what an earlier round with the Fired flag may have left, so each title rests on
        // the flag of its own case.
        ThePlayer::SetFired(false);
        SetGroups(c.pro, c.wb);
        EndWeek(c.flag);
        EXPECT_EQ(TheWorld::Location(), Locations::Feedback);
        EXPECT_EQ(window->Title->Text(), c.title);
        EXPECT_EQ(Same(window->Title->GetColor(), ui::GameColors::CANCEL_RED), c.red);
        EXPECT_EQ(Same(window->TitleLine->GetColor(), ui::GameColors::CANCEL_RED), c.red);
        EXPECT_EQ(Music(), c.music);
        // rfind with position 0 can match only at the very beginning, so this tests that the
        // summary starts with the given words.
        EXPECT_EQ(window->Summary->Text().rfind(c.summaryStart, 0), 0u) << window->Summary->Text();
        EXPECT_EQ(Text("FeedbackWindow/Panel/Professionalism/Name"), "Professionalism");
        EXPECT_EQ(Text("FeedbackWindow/Panel/Well-Being/Name"), "Well-Being");
        // Compared with the player's current figure and not with the value set above, since the
        // end of the week can change it: a statistic of 995 becomes 1000.
        EXPECT_EQ(Text("FeedbackWindow/Panel/Professionalism/Score"),
                  std::to_string(ThePlayer::professionalismStats().Stat()));
        for (int k = 0; k < 3; ++k) {
            auto* star = window->WellBeing->Stars->Stars[k];
            // The stars fill from the left: with a level of 1, star 0 is filled and stars 1 and 2
            // are outlines.
            EXPECT_EQ(star->Picture(), k < c.wb ? "Star_Fill" : "Star_Outline") << k;
        }
        if (const char* dir = std::getenv("WEEKWISE_SHOT_DIR")) { // to look at each outcome
            driver.RunSeconds(3.5);
            // The fixture turns off drawing in each frame, so the window is drawn once by hand
            // before the picture is taken.
            driver.Ui().Draw();
            driver.Screenshot(
                std::filesystem::path(dir) /
                ("feedback-" + std::to_string(c.pro) + std::to_string(c.wb) + c.flag + ".png"));
        }
    }
}

// The way out is one row under the cards: three buttons side by side, none over another.
TEST_F(Feedback, TheBottomRowsButtonsStandApart) {
    Enter(Locations::Bedroom);
    SetGroups(1, 1);
    EndWeek("WentToConcert");
    driver.RunSeconds(3.5);
    const char* paths[] = {"FeedbackWindow/Panel/Controller/PlayAgain",
                           "FeedbackWindow/Panel/Controller/ReplayDay", "FeedbackScreenAds/Resources"};
    // The third button has another parent than the first two, so their positions can be compared
    // only as rectangles in world space.
    std::vector<engine::ui::Rect> rects;
    for (const char* path : paths) {
        auto* w = driver.FindWidget(path);
        ASSERT_NE(w, nullptr) << path;
        ASSERT_TRUE(w->gameObject().ActiveInHierarchy()) << path;
        rects.push_back(w->WorldRect());
    }
    // The buttons are listed from left to right, so checking each against the next one is enough:
    // with a gap of at least 16 between neighbours, no two of the three can overlap. The centres
    // may differ by half a unit in height.
    for (std::size_t i = 0; i + 1 < rects.size(); ++i) {
        EXPECT_NEAR(rects[i].Center().y, rects[i + 1].Center().y, 0.5f) << paths[i];
        EXPECT_GE(rects[i + 1].xMin - rects[i].xMax, 16.f) << paths[i] << " and " << paths[i + 1];
    }
}

TEST_F(Feedback, EverySummaryIsTheTextOfItsPairOfStarLevels) {
    EXPECT_EQ(MainFeedbackWindow::SummaryText(0, 1), MainFeedbackWindow::SummaryText(1, 0));
    // The counts 59 and 47 are the lengths of the expected beginnings, so a changed text needs its
    // count changed too.
    EXPECT_EQ(MainFeedbackWindow::SummaryText(1, 1).substr(0, 59),
              "You were very unprofessional and your life fell apart.  You");
    EXPECT_EQ(MainFeedbackWindow::SummaryText(3, 0).substr(0, 47),
              "You were a true professional and but you didn't");
    // Professionalism comes first in the pair. With 2/3 it is the weaker side and the advice is
    // about skills; with 3/2 well-being is weaker and the advice turns to daily tasks.
    EXPECT_NE(MainFeedbackWindow::SummaryText(2, 3).find("a bit better showing your skills"),
              std::string_view::npos);
    EXPECT_NE(MainFeedbackWindow::SummaryText(3, 2).find("day-to-day tasks"),
              std::string_view::npos);
}

TEST_F(Feedback, ADetailsPageListsTheGroupsStatisticsWithStarsAndAdviceAndGoesBack) {
    Enter(Locations::Bedroom);
    SetGroups(3, 1);
    ThePlayer::SetStat(StatType::Punctuality, 995);
    // One statistic is set below the rest of its group, so the page has to show each line's own
    // stars and not the group's.
    ThePlayer::SetStat(StatType::Appearance, 400);
    EndWeek("WentToConcert");
    ASSERT_TRUE(driver.Tap("FeedbackWindow/Panel/Professionalism/Details/Face"))
        << driver.LastError();
    // Set while the page changes. The next tap still finds its button, hence its true result, but
    // the window must ignore it.
    EXPECT_TRUE(window->inRoutine);
    // A second press while the page changes does nothing.
    EXPECT_TRUE(driver.Tap("FeedbackWindow/Panel/Well-Being/Details/Face")) << driver.LastError();
    driver.RunSeconds(1.5);
    EXPECT_FALSE(window->inRoutine);
    EXPECT_EQ(window->TopGuy->Name->Text(), "Professionalism");
    // Had the second press counted, these lines would be showing.
    for (auto* line : window->WellBeing->Details)
        EXPECT_FALSE(line->Showing());
    const auto& lines = window->Professionalism->Details;
    ASSERT_EQ(lines.size(), 3u);
    for (auto* line : lines) {
        EXPECT_TRUE(line->Showing());
        EXPECT_FLOAT_EQ(line->main->Alpha(), 1);
        EXPECT_EQ(line->title->Text(), world::ToString(line->toShow));
        EXPECT_FALSE(line->details->Text().empty()) << "the advice of its level";
        EXPECT_TRUE(Same(line->title->GetColor(), ui::Constants::OrangeColor));
    }
    EXPECT_EQ(ThePlayer::GetStat(StatType::Punctuality), 1000) << "995 reads as three stars";
    // Appearance at one star: the first star white and filled, the others orange outlines.
    auto* appearance = lines[2];
    ASSERT_EQ(appearance->toShow, StatType::Appearance);
    EXPECT_EQ(appearance->stars->Stars[0]->Picture(), "Star_Fill");
    EXPECT_TRUE(Same(appearance->stars->Stars[0]->GetColor(), engine::Color::White()));
    for (int k = 1; k < 3; ++k) {
        EXPECT_EQ(appearance->stars->Stars[k]->Picture(), "Star_Outline");
        EXPECT_TRUE(Same(appearance->stars->Stars[k]->GetColor(), ui::Constants::OrangeColor));
    }
    EXPECT_FLOAT_EQ(window->Summary->Alpha(), 0);
    // The page covers the whole bottom row: none of its buttons shows or takes a touch.
    const auto rowLive = [&](const char* path) {
        auto* face = driver.FindWidget(std::string(path) + "/Face");
        auto* button = driver.FindComponent<engine::ui::Button>(std::string(path) + "/Face");
        // A button is live only if it is both shown and pressable, and a path that is not found
        // counts as not live. The same paths must be live after going back, which rules out a
        // misspelt one.
        return face && button && driver.Shown(*face) && button->Interactable();
    };
    const char* row[] = {"FeedbackWindow/Panel/Controller/PlayAgain",
                         "FeedbackWindow/Panel/Controller/ReplayDay",
                         "FeedbackScreenAds/Resources"};
    for (const char* path : row)
        EXPECT_FALSE(rowLive(path)) << path;

    ASSERT_TRUE(driver.Tap("FeedbackWindow/Panel/TopGuy/Back/Face")) << driver.LastError();
    driver.RunSeconds(1.5);
    for (const char* path : row)
        EXPECT_TRUE(rowLive(path)) << path;
    EXPECT_FALSE(window->inRoutine);
    // Going back must undo the whole change: the lines fade out, while both cards and the summary
    // return.
    for (auto* line : lines)
        EXPECT_FLOAT_EQ(line->main->Alpha(), 0);
    EXPECT_FLOAT_EQ(window->Professionalism->main->Alpha(), 1);
    EXPECT_FLOAT_EQ(window->WellBeing->main->Alpha(), 1);
    EXPECT_FLOAT_EQ(window->TopGuy->main->Alpha(), 0);
    EXPECT_FLOAT_EQ(window->Summary->Alpha(), 1);

    // The Well-Being page takes the purple.
    ASSERT_TRUE(driver.Tap("FeedbackWindow/Panel/Well-Being/Details/Face")) << driver.LastError();
    driver.RunSeconds(1.5);
    EXPECT_EQ(window->TopGuy->Name->Text(), "Well-Being");
    for (auto* line : window->WellBeing->Details) {
        EXPECT_TRUE(line->Showing());
        EXPECT_TRUE(Same(line->topDivider->GetColor(), ui::Constants::PurpleColor));
    }
}

} // namespace
} // namespace weekwise::scenes::testing
