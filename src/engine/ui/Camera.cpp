#include "engine/ui/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"

#include <algorithm>

namespace weekwise::engine::ui {

Widget* Camera::World() const {
    return gameObject().GetComponent<Widget>();
}

void Camera::Apply() {
    Widget* w = World();
    if (!w)
        return;
    const float zoom = Zoom > 0 ? Zoom : 1;
    if (ClampToWorld) {
        // Half the world less half the canvas as the world sees it; none when it is smaller.
        const Vec2 room = (w->Size() - CanvasSize / zoom) / 2;
        Position.x = std::clamp(Position.x, -std::max(0.f, room.x), std::max(0.f, room.x));
        Position.y = std::clamp(Position.y, -std::max(0.f, room.y), std::max(0.f, room.y));
    }
    w->SetScale(zoom);
    w->SetPosition(Position * -zoom);
}

// The layout pass applies the cameras it knows instead of looking for them in the whole tree.
void Camera::OnEnable() {
    if (auto* ui = UiSystem::Of(engine()))
        ui->cameras_.push_back(this);
}

void Camera::OnDisable() {
    if (auto* ui = UiSystem::Of(engine()))
        std::erase(ui->cameras_, this);
}

Vec2 Camera::WorldToCanvas(Vec2 world) const {
    const Widget* w = World();
    return w ? w->WorldCenter() + world * w->WorldScale() : world;
}

Vec2 Camera::CanvasToWorld(Vec2 canvas) const {
    const Widget* w = World();
    return w ? w->WorldToLocal(canvas) : canvas;
}

} // namespace weekwise::engine::ui
