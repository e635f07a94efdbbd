// Evaluation speed of the expression language against Lua 5.4, in one binary, over the same
// world. Each case evaluates one parsed expression (parsing happened before the timed loop) and
// its Lua twin, a precompiled chunk whose C functions read the same world the functions of the
// language read. Heap allocations are counted per evaluation: ours through a replaced operator
// new, Lua's through its allocator.

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

// Debian's lua5.4-c++ is built as C++: its headers are included without extern "C".
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/context/GameContext.h"
#include "game/expr/Expression.h"
#include "game/world/ThePlayer.h"
#include "game/world/TheWorld.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

// --- counting heap allocations ---

namespace {
// Atomic because operator new can be called from several threads. Relaxed order is enough, since
// the number is only a count and guards no other data.
std::atomic<long> g_allocations{0};
}

// Replaces the global operator for the whole program, so allocations of the engine and the
// benchmark library count as well. The benchmarks therefore use differences between two readings,
// never the total. Over-aligned allocations go through another operator and are not counted.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // A request for zero bytes must still give a non-null pointer, which malloc(0) does not
    // promise, so one byte is asked for.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Passes through the scalar form, so an array counts once.
void* operator new[](std::size_t size) {
    return operator new(size);
}
// The four delete forms must stay with free, because the memory comes from malloc above.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace weekwise;
using world::TheWorld;

// --- the world both sides read: Monday 9:00 AM in the kitchen, three coffees ---

GameContext& Context() {
    // One context for the whole run; its temporary data folder goes at exit.
    static ScopedGameContext context;
    // The initializer of a local static runs once, so the world is set up on the first call and
    // later calls only return the context.
    static const bool ready = [] {
        engine::Log::SetStandardError(false);
        TheWorld::initialize();
        // 1 * 1440 + 9 * 60 = 1980 minutes: one whole day, then nine hours.
        TheWorld::SetNow(world::ClockTime(1 * 1440 + 9 * 60));
        TheWorld::SetLocation(world::Locations::Kitchen);
        // Three is exactly the count that has[Coffee:3] asks for, so the case tests the limit and
        // comes out true.
        TheWorld::SetState("Coffee", 3);
        TheWorld::SetState("Fired", false);
        // Health 400 and Social 100 satisfy both halves of the requirestats case, so neither side
        // can stop after the first comparison.
        world::ThePlayer::SetStat(world::StatType::Health, 400);
        world::ThePlayer::SetStat(world::StatType::Social, 100);
        return true;
    }();
    (void)ready;
    return context.Context();
}

// Every case runs in two worlds: the start of a week (the few states the start-up makes) and
// the middle of one, with 40 more flags, where every state lookup costs what it would in play.
void SetExtraFlags(int count) {
    // Goes over all 40 names whatever the count is, because the world is shared: a run with 0 must
    // remove the flags that a run with 40 left behind. With 40, the even numbers are set to true
    // and the odd ones to false.
    for (int i = 0; i < 40; ++i) {
        const std::string name = "Flag" + std::to_string(i);
        if (i < count)
            TheWorld::SetState(name, i % 2 == 0);
        else
            TheWorld::RemoveState(name);
    }
}

// --- Lua: the C functions of the twins ---

long g_luaAllocations = 0;

// Follows Lua's allocator contract: size 0 frees the block and returns null, a null block asks for
// new memory, and anything else resizes. A null result from realloc tells Lua that memory ran out.
void* CountingAlloc(void*, void* block, std::size_t, std::size_t size) {
    if (size == 0) {
        std::free(block);
        return nullptr;
    }
    // Only new blocks count. A table or buffer that grows through realloc is not counted again,
    // even if it moves.
    if (!block)
        ++g_luaAllocations;
    return std::realloc(block, size);
}

