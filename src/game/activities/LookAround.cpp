/*
 * Pins interface labels to points of the world and lets a drag shift the world camera. A
 * CameraRoleSetup publishes the scene's cameras through the context, and it must be awake before
 * the other components start, since an anchor point or a PanAround that finds its camera missing
 * destroys its object. Each frame an anchor point passes its canvas position to its
 * ConnectToAnchor, while PanAround turns pointer travel into progress, then degrees, then a camera
 * offset.
 */
#include "game/activities/LookAround.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Camera.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "game/context/GameContext.h"

#include <algorithm>
#include <cmath>

namespace weekwise::activities {

using engine::Vec2;
using engine::ui::Camera;
using engine::ui::Widget;

namespace {

// The scene's camera roles, per context.
struct Roles {
    CameraRoleSetup* setup = nullptr;
};
Roles& TheRoles() {
    return GameContext::Current().Get<Roles>();
}

} // namespace

// --- CameraRoleSetup ---

void CameraRoleSetup::Awake() {
    // The latest setup to awake takes over the roles from an earlier one.
    TheRoles().setup = this;
}

void CameraRoleSetup::OnDestroy() {
    // The context may already be gone at teardown. A setup that has been replaced must not clear
    // the roles of its successor.
    if (GameContext::CurrentOrNull() && TheRoles().setup == this)
        TheRoles().setup = nullptr;
}

// --- RealWorldAnchorPoint ---

Camera* RealWorldAnchorPoint::WorldCamera() {
    auto* setup = GameContext::CurrentOrNull() ? TheRoles().setup : nullptr;
    return setup ? setup->RealWorldCamera : nullptr;
}

Widget* RealWorldAnchorPoint::UserInterfaceCamera() {
    auto* setup = GameContext::CurrentOrNull() ? TheRoles().setup : nullptr;
    return setup ? setup->UserInterfaceCamera : nullptr;
}

void RealWorldAnchorPoint::SetAnchoredItem(ConnectToAnchor* item) {
    if (!item)
        return;
    _anchoredItem = item;
    // Makes the next Update send an enter or leave call even if visibility hasn't changed, so the
    // new label starts in the right state.
    _initialized = false;
}

void RealWorldAnchorPoint::Start() {
    if (!WorldCamera() || !UserInterfaceCamera()) {
        engine::Log::Error(MissingRoles);
        gameObject().Destroy();
    }
}

void RealWorldAnchorPoint::Update() {
    auto* point = gameObject().GetComponent<Widget>();
    if (!point || !_anchoredItem)
        return;
    const Vec2 screen = point->WorldCenter();
    const bool visible = Camera::OnCanvas(screen);
    // Enter and leave are sent only on a change or on the first frame; the position below is sent
    // every frame, even off the canvas.
    if (!_initialized || visible != _visible) {
        if (visible)
            _anchoredItem->OnEnterScreen();
        else
            _anchoredItem->OnLeaveScreen();
    }
    _visible = visible;
    _initialized = true;
    _anchoredItem->OnReposition(screen);
}

// --- ConnectToAnchor ---

void ConnectToAnchor::Remember() {
    if (_remembered)
        return;
    _widget = gameObject().GetComponent<Widget>();
    if (_widget) {
        _color = _widget->GetColor();
        _alpha = _widget->Alpha();
    }
    _remembered = true;
}

void ConnectToAnchor::OnEnterScreen() {
    Remember();
    if (!_widget)
        return;
    _widget->SetColor(_color);
    _widget->SetAlpha(_alpha);
}

void ConnectToAnchor::OnLeaveScreen() {
    Remember();
    if (!_widget)
        return;
    // Transparent black; the alpha takes the label's pieces below it along.
    _widget->SetColor({0, 0, 0, 0});
    _widget->SetAlpha(0);
}

void ConnectToAnchor::OnReposition(Vec2 position) {
    Remember();
    if (!_widget)
        return;
    // A widget's position is an offset from its parent's centre, so the canvas point is converted
    // first. Without a parent widget the offset is already measured from the canvas centre.
    const Widget* parent = _widget->ParentWidget();
    _widget->SetPosition(parent ? parent->WorldToLocal(position) : position);
}

// --- PanAround ---

void PanAround::Start() {
    _cameraTransform = RealWorldAnchorPoint::WorldCamera();
    if (!_cameraTransform) {
        gameObject().Destroy();
        return;
    }
    // The rest position that every later offset is added to; offsets never accumulate in the
    // camera itself.
    _defaultRotation = _cameraTransform->Position;
}

Vec2 PanAround::Pointer() const {
    auto* ui = engine::ui::UiSystem::Of(engine());
    return ui ? ui->Input().PointerPosition() : Vec2{};
}

void PanAround::OnPress(bool isDown) {
    _down = isDown;
    if (isDown) {
        _timeDown = 0;
        _start = Pointer();
    }
}

void PanAround::OnPointerDown(const engine::input::PointerInfo&) {
    OnPress(true);
}

void PanAround::OnPointerUp(const engine::input::PointerInfo&, bool) {
    // A press that turns into a drag is released here first and held again by the drag.
    OnPress(false);
}

void PanAround::OnBeginDrag(const engine::input::PointerInfo& info) {
    _down = true;
    _timeDown = 0;
    // Measures from where the press began, not from where the drag was recognised, so the travel
    // in between still counts.
    _start = info.pressPosition;
}

void PanAround::OnEndDrag(const engine::input::PointerInfo&, engine::input::PointerHandler*) {
    OnPress(false);
}

// Progress runs from -1 to 1, and its sign picks the limit. Dragging right by half the range gives
// 0.5, so with 5 degrees allowed the yaw is -2.5, a turn to the left.
float PanAround::Yaw() const {
    return -_horizontalProgress *
           (_horizontalProgress < 0 ? RightDegreesAllowed : LeftDegressAllowed);
}

// Dragging up gives positive progress and so a downward tilt, which Update negates because y
// points up.
float PanAround::Pitch() const {
    return _verticalProgress * (_verticalProgress < 0 ? UpDegressAllowed : DownDegreesAllowed);
}

void PanAround::Update() {
    if (!_cameraTransform)
        return;
    const float dt = engine().time().DeltaTime();
    if (_down) {
        // Travel is measured from the start of the press, not from the last frame. An offset of
        // 250 gives 0.5 and one of 700 is clamped to 1; at 0.5 horizontally, the default limits
        // move the camera 25 units left.
        const Vec2 offset = Pointer() - _start;
        _horizontalProgress = std::clamp(offset.x, -DragRange, DragRange) / DragRange;
        _verticalProgress = std::clamp(offset.y, -DragRange, DragRange) / DragRange;
        _timeDown += dt;
        // Holding past LongHold widens all four limits to 45 degrees, and nothing here narrows
        // them again on release.
        if (_timeDown > LongHold) {
            LeftDegressAllowed = UpDegressAllowed = DownDegreesAllowed = RightDegreesAllowed = 45;
            _timeDown = 0;
        }
    } else {
        // Each frame removes a share of what is left, so the return slows as it nears rest: with
        // dt 0.05, progress 1 becomes 0.8, then 0.64. It would never quite reach zero, hence the
        // cut-off below.
        _horizontalProgress -= _horizontalProgress * dt * 4;
        _verticalProgress -= _verticalProgress * dt * 4;
        // At rest to the eye: stop, so an idle window can sleep.
        if (std::abs(_horizontalProgress) < 1e-4f && std::abs(_verticalProgress) < 1e-4f)
            _horizontalProgress = _verticalProgress = 0;
    }
    if (_horizontalProgress != 0 || _verticalProgress != 0)
        if (auto* ui = engine::ui::UiSystem::Of(engine()))
            ui->RequestFrames(0.1); // the drift back is drawn frame by frame
    // Turning left shows what lies left of the rest view; tilting down, what lies below.
    _cameraTransform->Position =
        _defaultRotation + Vec2{Yaw() * PixelsPerDegree, -Pitch() * PixelsPerDegree};
}

} // namespace weekwise::activities
