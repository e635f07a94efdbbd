#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace weekwise::platform {

// One gameplay record: flat JSON members in the order they were added; a name already present
// keeps its first value. Saved records go to the telemetry sender with "GameTime" added.
class SkillEvent {
public:
    void AddString(const std::string& name, const std::string& value);
    void AddNumber(const std::string& name, int number);
    void AddNumber(const std::string& name, float number);
    void AddFlag(const std::string& name, bool value);
    // Adds "GameTime" (the engine's time since start) and queues the record; an empty record
    // is dropped.
    void Save();
    // {"Name":value,...} with no blanks; nothing when there are no members.
    std::vector<std::uint8_t> GetBytes() const;

    // A float as a JSON number: up to seven significant digits, a point as decimal separator.
    static std::string FormatNumber(float number);

private:
    void Add(const std::string& name, std::string json);
    std::vector<std::pair<std::string, std::string>> _things;
};

} // namespace weekwise::platform
