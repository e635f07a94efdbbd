// The missed-call list: entries, opening and closing, and a missed call answered from it.
#include "engine/ui/ScrollView.h"
#include "game/content/Evaluate.h"
#include "game/scenes/phone/PhoneTestSupport.h"
#include "game/ui/palette/Constants.h"
#include "game/ui/phone/TextMessageSystem.h"

namespace weekwise::phone::testing {
namespace {

using world::TheWorld;

// Fixture for the missed-call list. Miss fills the list the way play does, OpenList brings it up
// over the dialog window, and WindowSlot finds the window's buttons by caption, since the same
// slot carries different captions in turn.
class MessageList : public PhoneTest {
protected:
    // The dialog window's "CHECK MESSAGES" screen, opened from a dialog on screen.
    void OpenList() {
        // The order matters: a dialog has to be on screen before the message screen can replace
        // it, and each change is given 1.5 s to finish. The list is fetched last, once it has been
        // shown.
        window->SetData(Get<content::ChoiceDialogData>("Dialogs/FriendTalk"));
        driver.RunSeconds(1.5);
        ui::StateActions::ShowMessageDialog();
        driver.RunSeconds(1.5);
        list = ui::TextMessageSystem::instance();
        ASSERT_NE(list, nullptr);
    }
    // The window's slot that shows this caption.
    std::string WindowSlot(const std::string& caption) {
        // Hidden slots are passed over, as they may still hold an old caption; the first visible
        // match wins.
        for (auto* b : window->Buttons)
            if (b->Visible() && b->Title->Text() == caption)
                return b->gameObject().Path();
        // A miss is reported in the value: widget paths do not begin with "<", so callers can poll
        // with front() != '<', and a failed tap on this text names the missing caption.
        return "<no slot " + caption + ">";
    }
    // A call missed the way the game misses one: it rings out.
    void Miss(const char* call, const char* offer = nullptr) {
        TheWorld::State().tutorialShown = true;
        RingCall(call, offer);
        // Nobody answers; 15.2 s is long enough for the ringing to stop, which the next line
        // checks. A test that went on while it rang would find no entry yet.
        driver.RunSeconds(15.2);
        ASSERT_FALSE(CallButton().ringing);
    }
    // Null until OpenList, or a test that goes in by the badge, has fetched it.
    ui::TextMessageSystem* list = nullptr;
};

// Equality is about what a reader of the list sees. The copy gets other values in both savers and
// must still be equal, while a change to any one of the three texts must make it differ.
TEST(MessageStruct, EqualWhenTitleDateAndMessageAreEqualWhateverTheSaversHold) {
    save::MessageStruct a{"DANA", "SUN", "Can you work?", {}, {}};
    save::MessageStruct b = a;
    b.data.DayExpression = content::MakeExpr("days[Mon]");
    b.preActionSaver = save::PreActionScheduleEventSaver{};
    EXPECT_EQ(a, b);
    for (auto change :
         {&save::MessageStruct::Title, &save::MessageStruct::Date, &save::MessageStruct::Message}) {
        // A fresh copy each round, so exactly one field differs and a field left out of the
        // comparison cannot hide behind another.
        save::MessageStruct c = a;
        c.*change += "!";
        EXPECT_FALSE(a == c);
    }
}

TEST_F(MessageList, OpensWithOneEntryPerMissedCallAndIgnoresASecondOpen) {
    Miss("Calls/MondayShift", "Offers/MondayShift");
    Miss("Calls/FriendCall");
    Miss("Calls/FriendCall"); // the same call again: one entry
    // Three calls were missed but two entries remain, in the order in which they first came: Dana,
    // then the friend.
    ASSERT_EQ(scheduler->GetMessages().size(), 2u);

    OpenList();
    EXPECT_EQ(window->Title->Text(), "CHECK MESSAGES");
    EXPECT_TRUE(list->Showing());
    EXPECT_EQ(list->widget->Alpha(), 1.0f);
    ASSERT_EQ(list->Entries().size(), 2u);
    EXPECT_EQ(list->Entries()[0]->Title->Text(), "DANA");
    EXPECT_EQ(list->Entries()[0]->Date->Text(), scheduler->GetMessages()[0].Date);
    EXPECT_EQ(list->Entries()[1]->Message->Text(), "Your friend");
    auto pos = [](ui::TextMessageUI* e) {
        return e->gameObject().GetComponent<eui::Widget>()->Position();
    };
    // Rows go downwards in steps of 1.2 row heights: with a row 100 high, the next one lies 120
    // lower and leaves a gap of 20.
    EXPECT_EQ(pos(list->Entries()[1]).y,
              pos(list->Entries()[0]).y - 1.2f * list->Entries()[0]->height);
    Shot("phone_message_list");

    // A copy with its first entry doubled, so three rows. If the open list took the second
    // request, the count would change from two and show it.
    save::MessageList more = scheduler->GetMessages();
    more.push_back(more.front());
    list->PopulateMessages(more);
    EXPECT_EQ(list->Entries().size(), 2u) << "open: the second request is ignored";
    list->HideMessages();
    EXPECT_TRUE(list->Showing()) << "it closes when the fade arrives";
    // The close is a short fade and Showing changes at its end, so both are read after 0.12 s.
    driver.RunSeconds(0.12);
    EXPECT_FALSE(list->Showing());
    EXPECT_EQ(list->widget->Alpha(), 0.0f);
    list->HideMessages(); // closed already: nothing
    driver.RunFrames(10);
    EXPECT_FALSE(list->Showing());
    EXPECT_EQ(list->widget->Alpha(), 0.0f);
}

TEST_F(MessageList, AMissedCallIsAnsweredFromTheListAndLeavesIt) {
    Miss("Calls/MondayShift", "Offers/MondayShift");
    OpenList();
    ASSERT_EQ(list->Entries().size(), 1u);
    // Tapping an entry does two things: it is coloured at once, and the window behind moves on to
    // the message screen, which needs the 1.5 s below.
    Tap(list->Entries()[0]->gameObject().Path());
    EXPECT_EQ(list->Entries()[0]->Background->GetColor(), ui::Constants::BluePressColor)
        << "the tapped entry is selected";
    driver.RunSeconds(1.5);
    EXPECT_EQ(window->Title->Text(), "View a message");
    EXPECT_EQ(window->SubTitle->Text(), "It's a message!");
    Shot("phone_view_message");

    // VIEW MESSAGE opens the phone straight on the call: nothing rings.
    Tap(WindowSlot("VIEW MESSAGE"));
    // From here on it is the same conversation as an answered ring: the same header and the same
    // replies. That the call button stays hidden shows that the call was not simply rung again.
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(window->Showing);
    EXPECT_FALSE(CallButton().Shown());
    EXPECT_EQ(TextOf("UI/PhoneWindow/Conversation/Header/Title"), "DANA");
    Tap(Reply(1)); // Yes: the offer came back with the entry
    ASSERT_TRUE(Settle());
    // The shift can only reach the calendar if the offer passed to Miss was kept with the message
    // through ringing out, listing and viewing.
    EXPECT_EQ(TheWorld::calendarItems().count("Burger Barn"), 1u);
    Tap(Reply(1)); // DONE
    EXPECT_TRUE(scheduler->GetMessages().empty());
}

// However long a caller's name and however many days, the title keeps to its own part of the
// row (two lines at most, the rest cut off), reads at 28 or more without a broken word, and
// leaves the date one whole line.
TEST_F(MessageList, ATitleNeverReachesItsDate) {
    const save::MessageList calls = {
        {"DANA", "[SUN]", "Can you take a shift on Monday, 8 to 4?", {}, {}},
        {"WANTS TO CHAT", "[MON,TUE]", "Your friend", {}, {}},
        {"MS. ORTIZ FROM THE COMMUNITY CENTRE", "[THU,FRI]", "Can you help on Thursday?", {}, {}},
        {"SOMEBODY WITHOUT A DAY AT ALL", "", "Call me", {}, {}},
    };
    OpenList();
    // An open list ignores new messages, so the list is closed and given its fade before the
    // test's own rows go in. OpenList is called only to get hold of it.
    list->HideMessages();
    driver.RunSeconds(0.12);
    list->PopulateMessages(calls);
    driver.RunSeconds(0.12);
    ASSERT_EQ(list->Entries().size(), calls.size());
    // Position is the centre of a label, so its edges lie half a width or height away. A label at
    // x = 100 that is 60 wide runs from 70 to 130.
    auto left = [](const eui::Label& l) { return l.Position().x - l.Width() / 2; };
    auto right = [](const eui::Label& l) { return l.Position().x + l.Width() / 2; };
    auto top = [](const eui::Label& l) { return l.Position().y + l.Height() / 2; };
    auto bottom = [](const eui::Label& l) { return l.Position().y - l.Height() / 2; };
    for (auto* entry : list->Entries()) {
        const eui::Label& title = *entry->Title;
        const eui::Label& date = *entry->Date;
        const eui::Label& message = *entry->Message;
        SCOPED_TRACE(title.Text());
        const auto& t = title.Lines();
        // Size and unbroken words are checked together, as a long name could be made to fit by
        // shrinking it too far or by splitting a word.
        EXPECT_GE(t.fontSize, 28.0f);
        EXPECT_FALSE(t.splitWord);
        EXPECT_LE(t.textSize.x, title.Width() + 0.5f);
        EXPECT_LE(title.Height(), 2 * t.lineHeight + 1) << "two lines at most";
        // A title that needs more than two lines is cut off on purpose, so its text may be higher
        // than the box; only shorter ones have to fit whole.
        if (t.lines.size() <= 2)
            EXPECT_LE(t.textSize.y, title.Height() + 0.5f);
        // The row without a day has nothing to collide with. For the others the title's box must
        // end at least 8 units before the date's begins.
        if (!date.Text().empty()) {
            const auto& d = date.Lines();
            EXPECT_EQ(d.lines.size(), 1u) << date.Text();
            EXPECT_LE(d.textSize.x, date.Width() + 0.5f);
            EXPECT_LE(right(title) + 8, left(date)) << "title box " << right(title)
                                                    << ", date box " << left(date);
        }
        // The caller's line stays under the title and inside the entry, one line at least.
        EXPECT_LE(top(message), bottom(title));
        // Positions count from the middle of the entry, so its lower edge is at minus half its
        // height.
        EXPECT_GE(bottom(message), -entry->height / 2);
        EXPECT_GE(message.Height(), message.Lines().lineHeight);
    }
    // The usual size is 32 and the floor above is 28: only names that need it are made smaller.
    EXPECT_EQ(list->Entries()[0]->Title->Lines().fontSize, 32.0f) << "a short name keeps its size";
    EXPECT_EQ(list->Entries()[1]->Title->Lines().lines.size(), 2u);
    EXPECT_EQ(list->Entries()[0]->Message->Lines().lines.size(), 2u);
    Shot("phone_message_list_long");
}

TEST_F(MessageList, FiftyEntriesScrollToTheLast) {
    save::MessageList fifty;
    for (int i = 0; i < 50; ++i)
        fifty.push_back(
            {"CALLER " + std::to_string(i), "MON", "Line " + std::to_string(i), {}, {}});
    OpenList();
    list->HideMessages();
    driver.RunSeconds(0.12);
    list->PopulateMessages(fifty);
    driver.RunSeconds(0.12);
    auto* scroll = list->gameObject().GetComponent<eui::ScrollView>();
    // From the first of fifty rows to the last there are 49 steps. With rows 100 high that is 49 x
    // 120 = 5880, so the list must scroll by more than 5280.
    EXPECT_GT(scroll->MaxOffset().y, 49 * 1.2f * list->Entries()[0]->height - 600);
    const eui::Vec2 c = list->widget->WorldRect().Center();
    // Each flick drags from 140 below the centre to 140 above it, and forty of them make 11200
    // units of finger travel.
    for (int flick = 0; flick < 40; ++flick)
        driver.DragPoints(c + eui::Vec2{0, -140}, c + eui::Vec2{0, 140}, 4);
    // Lets the movement die down, so the last check also shows that the list rests exactly at its
    // end and not beyond it.
    driver.RunSeconds(1);
    EXPECT_FLOAT_EQ(scroll->Offset().y, scroll->MaxOffset().y);
}

} // namespace
} // namespace weekwise::phone::testing

