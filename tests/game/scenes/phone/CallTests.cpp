// A call rings on the scene's call button, wobbles, and is answered or missed.
#include "game/scenes/phone/PhoneTestSupport.h"

#include <cmath>

namespace weekwise::phone::testing {
namespace {

using world::TheWorld;

TEST_F(PhoneTest, ACallWobblesInItsSecondSecondAndIsMissedAfterFifteenSecondsOfFrameTime) {
    // With the tutorial behind the player, a call has a limit of fifteen seconds in frame time.
    // The next test leaves this flag alone and the call rings on past that.
    TheWorld::State().tutorialShown = true;
    RingCall("Calls/MondayShift", "Offers/MondayShift");
    ui::PhoneCallButton& button = CallButton();
    EXPECT_TRUE(button.Shown());
    EXPECT_TRUE(button.ringing);

    // The first second it rests, the second it shakes by up to ten degrees either way.
    float most = 0;
    // At 60 frames a second, 58 frames stop just short of the first full second, so the start of
    // the shaking cannot slip into the resting part. The 62 frames of the next loop bring the
    // total to 120, two seconds.
    for (int frame = 0; frame < 58; ++frame) {
        driver.RunFrames(1);
        most = std::max(most, std::abs(button.Rotation()));
    }
    EXPECT_EQ(most, 0.0f);
    float left = 0, right = 0;
    for (int frame = 0; frame < 62; ++frame) {
        driver.RunFrames(1);
        left = std::min(left, button.Rotation());
        right = std::max(right, button.Rotation());
    }
    // The angle is read once a frame and may miss the exact peak, so nine degrees is enough on
    // either side, while ten must not be passed.
    EXPECT_LT(left, -9.0f);
    EXPECT_GT(right, 9.0f);
    EXPECT_GE(left, -10.0f);
    EXPECT_LE(right, 10.0f);
    Shot("phone_ringing");

    driver.RunSeconds(12.8); // 14.8 s in all
    EXPECT_TRUE(button.ringing);
    EXPECT_TRUE(scheduler->GetMessages().empty());
    // 14.8 and 0.3 make 15.1 seconds, just over the limit.
    driver.RunSeconds(0.3);
    EXPECT_FALSE(button.ringing);
    EXPECT_FALSE(button.Shown());
    ASSERT_EQ(scheduler->GetMessages().size(), 1u);
    EXPECT_EQ(scheduler->GetMessages()[0].Title, "DANA");
    EXPECT_EQ(scheduler->GetMessages()[0].Message, "Can you take a shift on Monday, 8 to 4?");
    ASSERT_TRUE(scheduler->GetMessages()[0].preActionSaver.has_value());
}

TEST_F(PhoneTest, BeforeTheTutorialACallRingsUntilThirtySixGameMinutesHavePassed) {
    RingCall("Calls/MondayShift", "Offers/MondayShift");
    ui::PhoneCallButton& button = CallButton();
    driver.RunSeconds(20);
    EXPECT_TRUE(button.ringing) << "no limit in frame time before the tutorial";
    // Read after twenty seconds of ringing. The call must outlast 35 more minutes and end at 36,
    // which also shows that the game clock did not move while the frames ran.
    const world::ClockTime start = TheWorld::Now();
    TheWorld::SetNow(start + 35);
    driver.RunFrames(2);
    EXPECT_TRUE(button.ringing);
    TheWorld::SetNow(start + 36);
    driver.RunFrames(1);
    EXPECT_FALSE(button.ringing);
    EXPECT_EQ(scheduler->GetMessages().size(), 1u);
}

TEST_F(PhoneTest, AnActionOfAnHourWhileACallRingsMakesItMissedAtTheNextFrame) {
    TheWorld::State().tutorialShown = true;
    RingCall("Calls/MondayShift");
    driver.RunFrames(3);
    // Only a few frames have passed, far from fifteen seconds, so it is the jump of 60 game
    // minutes, beyond the limit of 36, that ends the call. The game-time limit therefore holds
    // after the tutorial too.
    TheWorld::SetNow(TheWorld::Now() + 60);
    driver.RunFrames(1);
    EXPECT_FALSE(CallButton().ringing);
    EXPECT_EQ(scheduler->GetMessages().size(), 1u);
}

TEST_F(PhoneTest, TwoCallsDueInOneFrameRingOneAfterTheOther) {
    TheWorld::State().tutorialShown = true;
    RingCall("Calls/MondayShift", "Offers/MondayShift");
    RingCall("Calls/FriendCall");
    ui::PhoneCallButton& button = CallButton();
    EXPECT_EQ(button.Data(), Get<content::PhoneCallData>("Calls/MondayShift")->PhoneCall);
    // Waiting() leaves out the call that is ringing: two calls were rung and one is counted.
    EXPECT_EQ(button.Waiting(), 1u);

    // The first is answered and the conversation ends; only then the second rings.
    Tap("UI/CellPhoneCall/CallButton");
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(button.Shown());
    Tap(Reply(1));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(button.Shown()) << "the second call waits while the phone shows the first";
    Tap(Reply(1)); // DONE
    driver.RunFrames(2);
    EXPECT_TRUE(button.ringing);
    EXPECT_EQ(button.Data(), Get<content::PhoneCallData>("Calls/FriendCall")->PhoneCall);
    EXPECT_EQ(button.Waiting(), 0u);
    // A missed second call is stored as itself, not as the first one.
    driver.RunSeconds(15.1);
    // One message, not two: the first call was answered and left nothing behind.
    ASSERT_EQ(scheduler->GetMessages().size(), 1u);
    EXPECT_EQ(scheduler->GetMessages()[0].Message, "Your friend");
}

TEST_F(PhoneTest, LeavingThePlaceWhileACallRingsStoresItAsMissed) {
    ui::PhoneCallButton::MissCall();
    EXPECT_TRUE(scheduler->GetMessages().empty()) << "nothing rings";
    RingCall("Calls/MondayShift");
    // No frame is run before the check, so MissCall has to store the call at once. It does not
    // wait for either time limit.
    ui::PhoneCallButton::MissCall();
    EXPECT_EQ(scheduler->GetMessages().size(), 1u);
}

TEST_F(PhoneTest, LeavingThePlaceStoresTheCallThatRingsAndTheOneWaitingBehindIt) {
    RingCall("Calls/MondayShift", "Offers/MondayShift");
    RingCall("Calls/FriendCall");
    ASSERT_EQ(CallButton().Waiting(), 1u);
    ui::PhoneCallButton::MissCall();
    // Messages are kept in ringing order: the call that was ringing is at index 0 and the one
    // waiting behind it at index 1. The queue must be empty afterwards, or the waiting call could
    // ring again elsewhere.
    ASSERT_EQ(scheduler->GetMessages().size(), 2u);
    EXPECT_EQ(scheduler->GetMessages()[1].Message, "Your friend");
    EXPECT_EQ(CallButton().Waiting(), 0u);
}

TEST_F(PhoneTest, ACallRungByItsDialogAloneStoresNothingWhenItRingsOut) {
    TheWorld::State().tutorialShown = true;
    // A content call rings and is answered; then a random event's call rings out.
    RingCall("Calls/FriendCall");
    Tap("UI/CellPhoneCall/CallButton");
    ASSERT_TRUE(Settle());
    ui::StateActions::ForceClose();
    driver.RunSeconds(0.5);
    // This passes only the dialog, with no content call around it. If the button still held the
    // friend's call from before, ringing out would store that one by mistake.
    ui::PhoneCallButton::Ring(Get<content::PhoneCallData>("Calls/MondayShift")->PhoneCall);
    ASSERT_TRUE(CallButton().ringing);
    driver.RunSeconds(15.2);
    EXPECT_FALSE(CallButton().ringing);
    EXPECT_TRUE(scheduler->GetMessages().empty()) << "the answered call is not stored again";
}

TEST_F(PhoneTest, WhileThePhoneIsUpTheSceneBehindItTakesNoTouches) {
    ui::StateActions::ShowPhone();
    driver.RunSeconds(1);
    ASSERT_TRUE(phone->Visible());
    RingCall("Calls/FriendCall");
    ASSERT_TRUE(CallButton().ringing);
    // The button is ringing, so the tap can fail only because the phone lies over it. Once the
    // phone is put down, the same tap works.
    EXPECT_FALSE(driver.Tap("UI/CellPhoneCall/CallButton")) << "covered by the phone";
    ASSERT_TRUE(driver.Tap("UI/PhoneWindow/PutDown")) << driver.LastError();
    driver.RunSeconds(0.5);
    EXPECT_TRUE(driver.Tap("UI/CellPhoneCall/CallButton")) << driver.LastError();
}

TEST_F(PhoneTest, ACallWithNoDialogShowsMissingAndStillEnds) {
    RingCall("Calls/Broken");
    Tap("UI/CellPhoneCall/CallButton");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(phone->Visible());
    EXPECT_EQ(TextOf("UI/PhoneWindow/Conversation/Header/Title"), "INCOMING TEXT");
    EXPECT_EQ(Lines(), std::vector<std::string>{"< Missing"});
    // Even without a dialog there must be a DONE to press, or the player could not leave the
    // conversation.
    EXPECT_EQ(ReplyText(1), "DONE");
    Tap(Reply(1));
    driver.RunSeconds(0.5);
    EXPECT_FALSE(phone->Visible());
    EXPECT_FALSE(phone->Showing());
}

TEST_F(PhoneTest, ACallWaitsWhileTheDialogWindowShowsADialog) {
    window->SetData(Get<content::ChoiceDialogData>("Dialogs/FriendTalk"));
    driver.RunSeconds(1);
    ASSERT_TRUE(window->Showing);
    // A call answered before the dialog came (its conversation is opening).
    ui::StateActions::ShowCall(Get<content::PhoneCallData>("Calls/MondayShift")->PhoneCall);
    driver.RunSeconds(1);
    // A whole second has passed and the call is still held back; it is kept, not dropped, as the
    // frame after Close shows.
    EXPECT_FALSE(phone->Showing());
    EXPECT_FALSE(phone->Visible());
    window->Close();
    driver.RunFrames(1);
    EXPECT_TRUE(phone->Showing()) << "the call opens the first frame the dialog is gone";
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(phone->Visible());
    EXPECT_EQ(phone->DataShown(), Get<content::PhoneCallData>("Calls/MondayShift")->PhoneCall);
}

TEST_F(PhoneTest, ADialogWaitsWhileACallShowsAndTheTwoNeverShowTogether) {
    RingCall("Calls/MondayShift", "Offers/MondayShift");
    Tap("UI/CellPhoneCall/CallButton");
    // The call is on (the phone is opening): a dialog for the window waits.
    ui::StateActions::ShowDialog(Get<content::ChoiceDialogData>("Dialogs/FriendTalk"));
    // Counts the frames in which the window and the phone show together. Checking after each frame
    // catches an overlap of a single frame, which a look at the end of a wait would miss.
    int both = 0;
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            driver.RunFrames(1);
            both += window->Showing && phone->Showing();
        }
    };
    step(90);
    EXPECT_FALSE(window->Showing);
    // This reply answers the offer; the next one is the DONE that ends the call and lets the
    // waiting dialog in.
    Tap(Reply(1));
    step(90);
    Tap(Reply(1)); // DONE: the call is over
    step(90);
    EXPECT_FALSE(phone->Showing());
    EXPECT_TRUE(window->Showing) << "the waiting dialog shows once the call is over";
    EXPECT_EQ(both, 0);
}

} // namespace
} // namespace weekwise::phone::testing
