#include "PlatformFixture.h"
#include "engine/storage/Files.h"

#include <fstream>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

namespace weekwise::platform::testing {
namespace {

class StandinTest : public PlatformTest {
protected:
    // The wait is checked with EXPECT, which does not stop the test, so after a failed wait the
    // helper still goes on to read the body.
    nlohmann::json Get(const std::string& path) {
        auto exchange = PlatformHttp().GetUrl(server->BaseUrl() + path);
        EXPECT_TRUE(Pump([&] { return exchange->Done(); }));
        // With exceptions turned off, a body that is not JSON becomes a discarded value here
        // instead of a throw.
        return nlohmann::json::parse(exchange->Body(), nullptr, false);
    }
    // Takes a whole URL, unlike Get and Post, because the addresses under test come from the
    // written config with the site already in them.
    int StatusOf(const std::string& url) {
        auto exchange = PlatformHttp().GetUrl(url);
        EXPECT_TRUE(Pump([&] { return exchange->Done(); }));
        return exchange->Status();
    }
    int Post(const std::string& path, const std::string& key, const std::string& body) {
        engine::net::HttpRequest request;
        request.method = "POST";
        request.url = server->BaseUrl() + path;
        request.headers = {{"x-api-key", key}, {"Content-Type", "application/json"}};
        request.body = body;
        auto exchange = PlatformHttp().Send(request);
        EXPECT_TRUE(Pump([&] { return exchange->Done(); }));
        return exchange->Status();
    }
};

mode_t ModeOf(const std::filesystem::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    // The mask drops the file type bits: a regular file with st_mode 0100600 gives 0600. If stat
    // failed, the zeroed struct gives 0.
    return st.st_mode & 0777;
}

TEST_F(StandinTest, EveryPageTheWrittenConfigNamesIsServed) {
    const auto config = nlohmann::json::parse(server->GameConfigText());
    EXPECT_EQ(config["platformApiKey"], server->Config().platformKey);
    const std::string site = config["profileSiteUrl"];
    // The pages the overlay opens: sign-up, password change, profile (with the badge query), games.
    for (const std::string& url : {site + "/signup/", site + "/changepassword",
                                   site + "/profile/?browser=plugin&game=orvanegames.weekwise",
                                   config["gamesPageUrl"].get<std::string>()})
        EXPECT_EQ(StatusOf(url), 200) << url;
    // Shows that the 200s above are not an answer given to any path.
    EXPECT_EQ(StatusOf(server->BaseUrl() + "/nothing"), 404);
}

TEST_F(StandinTest, ABodyIsReadOnlyWithTheRightKeyAndWithinTheCap) {
    // Four times the cap, so the 403 cases send a body that is also too large. Getting 403 and not
    // 413 shows that the key is judged before the size.
    const std::string big(4 * standin::MaxBodyBytes, ' ');
    const auto& key = server->Config().platformKey;
    const auto& telemetryKey = server->Config().telemetryKey;
    struct Case {
        const char* path;
        std::string key;
        std::size_t bytes;
        int status;
    };
    // The platform key is refused on the telemetry path, so the two keys are not interchangeable.
    // MaxBodyBytes + 1 is the smallest body over the cap.
    const Case cases[] = {
        {"/zentrants/login", "wrong", big.size(), 403},
        {"/prod/devices/dev/game/events", key, big.size(), 403},
        {"/zentrants/login", "", 10, 403},
        {"/zentrants/login", key, standin::MaxBodyBytes + 1, 413},
        {"/prod/devices/dev/game/events", telemetryKey, standin::MaxBodyBytes + 1, 413},
    };
    for (const auto& c : cases) {
        const auto before = server->RequestCount();
        EXPECT_EQ(Post(c.path, c.key, big.substr(0, c.bytes)), c.status) << c.path << " " << c.bytes;
        const auto requests = server->Requests();
        if (c.status == 403) {
            // A refused request is still recorded, exactly once, but with an empty body. The count
            // must hold before back() can be taken as this case's request.
            ASSERT_EQ(requests.size(), before + 1);
            EXPECT_TRUE(requests.back().body.empty()) << "a refused body is never kept";
        }
    }
    // The client's connections still work after the refusals.
    EXPECT_EQ(Post("/zentrants/login", key,
                   R"({"email":"ada@example.org","password":"right horse"})"),
              200);
    EXPECT_EQ(server->Requests().back().path, "/zentrants/login");
}

TEST(Standin, WritesItsFilesForTheOwnerOnly) {
    ScopedGameContext context;
    const auto folder = context.DataFolder();
    const auto config = folder / "online.json";
    // The temporary stream closes at the end of the statement, so the old text is on disk before
    // the mode is widened. Starting from an existing 0644 file shows that the mode is tightened on
    // a rewrite too, not just on creation.
    std::ofstream(config) << "old";
    ::chmod(config.c_str(), 0644);
    std::string error;
    ASSERT_TRUE(standin::WritePrivateFile(config, "{}\n", false, error)) << error;
    EXPECT_EQ(engine::ReadFile(config).value_or(""), "{}\n");
    EXPECT_EQ(ModeOf(config), 0600u);
    // The flag chooses between replacing and appending: false above removed "old", true here keeps
    // the first line and adds the second.
    ASSERT_TRUE(standin::WritePrivateFile(config, "more\n", true, error)) << error;
    EXPECT_EQ(engine::ReadFile(config).value_or(""), "{}\nmore\n");
    // A link is not followed to wherever it points.
    std::filesystem::create_symlink(folder / "elsewhere", folder / "link.json");
    // The link's target does not exist, so a write that followed the link would create
    // "elsewhere", which the next check would notice.
    EXPECT_FALSE(standin::WritePrivateFile(folder / "link.json", "x", false, error));
    EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere"));
}

TEST_F(StandinTest, ReverseGeocodingAnswersInTheDocumentedForm) {
    const auto key = server->Config().geocodingKey;
    EXPECT_EQ(key.size(), 39u);
    auto answer = Get("/maps/api/geocode/json?latlng=37.7749,-122.4194&key=" + key);
    ASSERT_EQ(answer["status"], "OK");
    const auto& first = answer["results"][0];
    EXPECT_TRUE(first["formatted_address"].is_string());
    EXPECT_EQ(first["geometry"]["location_type"], "ROOFTOP");
    EXPECT_DOUBLE_EQ(first["geometry"]["location"]["lat"].get<double>(), 37.7749);
    // One component may carry several types, so the count runs over all of them: exactly one entry
    // may be the postal code, and it has five characters.
    int postal = 0;
    for (const auto& component : first["address_components"])
        for (const auto& type : component["types"])
            if (type == "postal_code") {
                ++postal;
                EXPECT_EQ(component["long_name"].get<std::string>().size(), 5u);
            }
    EXPECT_EQ(postal, 1);
    // A wrong key is reported in the status field of a JSON answer, which is why the body is
    // parsed here and not just the HTTP status.
    EXPECT_EQ(Get("/maps/api/geocode/json?latlng=1,2&key=wrong")["status"], "REQUEST_DENIED");
    EXPECT_EQ(Get("/maps/api/geocode/json?latlng=0,0&key=" + key)["results"].size(), 0u);
}

TEST(Standin, ReadsHashedAccountsAndRecordsTelemetryToAFile) {
    ScopedGameContext context;
    const auto folder = context.DataFolder();
    // The accounts file gets the salt, the iteration count and the hash; the check on the dumped
    // text below confirms that the password itself is not in it.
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
    // The telemetry file is made beforehand and readable by others, so the 0600 expected at the
    // end has to come from the server.
    std::ofstream(options.telemetryFile) << "";
    ::chmod(options.telemetryFile.c_str(), 0644);
    standin::Server server(options);
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;

    auto& http = engine::net::HttpClient::Get();
    // The sleep lets real time pass between two looks at the exchange, as the answer arrives over
    // a real socket.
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
    // The code tells the outcomes apart: 10500 for the right password, 10504 for a wrong one,
    // 10501 when the field is absent. A wrong key gets a message instead.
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
    server.Stop();

    std::ifstream lines(folder / "telemetry.jsonl");
    std::string line;
    // The first line is already the telemetry event although four logins were posted before it, so
    // logins leave no line ahead of it in this file.
    ASSERT_TRUE(std::getline(lines, line));
    const auto recorded = nlohmann::json::parse(line);
    EXPECT_EQ(recorded["kind"], "telemetry");
    // The body is kept as the text that was sent, not as nested JSON, so it is compared as a
    // string.
    EXPECT_EQ(recorded["body"], R"({"Start":"L1"})");
    EXPECT_EQ(ModeOf(options.telemetryFile), 0600u) << "its lines carry the player's token";
}

} // namespace
} // namespace weekwise::platform::testing
