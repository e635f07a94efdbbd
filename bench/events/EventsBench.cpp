// The scheduler's cost per frame with 200 offers, 50 scheduled events and 100 calls in play,
// averaged over ten frames (one full check). Goal: under 20 microseconds per frame.
//
// Nothing becomes due, so every frame of the run does the same work: each check evaluates
// every offer's day, every event's times and every call's two conditions. The empty frame is
// the engine alone, to subtract.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/content/ContentHooks.h"
#include "game/content/Evaluate.h"
#include "game/context/GameContext.h"
#include "game/events/StandardEvents.h"
#include "game/world/TheWorld.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using namespace weekwise;
using content::MakeExpr;

constexpr int kOffers = 200;
constexpr int kEvents = 50;
constexpr int kCalls = 100;
constexpr int kFramesPerCheck = 10;

void Fill(events::StandardEvents& scheduler) {
    for (int i = 0; i < kOffers; ++i) {
        auto offer = std::make_shared<content::PreActionScheduleEvent>();
        // Half are for today but later, so both of their conditions are evaluated.
        offer->DayOfWeek = MakeExpr(i % 2 ? "days[Sun]" : "days[Mon,Tue]");
        offer->TriggerTime = MakeExpr(i % 2 ? "time[11:00:pm]" : "time[3:00:pm]");
        scheduler.initialPreActionScheduleEvents.push_back(offer);
    }
    for (int i = 0; i < kEvents; ++i) {
        auto e = std::make_shared<content::ScheduledEvent>();
        e->CalendarName = "Shift " + std::to_string(i);
        e->TriggerName = "DidShift" + std::to_string(i);
        e->ActionAvailableName = "CanShift" + std::to_string(i);
        for (auto day : {world::DayEnum::Mon, world::DayEnum::Wed, world::DayEnum::Sun}) {
            auto d = std::make_shared<content::ScheduleDay>();
            d->day = day;
            // Sunday's occurrence is in the morning: today, but over.
            d->startTime = MakeExpr(day == world::DayEnum::Sun ? "time[8:00:am]" : "time[9:00:am]");
            d->endTime = MakeExpr(day == world::DayEnum::Sun ? "time[9:00:am]" : "time[5:00:pm]");
            e->scheduledDays->push_back(d);
        }
        scheduler.initialScheduledEvents.push_back(e);
    }
    for (int i = 0; i < kCalls; ++i) {
        auto call = std::make_shared<content::PhoneCallData>();
        call->Predicate = MakeExpr("not[Fired]");
        call->DayExpression = MakeExpr("days[Fri,Sat]");
        scheduler.initialCalls.push_back(call);
    }
}

void BM_EmptyFrame(benchmark::State& state) {
    engine::Log::SetStandardError(false);
    ScopedGameContext context;
    world::TheWorld::initialize();
    auto& engine = context->Engine();
    for (auto _ : state)
        engine.RunFrames(kFramesPerCheck);
    state.counters["per_frame"] =
        benchmark::Counter(kFramesPerCheck, benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_SchedulerFrame(benchmark::State& state) {
    engine::Log::SetStandardError(false);
    ScopedGameContext context;
    world::TheWorld::initialize();
    auto& engine = context->Engine();
    auto& scheduler = engine.CreateObject("Standard Events").AddComponent<events::StandardEvents>();
    Fill(scheduler);
    scheduler.BuildEvents();
    // Sunday 1 PM: nothing is due, so the lists stay as they are.
    engine.RunFrames(kFramesPerCheck);
    if (scheduler.Offers().size() != kOffers || scheduler.ScheduledEvents().size() != kEvents ||
        scheduler.Calls().size() != kCalls)
        state.SkipWithError("the lists changed while warming up");
    for (auto _ : state)
        engine.RunFrames(kFramesPerCheck);
    if (scheduler.Offers().size() != kOffers || !scheduler.ActiveEvents().empty() ||
        scheduler.Calls().size() != kCalls)
        state.SkipWithError("something became due");
    state.counters["per_frame"] =
        benchmark::Counter(kFramesPerCheck, benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}
BENCHMARK(BM_SchedulerFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
