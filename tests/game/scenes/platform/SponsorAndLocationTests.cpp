// Sponsored content on the start screen and the permission flow for the device's position.
#include "OverlayFixture.h"
#include "game/platform/BadgeController.h"
#include "game/platform/PlatformHooks.h"
#include "game/platform/WebComms.h"
#include "game/ui/overlay/DynamicAd.h"
#include "game/world/Locations.h"

#include <nlohmann/json.hpp>
#include <set>

namespace weekwise::overlay::testing {
namespace {

// Follows a device position from the permission window to the sponsored content it selects. The
// tests answer the window, wait for the tray or the postal code to change, and then read the
// server's request list to see what was sent. A postal code of "-1" means that no position is
// known, and the content is then the one for everywhere. The position comes from the "Location"
// setting, which the tests write themselves.
class SponsorAndLocation : public OverlayTest {
protected:
    // The tests wait for the permission window, so the fixture must not keep it quiet. This has to
    // be set before Boot.
    SponsorAndLocation() { quietLocation = false; }
    // Returns the bodies in the order of the server's list, so back() is the latest request.
    std::vector<std::string> Requests(const std::string& path) {
        std::vector<std::string> out;
        for (const auto& r : server->Requests())
            if (r.path == path)
                out.push_back(r.body);
        return out;
    }
    // Looked up anew on each call, because a later Boot would leave a kept reference pointing at
    // the old start's component. Call it after Boot, as the result is used without a null check.
    ZentrioLayerAd& Tray() { return *driver->FindComponent<ZentrioLayerAd>("ZentrioContainer/MainMenuAd_A"); }
    std::string Zip() { return platform::PlatformHooks::Current().zipCodeFromLocationServices; }
};

TEST_F(SponsorAndLocation, RefusedThePositionIsNeverSentAndTheTrayShowsContentForEverywhere) {
    Boot();
    ASSERT_TRUE(Pump([&] { return M().locationPermissionWindow->showing && Settled(M().locationPermissionWindow); }));
    Tap("text:NO THANKS");
    ASSERT_TRUE(Pump([&] { return Settled(M().locationPermissionWindow); }));
    EXPECT_FALSE(M().locationPermissionWindow->showing);
    ASSERT_TRUE(Pump([&] { return Tray().Open() && Settled(Tray().panel); }));
    EXPECT_EQ(Tray().loadedText, "Local offers for everywhere");
    ASSERT_NE(Tray().loadedMainImage, nullptr);
    EXPECT_NE(Tray().loadedMainImage->bytes.find("<svg"), std::string::npos);
    // One request for each place of the start screen, the tray's and the full-screen one's.
    const auto ads = Requests("/zentrants/getad");
    ASSERT_EQ(ads.size(), 2u);
    // A set ignores the order in which the two requests arrive. Together with the count of two
    // above, it also rules out one place being asked for twice.
    std::set<std::string> places;
    for (const auto& body : ads) {
        EXPECT_EQ(nlohmann::json::parse(body)["zip"], "-1");
        places.insert(nlohmann::json::parse(body)["adid"].get<std::string>());
    }
    EXPECT_EQ(places, (std::set<std::string>{"MainMenuAd_A", "FullScreenAd_A"}));
    EXPECT_TRUE(Requests("/maps/api/geocode/json").empty());
    Tap("ZentrioContainer/MainMenuAd_A/Tray/Body/Picture");
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0], server->BaseUrl() + "/sponsors/everywhere");
    // The tab slides it away and back.
    Tap("ZentrioContainer/MainMenuAd_A/Tab");
    EXPECT_FALSE(Tray().Open());
    Tap("ZentrioContainer/MainMenuAd_A/Tab");
    EXPECT_TRUE(Tray().Open());
    // Longer than the 3.2 seconds in which the last test sees a position being noticed, so a late
    // lookup would show up here.
    driver->RunSeconds(4);
    EXPECT_TRUE(Requests("/maps/api/geocode/json").empty());
}

