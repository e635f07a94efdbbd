// Continuing a saved day: the day buttons, the load to the day's place, loads that fail, and the
// feedback's replay.
#include "FrontendTestSupport.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalMeter.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "game/content/Evaluate.h"
#include "game/content/ScheduledEvent.h"
#include "game/events/StandardEvents.h"
#include "game/frontend/LoadGameButton.h"
#include "game/frontend/ReplayButton.h"
#include "game/frontend/SetLocation.h"
#include "game/frontend/Travel.h"
#include "game/save/GameSaveSystem.h"
#include "game/save/SaveGraph.h"
#include "game/scenes/PlaceScene.h"
#include "game/ui/hud/CalendarController.h"
#include "game/world/ThePlayer.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace weekwise::scenes::testing {
namespace {

using frontend::LoadGameButton;
using save::GameSaveSystem;
using save::LoadProblem;
using world::DayEnum;
using world::Locations;
using world::StatType;
using world::ThePlayer;
using world::TheWorld;
using Mood = sound::SoundThing::MusicTypes;

// A place scene whose interface, top bar included, comes up 1.5 s after the scene loads.
class LateScene : public engine::Component {
public:
    // LateScene is built without setting this, so the default stands: Bedroom, the place where
    // SaveMonday saves.
    Locations place = Locations::Bedroom;

protected:
    // The interface is built from a routine, not here, so that the scene is already loaded and
    // active while it has no top bar yet. That gap is what the late case needs.
    void Start() override { StartRoutine(Build()); }

private:
    engine::Routine Build() {
        co_await engine::Wait::Seconds(1.5);
        BuildPlaceScene(engine(), place);
        // The object that sets the place's music comes with the interface, so the check for the
        // Home music also depends on the delayed build.
        engine::GameObject::Create("Music").AddComponent<frontend::SetLocation>();
    }
};

// Fixture for saved days. SaveMonday must run before OpenContinue, because the cards read the save
// files when the start scene comes up; a file changed after that is no longer what its card has
// checked. Day, Flag and Shows then read the cards, the world's flags and the labels on screen.
class Continue : public FrontendTest {
protected:
    // A week played into Monday morning and saved as the night's sleep saves it; then the world
    // moves on, so what a load brings back can be told from what was there.
    void SaveMonday() {
        // Enter starts a new week, so every call begins from the same state and the tests can call
        // this again in a loop.
        Enter(Locations::Bedroom);
        auto* scheduler = events::StandardEvents::instance();
        ASSERT_NE(scheduler, nullptr);
        ASSERT_FALSE(scheduler->ScheduledEvents().empty());
        // The clock counts minutes with 1440 to a day and Sunday as the first, so 1440 + 420 =
        // 1860 is Monday at 7:00.
        TheWorld::SetNow(world::ClockTime(1440 + 7 * 60));
        // The half is deliberate: a card shows "97", while a load must bring back the full 97.5,
        // so the restored value cannot have come from the card's text.
        TheWorld::SetMoney(world::Wallet(97.5f));
        // The three statistics of a group get one value, so the group's figure is that value too:
        // 450 of 1000 fills the professionalism meter to 0.45, and 600 below fills the well-being
        // meter to 0.6.
        for (auto t : {StatType::Employability, StatType::Appearance, StatType::Punctuality})
            ThePlayer::SetStat(t, 450);
        for (auto t : {StatType::Social, StatType::Comfort, StatType::Health})
            ThePlayer::SetStat(t, 600);
        TheWorld::SetState("MetSamPerm", world::StateValue(true));
        auto days = std::make_shared<world::ScheduleDayList>();
        auto wednesday = std::make_shared<content::ScheduleDay>();
        wednesday->day = DayEnum::Wed;
        // The times are kept as expressions and not as fixed numbers. The calendar must still work
        // them out after a load, as "10AM-11AM".
        wednesday->startTime = content::MakeExpr("time[10:00:am]");
        wednesday->endTime = content::MakeExpr("time[11:00:am]");
        days->push_back(wednesday);
        ui::CalendarController::AddToCalendar("Interview", days,
                                              world::PrimaryStat::Professionalism);
        // Counted just before the save. A load that adds the content's events or offers on top of
        // the saved ones would end with larger numbers.
        savedEvents = scheduler->ScheduledEvents().size();
        savedOffers = scheduler->Offers().size();
        ASSERT_TRUE(GameSaveSystem::SaveGame("Mon.save"));
        // From here on the world differs from the save in cash, flags and time (Tuesday at 15:00).
        // OldWorld is set only after the save, so finding it after a load would mean that the old
        // state was kept.
        TheWorld::SetMoney(world::Wallet(5));
        TheWorld::SetState("OldWorld", world::StateValue(true));
        TheWorld::SetNow(world::ClockTime(2 * 1440 + 15 * 60));
    }

