/*
 * Lowers the fader's alpha to 0 frame by frame, then destroys the whole object.
 */
#include "game/ui/dialogs/SaveIconScript.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"

#include <algorithm>

namespace weekwise::ui {

void SaveIconScript::End() {
    StartRoutine(FadeOut());
}

engine::Routine SaveIconScript::FadeOut() {
    for (float p = 0; p < 1;) {
        p = std::min(1.0f, p + engine().time().DeltaTime() / 0.15f);
        // Without a fader the object still waits out the 0.15 s before it goes.
        if (fader)
            fader->SetAlpha(1 - p);
        co_await engine::Wait::NextFrame();
    }
    gameObject().Destroy();
}

} // namespace weekwise::ui
