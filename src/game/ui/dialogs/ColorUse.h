#pragma once

#include "engine/core/Component.h"
#include "game/ui/palette/GameColors.h"

namespace weekwise::ui {

// Gives its object's sprite and label (whichever exist) the palette's colour of a use, once,
// when it is added: push buttons and panels name their colour by use, not by value.
class ColorUse : public engine::Component {
public:
    explicit ColorUse(GameColors::Uses use = GameColors::Uses::ChoiceButton) : Use(use) {}

    GameColors::Uses Use;

protected:
    void Awake() override;
};

} // namespace weekwise::ui
