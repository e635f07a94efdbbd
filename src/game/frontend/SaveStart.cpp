/*
 * Hooks the button on its own object so that each press saves a record with LevelName under
 * "Start"; without a button nothing is hooked.
 */
#include "game/frontend/SaveStart.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/platform/SkillEvent.h"

namespace weekwise::frontend {

void SaveStart::Awake() {
    if (auto* button = gameObject().GetComponent<engine::ui::Button>())
        button->OnClick([this] { OnClick(); });
}

void SaveStart::OnClick() {
    platform::SkillEvent record;
    record.AddString("Start", LevelName);
    record.Save();
}

} // namespace weekwise::frontend
