// An answered call, the home screen and the conversation screen, through taps.
#include "game/scenes/phone/PhoneTestSupport.h"
#include "game/ui/hud/CalendarController.h"
#include "game/ui/dialogs/Things.h"
#include "game/ui/hud/CalendarItems.h"
#include "game/ui/palette/Constants.h"
#include "game/world/ThePlayer.h"

namespace weekwise::phone::testing {
namespace {

using world::TheWorld;
using Strings = std::vector<std::string>;

// Fixture for the tests that begin in the middle of a call: by the time a body runs, the Monday
// call has rung with its offer, been answered by a tap and come to rest, so the conversation is up
// and the clock is paused. Tests that need a bare phone use PhoneTest and feed it through SetData,
// the launcher or StateActions instead.
class AnsweredCall : public PhoneTest {
protected:
    // The base set-up has to come first, as everything below works on what it prepares. A failed
    // ASSERT here keeps the test body from running, so no test starts on a half-opened phone.
    void SetUp() override {
        PhoneTest::SetUp();
        // The calendar is built and initialised before the call rings, because a test that accepts
        // the shift reads it back from the Monday column. The panel itself stays inactive: only
        // its contents matter here.
        engine().resources().Instantiate("UI/CalendarPanel", engine().Find("UI"))->SetActive(false);
        engine().FindComponent<ui::CalendarController>(true)->Init();
        RingCall("Calls/MondayShift", "Offers/MondayShift");
        Tap("UI/CellPhoneCall/CallButton");
        ASSERT_TRUE(Settle());
    }
};

TEST_F(AnsweredCall, ThePhoneOpensOnTheCallWithTheCallersLineAndTheAnswersThatHold) {
    EXPECT_TRUE(phone->Visible());
    EXPECT_TRUE(phone->Showing());
    EXPECT_EQ(phone->UpScreen(), &Conversation());
    EXPECT_TRUE(world::NonrelativistcTime::IsPaused());
    EXPECT_EQ(TextOf("UI/PhoneWindow/Conversation/Header/Title"), "DANA");
    EXPECT_EQ(TextOf("UI/PhoneWindow/Conversation/Header/Subtitle"), "Someone is texting");
    // A leading "<" marks the other side's words and ">" the player's own, so one list of strings
    // checks the speaker, the order and the wording together.
    EXPECT_EQ(Lines(), Strings{"< Can you take a shift on Monday, 8 to 4?"});
    EXPECT_EQ(ReplyText(1), "SURE, I'LL BE THERE");
    EXPECT_EQ(ReplyText(2), "SORRY, I CAN'T");
    EXPECT_FALSE(ReplyShown(3)) << "an answer whose predicate is false is not offered";
    Shot("phone_conversation");
}

// Settle would run past the whole reveal, so this test moves time itself and settles only at the
// end. Counted from SetData it looks at 0, 0.15, 0.25 and 0.35 s: the first reply is still there,
// gone, back, and then joined by the second.
TEST_F(AnsweredCall, TheRepliesAreRevealedOneByOneBeforeTheLineAppears) {
    // Answer again from the start to watch the reveal frame by frame.
    phone->SetData(Get<content::ChoiceDialogData>("Dialogs/Dana/Offer"));
    EXPECT_TRUE(ReplyShown(1)) << "the last slot is cleared first";
    EXPECT_FALSE(ReplyShown(2));
    // Half a step more than 0.1 s: with steps 0.1 s apart, each later look falls between two of
    // them, so a frame more or less does not change the answer.
    driver.RunSeconds(0.15);
    EXPECT_FALSE(ReplyShown(1));
    driver.RunSeconds(0.1);
    EXPECT_TRUE(ReplyShown(1)) << "then shown again in order, 0.1 s apart";
    EXPECT_FALSE(ReplyShown(2));
    driver.RunSeconds(0.1);
    EXPECT_TRUE(ReplyShown(2));
    ASSERT_TRUE(Settle());
    // The stack holds what came before the dialog on screen, not that dialog itself. The answered
    // call is the one entry here, just as Chat1 and Chat2 make two once Chat3 is up.
    EXPECT_EQ(Conversation().Stack().size(), 1u);
}

TEST_F(AnsweredCall, YesPlaysBothLinesInOrderAndPutsTheShiftOnTheCalendar) {
    Tap(Reply(1));
    ASSERT_TRUE(Settle());
    // The extra parentheses are needed: the preprocessor does not treat braces as a group, so the
    // commas between the strings would split them into separate macro arguments. A list of one
    // string does without them.
    EXPECT_EQ(Lines(), (Strings{"< Can you take a shift on Monday, 8 to 4?",
                                "> Sure, I'll be there", "< Great. Don't be late."}));
    Shot("phone_conversation_answered");
    // The slot that held the answer now holds DONE. Reply(1) names a slot, not an answer, so the
    // same tap means something else after each Settle.
    EXPECT_EQ(ReplyText(1), "DONE");
    EXPECT_FALSE(ReplyShown(2));

    // These checks are ASSERTs because the following lines dereference the column and read its
    // first item. One accepted shift must fill the first item and leave the second empty.
    ASSERT_EQ(TheWorld::calendarItems().count("Burger Barn"), 1u);
    auto* monday =
        engine().FindComponent<ui::CalendarController>(true)->Column(world::DayEnum::Mon);
    ASSERT_NE(monday, nullptr);
    ASSERT_TRUE(monday->item1.filled);
    EXPECT_FALSE(monday->item2.filled);
    EXPECT_EQ(monday->item1.ActivityLabel->Text(), "Burger Barn");
    EXPECT_EQ(monday->item1.TimeLabel->Text(), "8AM-4PM");
    // The texts can be read straight away, but the colour is read only after one more frame has
    // run.
    driver.RunFrames(1);
    EXPECT_EQ(monday->item1.Image->GetColor(),
              ui::Constants::NextDayColorActivityColor_Professionalism)
        << "Monday is still to come on Sunday";

    Tap(Reply(1)); // DONE
    // Half a second outlasts the quarter-second fade of the screens, so the bubbles and the clock
    // are looked at once the phone is really down.
    driver.RunSeconds(0.5);
    EXPECT_FALSE(phone->Visible());
    EXPECT_TRUE(Conversation().Bubbles().empty());
    EXPECT_FALSE(world::NonrelativistcTime::IsPaused());
}

// The consequence has to wait its turn. After the answer the caller's last line is up and the
// window must still be closed; only DONE, which ends the call, lets the window show it.
TEST_F(AnsweredCall, NoRunsTheDeclinedConsequenceOnceTheCallIsOver) {
    Tap(Reply(2));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Lines().back(), "< Okay. Maybe next time.");
    EXPECT_FALSE(window->Showing) << "the consequence waits while the call shows";
    Tap(Reply(1)); // DONE
    // Waits for the title instead of a fixed time, up to a limit: the test is about which
    // consequence follows, not about how soon.
    ASSERT_TRUE(driver.RunUntil([&] { return window->Title->Text() == "Dana sighs"; }, 600));
    EXPECT_FALSE(phone->Showing());
    EXPECT_TRUE(TheWorld::calendarItems().empty());
}

TEST_F(PhoneTest, AnActionsResultOnThePhoneMovesTheClockAndStatsButLeavesTheWallet) {
    // Clock and cash are noted and the statistic is set to a known value before the action reaches
    // the phone. The expected results follow from that: 45 minutes later, 500 - 20 = 480, and cash
    // equal to the last digit because nothing may touch it.
    const world::ClockTime before = TheWorld::Now();
    world::ThePlayer::SetStat(world::StatType::Employability, 500);
    const float cash = TheWorld::Money()->Cash();
    phone->SetData(Get<content::ActionData>("Actions/PhoneTalk/Sulk"));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(world::NonrelativistcTime::IsPaused()) << "a result does not pause the clock";
    EXPECT_EQ(TextOf("UI/PhoneWindow/Conversation/Header/Title"), "Dana sighs");
    EXPECT_EQ(TextOf("UI/PhoneWindow/Conversation/Header/Subtitle"), "You stay home");
    EXPECT_EQ(ReplyText(1), "DONE");
    EXPECT_EQ((TheWorld::Now() - before).TotalMinutes(), 45);
    const auto changes = world::ThePlayer::GetStatDetails(world::StatType::Employability);
    EXPECT_EQ(changes, (std::vector<world::StatChangeData>{{world::StatType::Employability, -20}}))
        << "the change is recorded with the statistic";
    EXPECT_EQ(world::ThePlayer::GetStat(world::StatType::Employability), 480)
        << "and applied to it";
    EXPECT_EQ(TheWorld::Money()->Cash(), cash);
}

// A text names its sender in the header and reads whole in bubbles, short or long.
TEST_F(PhoneTest, ATextShowsItsSenderInTheHeaderAndItsWordsInBubbles) {
    // One text and what the phone must make of it. A null shot means no picture is taken; the
    // lines are whole bubbles, so a message that is split has one string for each part.
    struct Case {
        const char* path;
        const char* shot;
        std::string header;
        Strings lines;
    };
    const Case cases[] = {
        {"Messages/Texts/Short", "phone_text_short", "DANA",
         {"< You're on today!", "< Apron's on your hook. Don't be late."}},
        {"Messages/Texts/Long", "phone_text_long", "WESTFIELD MALL",
         {"< The sale is ON, and it runs all day long in every single shop",
          "< Half off hype swag until 6 PM. Sale rack by the fountain, next to the pretzel stand "
          "on the ground floor."}},
        // A tag that is not the sender's is the text's own; no name reads as an incoming text.
        {"Messages/Texts/Plain", nullptr, "INCOMING TEXT", {"< Mum: don't forget to eat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Goes in through StateActions, not straight to the phone, so the test also covers that a
        // text is sent to the phone at all.
        ui::StateActions::ShowAction(Get<content::ActionData>(c.path));
        ASSERT_TRUE(Settle());
        driver.RunSeconds(0.5);
        EXPECT_EQ(TextOf("UI/PhoneWindow/Conversation/Header/Title"), c.header);
        EXPECT_EQ(TextOf("UI/PhoneWindow/Conversation/Header/Subtitle"), "Someone is texting");
        // TextOf gives only the words; counting the laid-out lines needs the label itself, checked
        // for null before it is used.
        auto* title = driver.FindComponent<eui::Label>("UI/PhoneWindow/Conversation/Header/Title");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->Lines().lines.size(), 1u) << "the header holds one line";
        EXPECT_EQ(Lines(), c.lines);
        // Two ways a bubble could spoil a text: the laid-out words stand higher than their box,
        // with half a unit allowed for rounding, or they fit only because a word was broken.
        for (ui::TextMessageScript* b : Conversation().Bubbles()) {
            const auto& laid = b->words->Lines();
            EXPECT_LE(laid.textSize.y, b->words->Height() + 0.5f) << "cut: " << b->words->Text();
            EXPECT_FALSE(laid.splitWord);
        }
        EXPECT_EQ(ReplyText(1), "DONE");
        if (c.shot)
            Shot(c.shot);
        // Each round has to end with the phone down. The ASSERT stops the loop otherwise, since
        // the next text would land in a conversation that is still open and its lines would mix
        // with the old ones.
        Tap(Reply(1));
        driver.RunSeconds(1);
        ASSERT_FALSE(phone->Showing());
    }
}

TEST_F(AnsweredCall, DoneStrikesTheCallOffTheMissedList) {
    // The same call was missed earlier: answering it now removes the entry.
    ui::routing::SetPending(Get<content::PhoneCallData>("Calls/MondayShift"), nullptr);
    ui::StateActions::AddMessage();
    ASSERT_EQ(scheduler->GetMessages().size(), 1u);
    // The first tap answers Yes; the second presses the DONE that has taken over the same slot.
    // The list is looked at after both.
    Tap(Reply(1));
    ASSERT_TRUE(Settle());
    Tap(Reply(1));
    EXPECT_TRUE(scheduler->GetMessages().empty());
}

TEST_F(PhoneTest, TheHomeScreenStartsAConversationWithAContact) {
    Tap("UI/CellPhoneCall/LaunchPhone");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(phone->Visible());
    EXPECT_EQ(phone->UpScreen(), phone->HomeScreen);
    EXPECT_TRUE(world::NonrelativistcTime::IsPaused());
    Shot("phone_home");

    // Opening the home screen again changes nothing.
    phone->ShowHome();
    driver.RunFrames(2);
    EXPECT_EQ(phone->UpScreen(), phone->HomeScreen);
    EXPECT_TRUE(phone->Visible());

    Tap("UI/PhoneWindow/Home/Contacts/Contact_Sam");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(phone->UpScreen(), &Conversation());
    EXPECT_FALSE(phone->HomeScreen->Visible());
    EXPECT_EQ(TextOf("UI/PhoneWindow/Conversation/Header/Title"), "SAM");
    EXPECT_EQ(ReplyText(1), "ASK ABOUT SATURDAY");
    Tap(Reply(1));
    ASSERT_TRUE(Settle());
    // Three lines: Sam's opening, the player's question and Sam's answer. This is an ASSERT
    // because the next line indexes the list.
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_EQ(Lines()[1], "> Ask about Saturday");
    EXPECT_EQ(ReplyText(1), "WOULDN'T MISS IT");
    // The phone is put down while an answer is still on offer. That has to close it and start the
    // clock again without any reply being chosen.
    Tap("UI/PhoneWindow/PutDown");
    driver.RunSeconds(0.5);
    EXPECT_FALSE(phone->Visible());
    EXPECT_FALSE(world::NonrelativistcTime::IsPaused());
    // Put down, the launcher works again.
    EXPECT_TRUE(driver.FindComponent<eui::Button>("UI/CellPhoneCall/LaunchPhone")->Interactable());
}

// The path is Chat1 (One), Chat2 (Three), Chat3 (Five). With Chat3 up two dialogs are stacked, so
// two taps on Back reach One, where Back disappears. The reply slot then leads in one tap to
// Chat3, not through Chat2.
TEST_F(PhoneTest, BackGoesThroughTheStackedConversation) {
    phone->SetData(Get<content::ChoiceDialogData>("Dialogs/Dana/Chat1"));
    ASSERT_TRUE(Settle());
    // With nothing stacked the Back button is still in the tree but fully transparent, which is
    // why its alpha is checked and not its absence.
    EXPECT_EQ(driver.FindWidget("UI/PhoneWindow/Conversation/Header/Back")->Alpha(), 0.0f);
    Tap(Reply(1)); // Two -> Chat2
    ASSERT_TRUE(Settle());
    Tap(Reply(1)); // Four -> Chat3
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Conversation().Stack().size(), 2u);
    EXPECT_EQ(ReplyText(1), "DONE");

    // Back reads the earlier lines, one step at a tap; their answers are not offered again.
    Tap("UI/PhoneWindow/Conversation/Header/Back");
    ASSERT_TRUE(Settle());
    // Seven characters are exactly "< Three"; the rest of that long line does not matter here.
    EXPECT_EQ(Lines().back().substr(0, 7), "< Three");
    EXPECT_EQ(ReplyText(1), "BACK TO THE CHAT");
    EXPECT_FALSE(ReplyShown(2));
    Tap("UI/PhoneWindow/Conversation/Header/Back");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Lines(), Strings{"< One"});
    EXPECT_EQ(ReplyText(1), "BACK TO THE CHAT");
    EXPECT_FALSE(Conversation().HasBack());
    EXPECT_EQ(driver.FindWidget("UI/PhoneWindow/Conversation/Header/Back")->Alpha(), 0.0f);

