// "Minigame/Shift": the work shift as the dialog window's hand-off meets it (ui::IShiftManager),
// the shift "Minigame/WorkShift" with an adapter over its manager on the root.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/minigame/GameManager.h"
#include "game/scenes/Templates.h"
#include "game/scenes/minigame/ShiftTemplates.h"
#include "game/ui/dialogs/ShiftSeam.h"

namespace weekwise::scenes {
namespace {

class ShiftAdapter : public engine::Component, public ui::IShiftManager {
public:
    explicit ShiftAdapter(minigame::GameManager* manager) : manager_(manager) {}
    void SetMultipliers(float tip, float time) override {
        manager_->tipMultiplier = tip;
        manager_->timeMultiplier = time;
    }
    void SetGameTime() override { manager_->SetGameTime(); }
    void SetPlaying(bool playing) override { manager_->gameIsPlaying = playing; }
    // A manager that went away (its object destroyed) has stopped playing.
    bool GameIsPlaying() const override {
        return !manager_->gameObject().IsDestroyed() && manager_->gameIsPlaying;
    }
    float GetMoneyEarned() const override { return manager_->GetMoneyEarned(); }
    float ShareWorked() const override { return manager_->ShareWorked(); }

private:
    minigame::GameManager* manager_;
};

engine::GameObject& BuildShift(engine::GameObject* parent) {
    auto& resources = engine::Engine::Current().resources();
    auto* shift = resources.Instantiate(shift::WORK_SHIFT_LOCATION, parent);
    if (!shift)
        return engine::GameObject::Create("NoShift", parent);
    if (auto* manager = shift->GetComponentInChildren<minigame::GameManager>())
        shift->AddComponent<ShiftAdapter>(manager);
    return *shift;
}

const RegisterTemplate handOff(ui::SHIFT_TEMPLATE, &BuildShift);

} // namespace
} // namespace weekwise::scenes
