#include "Standin.h"

#include "Certificate.h"
#include "engine/storage/JsonInput.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <httplib.h>
#include <iterator>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace weekwise::standin {

using nlohmann::json;
using Clock = std::chrono::system_clock;

namespace {

// Used for accounts hashed here. Each account stores its own count and Login uses that one, so
// changing this number does not invalidate accounts loaded from a file.
constexpr int PasswordIterations = 100000;
// Register and Event compare the body's "game" with this text exactly, each with its own error
// code for a mismatch.
constexpr const char* GameId = "orvanegames.weekwise";

// Each byte becomes two lowercase digits, high half first: 0x4e gives "4e". The result is
// therefore twice as long as the input.
std::string Hex(const unsigned char* bytes, std::size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// The argument counts random bytes, not characters: RandomHex(24) gives a token of 48 characters.
std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    RAND_bytes(buffer.data(), static_cast<int>(buffer.size()));
    return Hex(buffer.data(), buffer.size());
}

// Here the argument is the length of the text itself. One random byte picks each character by its
// remainder: 200 % 62 is 14, which is 'e'.
std::string RandomKey(std::size_t length) {
    static const char* alphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::vector<unsigned char> buffer(length);
    RAND_bytes(buffer.data(), static_cast<int>(buffer.size()));
    std::string key;
    for (unsigned char b : buffer)
        key += alphabet[b % 62];
    return key;
}

// PBKDF2 with HMAC-SHA256, 32 bytes out, so 64 hex digits. The salt goes in as the characters of
// its text and is not decoded from hex; hashes in an accounts file must be made the same way or no
// password will match.
std::string Pbkdf2(const std::string& password, const std::string& salt, int iterations) {
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()),
                      static_cast<int>(salt.size()), iterations, EVP_sha256(), sizeof out, out);
    return Hex(out, sizeof out);
}

// CRYPTO_memcmp takes the same time wherever the first difference lies, but it reads the same
// number of bytes from both sides, so the lengths must be compared first. Two empty strings count
// as equal.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// UTC in whole seconds; the fraction is dropped. gmtime_r fills a local tm, where gmtime would
// share one buffer between request threads.
std::string IsoTime(Clock::time_point at) {
    const std::time_t t = Clock::to_time_t(at);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// A missing field and one that is not a string both come back empty, so the handlers need just one
// test for "missing". A zip sent as the number 12345 also reads as empty.
std::string Text(const json& body, const char* name) {
    auto it = body.find(name);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The tag ties the parts together: Event looks for the event "<tag>Change" with the field
// "<tag>Completed", and the picture's address is "/badges/<tag>.svg".
struct BadgeInfo {
    const char* tag;
    const char* title;
    const char* description;
    const char* titleSp;
    const char* descriptionSp;
};

// A new badge needs a tag made of letters only, or the picture routes will not match it. MedalSvg
// also knows two of these tags by name; a tag it does not know gets the bronze medal.
constexpr BadgeInfo Badges[] = {
    {"cashCrafter", "Cash Crafter", "You worked a shift on Monday.", "Artesano del dinero",
     "Trabajaste un turno el lunes."},
    {"gemFlare", "Gem Flare", "You made it to the concert.", "Destello de gema",
     "Llegaste al concierto."},
    {"topSpeed", "Top Speed", "Three stars for both Professionalism and Well-Being.",
     "Velocidad máxima", "Tres estrellas en Profesionalidad y Bienestar."},
};

// A 1 x 1 PNG, served as every badge picture.
constexpr unsigned char Png[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99,
    0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// cpp-httplib gives a handler no way to abort its connection, so the socket is found by its
// peer's port and shut down; the server then fails to write and closes it.
void DropConnection(const httplib::Request& req) {
    // Descriptors 0 to 2 are the standard streams. getpeername fails for numbers that are closed,
    // are plain files or are listening sockets, so the scan passes over them.
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
            continue;
        // Stays -1 for other socket families, such as Unix sockets, and so equals no client port.
        int port = -1;
        if (peer.ss_family == AF_INET)
            port = ntohs(reinterpret_cast<sockaddr_in*>(&peer)->sin_port);
        else if (peer.ss_family == AF_INET6)
            port = ntohs(reinterpret_cast<sockaddr_in6*>(&peer)->sin6_port);
        sockaddr_storage self{};
        // getpeername has overwritten the length with the size of the peer's address, so it is set
        // back to the full buffer before the next call.
        length = sizeof self;
        getsockname(fd, reinterpret_cast<sockaddr*>(&self), &length);
        // The client's socket in this process (tests run both) has the peer port as its own.
        const int own =
            self.ss_family == AF_INET ? ntohs(reinterpret_cast<sockaddr_in*>(&self)->sin_port) : -1;
        // With a client on port 50000 and the server on 8080, the server's end has peer 50000 and
        // own port 8080 and is shut down. shutdown leaves the descriptor open: httplib still owns
        // it, and closing it here would let its number be reused under httplib.
        if (port == req.remote_port && own != req.remote_port)
            shutdown(fd, SHUT_RDWR);
    }
}

} // namespace

// Turns a name into a mode, with exact spelling and case. An unknown name returns false and leaves
// the output as it was. Misbehaviour::Status has no name here, since it also needs a status code;
// SetMisbehaviour can set it.
bool ParseMisbehaviour(const std::string& name, Misbehaviour& out) {
    static const std::map<std::string, Misbehaviour> names = {
        {"none", Misbehaviour::None},
        {"stall", Misbehaviour::Stall},
        {"trickle", Misbehaviour::Trickle},
        {"oversize", Misbehaviour::Oversize},
        {"garbage", Misbehaviour::GarbageJson},
        {"500", Misbehaviour::ServerError},
        {"drop", Misbehaviour::Drop}};
    auto it = names.find(name);
    if (it == names.end())
        return false;
    out = it->second;
    return true;
}

// Fills in only the email and the password fields; AddAccount adds the names, zip code and zid.
// The fresh 16-byte salt makes equal passwords hash differently, and it must be set before the
// hash that uses it.
Account HashedAccount(std::string email, const std::string& password) {
    Account account;
    account.email = std::move(email);
    account.salt = RandomHex(16);
    account.iterations = PasswordIterations;
    account.passwordHash = Pbkdf2(password, account.salt, account.iterations);
    return account;
}


// A medal in the badge's colour (bronze, silver, gold by name).
static std::string MedalSvg(const std::string& tag) {
    // Bronze is the starting colour, so it serves "cashCrafter" and also any tag not named below;
    // the picture route answers such a tag with a medal and not with an error.
    const char* rim = "#b87333";
    const char* face = "#d99a5b";
    if (tag == "gemFlare") {
        rim = "#9aa7bd";
        face = "#c9d3e6";
    } else if (tag == "topSpeed") {
        rim = "#d9a520";
        face = "#f2c94c";
    }
    // Drawn from back to front: two ribbons, a faint shadow six units lower, the rim, the face and
    // a star. Each raw string breaks off right after an opening quote, the colour follows, and the
    // next piece starts with the closing quote.
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">)") +
           R"(<polygon points="62,8 92,8 110,78 80,78" fill="#3b4a6b"/>)" +
           R"(<polygon points="108,8 138,8 120,78 90,78" fill="#4fa3a5"/>)" +
           R"(<circle cx="100" cy="128" r="64" fill="#000000" fill-opacity="0.15"/>)" +
           R"(<circle cx="100" cy="122" r="64" fill=")" + rim + R"("/>)" +
           R"(<circle cx="100" cy="122" r="48" fill=")" + face + R"("/>)" +
           R"(<polygon points="100,90 109,112 133,113 114,128 121,151 100,138 79,151 86,128 67,113 91,112" fill=")" +
           rim + R"("/></svg>)";
}

