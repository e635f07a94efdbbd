/*
 * Holds the player's statistics in the current game context and reaches single ones through one
 * lookup. The map and the two groups share the same Stats objects, so a value changed through
 * either shows in both; whenever an object in the map is replaced, the groups must be rebuilt.
 */
#include "game/world/ThePlayer.h"

#include "game/context/GameContext.h"

namespace weekwise::world {

PlayerState::PlayerState() {
    for (int i = 0; i < StatTypeCount; ++i) {
        const auto type = static_cast<StatType>(i);
        stats.emplace(type, std::make_shared<Stats>(type));
    }
    // Comes after the loop because RebuildGroups uses at(), which throws for a type not yet in the
    // map.
    RebuildGroups();
}

void PlayerState::RebuildGroups() {
    professionalismStats =
        CombinedStat({stats.at(StatType::Employability), stats.at(StatType::Appearance),
                      stats.at(StatType::Punctuality)});
    wellBeingStats = CombinedStat(
        {stats.at(StatType::Social), stats.at(StatType::Comfort), stats.at(StatType::Health)});
}

PlayerState& ThePlayer::State() {
    return GameContext::Current().Get<PlayerState>();
}

// An unknown type answers with Employability, so callers such as SetStat would then change that
// statistic.
StatsPtr ThePlayer::SelectStatPtr(StatType type) {
    auto& stats = State().stats;
    auto it = stats.find(type);
    // Only the six types exist; anything else is a caller's fault.
    return it != stats.end() ? it->second : stats.at(StatType::Employability);
}

Stats& ThePlayer::SelectStat(StatType type) {
    return *SelectStatPtr(type);
}

std::int32_t ThePlayer::GetStat(StatType type) {
    return SelectStat(type).Stat();
}

void ThePlayer::SetStat(StatType type, std::int32_t value) {
    SelectStat(type).SetStat(value);
}

void ThePlayer::AddToStat(StatType type, const StatChangeData& data) {
    SelectStat(type).AddStatChange(data);
}

std::vector<StatChangeData> ThePlayer::GetStatDetails(StatType type) {
    return SelectStat(type).GetStatDetails();
}

void ThePlayer::Reset() {
    for (auto& [type, stat] : State().stats)
        stat->SetStat(0);
}

void ThePlayer::Initialize() {
    auto& state = State();
    state._wasFired = false;
    state._wentToConcert = false;
    state.RebuildGroups();
    state.initialized = true;
}

void ThePlayer::LoadSave(const std::map<StatType, StatsPtr>& savedStats) {
    auto& state = State();
    for (const auto& [type, loaded] : savedStats) {
        // A save without an object for a type keeps the current one.
        if (loaded && state.stats.count(type))
            state.stats[type] = loaded;
    }
    // The groups hold their own pointers; without this they would keep averaging the objects just
    // replaced.
    state.RebuildGroups();
}

} // namespace weekwise::world
