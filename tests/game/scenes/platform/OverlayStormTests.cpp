// Seeded storms of taps and drags over the overlay's windows, signed out and signed in: no
// crash, the pointer free afterwards, and the overlay and the game still answer.
#include "OverlayFixture.h"
#include "app/TestStorm.h"
#include "game/platform/WebComms.h"
#include "game/scenes/PlaceScene.h"
#include "game/ui/overlay/DynamicAd.h"
#include "game/ui/overlay/WebViewController.h"

#include <sstream>

namespace weekwise::overlay::testing {
namespace {

// Puts the overlay through seeded random input, signed out and signed in, and checks that it
// recovers. A test boots the game, then Rounds opens a window, lets Storm act on it and gathers
// the steps into one log. StillAnswers then clears what the storm left open and reaches a panel
// through the overlay's button. The log is joined into the failure messages, so a failed check
// shows the steps that led to it.
std::string Joined(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const auto& l : lines)
        out << l << "\n";
    return out.str();
}

class OverlayStorm : public OverlayTest, public ::testing::WithParamInterface<std::uint64_t> {
protected:
    // With no place left out, the server has content for the full-screen ad too, which the
    // signed-out test waits for before its storm.
    OverlayStorm() { serverOptions.placesWithoutContent.clear(); }

    // Back on the start screen with one of the overlay's windows open, chosen by the round.
    void OpenWindow(int round) {
        driver->Ui().SetDrawEveryFrame(false); // the storm paints what it needs to
        auto& engine = context->Engine();
        // The storm of the round before may have tapped its way into another scene, where the
        // start screen's windows are out of reach.
        if (engine.ActiveScene() != scenes::StartScene) {
            engine.LoadSceneNow(scenes::StartScene);
            driver->RunSeconds(0.5);
        }
        auto* ads = DynamicAdManager::Instance();
        auto* tray = driver->FindComponent<ZentrioLayerAd>("ZentrioContainer/MainMenuAd_A");
        // The remainder picks the window. With seed 1, eight rounds pass in 1 to 8 and so open
        // cases 1 to 7 and then 0, while the six signed-in rounds stop at case 6.
        switch (round % 8) {
        case 0: M().MainButton_OnTap(); break;
        case 1: M().ShowOfflineBronzeBadge(); break;
        case 2: ads->ShowFullScreenAd("FullScreenAd_A"); break;
        case 3: if (tray) ads->ShowAdWindow(*tray); break;
        case 4: M().ShowLocationPermissionWindow(); break;
        case 5: M().ShowSignInPrompt(); break;
        case 6: M().webViewController->OpenURL(server->BaseUrl() + "/site/games", "ZENTRIO GAMES"); break;
        case 7: M().ShowEmailCertificateChickenbox(); break;
        }
        driver->RunSeconds(0.3);
    }

    std::vector<std::string> Rounds(int rounds, int steps) {
        std::vector<std::string> log;
        for (int r = 0; r < rounds; ++r) {
            OpenWindow(r + static_cast<int>(GetParam()));
            log.push_back("-- round " + std::to_string(r));
            // Rounds get different storm seeds: parameter 1 gives 100, 101, 102 and so on. Two
            // parameters share no seed as long as a run stays within 100 rounds.
            auto some = weekwise::testing::Storm(*driver, GetParam() * 100 + static_cast<std::uint64_t>(r), steps);
            log.insert(log.end(), some.begin(), some.end());
        }
        driver->Ui().SetDrawEveryFrame(false);
        driver->RunSeconds(0.5);
        return log;
    }

    // After the storm the overlay still opens its sign-in panel or menu on the button.
    void StillAnswers(const std::vector<std::string>& log) {
        EXPECT_TRUE(weekwise::testing::PointerIsFree(*driver)) << Joined(log);
        // A fresh start screen: the storm may have left the game's own options screen open,
        // whose dim rightly covers the overlay's button.
        context->Engine().LoadSceneNow(scenes::StartScene);
        driver->RunSeconds(1.2);
        if (!M().webViewController->closedWebview)
            M().webViewController->CloseWebButton_OnClick();
        M().CloseOverlay();
        ASSERT_TRUE(Pump([&] { return M().zentrioButton->visible && Settled(M().signInPanel) && Settled(M().mainMenuPanel); }))
            << Joined(log);
        driver->RunSeconds(0.4);
        ASSERT_TRUE(Tap("ZentrioContainer/ZentrioButton/Face")) << Joined(log);
        auto* panel = platform::WebComms::LoggedIn() ? M().mainMenuPanel : M().signInPanel;
        EXPECT_TRUE(Pump([&] { return panel->showing && Settled(panel); })) << Joined(log);
    }
};

TEST_P(OverlayStorm, SignedOutTheWindowsWeatherAStormAndTheSignInStillWorks) {
    Boot();
    scenes::RegisterPlaceScenes(context->Engine());
    ASSERT_TRUE(Pump([&] { return DynamicAdManager::Instance()->FullScreenAdIsActive(); }));
    const auto log = Rounds(8, 20);
    StillAnswers(log);
    if (platform::WebComms::LoggedIn())
        return; // the storm cannot type, so it cannot have signed in; nothing to do then
    // StillAnswers has left the sign-in panel open, which is the form filled in here.
    FillAndSend("ada@example.org", "right horse");
    EXPECT_TRUE(Pump([&] { return platform::WebComms::LoggedIn() && M().mainMenuPanel->showing; }))
        << Joined(log);
}

TEST_P(OverlayStorm, SignedInTheMenuAndItsWindowsWeatherAStorm) {
    serverOptions.placesWithoutContent = {"FullScreenAd_A"};
    // Changed options need a new server, and a new server needs its account added again. All of it
    // comes before Boot, so the game starts against this server.
    server = std::make_unique<standin::Server>(serverOptions);
    std::string error;
    ASSERT_TRUE(server->Start(error)) << error;
    server->AddAccount("ada@example.org", "right horse", "ada", "lovelace", "94110", "zid-ada");
    Boot();
    scenes::RegisterPlaceScenes(context->Engine());
    OpenSignIn();
    FillAndSend("ada@example.org", "right horse");
    ASSERT_TRUE(Pump([&] { return platform::WebComms::LoggedIn() && M().mainMenuPanel->showing; }));
    const auto log = Rounds(6, 20);
    StillAnswers(log);
}

// The parameter shifts the first window as well as the storm seeds: a value of 2 would begin at
// case 2 with seed 200.
INSTANTIATE_TEST_SUITE_P(Seeds, OverlayStorm, ::testing::Values(1u));

} // namespace
} // namespace weekwise::overlay::testing
