#pragma once

#include "engine/ui/View.h"
#include "engine/ui/Widget.h"

#include <memory>
#include <string>

namespace weekwise::engine::ui {

// A picture that is not one of the named assets: a file given by its path (relative to the
// asset root or absolute), an encoded PNG or SVG in memory (a downloaded picture), or a
// live render of a View (its source rectangle drawn scaled into this one, through a layer
// when the view has an effect). The view is held by reference: once it is gone, nothing.
class Texture : public Widget {
public:
    // A picture file; a missing or broken file draws the placeholder.
    void SetFile(std::string path);
    // Encoded PNG or SVG bytes; `key` names the cache entry (the address it came from).
    void SetImage(std::string key, std::string bytes);
    // A render of `view`: its tree as it is drawn now, fitted into this rectangle.
    void SetView(ui::View& view);
    // The same for a plain widget, which stays drawn where it stands too (a mirror): it gets
    // a View that is not exclusive, unless it has one.
    void SetView(Widget* view);
    void Clear();

    // The widget of the view drawn (null once it is gone), and the view itself.
    Widget* View() const;
    ui::View* GetView() const;

    void Draw(render::Painter& painter, const Rect& rect, Color tint) override;

private:
    enum class Kind { None, File, Image, View };
    Kind kind_ = Kind::None;
    std::string key_;
    std::shared_ptr<const std::string> bytes_;
    std::weak_ptr<const ui::View*> view_;
};

} // namespace weekwise::engine::ui