    void OpenContinue() {
        // Loading the start scene again, even when it is already open, makes new cards that check
        // the files as they are now.
        engine.LoadSceneNow(StartScene);
        driver.RunFrames(2);
        ASSERT_TRUE(driver.Tap("text:CONTINUE")) << driver.LastError();
        RunReal([&] {
            auto days = engine.FindComponents<LoadGameButton>();
            // The count has to be tested as well as the cards, since all_of is true for an empty
            // list and the wait would end before any card exists. The files are read by workers,
            // hence RunReal with its real time between frames.
            return days.size() == 7 &&
                   std::all_of(days.begin(), days.end(), [](auto* d) { return d->Checked(); });
        });
        driver.RunSeconds(0.4);
    }

    // Looks the card up on each call, so a test need not keep a pointer across a scene load, which
    // replaces the cards. The result is null while the loaded scene has no card for that day.
    LoadGameButton* Day(DayEnum day) {
        for (auto* d : engine.FindComponents<LoadGameButton>())
            if (d->day == day)
                return d;
        return nullptr;
    }
    // Valid on the start screen only; the feedback's day panel has its cards under another parent.
    std::string DayPath(DayEnum day) {
        return std::string(StartScene) + "/ContinuePanel/Days/" +
               std::string(world::ToString(day)) + "/Face";
    }
    // A flag that is missing, holds another type or is set to false counts as not set, so a test
    // cannot tell these apart here.
    bool Flag(const char* name) {
        const auto* v = TheWorld::PeekState(name);
        return v && std::get_if<bool>(v) && *std::get_if<bool>(v);
    }
    // Part of a label's text is enough for a match, and whether the label can be seen is not
    // examined here.
    bool Shows(const std::string& text) {
        for (auto* label : engine.FindComponents<engine::ui::Label>())
            if (label->Text().find(text) != std::string::npos)
                return true;
        return false;
    }