// A sponsor's picture: a wide banner or a poster, tinted by the region's digits.
static std::string SponsorSvg(const std::string& region, bool poster) {
    // A small text hash picks one of five colours, so a region's banner and poster match and look
    // the same on each run. "10" gives 49 * 31 + 48 = 1567, and 1567 % 5 = 2 picks "#e8b24a". Long
    // regions wrap around, which is well defined for unsigned.
    unsigned hue = 0;
    for (unsigned char c : region)
        hue = hue * 31 + c;
    static const char* colours[] = {"#4fa3a5", "#e7826b", "#e8b24a", "#7266ba", "#78b045"};
    const std::string colour = colours[hue % 5];
    const std::string size = poster ? "width=\"600\" height=\"600\" viewBox=\"0 0 600 600\""
                                    : "width=\"800\" height=\"400\" viewBox=\"0 0 800 400\"";
    const int w = poster ? 600 : 800, h = poster ? 600 : 400;
    // The region itself is not written into the picture, only the colour chosen from it, so
    // nothing here needs escaping.
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" " + size + ">";
    svg += "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" rx=\"48\" fill=\"" + colour + "\"/>";
    const auto n = [](int v) { return std::to_string(v); };
    if (poster) {
        // A poster: the round mark above two lines of "text", all centred.
        svg += "<circle cx=\"" + n(w / 2) + "\" cy=\"" + n(h * 36 / 100) + "\" r=\"" + n(h / 5) +
               "\" fill=\"#ffffff\"/>";
        svg += "<rect x=\"" + n(w / 4) + "\" y=\"" + n(h * 64 / 100) + "\" width=\"" + n(w / 2) +
               "\" height=\"" + n(h / 12) + "\" rx=\"" + n(h / 24) + "\" fill=\"#ffffff\"/>";
        // The products come before the divisions because these are integers: 600 * 5 / 16 is 187,
        // while 5 / 16 taken first would be 0. This bar starts at 187 and is 225 wide, which
        // centres it on 300 within a unit.
        svg += "<rect x=\"" + n(w * 5 / 16) + "\" y=\"" + n(h * 78 / 100) + "\" width=\"" +
               n(w * 3 / 8) + "\" height=\"" + n(h / 16) + "\" rx=\"" + n(h / 32) +
               "\" fill=\"#ffffff\" fill-opacity=\"0.7\"/>";
        return svg + "</svg>";
    }
    // The banner puts the round mark on the left and the two bars on the right: at 800 x 400 the
    // circle sits at (200, 200) with radius 100, and both bars start at x = 400.
    svg += "<circle cx=\"" + n(w / 4) + "\" cy=\"" + n(h / 2) + "\" r=\"" + n(h / 4) +
           "\" fill=\"#ffffff\"/>";
    svg += "<rect x=\"" + n(w / 2) + "\" y=\"" + n(h / 3) + "\" width=\"" + n(w / 3) +
           "\" height=\"" + n(h / 10) + "\" rx=\"" + n(h / 20) + "\" fill=\"#ffffff\"/>";
    svg += "<rect x=\"" + n(w / 2) + "\" y=\"" + n(h / 2) + "\" width=\"" + n(w / 4) +
           "\" height=\"" + n(h / 14) + "\" rx=\"" + n(h / 28) +
           "\" fill=\"#ffffff\" fill-opacity=\"0.7\"/>";
    return svg + "</svg>";
}

// Makes text fit for HTML content or a double-quoted attribute; single quotes pass unchanged. It
// reads the input once, so the ampersands it adds are not escaped again: "<a&b>" becomes
// "&lt;a&amp;b&gt;".
static std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Holds what the handlers and the public methods share. The options and the port are set by the
// constructor and Start before the listening thread exists, which is why handlers read them
// without the mutex.
struct Server::Impl {
    Options options;
    // Null until Start creates it, as a plain or an SSL server; Stop checks for that.
    std::unique_ptr<httplib::Server> http;
    std::thread thread;
    // 0 until Start has bound a port, -1 when binding failed.
    int port = 0;
    // Atomic because the trickle and oversize providers read it without the mutex. Stop still sets
    // it under the mutex, for the sake of the waits on stallEnds.
    std::atomic<bool> stopping{false};
    // Set only when Start made the certificate itself, so files named by the caller are not
    // deleted.
    std::filesystem::path generatedFolder; // removed at the end

