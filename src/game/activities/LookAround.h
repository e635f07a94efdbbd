#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/input/Pointer.h"

namespace weekwise::engine::ui {
class Camera;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::activities {

// The two cameras a scene's pinned pieces need: the world camera (a place's background layer)
// and the interface's space, where pinned labels live. While one is alive its roles are the
// scene's; it gives them up when it goes.
class CameraRoleSetup : public engine::Component {
public:
    engine::ui::Camera* RealWorldCamera = nullptr;
    engine::ui::Widget* UserInterfaceCamera = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;
};

class ConnectToAnchor;

// A point of the world that a label follows. Each frame it projects itself to the canvas and
// tells its label when it comes on or goes off the canvas (and on the first frame), then moves
// the label there. Without both camera roles it logs one error and removes its object.
class RealWorldAnchorPoint : public engine::Component {
public:
    static constexpr const char* MissingRoles =
        "Camera Roles Not Initialized.  Add a CameraRoleSetup script to the scene.";

    static engine::ui::Camera* WorldCamera();
    static engine::ui::Widget* UserInterfaceCamera();

    // Attaches a label (none is ignored); the next frame counts as the first.
    void SetAnchoredItem(ConnectToAnchor* item);
    bool OnScreen() const { return _visible; }

protected:
    void Start() override;
    void Update() override;

private:
    ConnectToAnchor* _anchoredItem = nullptr;
    bool _visible = true;
    bool _initialized = false;
};

// A label pinned to a world point: off the canvas it turns fully transparent (its pieces with
// it), back on it takes its colour again.
class ConnectToAnchor : public engine::Component {
public:
    void OnEnterScreen();
    void OnLeaveScreen();
    // `position`: a canvas point.
    void OnReposition(engine::Vec2 position);

private:
    void Remember();
    engine::ui::Widget* _widget = nullptr;
    engine::Color _color;
    float _alpha = 1;
    bool _remembered = false;
};

// Drag to look around: the world camera turns by the drag, up to the allowed degrees each way,
// and drifts back to rest when let go. A degree is PixelsPerDegree canvas units of the world
// layer (the camera also stops where the world's edge would show).
class PanAround : public engine::Component, public engine::input::PointerHandler {
public:
    float LeftDegressAllowed = 5;
    float UpDegressAllowed = 5;
    float DownDegreesAllowed = 5;
    float RightDegreesAllowed = 5;
    float PixelsPerDegree = 10;
    static constexpr float DragRange = 500;
    static constexpr float LongHold = 60;

    void OnPress(bool isDown);
    // Turn about the vertical axis (negative: to the left) and the horizontal (positive: down).
    float Yaw() const;
    float Pitch() const;

    void OnPointerDown(const engine::input::PointerInfo& info) override;
    void OnPointerUp(const engine::input::PointerInfo& info, bool inside) override;
    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const engine::input::PointerInfo& info) override;
    void OnEndDrag(const engine::input::PointerInfo& info,
                   engine::input::PointerHandler* dropTarget) override;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vec2 Pointer() const;

    bool _down = false;
    engine::Vec2 _start;
    engine::ui::Camera* _cameraTransform = nullptr;
    engine::Vec2 _defaultRotation;
    float _horizontalProgress = 0;
    float _verticalProgress = 0;
    float _timeDown = 0;
};

} // namespace weekwise::activities
