#pragma once

#include "engine/render/Painter.h"
#include "engine/ui/Widget.h"

#include <string>
#include <vector>

namespace weekwise::engine::ui {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// What a label does with text that does not fit its rectangle.
enum class Overflow {
    Shrink,   // the font size steps down until it fits without breaking a word
              // (never below MinFontSize)
    Clip,     // drawn at its size, cut at the rectangle's edges
    Overflow, // drawn at its size, spilling out
};

// Text in a rectangle. With wrapping, lines break between words to fit the width (a word
// longer than the width breaks between characters); "\n" always breaks. The font size is in
// canvas units (the height of a line is about 1.17 times it for DejaVu Sans).
class Label : public Widget {
public:
    Label() = default;
    explicit Label(std::string text) : text_(std::move(text)) {}

    const std::string& Text() const { return text_; }
    void SetText(std::string text);

    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    const render::FontSpec& Font() const { return font_; }
    void SetFont(render::FontSpec font);
    void SetBold(bool bold);

    HAlign Alignment() const { return halign_; }
    void SetAlignment(HAlign h, VAlign v = VAlign::Middle);
    VAlign VerticalAlignment() const { return valign_; }

    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap);
    Overflow GetOverflow() const { return overflow_; }
    void SetOverflow(Overflow overflow);
    float MinFontSize() const { return minFontSize_; }
    void SetMinFontSize(float size);
    // Extra space between lines, in units.
    void SetLineSpacing(float spacing);

    // The laid-out text for the current size and width (computed on demand and cached).
    struct Layout {
        std::vector<std::string> lines;
        std::vector<float> widths;
        float fontSize = 0; // after shrinking
        float lineHeight = 0;
        Vec2 textSize;          // of the whole block
        bool splitWord = false; // a word was broken between characters
    };
    const Layout& Lines() const;
    // Width and height the text needs at the label's font size on one line per paragraph.
    Vec2 PreferredSize() const;

    void Draw(render::Painter& painter, const Rect& rect, Color tint) override;

private:
    void Invalidate() { layoutKey_ = {}; }
    Layout Compute(render::TextMetrics& metrics, float size) const;
    bool Fits(const Layout& layout) const;

    std::string text_;
    render::FontSpec font_;
    float fontSize_ = 40;
    float minFontSize_ = 12;
    float lineSpacing_ = 0;
    HAlign halign_ = HAlign::Center;
    VAlign valign_ = VAlign::Middle;
    bool wrap_ = true;
    Overflow overflow_ = Overflow::Shrink;

    struct Key {
        float width = -1, height = -1;
        friend bool operator==(const Key&, const Key&) = default;
    };
    mutable Key layoutKey_;
    mutable Layout layout_;
};

} // namespace weekwise::engine::ui
