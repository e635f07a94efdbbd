// Sponsored content beyond the start screen's tray: the full-screen pop-up, the zoom window,
// the places of the week-feedback screen, and pictures that fail to come.
#include "OverlayFixture.h"
#include "engine/ui/Texture.h"
#include "game/scenes/GameSetup.h"
#include "game/ui/overlay/DynamicAd.h"
#include "game/ui/overlay/PictureShower.h"
#include "game/ui/overlay/WebViewController.h"
#include "game/world/Locations.h"

#include <nlohmann/json.hpp>
#include <set>

namespace weekwise::overlay::testing {
namespace {

class SponsoredPlaces : public OverlayTest {
protected:
    SponsoredPlaces() { serverOptions.placesWithoutContent.clear(); }
    DynamicPopupAd& Popup() { return *driver->FindComponent<DynamicPopupAd>("ZentrioContainer/FullScreenAd_A"); }
    DynamicAdManager& Ads() { return *DynamicAdManager::Instance(); }
    std::set<std::string> AskedFor() {
        std::set<std::string> out;
        for (const auto& r : server->Requests())
            if (r.path == "/zentrants/getad")
                out.insert(nlohmann::json::parse(r.body)["adid"].get<std::string>());
        return out;
    }
    // Leaves the start screen for the week's feedback.
    void ToFeedback() {
        scenes::StartNewWeek(world::Locations::Bedroom);
        context->Engine().LoadSceneNow("Feedback");
        driver->RunFrames(2);
    }
    TextureDynamicAd* FeedbackAd() {
        return driver->FindComponent<TextureDynamicAd>("FeedbackScreenAds/ResourcesPanel/Card/FeedbackAd_A");
    }
};

TEST_F(SponsoredPlaces, TheFullScreenPopupShowsOnceWithItsPictureAndVisitOpensTheSponsorsPage) {
    Boot();
    ASSERT_TRUE(Pump([&] { return Popup().Showing() && Settled(Popup().panel); }));
    EXPECT_TRUE(Ads().FullScreenAdIsActive());
    EXPECT_TRUE(M().overlayFade->Dark());
    EXPECT_EQ(TextOf("ZentrioContainer/FullScreenAd_A/Body/Text"), Popup().loadedText);
    EXPECT_EQ(Popup().loadedText.rfind("Local offers for ", 0), 0u);
    // The banner (800 x 400) decoded off the frame into its box, whole: 1040 x 520.
    auto& shower = ShowerOf(*Popup().image);
    EXPECT_EQ(shower.Shown(), Popup().loadedSponsorURL + "/banner.svg");
    EXPECT_FLOAT_EQ(Popup().image->Size().x, 1040);
    EXPECT_FLOAT_EQ(Popup().image->Size().y, 520);

    // A badge over it covers it (one window at a time, so no extra close is needed); the
    // overlay's close takes both away.
    M().ShowOfflineBronzeBadge();
    ASSERT_TRUE(Pump([&] { return Settled(M().badgePopup) && Settled(Popup().panel); }));
    EXPECT_TRUE(Popup().Showing());
    EXPECT_TRUE(Popup().panel->Covered());
    EXPECT_FALSE(Popup().windowCloser->gameObject().ActiveSelf());
    M().CloseOverlay();
    ASSERT_TRUE(Pump([&] { return Settled(M().badgePopup) && Settled(Popup().panel); }));
    EXPECT_FALSE(Popup().Showing());

    Ads().ShowFullScreenAd("FullScreenAd_A");
    ASSERT_TRUE(Pump([&] { return Settled(Popup().panel); }));
    Tap("ZentrioContainer/FullScreenAd_A/Body/Visit/Face");
    ASSERT_FALSE(M().webViewController->closedWebview);
    EXPECT_EQ(TextOf("ZentrioContainer/WebView/Body/Card/Header/Title"), Popup().loadedText);
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0], Popup().loadedSponsorURL);
    M().webViewController->CloseWebButton_OnClick();
    ASSERT_TRUE(Pump([&] { return Settled(M().webViewController->panel); }));
    Tap("ZentrioContainer/FullScreenAd_A/Body/Close");
    EXPECT_FALSE(Popup().Showing());
    EXPECT_FALSE(M().overlayFade->Dark());

