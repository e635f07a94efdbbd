/*
 * Checks how edits to the content folder reach a game that is already running. The fixture loads a
 * copy of the content and starts the watcher on it; the tests then rewrite or move files and run
 * frames until the outcome shows in the dialog, the store, the note or the error panel. A good set
 * replaces the one in the store and raises the note, while a faulty or missing one leaves the
 * store as it was and raises the panel.
 */
#include "PlaceTestSupport.h"
#include "engine/input/Keyboard.h"
#include "game/scenes/LiveContent.h"
#include "game/world/TheWorld.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace weekwise::scenes::testing {
namespace {

namespace fs = std::filesystem;

// The place fixture copied into the test's data folder, with the records the game needs, and
// live content watching the copy.
class LiveContentTest : public PlaceTest {
protected:
    // The order matters: the extra records must be on disk before the load that asks for them, the
    // watcher starts on a set that is already loaded, and `bed` is read before a test rewrites its
    // file. `assets` has its value by then, as member initialisers run before this body.
    LiveContentTest() {
        fs::copy(PlaceFixture(), assets, fs::copy_options::recursive);
        Write("ConsequenceEvents/NoSleepEvent.json", R"({"kind": "EventData"})");
        Write("ConsequenceEvents/NoEatEvent.json", R"({"kind": "EventData"})");
        Write("Schedule/Start.json", R"({"ConcertEvent": {"kind": "ScheduledEvent"}})");
        Write("DataAccessors/StandardEvents.json",
              R"({"kind": "StandardEventsContent",
                  "initialScheduledEvents": ["Schedule/Start/ConcertEvent"]})");
        content::LoadOptions options;
        options.requireGameRecords = true;
        auto report = content::Store().LoadFolder(Folder(), options);
        for (const auto& fault : report.faults)
            ADD_FAILURE() << fault.ToString();
        live = &LiveContent::Start(context->Engine(), Folder());
        bed = Read("Dialogs/Bedroom.json");
    }

    fs::path Folder() const { return assets / "content"; }
    // Replaces the whole file. The stream is a temporary, closed at the end of its statement, so
    // the text is written out before the test runs another frame.
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((Folder() / relative).parent_path());
        std::ofstream(Folder() / relative) << text;
    }
    std::string Read(const std::string& relative) {
        std::ifstream in(Folder() / relative);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Changes the first match only. Text that isn't there fails the test and comes back unchanged,
    // so a reworded fixture can't quietly turn an edit into no edit.
    static std::string Replace(std::string text, const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    }
    // Frames of 1/60 s until `done`: the settle time and a frame to spare are 16.
    bool Within(int frames, const std::function<bool()>& done) {
        return driver.RunUntil(done, frames);
    }

    fs::path assets = context.DataFolder() / "assets";
    LiveContent* live = nullptr;
    std::string bed; // the Bedroom's dialogs as they ship
};

TEST_F(LiveContentTest, AnEditedTitleShowsOnTheOpenDialogAndTheWeekGoesOn) {
    Enter();
    world::TheWorld::SetMoney(world::Wallet(73));
    OpenChoice("Bed");
    const auto now = world::TheWorld::Now().RunningMinutes();
    ASSERT_EQ(TitleText(), "Bed");

    // Both edits fall in the one record Dialogs/Bedroom/Bed, which is why the note below says 1
    // changed.
    Write("Dialogs/Bedroom.json",
          Replace(Replace(bed, R"("Title": "Bed")", R"("Title": "Big bed")"), R"("Title": "Nap")",
                  R"("Title": "Doze")"));
    EXPECT_TRUE(Within(20, [&] { return TitleText() == "Big bed"; })) << TitleText();
    EXPECT_TRUE(Within(60, [&] { return Text(Slot(1).Title) == "DOZE"; })) << Text(Slot(1).Title);
    EXPECT_TRUE(Dialog().Showing);
    EXPECT_EQ(Text(Dialog().SubTitle), "Soft and warm");
    EXPECT_EQ(context->Engine().ActiveScene(), "Bedroom");
    EXPECT_EQ(world::TheWorld::Now().RunningMinutes(), now);
    EXPECT_EQ(world::TheWorld::Money()->Cash(), 73);
    EXPECT_TRUE(live->NoteShowing());
    // The fixture has warnings of its own; the note counts them.
    EXPECT_EQ(live->NoteText(),
              "CONTENT RELOADED  1 changed, 11 warnings  \u00b7  Dialogs/Bedroom/Bed");
    EXPECT_FALSE(live->PanelShowing());
    // The note goes by itself.
    driver.RunSeconds(LiveContent::NoteSeconds + 0.1);
    EXPECT_FALSE(live->NoteShowing());
}

