#pragma once

#include "game/context/GameContext.h"
#include "game/expr/ActiveTriggers.h"
#include "game/expr/Expression.h"
#include "game/world/ThePlayer.h"
#include "game/world/TheWorld.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace weekwise::expr::testing {

using world::ClockTime;
using world::Locations;
using world::StateValue;
using world::StatType;
using world::TheWorld;
using world::TravelType;

// Minute of the week (Sunday 00:00 = 0) for a day and a time of day.
constexpr std::int32_t At(world::DayEnum day, std::int32_t hour, std::int32_t minute = 0) {
    return static_cast<std::int32_t>(day) * 1440 + hour * 60 + minute;
}

// The world a case runs against. Unset parts keep a new game's values.
struct WorldSetup {
    std::optional<std::int32_t> now; // minute of the week
    Locations place = Locations::Bedroom;
    Locations car = Locations::Bedroom;
    std::vector<std::pair<std::string, StateValue>> states;
    std::vector<std::pair<StatType, std::int32_t>> stats;
    std::vector<std::string> triggers;

    void Apply() const {
        TheWorld::initialize();
        if (now)
            TheWorld::SetNow(ClockTime(*now));
        TheWorld::SetLocation(place);
        TheWorld::SetCarLocation(car);
        for (const auto& [name, value] : states)
            TheWorld::SetState(name, value);
        for (const auto& [type, value] : stats)
            world::ThePlayer::SetStat(type, value);
        std::vector<std::string> active = triggers;
        ActiveTriggers::Hooks().GetAllAvailableTriggers = [active] { return active; };
    }
};

// One evaluation shown as a line: "text: ...", "none", "bool: true", "int: 12", "span: 90",
// "time: 480" (minute of the week), "money: 5", or "failure: ..." for a raised failure.
inline std::string Show(const Expression& e, ResultType type) {
    try {
        switch (type) {
        case ResultType::Text: {
            const Text text = e.GetText();
            return text ? "text: " + *text : "none";
        }
        case ResultType::TruthValue:
            return e.GetBool() ? "bool: true" : "bool: false";
        case ResultType::WholeNumber:
            return "int: " + std::to_string(e.GetInt());
        case ResultType::Span:
            return "span: " + std::to_string(e.GetSpan().TotalMinutes());
        case ResultType::Time:
            return "time: " + std::to_string(e.GetTime().GetTotalMinutes());
        case ResultType::Money: {
            const float amount = e.GetMoney().TotalTransaction();
            const auto whole = static_cast<std::int64_t>(amount);
            return "money: " + (static_cast<float>(whole) == amount ? std::to_string(whole)
                                                                    : std::to_string(amount));
        }
        }
    } catch (const EvaluationError& failure) {
        return std::string("failure: ") + failure.what();
    }
    return "?";
}

// A row of a table: the text, the type asked for, the world, and the line expected. An expected
// line "failure" matches any failure.
struct Case {
    std::string text;
    ResultType type;
    WorldSetup setup;
    std::string expected;
};

inline std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << "\"" << c.text << "\" as " << ToString(c.type);
}

inline void ExpectCase(const Case& c) {
    ScopedGameContext context;
    c.setup.Apply();
    const Expression e(c.text);
    const std::string shown = Show(e, c.type);
    if (c.expected == "failure")
        EXPECT_EQ(shown.rfind("failure: ", 0), 0u) << c << " gave " << shown;
    else
        EXPECT_EQ(shown, c.expected) << c;
}

constexpr ResultType AsText = ResultType::Text;
constexpr ResultType AsBool = ResultType::TruthValue;
constexpr ResultType AsInt = ResultType::WholeNumber;
constexpr ResultType AsSpan = ResultType::Span;
constexpr ResultType AsTime = ResultType::Time;
constexpr ResultType AsMoney = ResultType::Money;

} // namespace weekwise::expr::testing