    // Filled by SaveMonday and written anew each time it runs, for comparison with the scheduler
    // after a load.
    std::size_t savedEvents = 0;
    std::size_t savedOffers = 0;
};

TEST_F(Continue, EachDayShowsItsMorningsFiguresAndADayWithoutAUsableSaveDoesNotReact) {
    SaveMonday();
    // Only the cash changes between the two saves, so Tuesday's card must show 12 with the same
    // meters as Monday's, which shows that each card reads its own file.
    TheWorld::SetMoney(world::Wallet(12));
    ASSERT_TRUE(GameSaveSystem::SaveGame("Tue.save"));
    ASSERT_TRUE(GameSaveSystem::SaveGame("Wed.save"));
    // Wed.save is a proper save first and is then overwritten, so the file is there but cannot be
    // used. Its card must look like that of a day without a save: a dash, empty meters and no
    // press.
    ASSERT_TRUE(engine::WriteFileAtomic(GameSaveSystem::SavePath("Wed.save"), "damaged"));
    OpenContinue();
    struct Case {
        DayEnum day;
        bool enabled;
        const char* money;
        float pro, wb;
    };
    // Monday's 97.5 is shown as "97" because the card drops the fraction. The meters run from 0 to
    // 1, so 450 reads as 0.45 and 600 as 0.6.
    const Case cases[] = {
        {DayEnum::Sun, false, "-", 0, 0},        {DayEnum::Mon, true, "97", 0.45f, 0.6f},
        {DayEnum::Tue, true, "12", 0.45f, 0.6f}, {DayEnum::Wed, false, "-", 0, 0},
        {DayEnum::Thu, false, "-", 0, 0},        {DayEnum::Sat, false, "-", 0, 0},
    };
    for (const auto& c : cases) {
        auto* day = Day(c.day);
        ASSERT_NE(day, nullptr);
        SCOPED_TRACE(day->SaveFile());
        EXPECT_EQ(day->_btn->Interactable(), c.enabled);
        EXPECT_EQ(day->moneyText->Text(), c.money);
        EXPECT_NEAR(day->professionalism->Value(), c.pro, 1e-4f);
        EXPECT_NEAR(day->wellbeing->Value(), c.wb, 1e-4f);
    }
    EXPECT_EQ(Day(DayEnum::Mon)->mainText->Text(), "MON");
    // A day without a save takes no press.
    driver.Tap(DayPath(DayEnum::Sun));
    // The result of the tap is not checked, since a refused tap is as good as one that does
    // nothing. The second that follows gives a wrongly started load the time to show itself.
    driver.RunSeconds(1);
    EXPECT_FALSE(LoadGameButton::AnyLoading());
    EXPECT_EQ(engine.ActiveScene(), StartScene);
    EXPECT_FALSE(Shows(frontend::DayPanel::NoDaysText));
}

// A save that is there but cannot be loaded is not "no save": its card says why in a word, and
// the panel's line names the day and why (or, for more days than the line holds, the days).
TEST_F(Continue, ASaveThatIsThereButCannotBeLoadedSaysWhy) {
    namespace fs = std::filesystem;
    // Needed here because this test does not go through Enter, which makes the same check.
    ASSERT_TRUE(installed);
    const auto folder = context->DataFolder();
    ASSERT_TRUE(engine::WriteFileAtomic(folder / "Mon.save", "damaged"));
    // Opening a pipe for reading normally blocks until something opens it for writing. The kind of
    // the file must therefore be found out before it is read, or the card would never finish its
    // check.
    ASSERT_EQ(mkfifo((folder / "Tue.save").c_str(), 0600), 0);
    fs::create_directory(folder / "Wed.save");
    // The device behind this link gives bytes without end, so reading it to the end would never
    // finish.
    fs::create_symlink("/dev/zero", folder / "Thu.save");
    { std::ofstream(folder / "Fri.save") << "x"; }
    // One byte over the cap is the smallest size that must be refused. resize_file extends the
    // file with zeros, so the single byte written above is enough to start from.
    fs::resize_file(folder / "Fri.save", engine::FileCap::Save + 1);
    OpenContinue();
    // Sunday and Saturday have no file, which is not a fault: their word is empty and the reason
    // stays hidden.
    const std::pair<DayEnum, const char*> words[] = {{DayEnum::Sun, ""},
                                                     {DayEnum::Mon, "Damaged"},
                                                     {DayEnum::Tue, "Not a file"},
                                                     {DayEnum::Wed, "Not a file"},
                                                     {DayEnum::Thu, "Not a file"},
                                                     {DayEnum::Fri, "Too large"},
                                                     {DayEnum::Sat, ""}};
    for (const auto& [d, word] : words) {
        auto* day = Day(d);
        ASSERT_NE(day, nullptr);
        SCOPED_TRACE(day->SaveFile());
        EXPECT_FALSE(day->_btn->Interactable());
        EXPECT_EQ(day->faultText->Text(), word);
        auto* why = driver.FindWidget(DayPath(d) + "/Fault/Why");
        ASSERT_NE(why, nullptr);
        // The first character of an empty word is zero, so the reason must be shown exactly for
        // the days that have a word.
        EXPECT_EQ(driver.Shown(*why), *word != 0);
    }
    // No day can be loaded, yet the hint for an empty folder must stay away, because files are
    // there.
    EXPECT_FALSE(Shows(frontend::DayPanel::NoDaysText));
    // Five faults are too many for a sentence each, so the line names the days and leaves the
    // reasons to the cards.
    EXPECT_TRUE(Shows("The saves of Monday, Tuesday, Wednesday, Thursday and Friday cannot be "
                      "loaded; each card says why."));
    if (const char* dir = std::getenv("WEEKWISE_SHOTS")) {
        // The fixture turns off drawing in each frame, so it is switched on and one frame is run
        // before the picture is taken.
        driver.Ui().SetDrawEveryFrame(true);
        driver.RunFrames(1);
        driver.Screenshot(fs::path(dir) / "continue-faults.png");
    }

    // Two fit the line, each in a sentence of its own.
    for (const char* gone : {"Mon.save", "Wed.save", "Thu.save", "Fri.save"})
        fs::remove(folder / gone);
    // The pipe at Tue.save is still there from the first half, so with this file exactly two days
    // are at fault. Removing Thu.save took away the link and not the device behind it.
    ASSERT_TRUE(engine::WriteFileAtomic(folder / "Sat.save", "damaged"));
    OpenContinue();
    EXPECT_TRUE(Shows("Tuesday's save is not a file (a folder, a device or a pipe is in its "
                      "place). Saturday's save is damaged and cannot be loaded."));
}

TEST_F(Continue, WithNoSavedDayThePanelSaysHowADayIsSaved) {
    ASSERT_TRUE(installed);
    OpenContinue();
    EXPECT_TRUE(Shows(frontend::DayPanel::NoDaysText));
    // The days' values run from 0 to 6, so the cast covers the whole week.
    for (int d = 0; d < 7; ++d)
        EXPECT_FALSE(Day(static_cast<DayEnum>(d))->_btn->Interactable());
}

// The saved week comes back whole in its place, also when the place's top bar comes up late:
// the content's lists are not laid over the saved ones.
TEST_F(Continue, ASavedDayContinuesInItsPlaceWithItsWeekEvenWhenTheTopBarIsLate) {
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "late top bar" : "top bar at once");
        SaveMonday();
        // This must come after SaveMonday, whose Enter loads the Bedroom and needs its usual
        // interface at once. From here the Bedroom's name leads to the late scene, so the load
        // from the card meets it.
        if (late)
            engine.RegisterScene("Bedroom", [](engine::Engine&) {
                engine::GameObject::Create("Late").AddComponent<LateScene>();
            });
        OpenContinue();
        ASSERT_TRUE(driver.Tap(DayPath(DayEnum::Mon))) << driver.LastError();
        driver.RunFrames(2);
        EXPECT_TRUE(LoadGameButton::AnyLoading());
        EXPECT_NE(driver.FindWidget("Start/LoadingScreen"), nullptr);
        // The save is read by a worker, so the wait needs real time; simulated frames alone could
        // run out before the worker is done.
        ASSERT_TRUE(RunReal([&] { return engine.ActiveScene() == "Bedroom"; }));
        // The late interface comes up after 1.5 s, so 4 s leaves it 2.5 s to settle, the same as
        // in the other case.
        driver.RunSeconds(late ? 4 : 2.5);
        EXPECT_EQ(TheWorld::Location(), Locations::Bedroom);
        // Taken modulo a week of 10080 minutes, so whole weeks in the total do not matter. The
        // remainder must be 1860, Monday at 7:00, which also shows that the clock has not moved
        // since the load.
        EXPECT_EQ(TheWorld::Now().GetTotalMinutes() % (7 * 1440), 1440 + 7 * 60);
        EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 97.5f);
        EXPECT_TRUE(Flag("MetSamPerm"));
        // The load has to replace the flags and not merge them: this one was set after the save
        // and must be gone.
        EXPECT_FALSE(Flag("OldWorld"));
        EXPECT_EQ(ThePlayer::GetStat(StatType::Social), 600);
        auto* scheduler = events::StandardEvents::instance();
        EXPECT_EQ(scheduler->ScheduledEvents().size(), savedEvents);
        EXPECT_EQ(scheduler->Offers().size(), savedOffers);
        // The concert's calendar entry is the saved one, still sharing its days with the
        // restored event; the filling must not put the content's own list in its place.
        const auto concert =
            std::find_if(scheduler->ScheduledEvents().begin(), scheduler->ScheduledEvents().end(),
                         [](const auto& e) { return e->CalendarName == "Concert with Sam"; });
        ASSERT_NE(concert, scheduler->ScheduledEvents().end());
        const auto entry = TheWorld::calendarItems().find("Concert with Sam");
        ASSERT_NE(entry, TheWorld::calendarItems().end());
        EXPECT_EQ(entry->second.days, (*concert)->scheduledDays);
        // The saved calendar, in the place's top bar.
        ASSERT_TRUE(driver.Tap("UI/TopBar/Content/Calendar/Button")) << driver.LastError();
        driver.RunSeconds(1);
        EXPECT_TRUE(Shows("Interview"));
        // This text is worked out from the two time expressions of the saved day, so they must
        // have come through the save intact.
        EXPECT_TRUE(Shows("10AM-11AM"));
        EXPECT_EQ(Music(), Mood::Home);
        RegisterFrontendScenes(engine);
    }
}

