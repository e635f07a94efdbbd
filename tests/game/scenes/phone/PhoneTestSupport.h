/*
 * Builds a small phone scene for each test and gives the tests a way to act on it and read it
 * back. Setup gathers content into the data folder, loads it, then creates the scheduler, the
 * interface root, the dialog window and the phone, in that order. A test then rings a call through
 * the content hook, taps buttons by path, waits with Settle until the conversation is idle, and
 * reads labels, replies and bubbles. The helpers share the driver and plain pointers to the
 * scheduler, window and phone, which are valid only once setup has run.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "game/content/ContentHooks.h"
#include "game/content/ContentStore.h"
#include "game/context/GameContext.h"
#include "game/events/StandardEvents.h"
#include "game/scenes/Templates.h"
#include "game/ui/dialogs/ActionButton.h"
#include "game/ui/dialogs/DialogWindow.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/ui/phone/PhoneAction.h"
#include "game/ui/phone/PhoneCallButton.h"
#include "game/ui/phone/PhoneRouting.h"
#include "game/ui/phone/PhoneWindow.h"
#include "game/ui/phone/TextMessageScript.h"
#include "game/world/TheWorld.h"
#include "game/world/clock/NonrelativistcTime.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace weekwise::phone::testing {

namespace eui = engine::ui;

// A scene with the phone, the call button and the scheduler over the content fixture, this
// folder's calls and offers, and the shipped phone contacts. Driven through taps.
class PhoneTest : public ::testing::Test {
protected:
    PhoneTest() : driver(context->Engine()) {}

    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path content = context.DataFolder() / "content";
        // Later copies replace files of the same name, so the order of the copies below decides
        // which content wins. This folder's own fixture goes last and overrides both the shared
        // fixture and the shipped contacts.
        const auto copy = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        const fs::path source = weekwise::testing::SourceDir();
        fs::copy(source / "tests/game/content/fixture", content, copy);
        fs::create_directories(content / "Phone");
        fs::copy(source / "assets/content/Phone", content / "Phone", copy);
        fs::copy(source / "tests/game/scenes/phone/fixture", content, copy);
        auto report = content::Store().LoadFolder(content);
        // Each fault is reported before the fatal check, so one run lists all that is wrong with
        // the content instead of stopping at the first.
        for (const auto& fault : report.faults)
            ADD_FAILURE() << fault.ToString();
        ASSERT_TRUE(report.ok());

        scenes::InstallTemplates(engine());
        events::StandardEvents::Install();
        world::TheWorld::initialize();
        world::NonrelativistcTime::Initialize();
        // The component belongs to its object in the engine. The fixture only borrows it, to read
        // the missed messages.
        scheduler =
            &engine().CreateObject("Standard Events").AddComponent<events::StandardEvents>();
        // Root of the interface. Its name starts the paths the tests use, such as
        // "UI/PhoneWindow/Conversation", so renaming it breaks those lookups.
        auto& ui = engine().CreateObject("UI").AddComponent<eui::Widget>(eui::CanvasSize);
        auto& place =
            engine::GameObject::Create("Place", &ui.gameObject()).AddComponent<eui::Sprite>();
        place.SetPicture("Places/Bedroom");
        place.SetSize(eui::CanvasSize);
        engine().resources().Instantiate("UI/CellPhoneCall", &ui.gameObject());
        // The dialog window and the phone over the scene's interface, as the scene's builder
        // places them.
        auto* windowObject = engine().resources().Instantiate("UI/DialogWindow", &ui.gameObject());
        window = windowObject->GetComponent<ui::DialogWindow>();
        // Closes without an animation, so the test does not begin with the dialog window on its
        // way out.
        window->InstantClose();
        windowObject->GetComponent<eui::Widget>()->SetPosition(0, -50);
        windowObject->GetComponent<eui::Widget>()->AddDepthToTree(15);
        engine()
            .resources()
            .Instantiate("UI/PhoneWindow", &ui.gameObject())
            ->GetComponent<eui::Widget>()
            ->AddDepthToTree(15);
        // Must follow the creation of the phone window above. The cast gives null if what is
        // registered is not a PhoneWindow, and the assertion stops the setup there.
        phone = dynamic_cast<ui::PhoneWindow*>(ui::StateActions::Phone());
        ASSERT_NE(phone, nullptr);
        // Frames are painted only for the screenshots kept.
        driver.Ui().SetDrawEveryFrame(false);
        driver.RunFrames(2);
    }

    engine::Engine& engine() { return context->Engine(); }
    // Reports a missing path under its own name with a non-fatal check, so the caller still gets
    // the null pointer back.
    template <class T> std::shared_ptr<T> Get(const char* path) {
        auto r = content::Store().Get<T>(path);
        EXPECT_NE(r, nullptr) << path;
        return r;
    }
    ui::PhoneCallButton& CallButton() { return *ui::PhoneCallButton::_last(); }
    ui::PhoneAction& Conversation() { return *phone->DataScreen; }

    // Rings a call of the content the way the scheduler does, with its offer pending.
    void RingCall(const char* call, const char* offer = nullptr) {
        // A call without an offer passes a null event, which is how the tests ring plain calls
        // such as "Calls/FriendCall".
        content::ContentHooks::Current().ShowYesOrNoChoicePhone(
            Get<content::PhoneCallData>(call),
            offer ? Get<content::PreActionScheduleEvent>(offer) : nullptr);
    }
    // A missing label gives a readable marker instead of a null dereference, so a comparison fails
    // with the path in its message.
    std::string TextOf(const std::string& path) {
        auto* l = driver.FindComponent<eui::Label>(path);
        return l ? l->Text() : "<no label " + path + ">";
    }
    // Adds a test failure with the driver's own reason when nothing was hit, so callers may ignore
    // the result.
    bool Tap(const std::string& path) {
        const bool hit = driver.Tap(path);
        EXPECT_TRUE(hit) << path << ": " << driver.LastError();
        return hit;
    }
    // Path of a reply button: Reply(1) gives "UI/PhoneWindow/Conversation/Reply1".
    static std::string Reply(int i) {
        return "UI/PhoneWindow/Conversation/Reply" + std::to_string(i);
    }
    // False both when the button does not exist and when it exists but is hidden.
    bool ReplyShown(int i) {
        auto* b = driver.FindComponent<ui::ActionButton>(Reply(i));
        return b && b->Visible();
    }
    // The caption a reply shows: its title, or the fixed caption of a Done.
    std::string ReplyText(int i) {
        auto* b = driver.FindComponent<ui::ActionButton>(Reply(i));
        if (!b)
            return "<no reply " + std::to_string(i) + ">";
        // The two captions are separate labels. An inactive title object means that the Done label
        // is the one on show.
        return b->Title->gameObject().ActiveSelf() ? b->Title->Text() : b->Done->Text();
    }
    // Lines now on screen, oldest first, "<" for the caller and ">" for the player.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        // Keeps the order in which the conversation holds its bubbles, and marks each line by its
        // side, so one comparison checks speaker, text and order together.
        for (ui::TextMessageScript* b : Conversation().Bubbles())
            out.push_back((b->yours ? "> " : "< ") + b->words->Text());
        return out;
    }
    // Waits until the conversation has shown everything queued.
    bool Settle() {
        // All the signs of activity must be quiet in the same frame, since one alone can be quiet
        // between two steps: the queue may be empty while the last bubble is still hidden. Gives
        // false if that does not happen within the limit.
        return driver.RunUntil(
            [this] {
                auto& c = Conversation();
                bool growing = false;
                for (auto* b : c.Bubbles())
                    growing = growing || b->hidden;
                // A phone that is not showing counts as settled, so this also works after a
                // conversation has closed it. One that is showing must have a visible screen up as
                // well.
                const bool opened = !phone->Showing() || (phone->Visible() && phone->UpScreen() &&
                                                          phone->UpScreen()->Visible());
                return opened && !c.RevealRunning() && !c.BubblesRunning() &&
                       c.PendingLines() == 0 && !growing && !c.Fading() &&
                       !phone->gameObject().GetComponent<ui::PhoneScreen>()->Fading();
            },
            600);
    }
    // With WEEKWISE_SHOTS set, keeps a screenshot of the scene there.
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("WEEKWISE_SHOTS")) {
            // Drawing each frame is switched off in setup, so the picture has to be painted here
            // before it is saved.
            driver.RunFrames(1);
            driver.Ui().Draw();
            EXPECT_TRUE(driver.Screenshot(std::filesystem::path(dir) / (name + ".png")));
        }
    }

    // Must stay above the driver: members are built in order of declaration, and the driver is
    // built from this context's engine. Destruction runs the other way, so the driver goes first.
    ScopedGameContext context;
    eui::TestDriver driver;
    events::StandardEvents* scheduler = nullptr;
    ui::PhoneWindow* phone = nullptr;
    ui::DialogWindow* window = nullptr;
};

} // namespace weekwise::phone::testing