TEST_F(SponsorAndLocation, GrantedThePositionBecomesAPostalCodeThatChoosesTheContent) {
    Boot();
    context->Settings().SetString("Location", "40.4406,-79.9959");
    Boot();
    EXPECT_EQ(context->Settings().GetInt("LocationPermission"), 0);
    ASSERT_TRUE(Pump([&] { return M().locationPermissionWindow->showing && Settled(M().locationPermissionWindow); }));
    EXPECT_EQ(Zip(), "-1");
    Tap("text:ALLOW");
    ASSERT_TRUE(Pump([&] { return Zip() != "-1"; }));
    // The lookup carries the device's position and the geocoding key, as sent.
    std::vector<std::string> sent;
    for (const auto& r : server->Requests())
        if (r.path == "/maps/api/geocode/json")
            sent.push_back(r.target);
    EXPECT_EQ(sent, std::vector<std::string>{"/maps/api/geocode/json?latlng=40.440600,-79.995900&key=" +
                                             server->Config().geocodingKey});
    // The stand-in's code for this position: (4044 * 31 + 7999) % 100000.
    EXPECT_EQ(Zip(), "33363");
    EXPECT_EQ(context->Settings().GetInt("LocationPermission"), 1);

    // Signed in, the ads are asked for again, now with the position's postal code (it comes
    // before the profile's).
    OpenSignIn();
    FillAndSend("ada@example.org", "right horse");
    ASSERT_TRUE(Pump([&] { return Tray().loadedText == "Local offers for 33363"; }));
    EXPECT_EQ(Tray().loadedSponsorURL, server->BaseUrl() + "/sponsors/33363");
    EXPECT_EQ(nlohmann::json::parse(Requests("/zentrants/getad").back())["zip"], "33363");

    // The next start remembers the answer: no window, one lookup at once.
    Boot();
    ASSERT_TRUE(Pump([&] { return Zip() != "-1"; }));
    EXPECT_FALSE(M().locationPermissionWindow->showing);
}

// Signing out puts the tray back to its defaults (no picture: it hides); the next time the
// start screen starts it asks for the tray's content again and the tray comes back.
TEST_F(SponsorAndLocation, AfterASignOutTheStartScreenAsksForItsPlacesAgain) {
    quietLocation = true;
    Boot();
    OpenSignIn();
    FillAndSend("ada@example.org", "right horse");
    ASSERT_TRUE(Pump([&] { return Tray().loadedText == "Local offers for 33363"; }));
    M().CloseOverlay();
    driver->RunSeconds(0.5);
    Tap("ZentrioContainer/ZentrioButton/Face");
    ASSERT_TRUE(Pump([&] { return Settled(M().mainMenuPanel) && M().mainMenuPanel->showing; }));
    Tap("text:SIGN OUT");
    EXPECT_EQ(Tray().loadedMainImage, nullptr);
    EXPECT_FALSE(Tray().gameObject().ActiveSelf());
    M().CloseOverlay();
    const auto asked = Requests("/zentrants/getad").size();

    scenes::StartNewWeek(world::Locations::Bedroom);
    context->Engine().LoadSceneNow("Bedroom");
    driver->RunFrames(5);
    context->Engine().LoadSceneNow(scenes::StartScene);
    ASSERT_TRUE(Pump([&] { return Requests("/zentrants/getad").size() > asked; }));
    ASSERT_TRUE(Pump([&] { return Tray().Open() && Settled(Tray().panel); }));
    EXPECT_EQ(Tray().loadedText, "Local offers for 33363");
    const auto body = nlohmann::json::parse(Requests("/zentrants/getad").back());
    EXPECT_EQ(body["zip"], "33363");
}

TEST_F(SponsorAndLocation, WithLocationOffTheOffWindowShowsAndTurningItOnIsNoticed) {
    Boot();
    ASSERT_TRUE(Pump([&] { return M().locationPermissionWindow->showing && Settled(M().locationPermissionWindow); }));
    Tap("text:ALLOW");
    ASSERT_TRUE(Pump([&] { return M().locationServicesOffWindow->showing && Settled(M().locationServicesOffWindow); }));
    EXPECT_EQ(TextOf("ZentrioContainer/LocationServicesOff/Body/Body"),
              "Location services are off. Turn them on in your device settings to see local offers.");
    Tap("text:OK");
    ASSERT_TRUE(Pump([&] { return Settled(M().locationServicesOffWindow); }));
    EXPECT_TRUE(Requests("/maps/api/geocode/json").empty());
    context->Settings().SetString("Location", "40.4406,-79.9959");
    driver->RunSeconds(3.2);
    ASSERT_TRUE(Pump([&] { return Zip() != "-1"; }));
    // The watch asks for the permission and then starts over, and each finds it granted: two
    // lookups, the second of which may reach the service after the first answer is in.
    ASSERT_TRUE(Pump([&] { return Requests("/maps/api/geocode/json").size() >= 2; }));
    driver->RunSeconds(1);
    EXPECT_EQ(Requests("/maps/api/geocode/json").size(), 2u);
    EXPECT_FALSE(M().locationServicesOffWindow->showing);
}

} // namespace
} // namespace weekwise::overlay::testing
