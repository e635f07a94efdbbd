#include "engine/storage/Settings.h"

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonInput.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

namespace weekwise::engine {

namespace {

// Numbers beyond the kinds' ranges stop at their ends: a counter of 2^40 reads as the largest
// whole number, not as whatever its low bits make.
int SaturatedInt(const nlohmann::json& number) {
    constexpr auto lo = std::numeric_limits<int>::min();
    constexpr auto hi = std::numeric_limits<int>::max();
    // Unsigned numbers are compared as 64-bit unsigned first: 2^63 taken as a signed number would
    // turn negative and stop at the lowest int instead of the highest.
    if (number.is_number_unsigned())
        return static_cast<int>(std::min<std::uint64_t>(number.get<std::uint64_t>(), hi));
    return static_cast<int>(std::clamp<std::int64_t>(number.get<std::int64_t>(), lo, hi));
}

float SaturatedFloat(const nlohmann::json& number) {
    constexpr double hi = std::numeric_limits<float>::max();
    // The clamp comes before the cast because converting a double beyond float's range is
    // undefined; 1e300 becomes the largest float.
    return static_cast<float>(std::clamp(number.get<double>(), -hi, hi));
}

} // namespace

namespace {

// Takes each entry that has exactly one member of a known kind and skips the others, so one bad
// entry does not cost the rest. {"int": 3.5} is skipped, and the result is then false.
bool TakeEntries(const nlohmann::json& json,
                 std::map<std::string, Settings::Value, std::less<>>& values_) {
    bool clean = true;
    for (const auto& [key, entry] : json.items()) {
        if (entry.is_object() && entry.size() == 1) {
            if (auto i = entry.find("int"); i != entry.end() && i->is_number_integer()) {
                values_[key] = SaturatedInt(*i);
                continue;
            }
            // Whole numbers pass here too: {"float": 2} is stored as the float 2.0.
            if (auto f = entry.find("float"); f != entry.end() && f->is_number()) {
                values_[key] = SaturatedFloat(*f);
                continue;
            }
            if (auto t = entry.find("text"); t != entry.end() && t->is_string()) {
                values_[key] = t->get<std::string>();
                continue;
            }
        }
        clean = false;
    }
    return clean;
}

} // namespace

// On disk: {"key": {"int": 3}, "other": {"text": "x"}, ...}. The kind is kept explicitly so a
// float of 2.0 reads back as a float and not as a whole number.
bool Settings::Open(std::filesystem::path file) {
    file_ = std::move(file);
    values_.clear();
    ReadResult read = ReadBoundedFile(file_, FileCap::Settings);
    if (read.status == ReadStatus::Missing)
        return true;
    std::string damage = read.error;
    if (read) {
        const auto json = ParseJson(read.bytes, file_.filename().string());
        if (json.is_discarded() || !json.is_object())
            damage = file_.filename().string() + " is damaged";
        else if (!TakeEntries(json, values_))
            damage = file_.filename().string() + " holds entries of unknown shape";
    }
    if (damage.empty())
        return true;
    KeepDamaged(damage);
    return false;
}

// The damaged file is kept beside the new one, so nothing the player had is lost without a
// trace; then what could be read is written as the settings. Each damage gets a copy of its own
// ("<file>.damaged", then ".damaged.2" ...) up to DamagedCopies; past that the last one is
// replaced, since the first copies are the likeliest to hold the player's own settings.
void Settings::KeepDamaged(const std::string& damage) {
    std::filesystem::path kept;
    std::error_code ec;
    for (int n = 1; n <= DamagedCopies; ++n) {
        kept = file_;
        kept += n == 1 ? std::string(".damaged") : ".damaged." + std::to_string(n);
        if (!std::filesystem::exists(std::filesystem::symlink_status(kept, ec)))
            break;
    }
    std::filesystem::rename(file_, kept, ec);
    if (ec) {
        Log::Warning(damage + "; it could not be kept aside (" + ec.message() +
                     "); starting with the settings that could be read");
    } else {
        Log::Warning(damage + "; it was kept as " + kept.string() +
                     " and the settings start from what could be read");
    }
    Write();
}

bool Settings::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Settings::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        Save();
    }
}

void Settings::DeleteAll() {
    values_.clear();
    Save();
}

std::optional<Settings::Value> Settings::Get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

// Kinds are not converted: after SetFloat("x", 2), GetInt("x", 7) gives 7. The other typed getters
// follow the same rule.
int Settings::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    if (auto* i = std::get_if<int>(&it->second))
        return *i;
    return fallback;
}

float Settings::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    if (auto* f = std::get_if<float>(&it->second))
        return *f;
    return fallback;
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::string(fallback);
    if (auto* s = std::get_if<std::string>(&it->second))
        return *s;
    return std::string(fallback);
}

void Settings::SetInt(std::string_view key, int value) {
    Set(ValidUtf8(key), value);
}
void Settings::SetFloat(std::string_view key, float value) {
    Set(ValidUtf8(key), value);
}
// The file is JSON, which holds only UTF-8: stored as it will read back.
void Settings::SetString(std::string_view key, std::string_view value) {
    Set(ValidUtf8(key), ValidUtf8(value));
}

void Settings::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    // An unchanged value costs no disk write. Variants compare their kind first, so storing int 2
    // over float 2.0 still counts as a change.
    if (it != values_.end() && it->second == value)
        return;
    if (it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
    Save();
}

Settings::Batch::~Batch() {
    // The count drops before Save is called, otherwise Save would see a live batch and only set
    // the mark again. With two nested batches the inner end takes 2 to 1 and writes nothing; the
    // outer end reaches 0 and writes if anything was marked.
    if (--settings_.batches_ == 0 && settings_.unsaved_)
        settings_.Save();
}

void Settings::Save() {
    if (batches_ > 0) {
        unsaved_ = true;
        return;
    }
    unsaved_ = false;
    Write();
}

void Settings::Write() const {
    if (file_.empty())
        return;
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (auto* i = std::get_if<int>(&value))
            json[key] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&value))
            json[key] = {{"float", *f}};
        else
            json[key] = {{"text", std::get<std::string>(value)}};
    }
    // Replace, never throw: a setter is called from button handlers deep in a frame.
    const std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    if (auto result = WriteFileAtomic(file_, text + "\n", 0600); !result)
        Log::Error("Settings were not saved: " + result.error);
}

} // namespace weekwise::engine
