#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"

namespace weekwise::engine::ui {

class Widget;

// The world layer's camera: on the root widget of a place's world (usually larger than the
// canvas, in the World band). Each layout pass places that widget so that the world point
// Position (the world widget's own units, from its centre) sits at the canvas centre, Zoom
// times its size. Everything below it is then drawn, hit-tested and anchored where the
// camera shows it, and a world point projects to the canvas with WorldToCanvas.
class Camera : public Component {
public:
    Vec2 Position;
    float Zoom = 1;
    // Keep the canvas inside the world: Position stops where an edge of the world would show.
    bool ClampToWorld = true;

    Widget* World() const;
    // A point of the world (its widget's units, from its centre) on the canvas, and back.
    Vec2 WorldToCanvas(Vec2 world) const;
    Vec2 CanvasToWorld(Vec2 canvas) const;
    // Strictly inside the canvas (a label pinned to the point shows).
    static bool OnCanvas(Vec2 canvas) {
        return canvas.x > CanvasRect.xMin && canvas.x < CanvasRect.xMax &&
               canvas.y > CanvasRect.yMin && canvas.y < CanvasRect.yMax;
    }

    // Moves the world widget; called by the layout pass before anchors.
    void Apply();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace weekwise::engine::ui