    // Once a game: back on the start screen, it does not come again.
    ToFeedback();
    context->Engine().LoadSceneNow(scenes::StartScene);
    driver->RunSeconds(3);
    EXPECT_FALSE(Popup().Showing());
}

TEST_F(SponsoredPlaces, WithoutContentOrWithoutThePlaceNothingShows) {
    serverOptions.placesWithoutContent = {"FullScreenAd_A"};
    server = std::make_unique<standin::Server>(serverOptions);
    std::string error;
    ASSERT_TRUE(server->Start(error)) << error;
    Boot();
    ASSERT_TRUE(Pump([&] { return AskedFor().count("FullScreenAd_A") && Ads().adData.count("MainMenuAd_A"); }));
    driver->RunSeconds(3);
    EXPECT_FALSE(Popup().Showing());
    EXPECT_FALSE(Ads().adData.count("FullScreenAd_A"));

    std::vector<std::string> warnings;
    const int id = engine::Log::AddListener([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning)
            warnings.emplace_back(line);
    });
    Ads().ShowFullScreenAd("FullScreenAd_B");
    engine::Log::RemoveListener(id);
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "No full-screen ad found for: FullScreenAd_B"),
              warnings.end());
    EXPECT_FALSE(M().overlayFade->Dark());
}

// The feedback screen's places are found by the scene search, asked for, and shown; the
// picture opens the sponsor's page, SEE MORE the zoom window with the second picture.
TEST_F(SponsoredPlaces, TheFeedbackScreensPlacesAreFoundAskedForAndOpened) {
    serverOptions.placesWithoutContent = {"FullScreenAd_A"};
    server = std::make_unique<standin::Server>(serverOptions);
    std::string error;
    ASSERT_TRUE(server->Start(error)) << error;
    Boot();
    ToFeedback();
    ASSERT_NE(FeedbackAd(), nullptr);
    // The defaults first: the job centre's picture and text.
    EXPECT_EQ(FeedbackAd()->loadedText, "Job centre: free help with applications");
    // The start screen's tray, due to open two seconds after the start, stays away here.
    auto* tray = driver->FindComponent<ZentrioLayerAd>("ZentrioContainer/MainMenuAd_A");
    driver->RunSeconds(2.5);
    EXPECT_FALSE(tray->gameObject().ActiveInHierarchy());
    ASSERT_TRUE(Pump([&] { return AskedFor().count("FeedbackAd_A") && AskedFor().count("FeedbackAd_B"); }));
    ASSERT_TRUE(Pump([&] { return FeedbackAd()->loadedText.rfind("Local offers for ", 0) == 0; }));
    auto* quarrow = driver->FindComponent<QuarrowDynamicAd>("FeedbackScreenAds/ResourcesPanel/Card/FeedbackAd_B");
    ASSERT_TRUE(Pump([&] { return quarrow->loadedText.rfind("Local offers for ", 0) == 0; }));

    Tap("FeedbackScreenAds/Resources/Face");
    auto* controller = driver->FindComponent<FeedbackScreenAdController>("FeedbackScreenAds");
    ASSERT_TRUE(Pump([&] { return controller->resourcesPanel->Alpha() == 1; }));
    ASSERT_TRUE(Pump([&] { return ShowerOf(*FeedbackAd()->image).Shown() == FeedbackAd()->loadedSponsorURL + "/banner.svg"; }));
    EXPECT_EQ(TextOf("FeedbackScreenAds/ResourcesPanel/Card/Text"), FeedbackAd()->loadedText);
    Tap("FeedbackScreenAds/ResourcesPanel/Card/FeedbackAd_A/Picture");
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0], FeedbackAd()->loadedSponsorURL);
    EXPECT_EQ(TextOf("ZentrioContainer/WebView/Body/Card/Header/Title"), FeedbackAd()->loadedText);
    M().webViewController->CloseWebButton_OnClick();
    ASSERT_TRUE(Pump([&] { return Settled(M().webViewController->panel); }));

    Tap("FeedbackScreenAds/ResourcesPanel/Card/SeeMore/Face");
    auto* zoom = Ads().adWindow;
    ASSERT_TRUE(Pump([&] { return zoom->Showing() && Settled(zoom->popupPanel) && !ShowerOf(*zoom->zoomImage).Pending(); }));
    EXPECT_EQ(ShowerOf(*zoom->zoomImage).Shown(), FeedbackAd()->loadedSponsorURL + "/poster.svg");
    EXPECT_EQ(TextOf("ZentrioContainer/AdPopup/Body/Text"), FeedbackAd()->loadedText);
    Tap("ZentrioContainer/AdPopup/Body/Visit/Face");
    ASSERT_EQ(Opened().size(), 2u);
    M().webViewController->CloseWebButton_OnClick();
    ASSERT_TRUE(Pump([&] { return Settled(M().webViewController->panel); }));
    Tap("ZentrioContainer/AdPopup/Body/Close/Face");
    ASSERT_TRUE(Pump([&] { return Settled(zoom->popupPanel); }));
    EXPECT_FALSE(zoom->Showing());
    Tap("FeedbackScreenAds/ResourcesPanel/Card/Close/Face");
    ASSERT_TRUE(Pump([&] { return !controller->resourcesPanel->gameObject().ActiveSelf(); }));
}

