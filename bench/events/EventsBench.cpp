// The scheduler's cost per frame with 200 offers, 50 scheduled events and 100 calls in play,
// averaged over ten frames (one full check). Goal: under 20 microseconds per frame.
//
// Nothing becomes due, so every frame of the run does the same work: each check evaluates
// every offer's day, every event's times and every call's two conditions. The empty frame is
// the engine alone, to subtract.
//
// The lists are filled the way a place fills them (the scheduler's own fill, once a top bar
// stands); a list left empty measures nothing, so the run fails instead.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/content/ContentHooks.h"
#include "game/content/Evaluate.h"
#include "game/context/GameContext.h"
#include "game/events/EventFacades.h"
#include "game/events/StandardEvents.h"
#include "game/world/TheWorld.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace weekwise;
using content::MakeExpr;

constexpr int kOffers = 200;
constexpr int kEvents = 50;
constexpr int kCalls = 100;
constexpr int kFramesPerCheck = 10;

bool failed = false;

void Fail(benchmark::State& state, const std::string& why) {
    std::fprintf(stderr, "bench_events: %s\n", why.c_str());
    failed = true;
    state.SkipWithError(why.c_str());
}

std::string Sizes(const events::StandardEvents& scheduler) {
    return std::to_string(scheduler.Offers().size()) + " offers, " +
           std::to_string(scheduler.ScheduledEvents().size()) + " events, " +
           std::to_string(scheduler.Calls().size()) + " calls";
}

void Give(events::StandardEvents& scheduler) {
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
    // The fill waits for a place's top bar; this is the game's own answer once it stands.
    events::EventFacades::Current().TopBarExists = [] { return true; };
    auto& scheduler = engine.CreateObject("Standard Events").AddComponent<events::StandardEvents>();
    Give(scheduler);
    scheduler.BuildEvents();
    // Sunday 1 PM: nothing is due, so the lists stay as they are.
    engine.RunFrames(kFramesPerCheck);
    if (scheduler.Offers().size() != kOffers || scheduler.ScheduledEvents().size() != kEvents ||
        scheduler.Calls().size() != kCalls) {
        Fail(state, "the fill left " + Sizes(scheduler) + " (wanted " + std::to_string(kOffers) +
                        ", " + std::to_string(kEvents) + ", " + std::to_string(kCalls) + ")");
        return;
    }
    for (auto _ : state)
        engine.RunFrames(kFramesPerCheck);
    if (scheduler.Offers().size() != kOffers || !scheduler.ActiveEvents().empty() ||
        scheduler.Calls().size() != kCalls)
        Fail(state, "something became due: " + Sizes(scheduler));
    state.counters["per_frame"] =
        benchmark::Counter(kFramesPerCheck, benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}
BENCHMARK(BM_SchedulerFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