    // And back to the conversation as it stands.
    Tap(Reply(1));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Conversation().CurrentData(), Get<content::ChoiceDialogData>("Dialogs/Dana/Chat3"));
    // Only Chat3's own line is shown on return. Three and Four, which share the screen with Five
    // when the chat is played through, are not played again.
    EXPECT_EQ(Lines(), Strings{"< Five"});
    EXPECT_EQ(ReplyText(1), "DONE");
    EXPECT_TRUE(Conversation().HasBack());
}

// The offer declined earlier is in the conversation's past: it can be read there, not taken.
TEST_F(AnsweredCall, ADeclinedOfferCanBeReadBackButNotAcceptedAgain) {
    Tap(Reply(2)); // No
    ASSERT_TRUE(Settle());
    Tap(Reply(1)); // DONE: the phone goes down, the consequence follows in the window
    ASSERT_TRUE(driver.RunUntil([&] { return window->Title->Text() == "Dana sighs"; }, 600));
    // The window with the consequence has to be closed before the phone is used again; the ASSERT
    // below makes sure of it.
    window->ClickDone();
    driver.RunSeconds(1);
    ASSERT_FALSE(window->Showing);

    phone->SetData(Get<content::ChoiceDialogData>("Dialogs/Dana/Chat1"));
    ASSERT_TRUE(Settle());
    // The past outlives the phone being put down and the window in between: from Chat1, two steps
    // back reach the offer. Tap is asserted too, so a Back button that cannot be pressed fails
    // here and not in the text checks.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Tap("UI/PhoneWindow/Conversation/Header/Back"));
        ASSERT_TRUE(Settle());
    }
    EXPECT_EQ(Lines(), Strings{"< Can you take a shift on Monday, 8 to 4?"});
    EXPECT_EQ(ReplyText(1), "BACK TO THE CHAT");
    EXPECT_FALSE(ReplyShown(2));
    Shot("phone_conversation_past");
    Tap(Reply(1));
    ASSERT_TRUE(Settle());
    // TWO is Chat1's own answer, so the way out of the past leads to the live chat. The calendar
    // is still empty: reading the offer again took nothing.
    EXPECT_EQ(ReplyText(1), "TWO");
    EXPECT_TRUE(TheWorld::calendarItems().empty());
}

