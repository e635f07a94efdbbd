#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace weekwise::engine {

// The key-value store of stored settings (settings.json in the data folder): whole numbers,
// floats and texts. Every change is written through at once, crash-safely. A damaged file (not
// JSON, entries of unknown shape, too large, not a regular file) is kept aside as
// "<file>.damaged" (a later one as "<file>.damaged.2" and so on, DamagedCopies at most),
// reported as a warning, and the store starts from what could be read; it is never a crash.
//
// Never put a secret here: sign-in tokens belong in the credential store.
class Settings {
public:
    using Value = std::variant<int, float, std::string>;
    static constexpr int DamagedCopies = 5;

    Settings() = default; // in memory only, until Open
    // Reads the file if it exists. Returns false (with a warning logged) if it was damaged.
    // Whole numbers and floats beyond their ranges read as the ends of the ranges.
    bool Open(std::filesystem::path file);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    std::optional<Value> Get(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    const std::filesystem::path& File() const { return file_; }

    // While a batch lives, changes are kept and written once when the last batch ends: a
    // start-up that stores ten values syncs the file once, not ten times.
    class Batch {
    public:
        explicit Batch(Settings& settings) : settings_(settings) { ++settings_.batches_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Settings& settings_;
    };

private:
    void KeepDamaged(const std::string& damage);
    void Set(std::string_view key, Value value);
    void Save();
    void Write() const;

    std::filesystem::path file_;
    int batches_ = 0;
    bool unsaved_ = false;
    std::map<std::string, Value, std::less<>> values_;
};

} // namespace weekwise::engine