TEST_F(LiveContentTest, ABrokenEditShowsItsErrorsAndTheLastGoodSetPlaysOn) {
    Enter();
    OpenChoice("Bed");
    struct Case {
        const char* name;
        std::string text;
        const char* line; // the start of the panel's first line
    };
    // The first text stops before SubTitle and leaves the JSON unclosed, so the start checked
    // names just the file. The second is sound JSON with an unclosed brace inside the title, so
    // the message can name the line, the code and the field.
    const Case cases[] = {
        {"half-written", bed.substr(0, bed.find("\"SubTitle\"")), "Dialogs/Bedroom.json:"},
        {"syntax", Replace(bed, R"("Title": "Bed")", R"("Title": "{if[Tired|Bed")"),
         "Dialogs/Bedroom.json:4  E002  Dialogs/Bedroom/Bed.Title: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel is still up from the first case when the second begins, so the count of
        // reloads, which a refused set raises too, tells that this text has been read.
        const int before = live->Reloads();
        Write("Dialogs/Bedroom.json", c.text);
        ASSERT_TRUE(Within(20, [&] { return live->Reloads() > before; }));
        EXPECT_TRUE(live->PanelShowing());
        ASSERT_FALSE(live->PanelLines().empty());
        EXPECT_EQ(live->PanelLines()[0].rfind(c.line, 0), 0u) << live->PanelLines()[0];
        EXPECT_EQ(TitleText(), "Bed");
        EXPECT_EQ(
            content::Store().Get<content::ChoiceDialogData>("Dialogs/Bedroom/Bed")->TitleParsed(),
            "Bed");
    }
    // Play goes on under the panel: the dialog still takes its buttons.
    ASSERT_TRUE(driver.Tap(SlotPath(3))) << driver.LastError();
    EXPECT_TRUE(Within(60, [&] { return !Dialog().Showing; }));

    // The next clean save is taken and the panel goes.
    Write("Dialogs/Bedroom.json", Replace(bed, R"("Title": "Bed")", R"("Title": "Big bed")"));
    EXPECT_TRUE(Within(20, [&] { return !live->PanelShowing(); }));
    OpenChoice("Bed");
    EXPECT_EQ(TitleText(), "Big bed");
}

TEST_F(LiveContentTest, TheMissedCallsScreenKeepsItsOwnTexts) {
    Enter();
    OpenChoice("Bed");
    ui::StateActions::ShowMessageDialog();
    driver.RunSeconds(1);
    ASSERT_EQ(TitleText(), "CHECK MESSAGES");
    Write("Dialogs/Bedroom.json", Replace(bed, R"("Title": "Bed")", R"("Title": "Big bed")"));
    // Without this wait the checks below could pass before the reload had happened. The second
    // after it gives a late refresh time to show.
    ASSERT_TRUE(Within(20, [&] { return live->NoteShowing(); }));
    driver.RunSeconds(1);
    EXPECT_EQ(TitleText(), "CHECK MESSAGES");
    EXPECT_EQ(Text(Slot(0).Title), "CANCEL");
    EXPECT_FALSE(Slot(1).Data());
}

TEST_F(LiveContentTest, AnOpenDialogWhoseRecordIsGoneCloses) {
    Enter();
    OpenChoice("Bed");
    // The bed's choices open the desk now, and the bed's dialog is no more.
    const std::string choices = Read("Choices/Bedroom.json");
    std::string noBed = choices;
    // Swaps every mention; 19 is the length of the searched path. The new path doesn't contain the
    // old one, so the search runs out and the loop ends.
    for (auto at = noBed.find("Dialogs/Bedroom/Bed"); at != std::string::npos;
         at = noBed.find("Dialogs/Bedroom/Bed"))
        noBed.replace(at, 19, "Dialogs/Bedroom/Desk");
    Write("Choices/Bedroom.json", noBed);
    // Renaming the key takes the record away from Dialogs/Bedroom/Bed while the file stays valid.
    Write("Dialogs/Bedroom.json", Replace(bed, R"("Bed": {)", R"("Cot": {)"));
    EXPECT_TRUE(Within(60, [&] { return !Dialog().Showing && Dialog().Base()->Alpha() == 0; }));
    EXPECT_FALSE(live->PanelShowing()) << (live->PanelLines().empty() ? "" : live->PanelLines()[0]);
    EXPECT_EQ(content::Store().Find("Dialogs/Bedroom/Bed"), nullptr);
    OpenChoice("Bed");
    EXPECT_EQ(TitleText(), "Desk");
}

TEST_F(LiveContentTest, AContentFolderThatGoesKeepsTheLastSetWithAMessage) {
    Enter();
    fs::rename(Folder(), assets / "away");
    ASSERT_TRUE(Within(20, [&] { return live->PanelShowing(); }));
    EXPECT_EQ(live->PanelLines().at(0), "assets/content: the content folder is gone");
    ASSERT_TRUE(content::Store().Find("Dialogs/Bedroom/Bed"));
    OpenChoice("Bed");
    EXPECT_EQ(TitleText(), "Bed");

    // The same files come back under the same name, so the panel goes although no record differs.
    fs::rename(assets / "away", Folder());
    EXPECT_TRUE(Within(20, [&] { return !live->PanelShowing(); }));
    EXPECT_EQ(live->NoteText(), "CONTENT RELOADED  nothing changed, 11 warnings");
}

TEST_F(LiveContentTest, F5TakesAnEditAtOnce) {
    Enter();
    OpenChoice("Bed");
    Write("Dialogs/Bedroom.json", Replace(bed, R"("Title": "Bed")", R"("Title": "Big bed")"));
    driver.PressKey(engine::input::Key::F5);
    // Two frames are far fewer than the 16 of the settle time, so the key must have brought the
    // new title in.
    EXPECT_TRUE(Within(2, [&] { return TitleText() == "Big bed"; })) << TitleText();
}

} // namespace
} // namespace weekwise::scenes::testing