TEST_F(PhoneTest, FourLinesInARowLeaveThreeBubblesAndTheFirstShrinksAway) {
    phone->SetData(Get<content::ChoiceDialogData>("Dialogs/Dana/Chat1"));
    ASSERT_TRUE(Settle());
    Tap(Reply(1)); // "Two", then "Three ..."
    ASSERT_TRUE(Settle());
    // One, Two and Three fill the three places exactly, so nothing has had to leave yet. The next
    // answer adds Four and Five, which pushes out One and Two.
    EXPECT_EQ(Lines().size(), 3u);
    Tap(Reply(1)); // "Four", then "Five"
    ASSERT_TRUE(Settle());
    // Extra time after Settle, so that a bubble on its way out is gone before the count.
    driver.RunSeconds(0.5);
    const Strings lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.front().substr(0, 7), "< Three");
    EXPECT_EQ(lines[1], "> Four");
    EXPECT_EQ(lines[2], "< Five");
    // The newest is at the bottom slot, the oldest at the top.
    auto bubbles = Conversation().Bubbles();
    // Bubbles() runs from oldest to newest while position counts up from the bottom, so with three
    // bubbles the position is 2 minus the index.
    EXPECT_EQ(bubbles[0]->position, 2);
    EXPECT_EQ(bubbles[1]->position, 1);
    EXPECT_EQ(bubbles[2]->position, 0) << "the newest stays in the bottom slot";
    // World y grows upwards here: the oldest bubble, at the top, has the greater value.
    EXPECT_GT(bubbles[0]->gameObject().GetComponent<eui::Widget>()->WorldCenter().y,
              bubbles[2]->gameObject().GetComponent<eui::Widget>()->WorldCenter().y);
    EXPECT_GT(bubbles[0]->theWidget->Height(), bubbles[1]->theWidget->Height())
        << "a long line wraps and its bubble grows";
}

