#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace weekwise::engine {

// The protected store for sign-in secrets: one file readable only by the user (mode 0600)
// inside a folder only the user can enter (mode 0700), "credentials/" in the data folder.
// Every value read or written is registered with Log::Redact first, so a secret that passes
// through here can never reach the log. Writes are crash-safe, like every file of the game.
class CredentialStore {
public:
    CredentialStore() = default; // in memory only, until Open
    // Reads the store if it exists and tightens the folder and file modes if they are looser.
    // A damaged file is reported as a warning and the store starts empty. A folder or file that
    // is a link, is not what it should be or belongs to another user is refused: a warning, an
    // empty store, and nothing is ever written there (Refused()).
    bool Open(const std::filesystem::path& dataFolder);

    bool Has(std::string_view key) const;
    // The value, or empty when missing.
    std::string Get(std::string_view key) const;
    void Set(std::string_view key, std::string_view value);
    void Remove(std::string_view key);

    const std::filesystem::path& File() const { return file_; }
    bool Refused() const { return refused_; }

private:
    bool Refuse(const std::filesystem::path& path, const std::string& why);
    void Save() const;

    std::filesystem::path file_;
    bool refused_ = false;
    std::map<std::string, std::string, std::less<>> values_;
};

} // namespace weekwise::engine