    mutable std::mutex mutex;
    // Stalled and delayed requests wait on this; Stop is what signals it.
    std::condition_variable stallEnds;
    // The Find methods return pointers into this vector, and AddAccount can reallocate it. Such a
    // pointer is good only while the mutex is held.
    std::vector<Account> accounts;
    // The value stored under a token's text in both maps below. It names its account by zid, not
    // by pointer, so it stays good when the vector of accounts grows.
    struct Token {
        std::string zid;
        Clock::time_point expires;
        std::string accessToken; // refresh tokens: the access token they renew
    };
    // Expired entries stay in the maps and are refused by comparing times. Refresh can thus give a
    // stored access token a new end after it has run out.
    std::map<std::string, Token> accessTokens, refreshTokens;
    std::set<std::string> registered;                     // zids with the game registered
    std::map<std::string, std::set<std::string>> awarded; // zid -> badge tags
    // Gains an entry for each request that is refused for its key or reaches a handler wrapped by
    // Serve, in order of arrival.
    std::vector<Received> received;
    Misbehaviour mode = Misbehaviour::None;
    // How many more requests misbehave: a positive count runs down, 0 means none, and a negative
    // count never runs out.
    int modeCount = 0;
    int modeStatus = 500;
    // Must equal the whole request path, and empty means every path. delayPath below is compared
    // as a prefix instead.
    std::string modePath;
    int delayMs = 0;
    std::string delayPath;

    // --- plumbing ---
    void Record(const std::string& kind, const httplib::Request& req) {
        // Without a telemetry file nothing goes to disk. The list behind Requests is filled by
        // Serve either way.
        if (options.telemetryFile.empty())
            return;
        // The request body is stored as one string, even when it is JSON itself, so a reader must
        // parse the line first and then its "body".
        json line = {
            {"kind", kind}, {"path", req.path}, {"body", req.body}, {"at", IsoTime(Clock::now())}};
        std::string error;
        std::lock_guard lock(mutex); // lines from two requests never interleave
        // Bytes that are not valid UTF-8 are replaced, since dump would otherwise throw on them. A
        // failed write is only reported on stderr, and the client still gets its answer.
        if (!WritePrivateFile(options.telemetryFile,
                              line.dump(-1, ' ', false, json::error_handler_t::replace) + '\n',
                              true, error))
            std::fprintf(stderr, "weekwise-standin: %s\n", error.c_str());
    }

    // The key a path needs; none for the public pictures and pages (geocoding carries its key
    // in the query).
    const std::string* KeyFor(const std::string& path) const {
        // Matches by prefix, so "/prod/devices" also covers the events path of each device. Null
        // means that the path is open to everyone; a new route that needs a key must be covered
        // here to be refused before its body is read.
        if (path.starts_with("/zentrants/"))
            return &options.platformKey;
        if (path.starts_with("/prod/devices"))
            return &options.telemetryKey;
        return nullptr;
    }

