// One text, every way the game uses it: each result type, the setter and the debug dump, in a
// world that holds a few states of every kind so that lookups find something.

#include "engine/core/Log.h"
#include "game/context/GameContext.h"
#include "game/expr/ActiveTriggers.h"
#include "game/expr/Expression.h"
#include "game/world/ThePlayer.h"
#include "game/world/TheWorld.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace weekwise;
using world::TheWorld;

GameContext& Context() {
    // One context for the whole run; its temporary data folder goes at exit.
    static ScopedGameContext context;
    static const bool ready = [] {
        engine::Log::SetStandardError(false);
        TheWorld::initialize();
        expr::ActiveTriggers::Hooks().GetAllAvailableTriggers = [] {
            return std::vector<std::string>{"Shift", "Call"};
        };
        return true;
    }();
    (void)ready;
    return context.Context();
}

void ResetWorld() {
    auto& states = TheWorld::States();
    states.clear();
    states["Coffee"] = 3;
    states["Printed"] = true;
    states["Fired"] = false;
    states["LastTravelMode"] = world::TravelType::Bus;
    states["AlarmClock.SetTime"] = world::ClockTime(360);
    states["Big"] = 2147483647;
    states["Small"] = -2147483647 - 1;
    TheWorld::SetLocation(world::Locations::Kitchen);
    TheWorld::SetCarLocation(world::Locations::Bedroom);
    world::ThePlayer::SetStat(world::StatType::Health, 500);
}

template <class F> void Try(F&& evaluate) {
    try {
        evaluate();
    } catch (const expr::EvaluationError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Context();
    ResetWorld();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const expr::Expression e(text);
    Try([&] { (void)e.GetText(); });
    Try([&] { (void)e.GetBool(); });
    Try([&] { (void)e.GetInt(); });
    Try([&] { (void)e.GetSpan(); });
    Try([&] { (void)e.GetTime(); });
    Try([&] { (void)e.GetMoney(); });
    Try([&] { (void)e.SetValueFlag(); });
    (void)e.Test();
    return 0;
}
