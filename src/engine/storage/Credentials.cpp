#include "engine/storage/Credentials.h"

#include "engine/core/Log.h"
#include "engine/storage/Files.h"

#include <nlohmann/json.hpp>
#include <system_error>

namespace weekwise::engine {

namespace {
constexpr auto OwnerOnlyFolder = std::filesystem::perms::owner_all;
constexpr auto OwnerOnlyFile =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

void Tighten(const std::filesystem::path& path, std::filesystem::perms wanted) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
        return;
    if ((status.permissions() & std::filesystem::perms::all) != wanted)
        std::filesystem::permissions(path, wanted, std::filesystem::perm_options::replace, ec);
}
} // namespace

bool CredentialStore::Open(const std::filesystem::path& dataFolder) {
    values_.clear();
    const auto folder = dataFolder / "credentials";
    file_ = folder / "tokens.json";
    if (auto made = EnsureFolder(folder, 0700); !made) {
        Log::Warning("Credential store unavailable: " + made.error);
        return false;
    }
    Tighten(folder, OwnerOnlyFolder);
    Tighten(file_, OwnerOnlyFile);
    auto bytes = ReadFile(file_);
    if (!bytes)
        return true;
    auto parsed = nlohmann::json::parse(*bytes, nullptr, false);
    if (!parsed.is_object()) {
        Log::Warning("Credential store damaged; starting empty");
        return false;
    }
    for (const auto& [key, value] : parsed.items()) {
        if (!value.is_string())
            continue;
        Log::Redact(value.get<std::string>());
        values_[key] = value.get<std::string>();
    }
    return true;
}

bool CredentialStore::Has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::string CredentialStore::Get(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

void CredentialStore::Set(std::string_view key, std::string_view value) {
    Log::Redact(std::string(value));
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value)
        return;
    values_[std::string(key)] = std::string(value);
    Save();
}

void CredentialStore::Remove(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end())
        return;
    values_.erase(it);
    Save();
}

void CredentialStore::Save() const {
    if (file_.empty())
        return;
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : values_)
        out[key] = value;
    const auto text = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (auto written = WriteFileAtomic(file_, text, 0600); !written)
        Log::Warning("Cannot write the credential store: " + written.error);
}

} // namespace weekwise::engine
