/*
 * Builds and tears down the game's process-wide state and tracks which context is current.
 * Contexts nest: each remembers the one it displaced and puts it back at its end, so they must end
 * in reverse order. The engine and the subsystem states live inside the context, and the current
 * pointers are switched together so that both lead to the same one.
 */
#include "game/context/GameContext.h"

#include <atomic>
#include <cassert>
#include <cstdlib>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"

#ifndef WEEKWISE_SOURCE_ASSETS
#define WEEKWISE_SOURCE_ASSETS "assets"
#endif

namespace weekwise {

namespace {
GameContext* g_current = nullptr;
} // namespace

GameContext::GameContext(ContextOptions options) : options_(std::move(options)) {
    // The folder comes first because the log and settings files are opened inside it. A failure is
    // only logged, and construction goes on.
    if (auto made = engine::EnsureFolder(options_.dataFolder); !made)
        engine::Log::Error(made.error);
    engine::RemoveStaleTemporaries(options_.dataFolder);
    if (options_.logToFile)
        engine::Log::SetFile((options_.dataFolder / "weekwise.log").string());
    settings_.Open(options_.dataFolder / "settings.json");
    engine_ = std::make_unique<engine::Engine>();
    engine_->random().Seed(options_.seed);
    if (options_.fixedStep)
        engine_->time().UseFixedStep();
    else
        engine_->time().UseRealClock();
    engine_->resources().SetAssetRoot(options_.assetRoot);
    MakeCurrent();
}

GameContext::~GameContext() {
    GameContext* outer = previous_;
    // Components and states reach their context through Current() while being destroyed, so it
    // must be this one even if another was current.
    g_current = this;
    engine::Engine::SetCurrent(engine_.get());
    engine_.reset();
    // A state's destructor may still look another state up: unlist each one only as it goes.
    while (!slots_.empty()) {
        Slot* last = slots_.back().get();
        for (auto& entry : byIndex_)
            if (entry == last)
                entry = nullptr;
        slots_.pop_back();
    }
    if (options_.logToFile)
        engine::Log::SetFile({});
    g_current = outer;
    engine::Engine::SetCurrent(outer ? &outer->Engine() : nullptr);
}

GameContext& GameContext::Current() {
    assert(g_current && "no game context");
    return *g_current;
}

GameContext* GameContext::CurrentOrNull() { return g_current; }

void GameContext::MakeCurrent() {
    // Without this test a repeated call would make the context its own predecessor, and the
    // destructor would restore a dead pointer.
    if (g_current != this)
        previous_ = g_current;
    g_current = this;
    engine::Engine::SetCurrent(engine_.get());
}

std::size_t GameContext::NextSlotIndex() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// Indexes are shared by all contexts, so gaps are normal: index 7 in a fresh context gives eight
// entries, the first seven null.
void GameContext::AddSlot(std::size_t index, std::unique_ptr<Slot> slot) {
    if (byIndex_.size() <= index)
        byIndex_.resize(index + 1, nullptr);
    byIndex_[index] = slot.get();
    slots_.push_back(std::move(slot));
}

std::filesystem::path DefaultAssetRoot() {
    if (const char* env = std::getenv("WEEKWISE_ASSETS"); env && *env)
        return env;
    return WEEKWISE_SOURCE_ASSETS;
}

ScopedGameContext::ScopedGameContext(std::uint64_t seed) {
    static std::atomic<int> counter{0};
    folder_ = std::filesystem::temp_directory_path() /
              ("weekwise-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::error_code ec;
    // Process ids get reused, so an earlier run may have left a folder of this name.
    std::filesystem::remove_all(folder_, ec);
    ContextOptions options;
    options.dataFolder = folder_;
    options.assetRoot = DefaultAssetRoot();
    options.seed = seed;
    options.fixedStep = true;
    options.logToFile = false;
    context_ = std::make_unique<GameContext>(std::move(options));
}

ScopedGameContext::~ScopedGameContext() {
    context_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

} // namespace weekwise
