/*
 * Registers the minigame's templates and carries one work shift from construction to payout.
 * AllTemplates feeds both registration routes, so the static registry and an engine's own
 * resources get the same list. StartWorkShift hands back a playing manager, whose gameIsPlaying
 * flag marks the end of play; FinishWorkShift then turns that manager into a pay figure and tears
 * the shift down. ShiftRunner repeats this pair for the standalone scene.
 */
#include "game/scenes/minigame/WorkShift.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "game/minigame/GameManager.h"
#include "game/minigame/Refs.h"
#include "game/platform/ZentrioManager.h"
#include "game/scenes/Templates.h"
#include "game/scenes/minigame/ShiftKit.h"
#include "game/scenes/minigame/ShiftTemplates.h"
#include "game/sound/SoundThing.h"
#include "game/world/ThePlayer.h"

#include <cmath>

namespace weekwise::scenes {

using engine::GameObject;
using sound::SoundThing;

namespace {
std::vector<std::pair<std::string, engine::Resources::Template>> AllTemplates() {
    auto all = shift::StateTemplates();
    all.emplace_back(shift::WORK_SHIFT_LOCATION, shift::BuildWorkShift);
    return all;
}

// Exists for its initializer, which runs during static initialization; the builders listed must
// therefore not rely on dynamically initialized globals of other source files.
const bool registered = [] {
    for (auto& [path, builder] : AllTemplates())
        TemplateRegistry::Add(path, builder);
    return true;
}();
} // namespace

void RegisterMinigameTemplates(engine::Resources& resources) {
    for (auto& [path, builder] : AllTemplates())
        resources.RegisterTemplate(path, builder);
}

minigame::GameManager* StartWorkShift(GameObject* parent) {
    auto& engine = engine::Engine::Current();
    // The shift's path stands for the whole set, since RegisterMinigameTemplates adds them all
    // together.
    if (!engine.resources().HasTemplate(shift::WORK_SHIFT_LOCATION))
        RegisterMinigameTemplates(engine.resources());
    auto* shift = engine.resources().Instantiate(shift::WORK_SHIFT_LOCATION, parent);
    auto* manager = shift ? shift->GetComponentInChildren<minigame::GameManager>() : nullptr;
    // A second shift loses the manager's single-instance claim and removes itself.
    if (!manager || manager->gameObject().IsDestroyed() ||
        minigame::GameManager::instance() != manager)
        return nullptr;
    manager->tipMultiplier = world::ThePlayer::wellBeingStats().Percentage() + 1;
    manager->timeMultiplier = world::ThePlayer::professionalismStats().Percentage() + 1;
    manager->SetGameTime();
    SoundThing::MinigameMusic(true);
    // Raised last, once the multipliers, length and music are set, because ShiftRunner reads this
    // flag to tell whether the shift is still on.
    manager->gameIsPlaying = true;
    return manager;
}

int FinishWorkShift(minigame::GameManager& manager) {
    // Ended early, the base pay is for the part of the shift played.
    const int base =
        static_cast<int>(std::nearbyint(static_cast<float>(ShiftBasePay) * manager.ShareWorked()));
    // Tips are floored and the base is rounded separately: tips of 37.80 with half the shift
    // worked give 37 + 10 = 47.
    const int pay = static_cast<int>(std::floor(manager.GetMoneyEarned())) + base;
    engine::Log::Message("Work shift paid $" + std::to_string(pay));
    if (auto* platform = platform::ZentrioManager::Instance())
        platform->UpdateWorkGame(pay);
    if (manager.minigame)
        manager.minigame->Destroy();
    // Climbs only while the direct parent also holds a GameManager, so a host object without one,
    // such as ShiftRunner's, survives.
    GameObject* root = &manager.gameObject();
    while (root->Parent() && root->Parent()->GetComponent<minigame::GameManager>())
        root = root->Parent();
    root->Destroy();
    manager.engine().resources().ReleaseUnused();
    SoundThing::ResetSoundAfterMinigame();
    return pay;
}

// --- the scene ---

namespace {

// Plays one shift after another, and shows what the last one paid.
class ShiftRunner final : public engine::Component {
protected:
    void Start() override { StartRoutine(Run()); }

private:
    engine::Routine Run() {
        for (;;) {
            minigame::Ref<minigame::GameManager> manager(StartWorkShift(&gameObject()));
            if (!manager)
                co_return;
            // The captured Ref is tested first, so the wait also ends if the manager disappears;
            // no pay is worked out in that case.
            co_await engine::Wait::While([manager] { return manager && manager->gameIsPlaying; });
            if (auto* m = manager.get())
                FinishWorkShift(*m);
            co_await engine::Wait::NextFrame();
        }
    }
};

} // namespace

void RegisterWorkShiftScene(engine::Engine& engine) {
    RegisterMinigameTemplates(engine.resources());
    engine.RegisterScene(WorkShiftScene, [](engine::Engine&) {
        auto& root = GameObject::Create("WorkShiftScene");
        root.AddComponent<ShiftRunner>();
    });
}

} // namespace weekwise::scenes
