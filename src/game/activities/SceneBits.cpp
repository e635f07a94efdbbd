/*
 * Small scene behaviours: following the screen's fitted area, holding a band at a set height,
 * looping a scroll, starting a walk and blinking. CameraSafeArea keeps what it last saw in one
 * state per context; its Update compares the present size with that state, records a change, calls
 * the listeners and then refits its own area. The others act on the widget or animator of their
 * own object and do nothing if it is missing.
 */
#include "game/activities/SceneBits.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "game/context/GameContext.h"

#include <algorithm>
#include <cmath>

namespace weekwise::activities {

using engine::Rect;
using engine::Routine;
using engine::Vec2;
using engine::ui::Widget;
namespace Wait = engine::Wait;

// --- CameraSafeArea ---

CameraSafeArea::Screen& CameraSafeArea::State() {
    return GameContext::Current().Get<Screen>();
}

Vec2 CameraSafeArea::Resolution() const {
    auto* ui = engine::ui::UiSystem::Of(engine());
    auto* renderer = ui ? ui->GetRenderer() : nullptr;
    return renderer ? renderer->PixelSize() : engine::ui::CanvasSize;
}

Rect CameraSafeArea::SafeArea() const {
    // The canvas keeps its aspect: the bars beside or above it are outside the safe area.
    const Vec2 r = Resolution();
    // The smaller ratio lets the whole canvas fit. A 1920 x 1200 window gives scale 1 and 60
    // pixels left over above and below, so the area runs from (0, 60) to (1920, 1140).
    const float scale = std::min(r.x / engine::ui::CanvasSize.x, r.y / engine::ui::CanvasSize.y);
    const Vec2 size = engine::ui::CanvasSize * scale;
    const Vec2 at = (r - size) / 2;
    return {at.x, at.y, at.x + size.x, at.y + size.y};
}

void CameraSafeArea::Awake() {
    auto& s = State();
    // The first component in a context records the screen; later ones keep that record, so a
    // change since then is still noticed.
    if (s.screenChangeVarsInitialized)
        return;
    s.screenChangeVarsInitialized = true;
    s.lastResolution = Resolution();
    s.lastOrientation = s.lastResolution.x >= s.lastResolution.y;
    s.lastSafeArea = SafeArea();
}

void CameraSafeArea::Start() {
    ApplySafeArea();
}

void CameraSafeArea::ApplySafeArea() {
    _pixelArea = SafeArea();
}

void CameraSafeArea::Update() {
    auto& s = State();
    const Vec2 resolution = Resolution();
    if (Handheld) {
        const bool landscape = resolution.x >= resolution.y;
        if (landscape != s.lastOrientation) {
            s.lastOrientation = landscape;
            s.lastResolution = resolution;
            // The listeners are copied first, so one that adds or removes listeners does not upset
            // the loop. The new size is already stored by then.
            for (const auto& listener : std::vector(s.onOrientationChange))
                listener();
            ApplySafeArea();
        }
        const Rect area = SafeArea();
        if (area.Width() != s.lastSafeArea.Width() || area.Height() != s.lastSafeArea.Height())
            s.lastSafeArea = area;
        return;
    }
    if (resolution.x != s.lastResolution.x || resolution.y != s.lastResolution.y) {
        s.lastResolution = resolution;
        for (const auto& listener : std::vector(s.onResolutionChange))
            listener();
        ApplySafeArea();
        s.lastSafeArea = _pixelArea;
    }
}

// --- KeepThingSmall ---

void KeepThingSmall::Start() {
    StartRoutine(Fit());
}

Routine KeepThingSmall::Fit() {
    co_await Wait::Seconds(0.5);
    auto* self = gameObject().GetComponent<Widget>();
    if (!self || !AnchorTarget)
        co_return;
    // A target 1080 high gives (1080 - 900) / 2 = 90, so the edges sit 90 inside its top and
    // bottom.
    const float offset = std::round((AnchorTarget->Height() - Band) / 2);
    self->SetAnchor(engine::ui::Edge::Top, AnchorTarget, 1, -offset);
    self->SetAnchor(engine::ui::Edge::Bottom, AnchorTarget, 0, offset);
}

// --- ScrollForever ---

void ScrollForever::Start() {
    if (auto* w = gameObject().GetComponent<Widget>())
        _startPosition = w->Position();
}

void ScrollForever::Update() {
    auto* w = gameObject().GetComponent<Widget>();
    if (!w)
        return;
    Vec2 p = w->Position();
    p.y += Speed * engine().time().DeltaTime();
    if (p.y > w->Height() + 600)
        p = _startPosition;
    w->SetPosition(p);
    if (auto* ui = engine::ui::UiSystem::Of(engine()))
        ui->RequestFrames(0.1);
}

// --- Walker ---

void Walker::Start() {
    if (auto* animator = gameObject().GetComponent<engine::ui::Animator>())
        animator->SetTrigger("Walk");
}

// --- Blink ---

void Blink::Start() {
    StartRoutine(Toggle());
}

Routine Blink::Toggle() {
    auto* w = gameObject().GetComponent<Widget>();
    if (!w)
        co_return;
    float alpha = 0;
    // Runs until the routine is stopped; Interval is read again on each round, so a change takes
    // effect at the next wait.
    for (;;) {
        w->SetAlpha(alpha);
        co_await Wait::Seconds(Interval);
        alpha = 1 - alpha;
    }
}

} // namespace weekwise::activities
