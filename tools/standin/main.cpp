// weekwise-standin: the online services on this machine only, for development and tests.
#include "Standin.h"
#include "engine/storage/JsonInput.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace {

constexpr const char* Help = R"(weekwise-standin: a local stand-in for Weekwise's online services

Serves on 127.0.0.1 only:
  the profile platform   POST /zentrants/login, getprofile, registergame, event,
                         refreshtoken, sendcertificateemail, getad   (x-api-key: platform key)
  the telemetry service  POST /prod/devices, /prod/devices/DEVICE/GAME/events
                                                                     (x-api-key: telemetry key)
  reverse geocoding      GET /maps/api/geocode/json?latlng=LAT,LNG&key=GEOCODING_KEY
  badge pictures         GET /badges/NAME.png                        (public)
  sponsors' pictures     GET /sponsors/REGION/banner.svg, poster.svg (public)
  sponsors' and the platform's pages   GET /sponsors/..., /site/...  (public)
  a redirect chain       GET /redirect/N   (N redirects, then 200)   (public)
  a redirect anywhere   GET, POST /bounce/3xx?to=ADDRESS            (public)

Usage:
  weekwise-standin [options]
  weekwise-standin --add-account FILE EMAIL FIRST LAST ZIP ZID   (password read from stdin)

Options:
  --port N              listen on port N (default: any free port, printed at start)
  --fullscreen-ad       sponsor the start screen's full-screen place too (default: only
                        the tray and the in-scene places have content)
  --https               serve HTTPS with a certificate generated at start
  --cert FILE --key FILE   serve HTTPS with this certificate and key (PEM)
  --accounts FILE       accounts, JSON {"accounts": [...]} made with --add-account;
                        passwords are kept only as salted PBKDF2-HMAC-SHA256 hashes
  --telemetry FILE      append telemetry, data events and certificate e-mails to FILE
                        (one JSON line each)
  --platform-key K      the platform's API key   (default: random, 40 characters)
  --telemetry-key K     the telemetry API key    (default: random, 40 characters)
  --geocoding-key K     the geocoding API key    (default: random, 39 characters)
  --token-lifetime S    seconds an access token lives (default 3600)
  --misbehave MODE      answer every request badly: stall, trickle, oversize, garbage,
                        500, drop, or a status number such as 401
  --write-config FILE   write an online.json that points the game at this stand-in
  --help                this text

Sign-in answers: 10500 success, 10501 missing arguments, 10503 unknown e-mail address,
10504 wrong password. Game registration answers 10700 the first time, then 10705. Badge
events award each badge once per account, with its picture under /badges/.
The keys may also come from WEEKWISE_STANDIN_PLATFORM_KEY, WEEKWISE_STANDIN_TELEMETRY_KEY and
WEEKWISE_STANDIN_GEOCODING_KEY.
)";

// A signal handler may do very little safely, so it only sets this flag and the wait loop in main
// does the actual shutdown. The type makes the write indivisible, and volatile makes the loop read
// it afresh each time.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}

