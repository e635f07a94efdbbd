#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace weekwise::standin {

// How the stand-in misbehaves, for tests of the client's failure handling.
enum class Misbehaviour {
    None,
    Stall,       // never answer (until the server stops)
    Trickle,     // answer one byte every 200 ms
    Oversize,    // a 2 MiB answer, streamed without a length
    GarbageJson, // status 200 with a body that is not JSON
    ServerError, // status 500
    Status,      // the status set with SetMisbehaviour's `status`
    Drop,        // close the connection without a byte of answer
};

bool ParseMisbehaviour(const std::string& name, Misbehaviour& out);

// The largest request body taken; a larger one is answered 413 and never kept. The game's
// requests are a few hundred bytes.
inline constexpr std::size_t MaxBodyBytes = 1024 * 1024;

// Writes, or appends to, a file only its owner may read or write (mode 0600, also when it was
// there before with another mode): the files the stand-in writes hold keys and tokens.
bool WritePrivateFile(const std::filesystem::path& file, const std::string& text, bool append,
                      std::string& error);

struct Options {
    int port = 0; // 0: any free port
    bool https = false;
    std::filesystem::path certFile, keyFile; // HTTPS: given, or generated when empty
    std::filesystem::path accountsFile;      // JSON accounts, passwords hashed
    std::filesystem::path telemetryFile;     // telemetry and data events, one JSON line each
    std::string platformKey, telemetryKey, geocodingKey; // random when empty
    int accessTokenSeconds = 3600;
    int refreshTokenSeconds = 30 * 24 * 3600;
    // Places with no campaign: asked for one of these, the service says it has no content
    // (code 12302), as the real one does for a place nobody sponsors.
    std::vector<std::string> placesWithoutContent = {"FullScreenAd_A"};
};

struct Account {
    std::string email, firstName, lastName, zipCode, zid;
    std::string salt, passwordHash; // PBKDF2-HMAC-SHA256, hex
    int iterations = 0;
};

// Salted PBKDF2-HMAC-SHA256 of a password, for the accounts file.
Account HashedAccount(std::string email, const std::string& password);

// The stand-in service, serving on 127.0.0.1 only. Start() returns once it accepts
// connections; Stop() (or destruction) ends it, releasing stalled answers first.
class Server {
public:
    explicit Server(Options options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool Start(std::string& error);
    void Stop();

    int Port() const;
    // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT".
    std::string BaseUrl() const;
    // The certificate the HTTPS server presents (a client's CA file); empty for HTTP.
    std::filesystem::path CertificateFile() const;
    const Options& Config() const;
    // The game's online.json for this stand-in: its services, its keys, and pages it serves.
    std::string GameConfigText() const;

    void AddAccount(const std::string& email, const std::string& password,
                    const std::string& firstName, const std::string& lastName,
                    const std::string& zipCode, const std::string& zid);
    // Misbehave for the next `count` requests (every request when negative), or only for
    // requests to `onlyPath` when it is given.
    void SetMisbehaviour(Misbehaviour mode, int count = -1, int status = 500,
                         std::string onlyPath = {});
    // Answers requests whose path starts with `pathPrefix` (every request when it is empty)
    // that much later, until set again; 0 answers at once.
    void DelayAnswers(int milliseconds, std::string pathPrefix = {});
    // Makes every token issued so far expired (access tokens only, or refresh tokens too).
    void ExpireTokens(bool refreshTokensToo);

    // What was received, for tests: one entry per request in arrival order.
    struct Received {
        std::string method, path, body, apiKey;
        std::string target; // the path with its query, as sent
        std::vector<std::pair<std::string, std::string>> headers;
    };
    std::vector<Received> Requests() const;
    std::size_t RequestCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace weekwise::standin