TEST_F(Continue, ADayThatCannotBeLoadedLeavesThePlayerOnTheStartScreenWithAMessage) {
    struct Case {
        const char* name;
        LoadProblem problem;
    };
    // The two Damaged cases are told apart below by the first letter of their names: 'a' picks the
    // unknown place, any other letter the changed byte. A new or renamed case has to respect that.
    const Case cases[] = {{"removed", LoadProblem::Missing},
                          {"damaged", LoadProblem::Damaged},
                          {"a place the game does not have", LoadProblem::Damaged},
                          {"other content", LoadProblem::OtherContent}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveMonday();
        OpenContinue();
        // The panel has to find a good file first. The file is changed only after this, so the
        // fault can come to light only in the load itself.
        ASSERT_TRUE(Day(DayEnum::Mon)->_btn->Interactable());
        // What the file has become since the panel checked it.
        const auto path = GameSaveSystem::SavePath("Mon.save");
        if (c.problem == LoadProblem::Missing) {
            std::filesystem::remove(path);
        } else if (c.problem == LoadProblem::Damaged && c.name[0] == 'a') {
            // Written by the same writer as a real save, so the file is well formed and only the
            // place in it is wrong. The load must check the value and not just the file's form.
            save::SaveData elsewhere = GameSaveSystem::Save();
            elsewhere.savedWorld.Location = static_cast<Locations>(42);
            ASSERT_TRUE(engine::WriteFileAtomic(path, save::WriteSaveData(elsewhere)));
        } else if (c.problem == LoadProblem::Damaged) {
            // Flips a single bit in the middle byte and leaves the length as it was, so the size
            // cannot give the damage away.
            std::string bytes = engine::ReadFile(path).value_or("");
            bytes[bytes.size() / 2] ^= 0x40;
            ASSERT_TRUE(engine::WriteFileAtomic(path, bytes));
        } else {
            // Again a well-formed file, but with an id that the content does not have, which must
            // be reported as other content and not as damage. The assertion comes first because
            // the change needs an entry at index 0.
            save::SaveData foreign = GameSaveSystem::Save();
            ASSERT_FALSE(foreign.savedEvents.triggerActions.empty());
            foreign.savedEvents.triggerActions[0].NoConsequenceID = 100000;
            ASSERT_TRUE(engine::WriteFileAtomic(path, save::WriteSaveData(foreign)));
        }
        ASSERT_TRUE(driver.Tap(DayPath(DayEnum::Mon))) << driver.LastError();
        ASSERT_TRUE(RunReal([] { return !LoadGameButton::AnyLoading(); }));
        driver.RunSeconds(2);
        EXPECT_EQ(engine.ActiveScene(), StartScene);
        // The expected text comes from the same function that the message uses, so this checks
        // that the right problem was found, not its wording.
        EXPECT_TRUE(Shows(LoadGameButton::ProblemText(DayEnum::Mon, c.problem)));
        // The loading screen is switched off and not destroyed, which is why it can still be found
        // and asked.
        EXPECT_FALSE(driver.FindWidget("Start/LoadingScreen")->gameObject().ActiveInHierarchy());
        // After the failure the world is neither the one left behind (cash 5, OldWorld set) nor
        // the saved one (97.5): the cash is 100.
        EXPECT_FALSE(Flag("OldWorld"));
        EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 100);
        // The card checks its file again after a failed load, and in all four cases it must end up
        // taking no press.
        RunReal([&] { return Day(DayEnum::Mon)->Checked(); });
        EXPECT_FALSE(Day(DayEnum::Mon)->_btn->Interactable());
    }
}