// A picture that fails to come, in each way a server can fail, leaves the place without it
// (not with its default) and the game running.
// A place that goes with its screen while its picture still downloads is gone for the
// download's end: the picture arriving, or the wait for it running out, touches nothing.
TEST_F(SponsoredPlaces, LeavingTheFeedbackScreenMidDownloadIsSafe) {
    for (const int delayMs : {300, 12000}) {
        SCOPED_TRACE(delayMs);
        Boot();
        server->DelayAnswers(delayMs, "/sponsors/");
        ToFeedback();
        ASSERT_NE(FeedbackAd(), nullptr);
        ASSERT_TRUE(Pump([&] { return FeedbackAd()->loadedText.rfind("Local offers for ", 0) == 0; }));
        context->Engine().LoadSceneNow(scenes::StartScene);
        driver->RunFrames(2);
        ASSERT_EQ(FeedbackAd(), nullptr);
        // The pictures come, or are given up on after ten seconds, on the start screen.
        if (delayMs < 1000)
            ASSERT_TRUE(Pump([&] {
                auto* http = context->Engine().Instance<engine::net::HttpClient>();
                return !http || http->Running() == 0;
            }));
        else
            driver->RunSeconds(DynamicAdManager::PictureWaitSeconds + 1);
        driver->RunFrames(5);
        server->DelayAnswers(0);
        EXPECT_NE(driver->FindTarget("text:NEW GAME"), nullptr);
    }
}

TEST_F(SponsoredPlaces, APictureThatFailsLeavesThePlaceWithoutIt) {
    struct Case {
        standin::Misbehaviour mode;
        const char* what;
    };
    const Case cases[] = {{standin::Misbehaviour::ServerError, "500"},
                          {standin::Misbehaviour::Oversize, "oversize"},
                          {standin::Misbehaviour::GarbageJson, "not a picture"},
                          {standin::Misbehaviour::Drop, "dropped"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        serverOptions.placesWithoutContent = {"FullScreenAd_A"};
        server = std::make_unique<standin::Server>(serverOptions);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        server->SetMisbehaviour(c.mode, -1, 500, "/sponsors/everywhere/banner.svg");
        quietLocation = false;
        Boot(); // the permission is not answered, so the region is "everywhere"
        std::vector<std::string> lines;
        const int id = engine::Log::AddListener([&](engine::LogLevel, std::string_view line) {
            lines.emplace_back(line);
        });
        const auto failed = [&] {
            for (const auto& l : lines)
                if (l.rfind("Problem downloading image: ", 0) == 0 || l.rfind("Cannot show the picture: ", 0) == 0)
                    return true;
            return false;
        };
        ASSERT_TRUE(Pump(failed, 20));
        engine::Log::RemoveListener(id);
        auto* tray = driver->FindComponent<ZentrioLayerAd>("ZentrioContainer/MainMenuAd_A");
        EXPECT_TRUE(ShowerOf(*tray->image).Shown().empty());
        EXPECT_FALSE(tray->Open());
        // The second picture came, so the zoom window still has something to show.
        ASSERT_TRUE(Pump([&] { return tray->loadedSecondaryImage != nullptr; }));
        driver->RunFrames(30);
        EXPECT_EQ(context->Engine().ActiveScene(), scenes::StartScene);
    }
}

} // namespace
} // namespace weekwise::overlay::testing
