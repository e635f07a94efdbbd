#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace weekwise::world {

// The six statistics; content names them by these exact names.
enum class StatType : std::int32_t {
    Employability = 0,
    Appearance = 1,
    Punctuality = 2,
    Social = 3,
    Comfort = 4,
    Health = 5,
};
inline constexpr int StatTypeCount = 6;

// Professionalism: Employability, Appearance, Punctuality. WellBeing: Social, Comfort, Health.
enum class PrimaryStat : std::int32_t { Professionalism = 0, WellBeing = 1 };

std::string_view ToString(StatType type);
std::string_view ToString(PrimaryStat type);
std::optional<StatType> ParseStatType(std::string_view name);
std::optional<PrimaryStat> ParsePrimaryStat(std::string_view name);

// One change of a statistic, in points on the 0..1000 scale (negative for a loss).
struct StatChangeData {
    StatType Type = StatType::Employability;
    std::int32_t Amount = 0;
    friend bool operator==(const StatChangeData&, const StatChangeData&) = default;
};

// One line of a change listing.
struct DisplayDetails {
    std::int32_t Amount = 0;
    std::string Icon;
    std::string Description;
};

// One statistic: a value within 0..1000, the advice text of the star level last read, and the
// recorded changes keyed by 100000 / amount (so losses come first, smallest first, then gains,
// largest first, then zero changes). Shared: the player, its groups and saves hold the same one.
class Stats {
public:
    using ChangeMap = std::map<float, StatChangeData>;

    explicit Stats(StatType t) : _type(t) {}

    StatType Type() const { return _type; }
    std::int32_t Stat() const { return _stat; }
    // Clamped to 0..1000.
    void SetStat(std::int32_t value);
    float StatPercentage() const { return ConvertToPercentage(_stat); }
    static float ConvertToPercentage(std::int32_t value) {
        return static_cast<float>(value) / 1000.0f;
    }

    // The star level 0..3 (thresholds 330, 660, 990). Reading it sets Description to the level's
    // advice, and reading the top star fills the statistic to 1000.
    std::int32_t StatStars();

    const std::string& Description() const { return _description; }
    const std::string& Icon() const { return _icon; }
    bool Hidden() const { return _hidden; }
    std::int32_t Stars() const { return _stars; }

    // Records a change without touching the value; only the first change of each amount stays.
    void AddStatChange(const StatChangeData& data);
    // The recorded changes in ascending key order.
    std::vector<StatChangeData> GetStatDetails() const;
    static float ChangeKey(std::int32_t amount);

    // The advice texts of a statistic for star levels 0..3.
    static const std::array<std::string_view, 4>& Details(StatType type);

    // Every field, for save files (in their documented order: type, stat, description, icon,
    // hidden, changes, stars).
    const ChangeMap& StatChanges() const { return _statChanges; }
    ChangeMap& StatChanges() { return _statChanges; }
    void SetDescription(std::string text) { _description = std::move(text); }
    void SetIcon(std::string icon) { _icon = std::move(icon); }
    void SetHidden(bool hidden) { _hidden = hidden; }
    void SetStars(std::int32_t stars) { _stars = stars; }

private:
    StatType _type;
    std::int32_t _stat = 0;
    std::string _description;
    std::string _icon;
    bool _hidden = false;
    ChangeMap _statChanges;
    std::int32_t _stars = 0;
};

using StatsPtr = std::shared_ptr<Stats>;

// A group of statistics in the order they were added.
class CombinedStat {
public:
    CombinedStat() = default;
    explicit CombinedStat(std::vector<StatsPtr> combinedStats) : stats(std::move(combinedStats)) {}

    void AddToStats(StatsPtr stat) { stats.push_back(std::move(stat)); }
    const std::vector<StatsPtr>& MakeUpStats() const { return stats; }

    // Mean value, integer division; 0 without members.
    std::int32_t Stat() const;
    // Mean of the members' StatPercentage; 0 without members.
    float Percentage() const;
    // The members' star levels (read in order, with their effects) averaged and rounded down.
    std::int32_t Stars() const;
    // Each member's recorded changes in key order, described by the statistic of each change's
    // type as the player holds it.
    std::vector<DisplayDetails> GetDetails() const;

private:
    std::vector<StatsPtr> stats;
};

} // namespace weekwise::world
