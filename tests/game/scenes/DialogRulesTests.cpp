// The rules of the dialog window and its slots that need no particular content: button looks by
// type, the slot count, the night overlay, the wait for calls, random events in the queue.
#include "PlaceTestSupport.h"

#include "engine/ui/Sprite.h"
#include "game/content/Evaluate.h"
#include "game/ui/dialogs/CreateUIParts.h"
#include "game/ui/dialogs/PhoneSeam.h"
#include "game/ui/palette/GameColors.h"

namespace weekwise::scenes::testing {
namespace {

using Type = content::ActionButtonData::ButtonType;
using ui::GameColors;

content::ButtonPtr Button(Type type, const char* title, const char* money = nullptr) {
    auto b = std::make_shared<content::ActionButtonData>();
    b->Type = type;
    b->Title = content::MakeExpr(title);
    if (money)
        b->MoneyCost = content::MakeExpr(money);
    return b;
}

class DialogRules : public PlaceTest {
protected:
    void SetUp() override { Enter(); }
    void Open(std::vector<content::ButtonPtr> buttons) {
        auto d = std::make_shared<content::ChoiceDialogData>();
        d->Title = content::MakeExpr("Rules");
        d->Buttons = std::move(buttons);
        ui::StateActions::ShowDialog(d);
        ASSERT_TRUE(driver.RunUntil([&] { return WindowUp(); }, 120));
        driver.RunSeconds(0.6);
    }
    engine::Color Colour(int i) {
        return Slot(i).gameObject().GetComponent<engine::ui::Sprite>()->GetColor();
    }
};

TEST_F(DialogRules, EachTypeHasItsColourAndCaptionsAreInCapitals) {
    Open({Button(Type::Yes, "Sure", "cost[0]"), Button(Type::No, "Nope", "cost[-4]"),
          Button(Type::Back, "Back"), Button(Type::ChangeTask, "Other")});
    const struct {
        Type type;
        engine::Color colour;
        const char* title;
    } rows[] = {{Type::Yes, GameColors::CONFIRM_GREEN, "SURE"},
                {Type::No, GameColors::CANCEL_RED, "NOPE"},
                {Type::Back, GameColors::STRESS, "BACK"},
                {Type::ChangeTask, GameColors::OTHER_TASK_BLUE, "OTHER"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].title);
        EXPECT_EQ(Colour(i), rows[i].colour);
        EXPECT_EQ(Text(Slot(i).Title), rows[i].title);
        EXPECT_TRUE(Slot(i).Enabled()); // no cost and a negative one are always affordable
    }
    EXPECT_EQ(Text(Slot(3).More), "...");
    EXPECT_FALSE(Slot(3).Cost->gameObject().ActiveSelf());
}

TEST_F(DialogRules, SixActiveButtonsInFourSlotsShowTheFirstFour) {
    std::vector<content::ButtonPtr> six;
    for (const char* t : {"a", "b", "c", "d", "e", "f"})
        six.push_back(Button(Type::Cancel, t));
    Open(six);
    EXPECT_EQ(Text(Slot(3).Title), "D");
    EXPECT_EQ(Dialog().Buttons.size(), 4u);
}

TEST_F(DialogRules, ANightOverlayDimsThePlaceFromSevenAtNightToFiveInTheMorning) {
    auto* overlay = context->Engine().FindComponent<ui::DarkOverlay>();
    ASSERT_NE(overlay, nullptr);
    const struct {
        int minute;
        float alpha;
    } rows[] = {{4 * 60 + 59, 0.5f}, {5 * 60, 0.5f}, {5 * 60 + 1, 0}, {12 * 60, 0},
                {19 * 60 - 1, 0}, {19 * 60, 0.5f}};
    for (const auto& row : rows) {
        world::TheWorld::SetNow(world::ClockTime(1440 + row.minute));
        driver.RunFrames(1);
        EXPECT_FLOAT_EQ(overlay->_overlay->Alpha(), row.alpha) << row.minute;
    }
}

// A phone that shows a call until told otherwise.
class FakePhone : public engine::Component, public ui::IPhone {
public:
    bool showing = false;
    std::vector<std::string> calls;
    engine::Component& RoutineOwner() override { return *this; }
    bool Usable() const override { return IsActiveAndEnabled(); }
    bool Visible() const override { return showing; }
    bool Showing() const override { return showing; }
    void SetData(const content::DialogPtr&) override { calls.push_back("dialog"); }
    void SetShownData(const content::DialogPtr&) override {}
    void SetData(const content::ActionPtr&) override { calls.push_back("action"); }
    void Hide() override { showing = false; }
    void ForceClose() override { showing = false; }
    void Back() override {}
    void ShowHome() override {}
    void ClearTexts() override {}
    void SetYourResponse(const std::string&) override {}
    void Ring(const content::DialogPtr&) override {}
    void PopulateMessages(const save::MessageList&) override {}
    void HideMessages() override {}
};

TEST_F(DialogRules, AnActionWaitsWhileACallIsOnScreenThenQueues) {
    auto& phone = engine::GameObject::Create("FakePhone").AddComponent<FakePhone>();
    ui::StateActions::SetPhone(&phone);
    phone.showing = true;
    ui::StateActions::ShowAction(content::Store().Get<content::ActionData>("Actions/Bedroom/Tidy"));
    driver.RunSeconds(1);
    EXPECT_EQ(phone.calls, std::vector<std::string>{}); // a call shows: the phone is up, but
    EXPECT_FALSE(Dialog().busyAction);                  // the route waits for the call to end
    phone.showing = false;
    driver.RunFrames(2);
    EXPECT_TRUE(Dialog().busyAction);
    EXPECT_TRUE(UntilDone());
    ui::StateActions::SetPhone(nullptr);
}

TEST_F(DialogRules, AnActionWhoseRandomTestPassesIsReplacedByItsEvent) {
    auto event = std::make_shared<content::EventData>();
    event->Action = content::Store().Get<content::ActionData>("Actions/Bedroom/Tidy");
    auto action = std::make_shared<content::ActionData>();
    action->FinishedTitle = content::MakeExpr("Plain");
    action->RandomEvent = event;
    action->randomEventProb = 1;
    action->RandomEventPredicate = content::MakeExpr("");
    ui::StateActions::ShowAction(action);
    ASSERT_TRUE(UntilDone());
    EXPECT_EQ(TitleText(), "Neat"); // the event's action
    ASSERT_TRUE(driver.Tap(SlotPath(0)));
    driver.RunSeconds(1);
    action->RandomEventPredicate = content::MakeExpr("NeverSet");
    ui::StateActions::ShowAction(action);
    ASSERT_TRUE(UntilDone());
    EXPECT_EQ(TitleText(), "Plain");
}

} // namespace
} // namespace weekwise::scenes::testing