// Closing the game in the middle of a trip writes nothing over the night's save.
TEST_F(Continue, QuittingDuringATripLeavesTheSavedDayWhole) {
    SaveMonday();
    const std::string save = engine::ReadFile(GameSaveSystem::SavePath("Mon.save")).value_or("");
    // Only the save itself has to exist. A check point that cannot be read counts as empty text,
    // both now and after the quit, so the comparison still holds.
    const std::string point =
        engine::ReadFile(GameSaveSystem::CheckPointPath("Mon.save")).value_or("");
    ASSERT_FALSE(save.empty());
    frontend::Travel::DriveTo(Locations::Mall, world::ClockSpan(40));
    ASSERT_TRUE(driver.RunUntilSeconds([&] { return engine.ActiveScene() == "Driving"; }, 3));
    // A trip lasts at least 2.5 s, so one second in is well before the arrival.
    driver.RunSeconds(1);
    // Raising the event does not end the test's engine. The frames after it give whatever answers
    // a quit the chance to write before the files are compared byte for byte.
    engine.RaiseAppEvent(engine::Engine::AppEvent::Quit);
    driver.RunFrames(3);
    EXPECT_EQ(engine::ReadFile(GameSaveSystem::SavePath("Mon.save")).value_or(""), save);
    EXPECT_EQ(engine::ReadFile(GameSaveSystem::CheckPointPath("Mon.save")).value_or(""), point);
    OpenContinue();
    EXPECT_TRUE(Day(DayEnum::Mon)->_btn->Interactable());
    EXPECT_EQ(Day(DayEnum::Mon)->moneyText->Text(), "97");
}