// Like the other functions here, it takes its arguments from the Lua stack and returns the number
// of results it pushed. HasState is asked first, so a missing state gives false without being read
// as a number.
int LuaHas(lua_State* L) { // has(name, n): the count reaches n
    const char* name = luaL_checkstring(L, 1);
    const lua_Integer n = luaL_checkinteger(L, 2);
    lua_pushboolean(L, TheWorld::HasState(name) && TheWorld::GetState<std::int32_t>(name) >= n);
    return 1;
}

int LuaFlag(lua_State* L) { // flag(name)
    lua_pushboolean(L, TheWorld::GetState<bool>(luaL_checkstring(L, 1)));
    return 1;
}

int LuaAfter(lua_State* L) { // after(minuteOfDay)
    const auto t = world::ClockTime(static_cast<std::int32_t>(luaL_checkinteger(L, 1)));
    lua_pushboolean(L, TheWorld::Now() >= t);
    return 1;
}

// Different lengths settle the answer before any character is compared, and the loop ends at the
// first difference. The casts to unsigned char are needed because tolower is undefined for
// negative values.
int LuaIn(lua_State* L) { // is_in(place), ignoring case
    std::size_t length = 0;
    const char* place = luaL_checklstring(L, 1, &length);
    const std::string_view here = world::ToString(TheWorld::Location());
    bool same = here.size() == length;
    for (std::size_t i = 0; same && i < length; ++i)
        same = std::tolower(static_cast<unsigned char>(place[i])) ==
               std::tolower(static_cast<unsigned char>(here[i]));
    lua_pushboolean(L, same);
    return 1;
}

// An unknown name raises a Lua error, and luaL_error does not return to this function.
int LuaStat(lua_State* L) { // stat(name)
    const auto type = world::ParseStatType(luaL_checkstring(L, 1));
    if (!type)
        return luaL_error(L, "not a statistic");
    lua_pushinteger(L, world::ThePlayer::GetStat(*type));
    return 1;
}

// The length is passed along because a string_view need not end in a zero. Lua makes its own copy
// of the characters.
int LuaToday(lua_State* L) { // today(): "Mon"
    const std::string_view day = world::ToString(TheWorld::Now().Day());
    lua_pushlstring(L, day.data(), day.size());
    return 1;
}

