/*
 * Checks the loopback server itself, so that the other tests can rely on its answers. One test
 * uses the fixture's server and asks for reverse geocoding; the other starts its own, because the
 * accounts file and telemetry file are options given at construction. Both send real HTTP
 * requests, run frames until the exchange is done and parse the body as JSON.
 */
#include "PlatformFixture.h"
#include "engine/storage/Files.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace weekwise::platform::testing {
namespace {

class StandinTest : public PlatformTest {
protected:
    // Returns the parsed body whatever the HTTP status was. A body that is not JSON gives a
    // discarded value instead of an exception.
    nlohmann::json Get(const std::string& path) {
        auto exchange = PlatformHttp().GetUrl(server->BaseUrl() + path);
        EXPECT_TRUE(Pump([&] { return exchange->Done(); }));
        return nlohmann::json::parse(exchange->Body(), nullptr, false);
    }
};

TEST_F(StandinTest, ReverseGeocodingAnswersInTheDocumentedForm) {
    const auto key = server->Config().geocodingKey;
    EXPECT_EQ(key.size(), 39u);
    auto answer = Get("/maps/api/geocode/json?latlng=37.7749,-122.4194&key=" + key);
    ASSERT_EQ(answer["status"], "OK");
    const auto& first = answer["results"][0];
    EXPECT_TRUE(first["formatted_address"].is_string());
    EXPECT_EQ(first["geometry"]["location_type"], "ROOFTOP");
    EXPECT_DOUBLE_EQ(first["geometry"]["location"]["lat"].get<double>(), 37.7749);
    // Counts across all components, because one component can carry several types. There must be
    // one postal code in total, five characters long.
    int postal = 0;
    for (const auto& component : first["address_components"])
        for (const auto& type : component["types"])
            if (type == "postal_code") {
                ++postal;
                EXPECT_EQ(component["long_name"].get<std::string>().size(), 5u);
            }
    EXPECT_EQ(postal, 1);
    // A wrong key is reported in the status member of the JSON answer, while a place without an
    // address, here 0,0, gives an empty result list.
    EXPECT_EQ(Get("/maps/api/geocode/json?latlng=1,2&key=wrong")["status"], "REQUEST_DENIED");
    EXPECT_EQ(Get("/maps/api/geocode/json?latlng=0,0&key=" + key)["results"].size(), 0u);
}

TEST(Standin, ReadsHashedAccountsAndRecordsTelemetryToAFile) {
    ScopedGameContext context;
    const auto folder = context.DataFolder();
    // Returns the salt, iteration count and hash that the accounts file needs; the server can
    // later check the password from these without the file containing it.
    const auto account = standin::HashedAccount("kim@example.org", "plain words");
    const nlohmann::json accounts = {{"accounts",
                                      {{{"email", account.email},
                                        {"firstName", "kim"},
                                        {"lastName", "lee"},
                                        {"zipCode", "60601"},
                                        {"zid", "zid-kim"},
                                        {"salt", account.salt},
                                        {"iterations", account.iterations},
                                        {"passwordHash", account.passwordHash}}}}};
    ASSERT_TRUE(engine::WriteFileAtomic(folder / "accounts.json", accounts.dump()));
    EXPECT_EQ(accounts.dump().find("plain words"), std::string::npos);

    standin::Options options;
    options.accountsFile = folder / "accounts.json";
    options.telemetryFile = folder / "telemetry.jsonl";
    standin::Server server(options);
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;

    auto& http = engine::net::HttpClient::Get();
    // Sends one request and runs frames until it ends. The millisecond of sleep gives the server's
    // threads real time, since frames alone could pass faster than the answer arrives.
    auto post = [&](const std::string& path, const std::string& key, const std::string& body) {
        engine::net::HttpRequest request;
        request.method = "POST";
        request.url = server.BaseUrl() + path;
        request.headers = {{"x-api-key", key}};
        request.body = body;
        auto exchange = http.Send(request);
        context->Engine().RunUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return exchange->Done();
        });
        return nlohmann::json::parse(exchange->Body(), nullptr, false);
    };
    const auto& key = server.Config().platformKey;
    // The code separates the outcomes: 10500 for the right password, 10504 for a wrong one and
    // 10501 when the member is missing. A wrong API key gives a message instead.
    EXPECT_EQ(post("/zentrants/login", key,
                   R"({"email":"kim@example.org","password":"plain words"})")["code"],
              10500);
    EXPECT_EQ(
        post("/zentrants/login", key, R"({"email":"kim@example.org","password":"x"})")["code"],
        10504);
    EXPECT_EQ(post("/zentrants/login", key, R"({"email":"kim@example.org"})")["code"], 10501);
    EXPECT_EQ(post("/zentrants/login", "wrong", "{}")["message"], "Forbidden");
    post("/prod/devices/dev1/Tempovia/events", server.Config().telemetryKey, R"({"Start":"L1"})");
    context->Engine().RunFrames(1);
    // Stopping the server before the file is opened keeps reading and recording apart.
    server.Stop();

    std::ifstream lines(folder / "telemetry.jsonl");
    std::string line;
    // The first line is already the telemetry post although four logins came before it, so logins
    // are not recorded here. The body is kept as a string, exactly as sent.
    ASSERT_TRUE(std::getline(lines, line));
    const auto recorded = nlohmann::json::parse(line);
    EXPECT_EQ(recorded["kind"], "telemetry");
    EXPECT_EQ(recorded["body"], R"({"Start":"L1"})");
}

} // namespace
} // namespace weekwise::platform::testing
