#pragma once

#include "engine/ui/Widget.h"

#include <memory>
#include <string>

namespace weekwise::engine::ui {

// A picture that is not one of the named assets: a file given by its path (relative to the
// asset root or absolute), an encoded PNG or SVG in memory (a downloaded picture), or a
// live render of another widget tree (the view is drawn scaled into this rectangle).
class Texture : public Widget {
public:
    // A picture file; a missing or broken file draws the placeholder.
    void SetFile(std::string path);
    // Encoded PNG or SVG bytes; `key` names the cache entry (the address it came from).
    void SetImage(std::string key, std::string bytes);
    // A render of `view`: its tree as it is drawn now, fitted into this rectangle.
    void SetView(Widget* view);
    void Clear();

    // The view drawn, found again by its path each time (null once it is gone).
    Widget* View() const;

    void Draw(render::Painter& painter, const Rect& rect, Color tint) override;

private:
    enum class Kind { None, File, Image, View };
    Kind kind_ = Kind::None;
    std::string key_;
    std::shared_ptr<const std::string> bytes_;
};

} // namespace weekwise::engine::ui