// The text is first a std::string, so any heap memory it needs is counted by operator new and not
// by CountingAlloc. BenchLua adds both counters for this reason.
int LuaMoney(lua_State* L) { // money(n): "$n"
    const std::string text =
        world::Transaction(static_cast<float>(luaL_checkinteger(L, 1))).ToString();
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

// Draws from the random generator of the current engine, so Context() must have run before a chunk
// calls this.
int LuaRandom(lua_State* L) { // random(lo, hi)
    const auto lo = static_cast<int>(luaL_checkinteger(L, 1));
    const auto hi = static_cast<int>(luaL_checkinteger(L, 2));
    lua_pushinteger(L, engine::Engine::Current().random().Range(lo, hi));
    return 1;
}

// One interpreter serves all twins and stays open until the process ends. It is made on the first
// call, with the standard libraries and the functions above as globals.
lua_State* Lua() {
    static lua_State* L = [] {
        lua_State* state = lua_newstate(CountingAlloc, nullptr);
        luaL_openlibs(state);
        const luaL_Reg functions[] = {
            {"has", LuaHas},     {"flag", LuaFlag},     {"after", LuaAfter},
            {"is_in", LuaIn},    {"stat", LuaStat},     {"today", LuaToday},
            {"money", LuaMoney}, {"random", LuaRandom}, {nullptr, nullptr}};
        // The entry with a null name ends the table.
        for (const luaL_Reg* f = functions; f->name; ++f)
            lua_register(state, f->name, f->func);
        return state;
    }();
    return L;
}

// Compiles a chunk without running it and returns its key in Lua's registry. The reference takes
// the function off the stack and keeps the collector from freeing it. A twin that does not compile
// ends the program, since its comparison would mean nothing.
int CompileLua(const char* source) {
    lua_State* L = Lua();
    if (luaL_loadstring(L, source) != LUA_OK) {
        std::fprintf(stderr, "lua: %s\n", lua_tostring(L, -1));
        std::abort();
    }
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

// --- the mix ---

enum class As { Bool, Text, Money, Span };

// One row of the comparison. The label builds the benchmark names and finds the results again, so
// it must be unique. The type chooses which getter reads the expression and how the Lua result is
// converted.
struct Case {
    const char* label;
    const char* expression;
    As as;
    const char* lua;
};

// Each twin must give the same answer as its expression in the world of Context(). In the first
// case the three conditions hold, so both sides evaluate them all. The title appears twice, once
// read as text and once as the money in it: in the kitchen the first branch is taken, with a cost
// of 3.
const Case Mix[] = {
    {"has&after&in", "has[Coffee:3]&after[time[8:00:am]]&in[Kitchen]", As::Bool,
     "return has('Coffee', 3) and after(480) and is_in('Kitchen')"},
    {"if_title_text", "if[in[Kitchen]|Cook {cost[3]}|Order in {cost[12]}]", As::Text,
     "if is_in('Kitchen') then return 'Cook ' .. money(3) else return 'Order in ' .. money(12) "
     "end"},
    {"if_title_money", "if[in[Kitchen]|Cook {cost[3]}|Order in {cost[12]}]", As::Money,
     "if is_in('Kitchen') then return 3 else return 12 end"},
    {"requirestats", "requirestats[Health >= 300,Social < 200]", As::Bool,
     "return stat('Health') >= 300 and stat('Social') < 200"},
    {"not", "not[Fired]", As::Bool, "return not flag('Fired')"},
    {"days", "days[Mon,Wed,Fri]", As::Bool,
     "local d = today() return d == 'Mon' or d == 'Wed' or d == 'Fri'"},
    {"span_random", "span[random[20|40]]", As::Span, "return random(20, 40)"},
};

// DoNotOptimize keeps the compiler from dropping an evaluation whose result is not used.
void EvaluateOnce(const expr::Expression& e, As as) {
    switch (as) {
    case As::Bool:
        benchmark::DoNotOptimize(e.GetBool());
        break;
    case As::Text:
        benchmark::DoNotOptimize(e.GetText());
        break;
    case As::Money:
        benchmark::DoNotOptimize(e.GetMoney());
        break;
    case As::Span:
        benchmark::DoNotOptimize(e.GetSpan());
        break;
    }
}

void BenchExpression(benchmark::State& state, const Case* c) {
    Context();
    SetExtraFlags(static_cast<int>(state.range(0)));
    const expr::Expression e(c->expression);
    EvaluateOnce(e, c->as); // parses, and warms the scratch buffers
    // Read after the first evaluation, so parsing does not count among the allocations of the
    // loop.
    const long before = g_allocations.load();
    for (auto _ : state)
        EvaluateOnce(e, c->as);
    // A plain average: 2,000 allocations over 1,000 iterations are reported as 2.
    state.counters["allocs/eval"] = static_cast<double>(g_allocations.load() - before) /
                                    static_cast<double>(state.iterations());
}

// Runs the twin under the same world and flags as BenchExpression, and turns each result into a
// C++ value, so that the conversion is paid for on both sides.
void BenchLua(benchmark::State& state, const Case* c) {
    Context();
    SetExtraFlags(static_cast<int>(state.range(0)));
    lua_State* L = Lua();
    const int chunk = CompileLua(c->lua);
    // A full collection clears the garbage of compiling, which would otherwise be collected during
    // the timed loop. Collections that the chunk itself causes stay in the measurement.
    lua_gc(L, LUA_GCCOLLECT);
    const long before = g_luaAllocations + g_allocations.load();
    for (auto _ : state) {
        // The call takes the function off the stack and leaves one result, so the chunk must be
        // pushed again in each iteration.
        lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
        lua_call(L, 0, 1);
        switch (c->as) {
        case As::Bool:
            benchmark::DoNotOptimize(lua_toboolean(L, -1));
            break;
        case As::Text: {
            std::size_t length = 0;
            const char* text = lua_tolstring(L, -1, &length);
            // The characters belong to Lua and are only sure to live while the value is on the
            // stack, so the copy is made before the pop.
            benchmark::DoNotOptimize(std::string(text, length));
            break;
        }
        case As::Money:
            benchmark::DoNotOptimize(world::Transaction(static_cast<float>(lua_tonumber(L, -1))));
            break;
        case As::Span:
            benchmark::DoNotOptimize(
                world::ClockSpan(static_cast<std::int32_t>(lua_tointeger(L, -1))));
            break;
        }
        // Without the pop the stack would grow by one value per iteration until it overflowed.
        lua_pop(L, 1);
    }
    state.counters["allocs/eval"] =
        static_cast<double>(g_luaAllocations + g_allocations.load() - before) /
        static_cast<double>(state.iterations());
}

// Prints, after the usual table, each case's time against its Lua twin.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Prints the usual lines and keeps the figures of each case for Finalize. Single runs
    // overwrite one another under the same name, a median replaces them, and a later single run
    // does not replace a median.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions the median stands for the case; without, the single run.
            std::string name = run.benchmark_name();
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            // Mean, deviation and the other aggregates are not kept.
            if (aggregate && run.aggregate_name != "median")
                continue;
            // Cuts the suffix so that "Expr/not/40_median" is stored as "Expr/not/40", the key
            // that Finalize looks up.
            if (aggregate)
                name.resize(name.size() - std::string("_median").size());
            else if (results_.contains(name) && results_[name].fromMedian)
                continue;
            auto allocs = run.counters.find("allocs/eval");
            results_[name] = {run.GetAdjustedRealTime(),
                              allocs == run.counters.end() ? 0.0 : allocs->second.value, aggregate};
        }
    }
    // Runs after the last benchmark, when both halves of each pair are known. The strings "0" and
    // "40" must match the arguments registered in main, because the library appends these to the
    // names.
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* flags : {"0", "40"}) {
            std::printf("\nwith %s extra flags\n%-16s %12s %12s %10s %14s %14s\n", flags, "case",
                        "expr ns", "lua ns", "expr/lua", "expr allocs", "lua allocs");
            for (const Case& c : Mix) {
                const auto ours = results_.find(std::string("Expr/") + c.label + "/" + flags);
                const auto lua = results_.find(std::string("Lua/") + c.label + "/" + flags);
                // A filter on the command line can leave out one half of a pair; such a case gets
                // no row.
                if (ours == results_.end() || lua == results_.end())
                    continue;
                // A ratio below 1 means the expression was faster: 150 ns against 300 ns prints
                // 0.50.
                std::printf("%-16s %12.1f %12.1f %10.2f %14.2f %14.2f\n", c.label, ours->second.ns,
                            lua->second.ns, ours->second.ns / lua->second.ns, ours->second.allocs,
                            lua->second.allocs);
            }
        }
    }

private:
    struct Figures {
        double ns;
        double allocs;
        bool fromMedian;
    };
    std::map<std::string, Figures> results_;
};

} // namespace

// Registers each case twice, as Expr/ and Lua/, with 0 and 40 extra flags, which gives four runs
// per case. The benchmarks keep a pointer to the case, which stays valid because Mix lives as long
// as the program.
int main(int argc, char** argv) {
    for (const Case& c : Mix) {
        benchmark::RegisterBenchmark((std::string("Expr/") + c.label).c_str(), BenchExpression, &c)
            ->Arg(0)
            ->Arg(40);
        benchmark::RegisterBenchmark((std::string("Lua/") + c.label).c_str(), BenchLua, &c)
            ->Arg(0)
            ->Arg(40);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
