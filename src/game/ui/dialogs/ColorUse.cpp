/*
 * Looks up the palette colour of Use a single time, in Awake; changing Use afterwards does not
 * recolour the sprite or label.
 */
#include "game/ui/dialogs/ColorUse.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace weekwise::ui {

void ColorUse::Awake() {
    const engine::Color color = GameColors::ForUse(Use);
    if (auto* sprite = gameObject().GetComponent<engine::ui::Sprite>())
        sprite->SetColor(color);
    if (auto* label = gameObject().GetComponent<engine::ui::Label>())
        label->SetColor(color);
}

} // namespace weekwise::ui