    // The platform's errors travel as a "code" inside a 200 answer, hence the default status.
    // Invalid UTF-8 is replaced and not thrown on, because some answers repeat text sent by the
    // client.
    static void Answer(httplib::Response& res, const json& body, int status = 200) {
        res.status = status;
        res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace),
                        "application/json");
    }

    // Decides and counts under one lock, so two requests at once cannot both take the last turn.
    // With a count of 2, two matching requests misbehave and the third is served normally. The
    // status is written only when a mode is returned.
    Misbehaviour TakeMode(const std::string& path, int& status) {
        std::lock_guard lock(mutex);
        if (mode == Misbehaviour::None || modeCount == 0)
            return Misbehaviour::None;
        // Tested before the count goes down, so requests to other paths do not use up a turn.
        if (!modePath.empty() && path != modePath)
            return Misbehaviour::None;
        if (modeCount > 0)
            --modeCount;
        status = modeStatus;
        return mode;
    }

    // Answers true when the request was handled by misbehaving.
    bool Misbehave(const httplib::Request& req, httplib::Response& res) {
        int status = 500;
        switch (TakeMode(req.path, status)) {
        case Misbehaviour::None:
            return false;
        case Misbehaviour::Stall: {
            std::unique_lock lock(mutex);
            // The wait gives up the mutex, so other requests go on, but this one keeps its worker
            // thread. It ends only when Stop is called, and then gets a 503.
            stallEnds.wait(lock, [this] { return stopping.load(); });
            Answer(res, {{"message", "stopped"}}, 503);
            return true;
        }
        case Misbehaviour::Trickle:
            // Sends 64 bytes, one every 200 ms, about 12.8 seconds in all. A client whose read
            // timeout starts again with each byte sits through the whole time; only a limit on the
            // total time cuts it short.
            res.set_chunked_content_provider(
                "application/json", [this](size_t offset, httplib::DataSink& sink) {
                    if (stopping || offset >= 64) {
                        sink.done();
                        return !stopping;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    // One opening brace and then spaces: the JSON object is never closed, so even
                    // a client that waits to the end cannot parse it.
                    sink.write(offset == 0 ? "{" : " ", 1);
                    return true;
                });
            return true;
        case Misbehaviour::Oversize:
            res.set_chunked_content_provider("application/json",
                                             [this](size_t offset, httplib::DataSink& sink) {
                                                 // Sends 32 chunks of 64 KiB, 2 MiB in all. A chunked
                                                 // answer states no length beforehand, so the client
                                                 // has to count what it receives to enforce a limit.
                                                 static const std::string chunk(64 * 1024, ' ');
                                                 if (stopping || offset >= 2 * 1024 * 1024) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 // Passing on the result of write ends the sending
                                                 // when the client has hung up.
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
            return true;
        case Misbehaviour::GarbageJson:
            res.status = 200;
            // The status is 200 and the code is that of a successful login, but the text breaks
            // off inside "data". Only the client's JSON parser can notice.
            res.set_content("{\"code\": 10500, \"data\": {", "application/json");
            return true;
        case Misbehaviour::ServerError:
            Answer(res, {{"message", "Internal server error"}}, 500);
            return true;
        case Misbehaviour::Status:
            Answer(res, {{"message", "Refused"}}, status);
            return true;
        case Misbehaviour::Drop:
            // The response is left untouched, as no answer can be delivered. The request is in the
            // received list already, so a test can still see that it arrived.
            DropConnection(req);
            return true;
        }
        return false;
    }

    // On a wrong key it writes the 403 itself, and the caller just returns. The pre-routing
    // handler has made the same check with the same key before the body was read.
    bool KeyOk(const httplib::Request& req, httplib::Response& res, const std::string& key) {
        if (SameText(req.get_header_value("x-api-key"), key))
            return true;
        Answer(res, {{"message", "Forbidden"}}, 403);
        return false;
    }

    // --- accounts and tokens (the mutex is held) ---
    Account* FindAccount(const std::string& email) {
        // Compares exactly, including case. If an email was added twice, the first account wins.
        for (auto& a : accounts)
            if (a.email == email)
                return &a;
        return nullptr;
    }
    Account* FindByZid(const std::string& zid) {
        for (auto& a : accounts)
            if (a.zid == zid)
                return &a;
        return nullptr;
    }
    // An unknown token, an expired one and one whose account cannot be found all give null, so
    // callers answer them alike.
    Account* ByAccessToken(const std::string& token) {
        auto it = accessTokens.find(token);
        if (it == accessTokens.end() || it->second.expires < Clock::now())
            return nullptr;
        return FindByZid(it->second.zid);
    }
    // Each login adds a new pair and leaves earlier ones alone, so several sessions of one account
    // can live side by side. The refresh entry remembers the access token issued with it, which
    // Refresh compares.
    json Issue(const Account& account) {
        const auto now = Clock::now();
        const auto access = RandomHex(24), refresh = RandomHex(24);
        const auto accessEnds = now + std::chrono::seconds(options.accessTokenSeconds);
        const auto refreshEnds = now + std::chrono::seconds(options.refreshTokenSeconds);
        accessTokens[access] = {account.zid, accessEnds, {}};
        refreshTokens[refresh] = {account.zid, refreshEnds, access};
        return {{"accessToken", access},
                {"expireDate", IsoTime(accessEnds)},
                {"refreshToken", refresh},
                {"refreshTokenExpireDate", IsoTime(refreshEnds)}};
    }

    // --- the platform ---
    void Login(const json& body, httplib::Response& res) {
        const auto email = Text(body, "email"), password = Text(body, "password");
        if (email.empty() || password.empty())
            return Answer(res, {{"code", 10501}, {"message", "Missing required arguments"}});
        // Held to the end, through the password hashing too, because the account pointer is only
        // good under the lock. Logins therefore run one at a time.
        std::lock_guard lock(mutex);
        Account* account = FindAccount(email);
        if (!account)
            return Answer(res, {{"code", 10503}, {"message", "Invalid email address"}});
        // Hashes with the salt and count stored in the account and compares hex text with hex
        // text, so a loaded passwordHash must be in lowercase.
        if (!SameText(Pbkdf2(password, account->salt, account->iterations), account->passwordHash))
            return Answer(res, {{"code", 10504}, {"message", "Invalid password"}});
        Answer(res, {{"code", 10500}, {"message", "Log in Successful"}, {"data", Issue(*account)}});
    }

    void Profile(const json& body, httplib::Response& res) {
        const auto token = Text(body, "accessToken");
        if (token.empty())
            return Answer(res, {{"code", 10601}, {"message", "Missing required arguments"}});
        std::lock_guard lock(mutex);
        Account* a = ByAccessToken(token);
        if (!a)
            return Answer(res, {{"code", 10603}, {"message", "Invalid access token"}});
        // Picks the fields one by one, so the salt and password hash stay out of the answer.
        Answer(res, {{"code", 10600},
                     {"message", "Get profile successful"},
                     {"data",
                      {{"email", a->email},
                       {"firstName", a->firstName},
                       {"lastName", a->lastName},
                       {"zipCode", a->zipCode},
                       {"zid", a->zid}}}});
    }

    void Register(const json& body, httplib::Response& res) {
        const auto token = Text(body, "accessToken"), game = Text(body, "game");
        if (token.empty() || game.empty())
            return Answer(res, {{"code", 10701}, {"message", "Missing required arguments"}});
        std::lock_guard lock(mutex);
        Account* a = ByAccessToken(token);
        if (!a)
            return Answer(res, {{"code", 10703}, {"message", "Invalid access token"}});
        if (game != GameId)
            return Answer(res, {{"code", 10704}, {"message", "Game not found"}});
        // insert tests and adds in one step: its second value is false when the zid was there
        // already, and then nothing changes. Registrations live in memory and are gone with the
        // Server object.
        if (!registered.insert(a->zid).second)
            return Answer(res, {{"code", 10705}, {"message", "Game already registered"}});
        Answer(res, {{"code", 10700}, {"message", "Register game successful"}});
    }

    void Event(const httplib::Request& req, const json& body, httplib::Response& res) {
        const auto token = Text(body, "accessToken"), game = Text(body, "game");
        auto events = body.find("events");
        // Only an absent "events" counts as missing here; one of the wrong type gets its own code
        // below. An empty array is accepted and answered with empty data.
        if (token.empty() || game.empty() || events == body.end())
            return Answer(res, {{"code", 10801}, {"message", "Missing required arguments"}});
        if (!events->is_array())
            return Answer(res, {{"code", 10807}, {"message", "Invalid game events"}});
        std::lock_guard lock(mutex);
        Account* a = ByAccessToken(token);
        if (!a)
            return Answer(res, {{"code", 10804}, {"message", "Invalid access token"}});
        if (game != GameId)
            return Answer(res, {{"code", 10802}, {"message", "Invalid arguments"}});
        if (!registered.count(a->zid))
            return Answer(res, {{"code", 10805}, {"message", "Game not registered"}});
        // Made an array at once, so an answer without new badges carries [] and not null.
        json data = json::array();
        bool badgeEvent = false;
        for (const auto& e : *events) {
            // The contains tests must come first: on a const json, operator[] with a missing key
            // is undefined behaviour.
            if (!e.is_object() || !e.contains("event") || !e["event"].is_string() ||
                !e.contains("data") || !e["data"].is_object())
                return Answer(res, {{"code", 10807}, {"message", "Invalid game events"}});
            for (const auto& badge : Badges) {
                if (e["event"] != std::string(badge.tag) + "Change")
                    continue;
                badgeEvent = true;
                // For "gemFlareChange" this is "gemFlareCompleted", which must be the boolean
                // true; 1 or "true" award nothing.
                auto done = e["data"].find(std::string(badge.tag) + "Completed");
                if (done == e["data"].end() || !done->is_boolean() || !done->get<bool>())
                    continue;
                // Each badge goes to an account once. A repeated event still succeeds but no
                // longer lists the badge. operator[] creates the account's empty set on first use.
                if (!awarded[a->zid].insert(badge.tag).second)
                    continue;
                data.push_back({{"badge",
                                 {{"title", badge.title},
                                  {"description", badge.description},
                                  {"image", BaseUrl() + "/badges/" + badge.tag + ".svg"},
                                  {"title_sp", badge.titleSp},
                                  {"description_sp", badge.descriptionSp}}}});
            }
        }
        if (!badgeEvent)
            Record("event", req);
        Answer(res, {{"code", 10800}, {"message", "Event send successful"}, {"data", data}});
    }

    void Refresh(const json& body, httplib::Response& res) {
        const auto access = Text(body, "accessToken"), refresh = Text(body, "refreshToken");
        if (access.empty() || refresh.empty())
            return Answer(res, {{"code", 10901}, {"message", "Missing required arguments"}});
        std::lock_guard lock(mutex);
        // Only the refresh token's time is checked. An access token that has run out can still be
        // renewed, which is the usual reason for the call.
        auto it = refreshTokens.find(refresh);
        if (it == refreshTokens.end() || it->second.expires < Clock::now())
            return Answer(res, {{"code", 10904}, {"message", "Invalid refresh token"}});
        // A refresh token renews only the access token it was issued with; one from another login
        // is refused even for the same account.
        if (it->second.accessToken != access)
            return Answer(res, {{"code", 10903}, {"message", "Ivalid access token"}});
        // The client goes on with the access token it holds, so that very token is renewed.
        const auto ends = Clock::now() + std::chrono::seconds(options.accessTokenSeconds);
        // Overwrites the entry with a new end, counted from now. The refresh token keeps its own
        // end, so renewing does not stretch a session beyond it.
        accessTokens[access] = {it->second.zid, ends, {}};
        Answer(res, {{"code", 10900},
                     {"message", "Token refresh successful"},
                     {"data", {{"accessToken", access}, {"expireDate", IsoTime(ends)}}}});
    }

    void Certificate(const httplib::Request& req, const json& body, httplib::Response& res) {
        // All four must be non-empty strings, but their values are not checked: no token is
        // needed, and "gameID" is not compared with GameId. No mail is sent either; the request is
        // only recorded.
        for (const char* name : {"email", "firstName", "zid", "gameID"})
            if (Text(body, name).empty())
                return Answer(res, {{"code", 12201}, {"message", "Missing required arguments"}});
        Record("certificateEmail", req);
        Answer(res, {{"code", 12200}, {"message", "Certificate email sent"}});
    }

    void Ad(const json& body, httplib::Response& res) {
        const auto adid = Text(body, "adid"), zip = Text(body, "zip");
        if (adid.empty() || Text(body, "game").empty())
            return Answer(res, {{"code", 12301}, {"message", "Missing required arguments"}});
        const auto& none = options.placesWithoutContent;
        // Places listed in the options have no sponsor, which lets the client's handling of that
        // answer be tried.
        if (std::find(none.begin(), none.end(), adid) != none.end())
            return Answer(res, {{"code", 12302}, {"message", "No sponsored content for this place"}});
        // A missing zip and "-1" both mean no region. A zip of "12345" leads to
        // "/sponsors/12345/banner.svg", and its digits choose the picture's colour.
        const std::string region = zip.empty() || zip == "-1" ? "everywhere" : zip;
        Answer(res, {{"code", 12300},
                     {"message", "Get ad successful"},
                     {"data",
                      {{"adid", adid},
                       {"Text", "Local offers for " + region},
                       {"SponsorURL", BaseUrl() + "/sponsors/" + region},
                       {"URL", BaseUrl() + "/sponsors/" + region + "/banner.svg"},
                       {"URL2", BaseUrl() + "/sponsors/" + region + "/poster.svg"}}}});
    }

    // --- the geocoding service, answering in the documented reverse-geocoding form ---
    void Geocode(const httplib::Request& req, httplib::Response& res) {
        // The key comes in the query here, so the pre-routing check lets the path through and this
        // is where it is tested. Errors are reported in "status" while the HTTP status stays 200.
        if (!SameText(req.get_param_value("key"), options.geocodingKey))
            return Answer(res, {{"status", "REQUEST_DENIED"},
                                {"error_message", "The provided API key is invalid."},
                                {"results", json::array()}});
        const auto latlng = req.get_param_value("latlng");
        const auto comma = latlng.find(',');
        double lat = 0, lng = 0;
        try {
            // Without this test "40.5" would pass as both numbers: npos + 1 wraps to 0, so the
            // second substr would return the whole text again. stod throws for text that is not a
            // number, and the catch below answers all these cases alike.
            if (comma == std::string::npos)
                throw std::invalid_argument("latlng");
            lat = std::stod(latlng.substr(0, comma));
            lng = std::stod(latlng.substr(comma + 1));
        } catch (const std::exception&) {
            return Answer(res, {{"status", "INVALID_REQUEST"}, {"results", json::array()}});
        }
        // The point 0,0 is set aside to stand for a place without an address.
        if (lat == 0 && lng == 0)
            return Answer(res, {{"status", "ZERO_RESULTS"}, {"results", json::array()}});
        // Makes a repeatable zip code from the position: 40.5,-74.25 gives 4050 * 31 + 7425 =
        // 132975, and the remainder is 32975. The sign is dropped, and points in the same
        // hundredth of a degree share a code. The remainder has at most five digits, so it fits
        // the buffer, and %05ld pads 42 to "00042".
        const long code = (std::labs(static_cast<long>(lat * 100)) * 31 +
                           std::labs(static_cast<long>(lng * 100))) %
                          100000;
        char zip[8];
        std::snprintf(zip, sizeof zip, "%05ld", code);
        auto component = [](const std::string& name, std::initializer_list<const char*> types) {
            return json{{"long_name", name}, {"short_name", name}, {"types", types}};
        };
        json result = {
            {"address_components",
             {component("1", {"street_number"}), component("Main Street", {"route"}),
              component("Weektown", {"locality", "political"}), component(zip, {"postal_code"}),
              component("United States", {"country", "political"})}},
            {"formatted_address", std::string("1 Main Street, Weektown ") + zip + ", USA"},
            {"geometry",
             {{"location", {{"lat", lat}, {"lng", lng}}}, {"location_type", "ROOFTOP"}}},
            {"place_id", "standin-" + std::string(zip)},
            {"types", {"street_address"}}};
        Answer(res, {{"results", {result}}, {"status", "OK"}});
    }

    // Uses the numeric address, one of the two names the generated certificate is made for. The
    // port is 0 until Start has bound one.
    std::string BaseUrl() const {
        return std::string(options.https ? "https" : "http") +
               "://127.0.0.1:" + std::to_string(port);
    }

    // --- routing ---
    // Every handler records what came and misbehaves when told to before it answers.
    httplib::Server::Handler Serve(httplib::Server::Handler handler) {
        // The handler is captured by copy because this function outlives the call to Serve.
        return [this, handler](const httplib::Request& req, httplib::Response& res) {
            {
                // Noted before any delay or misbehaviour, so stalled and dropped requests are
                // listed too. The block ends the lock early because the steps below take the same
                // mutex again. The path has no query; the target keeps it as sent.
                std::lock_guard lock(mutex);
                Received entry{req.method,
                               req.path,
                               req.body,
                               req.get_header_value("x-api-key"),
                               req.target,
                               {req.headers.begin(), req.headers.end()}};
                received.push_back(std::move(entry));
            }
            int delay = 0;
            {
                std::lock_guard lock(mutex);
                // A prefix test: "/zentrants" delays all platform calls, and an empty delayPath
                // matches every path.
                if (req.path.rfind(delayPath, 0) == 0)
                    delay = delayMs;
            }
            if (delay > 0) {
                std::unique_lock lock(mutex);
                // A wait and not a sleep, so Stop can cut it short. It gives up the mutex
                // meanwhile, and the request then goes on to its answer.
                stallEnds.wait_for(lock, std::chrono::milliseconds(delay),
                                   [this] { return stopping.load(); });
            }
            // A request that misbehaves does not reach its handler, so no token is issued and no
            // game registered by it.
            if (!Misbehave(req, res))
                handler(req, res);
        };
    }

    void Install() {
        auto& s = *http;
        // A stalled or delayed request holds its thread, so the pool is large enough for others to
        // be served meanwhile. httplib takes ownership of the pool.
        s.new_task_queue = [] { return new httplib::ThreadPool(32); };
        // An idle connection that is kept open also holds a thread, for two seconds at most.
        s.set_keep_alive_timeout(2);
        s.set_payload_max_length(MaxBodyBytes);
        // The key is checked before the body is read: a request without it costs no memory.
        // Its unread body would be taken for the next request, so the connection ends.
        s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            const std::string* key = KeyFor(req.path);
            const std::string given = req.get_header_value("x-api-key");
            // A request refused here skips Serve: it is neither delayed nor does it use up a turn
            // of misbehaviour.
            if (!key || SameText(given, *key))
                return httplib::Server::HandlerResponse::Unhandled;
            {
                // Refused requests are listed too, with an empty body because it has not been read
                // yet.
                std::lock_guard lock(mutex);
                received.push_back(
                    {req.method, req.path, "", given, req.target, {req.headers.begin(), req.headers.end()}});
            }
            Answer(res, {{"message", "Forbidden"}}, 403);
            res.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        });
        // Wraps the handlers that need only the parsed body: key check, parsing and the test for
        // an object happen here, so those handlers can count on an object. Event and Certificate
        // also take the request itself and are therefore wired up separately below.
        auto platform = [this](void (Impl::*handler)(const json&, httplib::Response&)) {
            return Serve([this, handler](const httplib::Request& req, httplib::Response& res) {
                if (!KeyOk(req, res, options.platformKey))
                    return;
                auto body = engine::ParseJson(req.body, "A request body");
                if (!body.is_object())
                    return Answer(res, {{"message", "Could not parse request body"}}, 400);
                (this->*handler)(body, res);
            });
        };
        s.Post("/zentrants/login", platform(&Impl::Login));
        s.Post("/zentrants/getprofile", platform(&Impl::Profile));
        s.Post("/zentrants/registergame", platform(&Impl::Register));
        s.Post("/zentrants/refreshtoken", platform(&Impl::Refresh));
        s.Post("/zentrants/getad", platform(&Impl::Ad));
        s.Post("/zentrants/event",
               Serve([this](const httplib::Request& req, httplib::Response& res) {
                   if (!KeyOk(req, res, options.platformKey))
                       return;
                   auto body = engine::ParseJson(req.body, "A request body");
                   if (!body.is_object())
                       return Answer(res, {{"message", "Could not parse request body"}}, 400);
                   Event(req, body, res);
               }));
        s.Post("/zentrants/sendcertificateemail",
               Serve([this](const httplib::Request& req, httplib::Response& res) {
                   if (!KeyOk(req, res, options.platformKey))
                       return;
                   auto body = engine::ParseJson(req.body, "A request body");
                   if (!body.is_object())
                       return Answer(res, {{"message", "Could not parse request body"}}, 400);
                   Certificate(req, body, res);
               }));
        s.Post("/prod/devices", Serve([this](const httplib::Request& req, httplib::Response& res) {
                   if (!KeyOk(req, res, options.telemetryKey))
                       return;
                   auto body = engine::ParseJson(req.body, "A request body");
                   // Only the presence of the two fields is tested, with exact case; their values
                   // may be of any type.
                   if (!body.is_object() || !body.contains("Game") || !body.contains("DeviceId"))
                       return Answer(res, {{"message", "Invalid device"}}, 400);
                   Record("device", req);
                   Answer(res, {{"message", "Device registered"}});
               }));
        s.Post(R"(/prod/devices/([^/]+)/([^/]+)/events)",
               Serve([this](const httplib::Request& req, httplib::Response& res) {
                   if (!KeyOk(req, res, options.telemetryKey))
                       return;
                   // Only checks that the text is valid JSON, without building it. Any value
                   // passes, including an array or a number.
                   if (!json::accept(req.body))
                       return Answer(res, {{"message", "Invalid event"}}, 400);
                   Record("telemetry", req);
                   Answer(res, {{"message", "Event recorded"}});
               }));
        s.Get("/maps/api/geocode/json",
              Serve([this](const httplib::Request& req, httplib::Response& res) {
                  Geocode(req, res);
              }));
        // A chain of N redirects to this server, for the client's redirect rules.
        s.Get(R"(/redirect/(\d+))",
              Serve([this](const httplib::Request& req, httplib::Response& res) {
                  // "/redirect/3" leads to 2, then 1, then 0, which answers "arrived": three
                  // redirects in all.
                  const int left = std::stoi(req.matches[1]);
                  if (left <= 0)
                      return Answer(res, {{"message", "arrived"}});
                  res.set_redirect(BaseUrl() + "/redirect/" + std::to_string(left - 1));
              }));
        // A redirect with the status of the path to the address in "to", for the client's rule
        // that a redirect may not leave the host it was sent to.
        const auto bounce = Serve([](const httplib::Request& req, httplib::Response& res) {
            // The route's pattern admits only 301, 302, 303, 307 and 308, so the number is a
            // redirect status.
            res.set_redirect(req.get_param_value("to"), std::stoi(req.matches[1]));
        });
        s.Get(R"(/bounce/(30[12378]))", bounce);
        // Offered for POST as well, because 307 and 308 tell the client to repeat the request with
        // the same method and body.
        s.Post(R"(/bounce/(30[12378]))", bounce);
        // Badge medals and sponsors' pictures and pages, drawn here so a person trying the game
        // sees real pictures; public, like the pictures of the real services.
        s.Get(R"(/badges/([A-Za-z]+)\.svg)",
              Serve([](const httplib::Request& req, httplib::Response& res) {
                  res.set_content(MedalSvg(req.matches[1]), "image/svg+xml");
              }));
        // Must be installed before the page route below. httplib takes the first pattern that
        // matches, and the page pattern also matches "/sponsors/12345/banner.svg"; in the other
        // order the pictures would come back as HTML.
        s.Get(R"(/sponsors/([A-Za-z0-9-]+)/(banner|poster)\.svg)",
              Serve([](const httplib::Request& req, httplib::Response& res) {
                  res.set_content(SponsorSvg(req.matches[1], req.matches[2] == "poster"),
                                  "image/svg+xml");
              }));
        s.Get(R"(/(sponsors|site)(/.*)?)",
              Serve([](const httplib::Request& req, httplib::Response& res) {
                  // httplib hands over the path already percent-decoded, so "%3C" arrives as "<"
                  // and has to be escaped before it goes into the page.
                  res.set_content("<!doctype html><title>weekwise-standin</title><h1>" +
                                      Escaped(req.path) + "</h1><p>A page of the local stand-in.</p>",
                                  "text/html");
              }));
        // Pictures are public files: the client fetches them without a key.
        s.Get(R"(/badges/([A-Za-z]+)\.png)",
              Serve([](const httplib::Request&, httplib::Response& res) {
                  // The size is passed because the picture contains zero bytes; read as a C string
                  // it would end at the first one.
                  res.set_content(std::string(reinterpret_cast<const char*>(Png), sizeof Png),
                                  "image/png");
              }));
        s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            // httplib also calls this for error statuses set by the handlers. The test keeps their
            // JSON and fills in only answers without a body, such as those for unknown paths.
            if (res.body.empty())
                Answer(res, {{"message", "Not Found"}}, res.status);
        });
    }

    // Runs in Start before the listening thread exists, so it adds accounts without the lock.
    // Having no file is not an error: the server then knows only the accounts given to AddAccount.
    bool LoadAccounts(std::string& error) {
        if (options.accountsFile.empty())
            return true;
        std::ifstream in(options.accountsFile);
        if (!in) {
            error = "cannot read " + options.accountsFile.string();
            return false;
        }
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        auto file = engine::ParseJson(text, options.accountsFile.string());
        if (!file.is_object() || !file.contains("accounts") || !file["accounts"].is_array()) {
            error = options.accountsFile.string() + ": expected {\"accounts\": [...]}";
            return false;
        }
        for (const auto& a : file["accounts"]) {
            Account account;
            account.email = Text(a, "email");
            account.firstName = Text(a, "firstName");
            account.lastName = Text(a, "lastName");
            account.zipCode = Text(a, "zipCode");
            account.zid = Text(a, "zid");
            account.salt = Text(a, "salt");
            account.passwordHash = Text(a, "passwordHash");
            // The default of 0 makes a missing count fail the test below.
            account.iterations = a.value("iterations", 0);
            // Names and zip code may be missing; what login and tokens depend on may not.
            if (account.email.empty() || account.zid.empty() || account.salt.empty() ||
                account.passwordHash.empty() || account.iterations <= 0) {
                error = options.accountsFile.string() +
                        ": every account needs email, zid, salt, iterations and passwordHash";
                return false;
            }
            accounts.push_back(std::move(account));
        }
        return true;
    }
};