// `at` is the index of FILE in argv; the other five values follow in the fixed order of the help
// text. The result becomes the process's exit code.
int AddAccount(int argc, char** argv, int at) {
    // For "weekwise-standin --add-account F E A B Z I", argc is 8 and `at` is 2, which leaves
    // exactly the 6 needed.
    if (argc - at < 6) {
        std::cerr << "--add-account needs FILE EMAIL FIRST LAST ZIP ZID\n";
        return 2;
    }
    const std::string file = argv[at];
    std::string password;
    // The prompt and the other messages here go to stderr, so stdout stays empty. The password
    // comes from one line of stdin and so never shows in the process's argument list.
    std::cerr << "Password for " << argv[at + 1] << ": ";
    std::getline(std::cin, password);
    if (password.empty()) {
        std::cerr << "no password given\n";
        return 2;
    }
    auto account = weekwise::standin::HashedAccount(argv[at + 1], password);
    // A file that cannot be opened leaves this empty list in place, so the first account creates
    // the file.
    nlohmann::json all = {{"accounts", nlohmann::json::array()}};
    if (std::ifstream in(file); in) {
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        all = weekwise::engine::ParseJson(text, file);
        // Returning here, before anything is written, leaves a file of some other shape untouched.
        if (!all.is_object() || !all.contains("accounts")) {
            std::cerr << file << " is not an accounts file\n";
            return 1;
        }
    }
    // The names and codes are stored as typed; of the password, only the salt, iteration count and
    // hash are kept.
    all["accounts"].push_back({{"email", account.email},
                               {"firstName", argv[at + 2]},
                               {"lastName", argv[at + 3]},
                               {"zipCode", argv[at + 4]},
                               {"zid", argv[at + 5]},
                               {"salt", account.salt},
                               {"iterations", account.iterations},
                               {"passwordHash", account.passwordHash}});
    std::string error;
    // Arguments may hold bytes that are not valid UTF-8. With `replace` they become the
    // replacement character, where the default handler would throw.
    const std::string text =
        all.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    // The whole document is written anew, not appended, because the new account sits inside the
    // JSON array.
    if (!weekwise::standin::WritePrivateFile(file, text, false, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    std::cerr << "added " << account.email << " to " << file << '\n';
    return 0;
}

// An empty variable counts as unset, so callers need only test for null.
const char* Env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

} // namespace

int main(int argc, char** argv) {
    using namespace weekwise::standin;
    Options options;
    Misbehaviour mode = Misbehaviour::None;
    int status = 500;
    std::string configFile;
    // The environment is read before the arguments, so a key given as an option wins.
    if (auto* k = Env("WEEKWISE_STANDIN_PLATFORM_KEY"))
        options.platformKey = k;
    if (auto* k = Env("WEEKWISE_STANDIN_TELEMETRY_KEY"))
        options.telemetryKey = k;
    if (auto* k = Env("WEEKWISE_STANDIN_GEOCODING_KEY"))
        options.geocodingKey = k;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the value after the current option and moves the loop's own index past it. With
        // "--port 8080" at i = 1 it returns argv[2] and leaves i at 2, so the loop goes on at 3.
        // Call it once per value.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << Help;
            return 0;
        } else if (arg == "--add-account") {
            return AddAccount(argc, argv, i + 1);
        } else if (arg == "--port") {
            options.port = std::atoi(next().c_str());
        } else if (arg == "--fullscreen-ad") {
            options.placesWithoutContent.clear();
        } else if (arg == "--https") {
            options.https = true;
        } else if (arg == "--cert") {
            options.certFile = next();
            // Either file option turns HTTPS on by itself, without --https.
            options.https = true;
        } else if (arg == "--key") {
            options.keyFile = next();
            options.https = true;
        } else if (arg == "--accounts") {
            options.accountsFile = next();
        } else if (arg == "--telemetry") {
            options.telemetryFile = next();
        } else if (arg == "--platform-key") {
            options.platformKey = next();
        } else if (arg == "--telemetry-key") {
            options.telemetryKey = next();
        } else if (arg == "--geocoding-key") {
            options.geocodingKey = next();
        } else if (arg == "--token-lifetime") {
            options.accessTokenSeconds = std::atoi(next().c_str());
        } else if (arg == "--misbehave") {
            const std::string name = next();
            // Mode names are tried first, then a status number: "401" gives mode Status with
            // status 401, while an unknown word converts to 0 and is refused as below 100.
            if (!ParseMisbehaviour(name, mode)) {
                status = std::atoi(name.c_str());
                if (status < 100 || status > 599) {
                    std::cerr << "unknown misbehaviour " << name << "\n";
                    return 2;
                }
                mode = Misbehaviour::Status;
            }
        } else if (arg == "--write-config") {
            configFile = next();
        } else {
            std::cerr << "unknown option " << arg << " (see --help)\n";
            return 2;
        }
    }

    Server server(options);
    std::string error;
    // The server must be running before its address and configuration are asked for: with port 0
    // the real port is only known once it listens.
    if (!server.Start(error)) {
        std::cerr << "weekwise-standin: " << error << '\n';
        return 1;
    }
    server.SetMisbehaviour(mode, -1, status);
    const std::string config = server.GameConfigText();
    std::cout << "weekwise-standin serving " << server.BaseUrl() << '\n';
    if (!configFile.empty()) {
        const std::filesystem::path path(configFile);
        std::error_code ec;
        // An error in creating the folder is not reported here; the write below then fails and
        // gives the message.
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path(), ec);
        if (!weekwise::standin::WritePrivateFile(path, config, false, error)) {
            std::cerr << "weekwise-standin: " << error << '\n';
            return 1;
        }
        std::cout << "wrote " << configFile << '\n';
    } else {
        std::cout << "online.json for the game:\n" << config;
    }
    // Output to a pipe is held in a buffer, so without this a script waiting for the address would
    // see nothing while the loop below runs.
    std::cout.flush();

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // The flag is checked about every 100 ms, which bounds the delay between a signal and the
    // shutdown.
    while (!g_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    return 0;
}
