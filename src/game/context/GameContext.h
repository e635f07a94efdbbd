#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/storage/Settings.h"

namespace weekwise {

struct ContextOptions {
    std::filesystem::path dataFolder;  // created if missing
    std::filesystem::path assetRoot;   // the assets/ folder
    std::uint64_t seed = 1;
    bool fixedStep = true;             // tests and headless runs; the window uses the real clock
    bool logToFile = true;             // weekwise.log in the data folder
};

// Owns every piece of process-wide state of the game: the engine (scene tree, time, routines,
// resources, chance), the stored settings, and one state object per subsystem (world, player,
// scheduler, content store...). The design's static facades (TheWorld, ThePlayer, ...) reach
// their state through Current().
//
// Subsystem state is any default-constructible type, made on first use and kept until the
// context ends. At the end the engine goes first (components may still read subsystem state in
// OnDestroy), then subsystem state in reverse order of creation.
class GameContext {
public:
    explicit GameContext(ContextOptions options);
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    static GameContext& Current();
    static GameContext* CurrentOrNull();
    // Makes this the context of the facades and of Engine::Current().
    void MakeCurrent();

    engine::Engine& Engine() { return *engine_; }
    engine::Settings& Settings() { return settings_; }
    const ContextOptions& Options() const { return options_; }
    const std::filesystem::path& DataFolder() const { return options_.dataFolder; }

    template <class T> T& Get();
    template <class T> T* Find() const;

private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T> struct Holder final : Slot {
        T value;
    };
    // Each state type gets a small index on first use anywhere, so a lookup is one array read:
    // facades such as the clock's settings are read on every evaluation.
    static std::size_t NextSlotIndex();
    template <class T> static std::size_t SlotIndex() {
        static const std::size_t index = NextSlotIndex();
        return index;
    }
    Slot* FindSlot(std::size_t index) const {
        return index < byIndex_.size() ? byIndex_[index] : nullptr;
    }
    void AddSlot(std::size_t index, std::unique_ptr<Slot> slot);

    ContextOptions options_;
    engine::Settings settings_;
    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::unique_ptr<Slot>> slots_;  // in order of creation
    std::vector<Slot*> byIndex_;
    GameContext* previous_ = nullptr;
};

template <class T> T& GameContext::Get() {
    const std::size_t index = SlotIndex<T>();
    if (auto* slot = FindSlot(index))
        return static_cast<Holder<T>*>(slot)->value;
    auto holder = std::make_unique<Holder<T>>();
    T& value = holder->value;
    AddSlot(index, std::move(holder));
    return value;
}

template <class T> T* GameContext::Find() const {
    auto* slot = FindSlot(SlotIndex<T>());
    return slot ? &static_cast<Holder<T>*>(slot)->value : nullptr;
}

// A fresh context for one test: a new temporary data folder (removed afterwards), fixed-step
// time, seed 1, the source tree's assets; the previous context comes back when it ends.
class ScopedGameContext {
public:
    explicit ScopedGameContext(std::uint64_t seed = 1);
    ~ScopedGameContext();
    ScopedGameContext(const ScopedGameContext&) = delete;
    ScopedGameContext& operator=(const ScopedGameContext&) = delete;

    GameContext& operator*() { return *context_; }
    GameContext* operator->() { return context_.get(); }
    GameContext& Context() { return *context_; }
    const std::filesystem::path& DataFolder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<GameContext> context_;
};

// Where the assets are when nothing says otherwise: $WEEKWISE_ASSETS, then the folder the
// program was built from.
std::filesystem::path DefaultAssetRoot();

} // namespace weekwise
