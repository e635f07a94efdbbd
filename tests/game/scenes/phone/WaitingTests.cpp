// The dialog window and the phone never show at once: messages and calls wait for a dialog,
// dialogs for a call, through taps on the real window and phone.
#include "game/scenes/phone/PhoneTestSupport.h"
#include "game/ui/phone/TextMessageSystem.h"

namespace weekwise::phone::testing {
namespace {

using world::TheWorld;

class Waiting : public PhoneTest {
protected:
    // The window's slot that shows this caption.
    std::string WindowSlot(const std::string& caption) {
        // A slot whose Done object is active answers to "DONE" whatever its Title holds. The first
        // visible match in Buttons order wins.
        for (auto* b : window->Buttons)
            if (b->Visible() && (b->Title->Text() == caption ||
                                 (b->Done->gameObject().ActiveSelf() && caption == "DONE")))
                return b->gameObject().Path();
        // No match still gives a non-empty string, so SlotShown can tell it from a path by the
        // leading '<', and the caption stays readable in a failure.
        return "<no slot " + caption + ">";
    }
    bool SlotShown(const std::string& caption) { return WindowSlot(caption).front() != '<'; }
    // An action performed in the window up to its result, which waits for Done.
    void ResultInTheWindow() {
        ui::StateActions::ShowAction(Get<content::ActionData>("Actions/Home/Shower"));
        ASSERT_TRUE(driver.RunUntil([&] { return SlotShown("DONE"); }, 600));
        ASSERT_EQ(window->Title->Text(), "Clean!");
    }
    // Counts a phone that reports Showing as well as one already Visible, so one caught partway up
    // fails the check too.
    bool PhoneUpOrShowing() { return phone->Visible() || phone->Showing(); }
};

TEST_F(Waiting, AMessageWaitsForTheResultOnScreenAndShowsOnceItIsDone) {
    ResultInTheWindow();
    ui::StateActions::ShowAction(Get<content::ActionData>("Messages/Reminder"));
    // Time for a phone that wrongly ignores the result to come up; checked at once, the
    // expectations below could pass too early.
    driver.RunSeconds(2);
    EXPECT_FALSE(PhoneUpOrShowing()) << "the message must not open the phone over the result";
    EXPECT_TRUE(window->Showing);

    // The slot is looked up at the moment of the tap, since its path depends on which button
    // carries the caption then.
    ASSERT_TRUE(Tap(WindowSlot("DONE")));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(window->Showing);
    EXPECT_TRUE(phone->Visible());
    EXPECT_EQ(phone->UpScreen(), &Conversation());
    EXPECT_EQ(ReplyText(1), "DONE");
}

TEST_F(Waiting, ACallWaitsUnrungBehindADialogAndRingsInFullOnceItCloses) {
    TheWorld::State().tutorialShown = true;
    window->SetData(Get<content::ChoiceDialogData>("Dialogs/FriendTalk"));
    driver.RunSeconds(1.5);
    RingCall("Calls/MondayShift", "Offers/MondayShift");
    driver.RunSeconds(20); // longer than a call rings
    EXPECT_FALSE(CallButton().Shown()) << "no call button under the dialog";
    EXPECT_FALSE(CallButton().ringing);
    EXPECT_TRUE(scheduler->GetMessages().empty()) << "a call behind a dialog is not missed";

    ASSERT_TRUE(Tap(WindowSlot("HANG UP")));
    ASSERT_TRUE(driver.RunUntil([&] { return CallButton().Shown(); }, 120));
    EXPECT_TRUE(CallButton().ringing);
    // The call has now existed for over 34 seconds, 20 behind the dialog and 14 in view. Had its
    // ring time run from its arrival, it would have ended before the button showed.
    driver.RunSeconds(14);
    EXPECT_TRUE(CallButton().ringing) << "its ring time starts when it shows";
    ASSERT_TRUE(Tap("UI/CellPhoneCall/CallButton"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TextOf("UI/PhoneWindow/Conversation/Header/Title"), "DANA");
}

TEST_F(Waiting, ARingingCallStepsAsideWhileADialogShowsAndKeepsItsOffer) {
    TheWorld::State().tutorialShown = true;
    RingCall("Calls/MondayShift", "Offers/MondayShift");
    // Unlike the test above, the call is already ringing when the dialog arrives, so part of its
    // ring time is spent.
    driver.RunSeconds(5);
    ASSERT_TRUE(CallButton().ringing);
    ui::StateActions::ShowDialog(Get<content::ChoiceDialogData>("Dialogs/FriendTalk"));
    driver.RunSeconds(1);
    EXPECT_FALSE(CallButton().Shown()) << "never drawn under the dialog";
    driver.RunSeconds(20);
    // With 5 seconds of ringing, 1 and then 20 under the dialog, 26 have passed, more than a full
    // ring, and still no missed call has left a message.
    EXPECT_TRUE(scheduler->GetMessages().empty());

    ASSERT_TRUE(Tap(WindowSlot("HANG UP")));
    ASSERT_TRUE(driver.RunUntil([&] { return CallButton().Shown(); }, 120));
    ASSERT_TRUE(Tap("UI/CellPhoneCall/CallButton"));
    ASSERT_TRUE(Settle());
    Tap(Reply(1)); // Yes
    ASSERT_TRUE(Settle());
    // The calendar entry comes from answering Yes, so it proves that the offer given to RingCall
    // outlived the interruption, not just the button.
    EXPECT_EQ(TheWorld::calendarItems().count("Burger Barn"), 1u) << "the offer stayed pending";
}

} // namespace
} // namespace weekwise::phone::testing
