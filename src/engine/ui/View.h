#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/render/Painter.h"

#include <memory>
#include <string>

namespace weekwise::engine::ui {

class Widget;

// A piece filmed by a camera: on an object with a widget, it marks that widget's subtree as
// drawn only through the Textures that show it (Exclusive), not where it stands, and not
// hit-tested there either. What a texture shows is the view's rectangle, moved by Pan (units
// of the view's widget) and enlarged by Zoom, fitted into the texture's rectangle.
//
// A view with an Effect is drawn into a layer of its own first (at the texture's pixel size)
// and run through the effect, named by its parameters.
class View : public Component {
public:
    bool Exclusive = true;
    Vec2 Pan;
    float Zoom = 1;
    // The size of the rectangle shown at zoom 1, in the widget's units (zero: the whole
    // widget). Give it the texture's aspect to film part of a wide scene.
    Vec2 Frame;
    // Empty: none. Set with the painter's effect function and its float parameters.
    render::Effect Effect;
    bool HasEffect() const { return static_cast<bool>(Effect.apply); }
    // What the view shows covers its frame with opaque pixels (a scene with a background): its
    // layer is then neither cleared nor blended.
    bool Opaque = false;
    void SetFloat(const std::string& name, float value) { Effect.params[name] = value; }

    Widget* GetWidget() const;
    // The canvas rectangle a texture shows: the frame (or the widget) at the widget's centre,
    // panned and zoomed.
    Rect Source() const;

    // Textures hold this to notice when the view is gone.
    std::weak_ptr<const View*> Handle() const { return handle_; }

private:
    std::shared_ptr<const View*> handle_ = std::make_shared<const View*>(this);
};

} // namespace weekwise::engine::ui