namespace weekwise::scenes::testing {
namespace {

class DialogRaces : public PlaceTest {
protected:
    void SetUp() override { Enter(); }
};

// A choice tapped while the window fades out: the new dialog comes up whole.
TEST_F(DialogRaces, AChoiceTappedWhileTheWindowFadesOutOpensItsDialog) {
    OpenChoice("Bed");
    ASSERT_TRUE(driver.Tap(SlotPath(3))); // cancel: the fade-out begins
    driver.RunFrames(3);
    ASSERT_GT(Dialog().Base()->Alpha(), 0);
    ASSERT_TRUE(driver.Tap(ChoicePath("Shelf"))) << driver.LastError();
    ASSERT_TRUE(driver.RunUntil([&] { return WindowUp(); }, 120));
    ASSERT_TRUE(UntilSlotReady(0));
    EXPECT_EQ(TitleText(), "Shelf");
    EXPECT_EQ(Text(Slot(0).Title), "READ");
    driver.RunSeconds(1); // nothing of the old hide comes after
    EXPECT_TRUE(Slot(0).Visible());
    EXPECT_EQ(Dialog().Base()->Alpha(), 1);
}

// A close while the window fades in: it goes, and is not left up without its blocker.
TEST_F(DialogRaces, ACloseWhileTheWindowFadesInHidesIt) {
    ASSERT_TRUE(driver.Tap(ChoicePath("Bed")));
    driver.RunSeconds(0.6); // the fade-in has begun
    ASSERT_GT(Dialog().Base()->Alpha(), 0);
    ASSERT_LT(Dialog().Base()->Alpha(), 1);
    ui::StateActions::ClearDialog();
    EXPECT_TRUE(driver.RunUntil([&] { return Dialog().Base()->Alpha() == 0; }, 60));
    driver.RunSeconds(1);
    EXPECT_EQ(Dialog().Base()->Alpha(), 0);
    EXPECT_FALSE(Dialog().Showing);
}

// Content moved out while a show waits to fade it in: the show goes on with nothing to fade.
TEST_F(DialogRaces, ContentMovedOutWhileItWaitsToFadeInLeavesTheShowWhole) {
    context->Engine().resources().RegisterTemplate(
        "Content/Card", [](engine::GameObject* parent) -> engine::GameObject& {
            auto& card = engine::GameObject::Create("Card", parent);
            card.AddComponent<engine::ui::Widget>(engine::ui::Vec2{200, 120});
            return card;
        });
    OpenChoice("Bed");
    auto next = std::make_shared<content::ChoiceDialogData>(*Dialog()._currentChoice);
    next->SpecialContentName = "Card";
    Dialog().SetData(next);
    // The slots are cleared one by one (0.1 s after each, the first last), then the show waits
    // a quarter second before the fade: the content goes half way through that wait.
    ASSERT_TRUE(driver.RunUntil([&] { return !Slot(0).Visible(); }, 60));
    driver.RunSeconds(0.2);
    ASSERT_NE(Dialog().SpecialInstance(), nullptr);
    Dialog().transitionOutContent();
    driver.RunSeconds(1.5);
    EXPECT_EQ(Dialog().SpecialInstance(), nullptr);
    EXPECT_TRUE(Slot(0).Visible()) << "the show reached its slots";
}

} // namespace
} // namespace weekwise::scenes::testing
