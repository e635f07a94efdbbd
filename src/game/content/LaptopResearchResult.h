#pragma once

#include "game/content/Record.h"
#include "game/world/Stats.h"

#include <string>
#include <vector>

namespace weekwise::content {

// One thing the laptop's web search can turn up: its text, what it does to the statistics, and
// the changes shown as a teaser when the player finds it again.
class LaptopResearchResult : public Record {
public:
    static constexpr std::string_view KindName = "LaptopResearchResult";
    std::string_view Kind() const override { return KindName; }
    void Describe(FieldVisitor& v) override;

    std::string Text;
    std::vector<world::StatChangeData> statsEffected;
    std::vector<world::StatChangeData> statsEffectedTeaser;
};

} // namespace weekwise::content
