#pragma once

#include "engine/core/Component.h"

namespace weekwise::minigame {

class DraggableItem;

// "Take me next": the picture of a draggable thing swells and shrinks gently while the thing
// has somewhere to go (the pitcher while a customer wants water, a slip in the tray, a plate
// on the counter, a plate in the tray once its table waits for it), and stands still in the
// hand or when there is nothing to do with it.
class Beckon final : public engine::Component {
public:
    static constexpr float Amount = 0.1f; // the largest swell, as a part of the size
    static constexpr float Period = 0.9f; // seconds of one swell and shrink

    bool Beckoning() const { return beckoning_; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    DraggableItem* Item() const;
    void SetScale(float s);

    float phase_ = 0;
    bool beckoning_ = false;
};

} // namespace weekwise::minigame
