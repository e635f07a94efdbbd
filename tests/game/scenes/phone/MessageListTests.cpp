// The missed-call list: entries, opening and closing, and a missed call answered from it.
#include "engine/ui/ScrollView.h"
#include "game/content/Evaluate.h"
#include "game/scenes/phone/PhoneTestSupport.h"
#include "game/ui/palette/Constants.h"
#include "game/ui/phone/TextMessageSystem.h"

namespace weekwise::phone::testing {
namespace {

using world::TheWorld;

class MessageList : public PhoneTest {
protected:
    void SetUp() override {
        PhoneTest::SetUp();
        // In the dialog window's content area, as its message screen shows it.
        auto& ui = *engine().Find("UI")->GetComponent<eui::Widget>();
        auto& frame = engine::GameObject::Create("Frame", &ui.gameObject()).AddComponent<eui::Sprite>();
        frame.SetPicture("Dialog_Frame");
        frame.SetSize(1400, 880);
        frame.SetPosition(0, -50);
        frame.SetDepth(1);
        auto* made = engine().resources().Instantiate("PhoneCallUI/MessageList", engine().Find("UI"));
        made->GetComponent<eui::Widget>()->AddDepthToTree(2);
        made->GetComponent<eui::Widget>()->SetPosition(0, -20);
        list = made->GetComponent<ui::TextMessageSystem>();
        // The dialog window's part: it shows the list's dialog (recorded here).
        ui::PhoneRouting::Current().Window.ShowDialog = [this](content::DialogPtr d) {
            windowDialogs.push_back(d);
        };
    }
    // A call missed the way the game misses one: it rings out.
    void Miss(const char* call, const char* offer = nullptr) {
        TheWorld::State().tutorialShown = true;
        RingCall(call, offer);
        driver.RunSeconds(15.2);
        ASSERT_FALSE(CallButton().ringing);
    }
    ui::TextMessageSystem* list = nullptr;
    std::vector<content::DialogPtr> windowDialogs;
};

TEST(MessageStruct, EqualWhenTitleDateAndMessageAreEqualWhateverTheSaversHold) {
    save::MessageStruct a{"DANA", "SUN", "Can you work?", {}, {}};
    save::MessageStruct b = a;
    b.data.DayExpression = content::MakeExpr("days[Mon]");
    b.preActionSaver = save::PreActionScheduleEventSaver{};
    EXPECT_EQ(a, b);
    for (auto change : {&save::MessageStruct::Title, &save::MessageStruct::Date,
                        &save::MessageStruct::Message}) {
        save::MessageStruct c = a;
        c.*change += "!";
        EXPECT_FALSE(a == c);
    }
}

TEST_F(MessageList, OpensWithOneEntryPerMissedCallAndIgnoresASecondOpen) {
    Miss("Calls/MondayShift", "Offers/MondayShift");
    Miss("Calls/FriendCall");
    Miss("Calls/FriendCall"); // the same call again: one entry
    ASSERT_EQ(scheduler->GetMessages().size(), 2u);

    list->HideMessages(); // closed already: nothing
    driver.RunFrames(10);
    EXPECT_FALSE(list->Showing());
    list->PopulateMessages(scheduler->GetMessages());
    EXPECT_FALSE(list->Showing()) << "it opens when the fade arrives";
    driver.RunSeconds(0.12);
    EXPECT_TRUE(list->Showing());
    EXPECT_EQ(list->widget->Alpha(), 1.0f);
    ASSERT_EQ(list->Entries().size(), 2u);
    EXPECT_EQ(list->Entries()[0]->Title->Text(), "DANA");
    EXPECT_EQ(list->Entries()[0]->Date->Text(), scheduler->GetMessages()[0].Date);
    EXPECT_EQ(list->Entries()[1]->Message->Text(), "Your friend");
    auto pos = [](ui::TextMessageUI* e) {
        return e->gameObject().GetComponent<eui::Widget>()->Position();
    };
    EXPECT_EQ(pos(list->Entries()[1]).y, pos(list->Entries()[0]).y - 1.2f * list->Entries()[0]->height);
    Shot("phone_message_list");

    save::MessageList more = scheduler->GetMessages();
    more.push_back(more.front());
    list->PopulateMessages(more);
    EXPECT_EQ(list->Entries().size(), 2u) << "open: the second request is ignored";
    list->HideMessages();
    driver.RunSeconds(0.12);
    EXPECT_FALSE(list->Showing());
    EXPECT_EQ(list->widget->Alpha(), 0.0f);
}

TEST_F(MessageList, AMissedCallIsAnsweredFromTheListAndLeavesIt) {
    Miss("Calls/MondayShift", "Offers/MondayShift");
    list->PopulateMessages(scheduler->GetMessages());
    driver.RunSeconds(0.12);
    Tap("UI/MessageList/Scroller/MessageEntry");
    ASSERT_EQ(windowDialogs.size(), 1u);
    const content::DialogPtr view = windowDialogs[0];
    EXPECT_EQ(view->TitleParsed(), "View a message");
    EXPECT_EQ(view->SubTitleParsed(), "It's a message!");
    ASSERT_EQ(view->Buttons.size(), 2u);
    EXPECT_EQ(view->Buttons[0]->Type, content::ActionButtonData::ButtonType::Cancel);
    EXPECT_EQ(view->Buttons[1]->TitleParsed(), "VIEW MESSAGE");
    EXPECT_EQ(list->Entries()[0]->Background->GetColor(), ui::Constants::BluePressColor)
        << "the tapped entry is selected";

    // VIEW MESSAGE in the window opens the phone straight on the call: nothing rings.
    ui::PhoneReplyButton::Press(*view->Buttons[1], false);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(CallButton().Shown());
    EXPECT_EQ(TextOf("UI/PhoneWindow/Conversation/Header/Title"), "DANA");
    Tap(Reply(1)); // Yes: the offer came back with the entry
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TheWorld::calendarItems().count("Burger Barn"), 1u);
    Tap(Reply(1)); // DONE
    EXPECT_TRUE(scheduler->GetMessages().empty());
}

TEST_F(MessageList, FiftyEntriesScrollToTheLast) {
    save::MessageList fifty;
    for (int i = 0; i < 50; ++i)
        fifty.push_back({"CALLER " + std::to_string(i), "MON", "Line " + std::to_string(i), {}, {}});
    list->PopulateMessages(fifty);
    driver.RunSeconds(0.12);
    auto* scroll = list->gameObject().GetComponent<eui::ScrollView>();
    EXPECT_GT(scroll->MaxOffset().y, 49 * 1.2f * list->Entries()[0]->height - 600);
    for (int flick = 0; flick < 24; ++flick)
        driver.DragPoints({0, -200}, {0, 200}, 4);
    driver.RunSeconds(1);
    EXPECT_FLOAT_EQ(scroll->Offset().y, scroll->MaxOffset().y);
}

} // namespace
} // namespace weekwise::phone::testing