// Runs frame by frame and counts the bubbles after each one, because the moment with one bubble
// too many is short and would be over after Settle. The frame limit, 3600 or one minute at 60 a
// second, only ends a run that has got stuck.
TEST_F(PhoneTest, AConversationOfFortyLinesNeverShowsMoreThanThreeBubbles) {
    phone->SetData(Get<content::ChoiceDialogData>("Dialogs/Dana/Chat1"));
    std::size_t most = 0;
    int answers = 0;
    for (int frame = 0; frame < 60 * 60 && answers < 20; ++frame) {
        auto& c = Conversation();
        // Answers only when replies, bubbles and waiting lines are all at rest and the first
        // button is there, so no press falls into a reveal.
        if (!c.RevealRunning() && !c.BubblesRunning() && c.PendingLines() == 0 &&
            c.Buttons[0]->Visible()) {
            // Chat1 -> Chat2 -> Chat3 (Done), and again from Chat1.
            if (c.CurrentData() == Get<content::ChoiceDialogData>("Dialogs/Dana/Chat3"))
                phone->SetData(Get<content::ChoiceDialogData>("Dialogs/Dana/Chat1"));
            else
                c.Buttons[0]->OnClick_ButtonPress();
            // A restart from Chat3 counts as an answer too. Twenty rounds of click, click, restart
            // come to 14 clicks and 6 restarts.
            ++answers;
        }
        driver.RunFrames(1);
        most = std::max(most, c.Bubbles().size());
    }
    // Guards the check below: a run that stuck early would show few bubbles and pass the limit
    // without having tested it.
    EXPECT_EQ(answers, 20);
    EXPECT_LE(most, 4u) << "three on screen, and the oldest while it shrinks away";
}