namespace weekwise::phone::testing {
namespace {

// The way in to the list during play: the badge on the phone button.
TEST_F(MessageList, TheBadgeShowsWhileCallsWaitAndOpensTheListThroughTheWindow) {
    const char* badge = "UI/CellPhoneCall/Notification_Icon";
    driver.RunFrames(2);
    auto* icon = driver.FindWidget(badge);
    ASSERT_NE(icon, nullptr);
    // Without missed calls the badge exists but is transparent, and it must not catch touches
    // meant for the phone button.
    EXPECT_EQ(icon->Alpha(), 0.0f);
    EXPECT_FALSE(driver.Hittable(*icon)) << "hidden, it takes no touches";

    // The calls come in the other order than in the tests above, so the first entry is now the
    // friend's: the list follows arrival, not the caller.
    Miss("Calls/FriendCall");
    Miss("Calls/MondayShift", "Offers/MondayShift");
    driver.RunFrames(2);
    EXPECT_EQ(icon->Alpha(), 1.0f);
    ASSERT_TRUE(driver.Tap(badge)) << driver.LastError();
    // With two calls waiting the badge opens the window with a choice. The window takes time to
    // appear, so the test polls for its button instead of counting seconds.
    ASSERT_TRUE(driver.RunUntil([&] { return WindowSlot("NOT NOW").front() != '<'; }, 120));
    EXPECT_EQ(window->Title->Text(), "Missed calls");
    driver.RunSeconds(0.5);
    ASSERT_TRUE(driver.Tap(WindowSlot("CHECK MESSAGES"))) << driver.LastError();
    driver.RunSeconds(1.5);
    list = ui::TextMessageSystem::instance();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Entries().size(), 2u);
    EXPECT_EQ(list->Entries()[0]->Message->Text(), "Your friend");
}

} // namespace
} // namespace weekwise::phone::testing