TEST_F(Continue, TheFeedbacksWayOutWaitsThenStartsOverOrReplaysADay) {
    SaveMonday();
    // This flag ends the week through the content's own events. It is set after the save, so a
    // replayed Monday must not have it.
    TheWorld::SetState("WentToConcert", world::StateValue(true));
    ASSERT_TRUE(driver.RunUntilSeconds([&] { return engine.ActiveScene() == "Feedback"; }, 5));
    driver.RunFrames(3);
    auto* replay = engine.FindComponent<frontend::ReplayButton>();
    ASSERT_NE(replay, nullptr);
    auto* panel = driver.FindWidget("FeedbackWindow/DayPanel");
    ASSERT_NE(panel, nullptr);
    // In its first 2.5 s neither way reacts.
    driver.RunSeconds(1);
    driver.Tap("text:REPLAY A DAY");
    driver.Tap("text:PLAY AGAIN");
    // With the second above, about 1.5 s have passed, still within the 2.5 s. A press taken by
    // mistake has had time to open the panel or change the scene.
    driver.RunSeconds(0.5);
    EXPECT_EQ(engine.ActiveScene(), "Feedback");
    EXPECT_FALSE(panel->gameObject().ActiveInHierarchy());
    // This brings the total to about 3.1 s, past the 2.5 s.
    driver.RunSeconds(1.6);
    EXPECT_TRUE(replay->Pressable());

    // A detail page fades the way out and switches it off; back on the main page it returns.
    ASSERT_TRUE(driver.Tap("FeedbackWindow/Panel/Professionalism/Details/Face"));
    driver.RunSeconds(1.5);
    EXPECT_FALSE(replay->Pressable());
    ASSERT_TRUE(driver.Tap("FeedbackWindow/Panel/TopGuy/Back/Face"));
    driver.RunSeconds(1.5);
    EXPECT_TRUE(replay->Pressable());

    // The day panel comes and goes; a day from it is replayed.
    ASSERT_TRUE(driver.Tap("text:REPLAY A DAY")) << driver.LastError();
    driver.RunSeconds(0.3);
    EXPECT_FLOAT_EQ(panel->Alpha(), 1);
    // Day is null until the panel's cards exist, so the pointer is tested before it is asked
    // whether its check is done.
    ASSERT_TRUE(RunReal([&] { return Day(DayEnum::Mon) && Day(DayEnum::Mon)->Checked(); }));
    ASSERT_TRUE(driver.Tap("FeedbackWindow/DayPanel/Days/Back/Face")) << driver.LastError();
    driver.RunSeconds(0.3);
    EXPECT_FALSE(panel->gameObject().ActiveInHierarchy());
    ASSERT_TRUE(driver.Tap("text:REPLAY A DAY"));
    driver.RunSeconds(0.3);
    // DayPath starts at the start screen, so the path of the card in this panel is written out.
    ASSERT_TRUE(driver.Tap("FeedbackWindow/DayPanel/Days/Days/Mon/Face")) << driver.LastError();
    ASSERT_TRUE(RunReal([&] { return engine.ActiveScene() == "Bedroom"; }));
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 97.5f);
    EXPECT_FALSE(Flag("WentToConcert"));

    // Starting over goes to the start screen with the week's flags gone.
    TheWorld::SetState("WentToConcert", world::StateValue(true));
    // The week that was just replayed ends a second time, so this also shows that a loaded week
    // can still reach its feedback.
    ASSERT_TRUE(driver.RunUntilSeconds([&] { return engine.ActiveScene() == "Feedback"; }, 5));
    // The wait before the buttons react applies again to this new feedback scene, hence another
    // 3.1 s.
    driver.RunSeconds(3.1);
    ASSERT_TRUE(driver.Tap("text:PLAY AGAIN")) << driver.LastError();
    ASSERT_TRUE(driver.RunUntilSeconds([&] { return engine.ActiveScene() == StartScene; }, 2));
    driver.RunFrames(2);
    EXPECT_FALSE(Flag("WentToConcert"));
    EXPECT_EQ(Music(), Mood::Main);
}

} // namespace
} // namespace weekwise::scenes::testing
