#include "game/minigame/Beckon.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"
#include "game/minigame/DraggableItem.h"
#include "game/minigame/GameManager.h"

#include <cmath>
#include <numbers>

namespace weekwise::minigame {

DraggableItem* Beckon::Item() const {
    return gameObject().GetComponent<DraggableItem>();
}

void Beckon::SetScale(float s) {
    if (auto* w = gameObject().GetComponent<engine::ui::Widget>())
        w->SetScale(s);
}

void Beckon::Start() {
    SetScale(1);
}

void Beckon::Update() {
    auto* item = Item();
    auto* manager = GameManager::instance();
    // Nothing asks for the player while the board stands still (ready, paused or over).
    const bool live = manager && manager->ShiftRunning() && !manager->GamePaused();
    const bool wanted = live && item && item->Beckoning();
    if (!wanted) {
        if (beckoning_)
            SetScale(1);
        beckoning_ = false;
        phase_ = 0;
        return;
    }
    beckoning_ = true;
    phase_ = std::fmod(phase_ + engine().time().DeltaTime() / Period, 1.0f);
    // From rest, up and back: 1 - cos keeps the first frame at the picture's own size.
    const float swell = 0.5f * (1 - std::cos(2 * std::numbers::pi_v<float> * phase_));
    SetScale(1 + Amount * swell);
}

void Beckon::OnDestroy() {
    SetScale(1);
}

} // namespace weekwise::minigame