// Slots are numbered from 1 and filled in the dialog's order, so A is in the first and C in the
// third.
TEST_F(PhoneTest, ADialogWithMoreAnswersThanSlotsShowsTheFirstThree) {
    phone->SetData(Get<content::ChoiceDialogData>("Dialogs/Dana/Many"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ReplyText(1), "A");
    EXPECT_EQ(ReplyText(3), "C");
}

TEST_F(PhoneTest, ADialogWithoutSubtitleIsAnIncomingTextAndOneWithoutAnswersCanEnd) {
    // Two fallbacks in one dialog: without a sender the header reads INCOMING TEXT, and without
    // answers the first slot offers DONE, so the conversation still has a way to end.
    phone->SetData(Get<content::ChoiceDialogData>("Dialogs/Dana/Blank"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TextOf("UI/PhoneWindow/Conversation/Header/Title"), "INCOMING TEXT");
    EXPECT_EQ(TextOf("UI/PhoneWindow/Conversation/Header/Subtitle"), "Someone is texting");
    EXPECT_EQ(Lines(), Strings{"< Missing"});
    EXPECT_EQ(ReplyText(1), "DONE");
}

TEST_F(PhoneTest, TheScreensFadeOverAQuarterSecondAndChangeStateWhenTheFadeStarts) {
    // The screen on the phone's own object, which frames the others; the home and conversation
    // screens have their own state.
    ui::PhoneScreen& main = *phone->gameObject().GetComponent<ui::PhoneScreen>();
    phone->ShowHome();
    EXPECT_FALSE(main.Visible()) << "the show step waits 0.25 s first";
    driver.RunSeconds(0.25);
    driver.RunFrames(1);
    EXPECT_TRUE(main.Visible());
    // A step is 4/60, about 0.067, so one or two steps give at most 0.133. More than that would
    // mean the fade began before the wait was over.
    EXPECT_LT(main.widget()->Alpha(), 0.2f);
    // Linear, 4 x frame time per frame: 15 steps of 1/60 s from the frame it started.
    int frames = 0;
    float last = main.widget()->Alpha();
    while (main.widget()->Alpha() < 1.0f && frames < 30) {
        driver.RunFrames(1);
        ++frames;
        EXPECT_NEAR(main.widget()->Alpha() - last, 4.0f / 60, 1e-3f);
        last = main.widget()->Alpha();
    }
    // The whole fade is 15 steps. One or two were already taken before the loop, which leaves 14
    // or 13 to count.
    EXPECT_GE(frames, 13);
    EXPECT_LE(frames, 14);
    // Hiding does not wait as showing does: the state changes and alpha drops to about 0.933
    // within the call. The 14 steps left take 0.233 s, so 0.3 s is enough to reach zero.
    phone->Hide();
    EXPECT_FALSE(main.Visible());
    EXPECT_FALSE(phone->Showing());
    EXPECT_NEAR(main.widget()->Alpha(), 1.0f - 4.0f / 60, 1e-3f) << "its first step at once";
    driver.RunSeconds(0.3);
    EXPECT_EQ(main.widget()->Alpha(), 0.0f);
}

// Special content that counts its shows and hides.
struct Photo : engine::Component, ui::IThing {
    int* shows;
    int* hides;
    Photo(int* s, int* h) : shows(s), hides(h) {}
    void Show() override { ++*shows; }
    void Hide() override { ++*hides; }
};

TEST_F(PhoneTest, SpecialContentFadesInWithItsDialogAndOutWithTheNext) {
    int shows = 0, hides = 0;
    // Registered as "Content/Photo" while the dialog says only "Photo": the folder is added when
    // the content is looked up.
    engine().resources().RegisterTemplate("Content/Photo", [&](engine::GameObject* parent)
                                                               -> engine::GameObject& {
        auto& o = engine::GameObject::Create("Photo", parent);
        o.AddComponent<eui::Widget>(eui::Vec2{200, 200});
        o.AddComponent<Photo>(&shows, &hides);
        return o;
    });
    // A copy, because the loaded Chat3 is shared content and other uses of it must not gain a
    // photo. Chat3 suits the last check as well, as DONE is its only reply.
    auto withPhoto = std::make_shared<content::ChoiceDialogData>(
        *Get<content::ChoiceDialogData>("Dialogs/Dana/Chat3"));
    withPhoto->SpecialContentName = "Photo";
    phone->SetData(withPhoto);
    auto* photo = driver.FindWidget("UI/PhoneWindow/Conversation/ContentSpace/Photo");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(shows, 1);
    // A fade of 0.5 s is 30 steps of 1/30. After the first step, 0.25 s adds 15 more: 16/30 is
    // about 0.53, inside the 0.4 to 0.6 below. Another 0.3 s passes the thirtieth step, and alpha
    // stops at 1.
    EXPECT_NEAR(photo->Alpha(), 2.0f / 60, 1e-4f) << "its first step at once: 0.5 s in all";
    driver.RunSeconds(0.25);
    EXPECT_GT(photo->Alpha(), 0.4f);
    EXPECT_LT(photo->Alpha(), 0.6f);
    driver.RunSeconds(0.3);
    EXPECT_EQ(photo->Alpha(), 1.0f);

    phone->SetData(Get<content::ChoiceDialogData>("Dialogs/Dana/Chat1"));
    // Longer than the 0.5 s fade out, since the photo is removed from the tree and not just made
    // transparent.
    driver.RunSeconds(0.6);
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(driver.Find("UI/PhoneWindow/Conversation/ContentSpace/Photo"), nullptr);
    // A name that is no template shows nothing and the conversation goes on.
    withPhoto->SpecialContentName = "NoSuchContent";
    phone->SetData(withPhoto);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ReplyText(1), "DONE");
}

TEST_F(PhoneTest, ForceCloseLeavesNoCallShowing) {
    phone->SetData(Get<content::ChoiceDialogData>("Dialogs/Dana/Chat1"));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(ui::StateActions::CallShowing());
    // The state has to change within the call, before any frame runs. The 0.3 s afterwards is only
    // for the fade.
    ui::StateActions::ForceClose();
    EXPECT_FALSE(ui::StateActions::CallShowing()) << "dialogs must not wait for a closed phone";
    driver.RunSeconds(0.3);
    EXPECT_FALSE(phone->Visible());
}

} // namespace
} // namespace weekwise::phone::testing