namespace weekwise::phone::testing {
namespace {

// The badge's way to a missed call, VIEW MESSAGE, and what the window holds afterwards.
class FromTheBadge : public MessageList {
protected:
    static constexpr const char* Badge = "UI/CellPhoneCall/Notification_Icon";
    // Badge, CHECK MESSAGES, the first entry, VIEW MESSAGE: the phone opens on the call.
    void ViewTheFirstMissedCall() {
        // Needs at least two missed calls: with only one the badge opens the phone directly, and
        // the window with CHECK MESSAGES does not come up.
        ASSERT_TRUE(Tap(Badge));
        ASSERT_TRUE(driver.RunUntil([&] { return WindowSlot("CHECK MESSAGES").front() != '<'; },
                                    120));
        driver.RunSeconds(0.5);
        ASSERT_TRUE(Tap(WindowSlot("CHECK MESSAGES")));
        driver.RunSeconds(1.5);
        list = ui::TextMessageSystem::instance();
        ASSERT_NE(list, nullptr);
        ASSERT_FALSE(list->Entries().empty());
        ASSERT_TRUE(Tap(list->Entries()[0]->gameObject().Path()));
        // The tap on the entry changes the window's slots, so VIEW MESSAGE is waited for and its
        // path looked up again just before it is tapped.
        ASSERT_TRUE(driver.RunUntil([&] { return WindowSlot("VIEW MESSAGE").front() != '<'; },
                                    180));
        ASSERT_TRUE(Tap(WindowSlot("VIEW MESSAGE")));
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(phone->Visible());
    }
};

// Gives the text as shown, not a number. If the label is missing, the placeholder makes the
// comparison fail with a readable message instead of reading through a null pointer.
std::string BadgeCount(eui::TestDriver& driver) {
    auto* l = driver.FindComponent<eui::Label>("UI/CellPhoneCall/Notification_Icon/Count");
    return l ? l->Text() : "<no count>";
}

// The content's calls end with a closing reply (Cancel), not a Done: the answer strikes the
// call, and the badge counts what is left.
TEST_F(FromTheBadge, AnsweringAMissedCallStrikesItAndTheBadgeCountsTheRest) {
    // Dana's call is missed first and is therefore the first entry, the one that
    // ViewTheFirstMissedCall opens.
    Miss("Calls/MondayShift", "Offers/MondayShift");
    Miss("Calls/FriendCall");
    driver.RunFrames(2);
    EXPECT_EQ(BadgeCount(driver), "2");
    Shot("phone_badge_two");
    ViewTheFirstMissedCall();
    ASSERT_EQ(TextOf("UI/PhoneWindow/Conversation/Header/Title"), "DANA");
    Tap(Reply(1)); // Yes
    ASSERT_TRUE(Settle());
    // Only Yes has been tapped, not DONE: giving the answer is enough to remove the entry. The
    // badge gets two frames to catch up with the list.
    EXPECT_EQ(scheduler->GetMessages().size(), 1u) << "answered, it leaves the list";
    driver.RunFrames(2);
    EXPECT_EQ(BadgeCount(driver), "1");
    EXPECT_EQ(driver.FindWidget(Badge)->Alpha(), 1.0f);
}

TEST_F(FromTheBadge, ACancelReplyAnswersTheCallAndTheLastOneTakesTheBadgeAway) {
    Miss("Calls/FriendCall");
    driver.RunFrames(2);
    EXPECT_EQ(BadgeCount(driver), "1");
    // One missed call: the badge opens it at once.
    ASSERT_TRUE(Tap(Badge));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(window->Showing);
    ASSERT_TRUE(phone->Visible());
    EXPECT_EQ(Lines().back(), "< Your friend");
    // The second reply is revealed after the first, so the test waits for its caption before
    // tapping the slot.
    ASSERT_TRUE(driver.RunUntil([&] { return ReplyText(2) == "HANG UP"; }, 120));
    Tap(Reply(2)); // Hang up: a Cancel
    // A Cancel reply closes the phone itself, so no DONE follows; the entry goes with it, and with
    // the last entry the badge.
    driver.RunSeconds(1);
    EXPECT_FALSE(phone->Showing());
    EXPECT_TRUE(scheduler->GetMessages().empty());
    EXPECT_EQ(driver.FindWidget(Badge)->Alpha(), 0.0f);
}

TEST_F(FromTheBadge, PuttingThePhoneDownUnansweredKeepsTheCall) {
    Miss("Calls/FriendCall");
    ASSERT_TRUE(Tap(Badge));
    ASSERT_TRUE(Settle());
    // The counterpart of hanging up: putting the phone down is not an answer, so the call stays to
    // be taken later.
    Tap("UI/PhoneWindow/PutDown");
    driver.RunSeconds(1);
    EXPECT_EQ(scheduler->GetMessages().size(), 1u);
}

TEST_F(MessageList, TheListsHelpNamesTheButtonsThatAreThere) {
    Miss("Calls/FriendCall");
    OpenList();
    const std::string help = window->SubTitle->Text();
    // The space after CHECK MESSAGE matters: without it the search would also find the real
    // button's caption, CHECK MESSAGES.
    EXPECT_EQ(help.find("CHECK MESSAGE "), std::string::npos) << help;
    EXPECT_EQ(help.find("on the left"), std::string::npos) << help;
    EXPECT_NE(help.find("VIEW MESSAGE"), std::string::npos) << help;
    Tap(list->Entries()[0]->gameObject().Path());
    driver.RunSeconds(1.5);
    // The button appears only after an entry has been tapped, so the help text is read first and
    // its promise checked afterwards.
    EXPECT_NE(WindowSlot("VIEW MESSAGE").front(), '<') << "the button it names is there";
}

TEST_F(FromTheBadge, ViewMessageEndsTheListAndTheNextDialogClosesForGood) {
    Miss("Calls/MondayShift", "Offers/MondayShift");
    Miss("Calls/FriendCall");
    // Going in by the badge leaves both the list and the window behind the phone, and that is the
    // state the rest of the test depends on.
    ViewTheFirstMissedCall();
    EXPECT_FALSE(list->Showing()) << "the list ends with the forced close";
    Tap(Reply(1)); // Yes
    ASSERT_TRUE(Settle());
    Tap(Reply(1)); // DONE
    driver.RunSeconds(1);
    ASSERT_FALSE(phone->Showing());

    // The next dialog of the place, and its close: nothing of the list comes back.
    ui::StateActions::ShowDialog(Get<content::ChoiceDialogData>("Dialogs/FriendTalk"));
    ASSERT_TRUE(driver.RunUntil([&] { return WindowSlot("HANG UP").front() != '<'; }, 180));
    EXPECT_FALSE(list->Showing());
    EXPECT_EQ(list->widget->Alpha(), 0.0f) << "no list over the next dialog";
    ASSERT_TRUE(Tap(WindowSlot("HANG UP")));
    // As long as the list and window get elsewhere to come up, so anything that wrongly returned
    // would be visible by now.
    driver.RunSeconds(1.5);
    EXPECT_FALSE(window->Showing) << "closing it does not bring back the missed calls";
    EXPECT_NE(window->Title->Text(), "Missed calls");
}

} // namespace
} // namespace weekwise::phone::testing
