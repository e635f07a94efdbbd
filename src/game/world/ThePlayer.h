#pragma once

#include "game/world/Stats.h"

#include <map>

namespace weekwise::world {

// The player's state, kept in the game context: the six statistics (made with their types and
// value 0), keyed by type, the two groups and the two end-of-week marks.
struct PlayerState {
    PlayerState();

    std::map<StatType, StatsPtr> stats;
    CombinedStat professionalismStats;
    CombinedStat wellBeingStats;
    bool initialized = false;
    bool _wasFired = false;
    bool _wentToConcert = false;

    void RebuildGroups();
};

// The static facade over the player's statistics of the current game context.
class ThePlayer {
public:
    static PlayerState& State();

    static Stats& SelectStat(StatType type);
    static StatsPtr SelectStatPtr(StatType type);
    static std::int32_t GetStat(StatType type);
    // Clamped to 0..1000.
    static void SetStat(StatType type, std::int32_t value);
    // Records the change on that statistic (the value is not changed).
    static void AddToStat(StatType type, const StatChangeData& data);
    static std::vector<StatChangeData> GetStatDetails(StatType type);

    static Stats& employability() { return SelectStat(StatType::Employability); }
    static Stats& appearance() { return SelectStat(StatType::Appearance); }
    static Stats& punctuality() { return SelectStat(StatType::Punctuality); }
    static Stats& social() { return SelectStat(StatType::Social); }
    static Stats& comfort() { return SelectStat(StatType::Comfort); }
    static Stats& health() { return SelectStat(StatType::Health); }
    static CombinedStat& professionalismStats() { return State().professionalismStats; }
    static CombinedStat& wellBeingStats() { return State().wellBeingStats; }
    static const std::map<StatType, StatsPtr>& stats() { return State().stats; }
    static bool initialized() { return State().initialized; }

    static bool Fired() { return State()._wasFired; }
    static void SetFired(bool value) { State()._wasFired = value; }
    static bool Concert() { return State()._wentToConcert; }
    static void SetConcert(bool value) { State()._wentToConcert = value; }

    // Every value to 0; changes, descriptions and marks stay.
    static void Reset();
    // The start-up step: marks cleared, both groups remade from the current objects.
    static void Initialize();
    // Loaded objects replace those of their types (the rest stay), then the groups are remade.
    // The marks and `initialized` are not touched.
    static void LoadSave(const std::map<StatType, StatsPtr>& savedStats);
};

} // namespace weekwise::world