Server::Server(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    auto& o = impl_->options;
    // An empty key must not remain: a request without the x-api-key header reads as an empty key
    // and would match it. The generated keys can be read through Config or GameConfigText.
    if (o.platformKey.empty())
        o.platformKey = RandomKey(40);
    if (o.telemetryKey.empty())
        o.telemetryKey = RandomKey(40);
    if (o.geocodingKey.empty())
        o.geocodingKey = RandomKey(39);
}

Server::~Server() {
    // Ends the server thread before the certificate files it was started with are removed.
    Stop();
    if (!impl_->generatedFolder.empty()) {
        std::error_code ec;
        // The error code form is used because an exception must not leave a destructor.
        std::filesystem::remove_all(impl_->generatedFolder, ec);
    }
}

// Each failure returns false with a reason in error. What was set up by then stays in place, and
// the destructor clears it away.
bool Server::Start(std::string& error) {
    auto& impl = *impl_;
    if (!impl.LoadAccounts(error))
        return false;
    if (impl.options.https) {
        auto& o = impl.options;
        // If either file is missing both are made, because a certificate and its key must belong
        // together; a single file given by the caller is not used.
        if (o.certFile.empty() || o.keyFile.empty()) {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "weekwise-standin-XXXXXX").string();
            // mkdtemp writes the final name over the six X characters, so it needs a writable
            // string. The folder it makes is open to its owner only.
            char* folder = mkdtemp(pattern.data());
            if (!folder) {
                error = "cannot make a folder for the certificate";
                return false;
            }
            // Remembered before the certificate is made, so that the destructor removes the folder
            // even if that fails.
            impl.generatedFolder = folder;
            o.certFile = std::filesystem::path(folder) / "standin-cert.pem";
            o.keyFile = std::filesystem::path(folder) / "standin-key.pem";
            if (!GenerateCertificate(o.certFile, o.keyFile, error))
                return false;
        }
        impl.http = std::make_unique<httplib::SSLServer>(o.certFile.c_str(), o.keyFile.c_str());
    } else {
        impl.http = std::make_unique<httplib::Server>();
    }
    if (!impl.http->is_valid()) {
        error = "cannot set up the server (certificate?)";
        return false;
    }
    impl.Install();
    // With port 0 the system picks a free port and the call returns it. Both branches leave -1 on
    // failure, so one test covers them. Binding before the thread starts means that the port is
    // known when Start returns.
    if (impl.options.port == 0)
        impl.port = impl.http->bind_to_any_port("127.0.0.1");
    else
        impl.port =
            impl.http->bind_to_port("127.0.0.1", impl.options.port) ? impl.options.port : -1;
    if (impl.port <= 0) {
        error = "cannot listen on 127.0.0.1";
        return false;
    }
    impl.thread = std::thread([&impl] { impl.http->listen_after_bind(); });
    // Waits until the listener really runs. httplib ignores a stop call made before that, so a
    // Stop right after Start would otherwise join a thread that never ends.
    while (!impl.http->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// May be called twice or without Start: then there is no server or no thread to join, and the
// steps are skipped. The destructor calls it as well.
void Server::Stop() {
    auto& impl = *impl_;
    {
        std::lock_guard lock(impl.mutex);
        // Set under the mutex so that no wake-up is lost: a request that has just seen false but
        // is not yet asleep would otherwise miss the notification and wait forever.
        impl.stopping = true;
    }
    // Has to come before the join: the listener finishes only after its workers do, and stalled
    // ones wait for this signal.
    impl.stallEnds.notify_all();
    if (impl.http)
        impl.http->stop();
    if (impl.thread.joinable())
        impl.thread.join();
}

int Server::Port() const {
    return impl_->port;
}
std::string Server::BaseUrl() const {
    return impl_->BaseUrl();
}

// The profile site and the games page lie under "/site", which answers every page below it.
std::string Server::GameConfigText() const {
    // Call it after Start, when the port and any generated certificate are known. The three
    // services share one address, and the text contains their keys in the clear.
    const auto& o = impl_->options;
    const std::string base = BaseUrl();
    json config = {{"platformUrl", base},
                   {"platformApiKey", o.platformKey},
                   {"telemetryUrl", base},
                   {"telemetryApiKey", o.telemetryKey},
                   {"geocodingUrl", base},
                   {"geocodingApiKey", o.geocodingKey},
                   {"profileSiteUrl", base + "/site"},
                   {"gamesPageUrl", base + "/site/games"}};
    if (o.https)
        config["caFile"] = CertificateFile().string();
    return config.dump(2) + "\n";
}

bool WritePrivateFile(const std::filesystem::path& file, const std::string& text, bool append,
                      std::string& error) {
    // O_NOFOLLOW makes the call fail if the last part of the path is a symbolic link. Depending on
    // append, an existing file is kept and extended or emptied at once.
    const int fd = ::open(file.c_str(),
                          O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (append ? O_APPEND : O_TRUNC),
                          0600);
    if (fd < 0) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    // The mode given to open counts only when the file is created, so a file that was there
    // already is narrowed to its owner here, before anything is written.
    bool ok = ::fchmod(fd, 0600) == 0;
    for (std::size_t done = 0; ok && done < text.size();) {
        // write may take only part of the text: after 10 of 30 bytes, the next round sends the
        // remaining 20. A call interrupted by a signal is repeated from the same place. Empty text
        // skips the loop and leaves just the file.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    // close stands first so that it runs even after a failed write; the other way round, a false
    // ok would skip it and leak the descriptor.
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
    return ok;
}
// Empty for plain HTTP. If the certificate is generated, its path is known only after Start.
std::filesystem::path Server::CertificateFile() const {
    return impl_->options.https ? impl_->options.certFile : std::filesystem::path();
}
// Shows the options in use, including generated keys and certificate paths. The reference is good
// as long as the Server lives.
const Options& Server::Config() const {
    return impl_->options;
}

void Server::AddAccount(const std::string& email, const std::string& password,
                        const std::string& firstName, const std::string& lastName,
                        const std::string& zipCode, const std::string& zid) {
    // The slow hashing is done before the lock is taken, so adding an account to a running server
    // does not hold up its requests.
    Account account = HashedAccount(email, password);
    account.firstName = firstName;
    account.lastName = lastName;
    account.zipCode = zipCode;
    account.zid = zid;
    std::lock_guard lock(impl_->mutex);
    impl_->accounts.push_back(std::move(account));
}

// Replaces the earlier setting as a whole, under one lock, so no request sees a mix of old and
// new. A count of 1 affects only the next matching request, a negative one lasts until the next
// call, and the status matters only for Misbehaviour::Status.
void Server::SetMisbehaviour(Misbehaviour mode, int count, int status, std::string onlyPath) {
    std::lock_guard lock(impl_->mutex);
    impl_->modePath = std::move(onlyPath);
    impl_->mode = mode;
    impl_->modeCount = count;
    impl_->modeStatus = status;
}

// Applies to requests that have not yet read the delay; those already waiting keep theirs. Zero
// turns delays off.
void Server::DelayAnswers(int milliseconds, std::string onlyPath) {
    std::lock_guard lock(impl_->mutex);
    impl_->delayMs = milliseconds;
    impl_->delayPath = std::move(onlyPath);
}

// With false, a client can still get on by refreshing; with true, it has to log in again.
void Server::ExpireTokens(bool refreshTokensToo) {
    std::lock_guard lock(impl_->mutex);
    // One second back, because a token counts as expired only when its end lies before the present
    // moment; an end equal to now could still pass.
    const auto past = Clock::now() - std::chrono::seconds(1);
    for (auto& [token, info] : impl_->accessTokens)
        info.expires = past;
    if (refreshTokensToo)
        for (auto& [token, info] : impl_->refreshTokens)
            info.expires = past;
}

// Returns a copy made under the lock, so the caller's list does not change while requests keep
// coming. RequestCount gives the number without copying bodies and headers.
std::vector<Server::Received> Server::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

std::size_t Server::RequestCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received.size();
}

} // namespace weekwise::standin
