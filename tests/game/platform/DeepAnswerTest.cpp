#include "engine/core/Log.h"
#include "game/context/GameContext.h"
#include "game/platform/AWSRequestModel.h"
#include "game/platform/PlatformHooks.h"
#include "game/platform/WebComms.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace weekwise::platform {
namespace {

// An answer under the size cap but nested far beyond any real one: the dispatch writes the
// "data" member back out for the places, which recursed once per level.
TEST(AnswerDispatch, ASponsoredAnswerNestedTooDeeplyIsRefusedWithAMessage) {
    ScopedGameContext context;
    WebComms::Init();
    int handed = 0;
    PlatformHooks::Current().adsProcessReturnData = [&](const std::string&) { ++handed; };
    const std::string deep = "{\"code\": 12300, \"data\": " + std::string(200000, '[') +
                             std::string(200000, ']') + "}";
    ASSERT_LT(deep.size(), 1u << 20);

    WebComms::State().adHashStringMap.push_back("deep-hash");
    engine::LogCapture log;
    WebComms::OnAPICallFinishedCallback(
        AWSResponseModel(false, "deep-hash", engine::net::HttpHeaders{{"STATUS", "HTTP/1.1 200"}},
                         deep, false));
    EXPECT_EQ(handed, 0);
    EXPECT_TRUE(WebComms::State().adHashStringMap.empty());
    EXPECT_TRUE(log.Contains("nested deeper than 64 levels")) << log.All();

    // A real answer still reaches the places.
    WebComms::State().adHashStringMap.push_back("good-hash");
    WebComms::OnAPICallFinishedCallback(AWSResponseModel(
        false, "good-hash", engine::net::HttpHeaders{{"STATUS", "HTTP/1.1 200"}},
        R"({"code": 12300, "data": {"adid": "TrayAd_1"}})", false));
    EXPECT_EQ(handed, 1);
}

} // namespace
} // namespace weekwise::platform
