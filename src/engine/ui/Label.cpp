/*
 * Breaks text into lines, measures them and draws them aligned in the widget's rectangle. Lines is
 * the centre: it lays the text out through Compute, shrinks the font while Fits says no, and
 * caches the result until the widget's size changes or a setter calls Invalidate. Layout is done
 * in the widget's own units, and Draw applies the world scale afterwards. Measurements come from
 * the UI system's text metrics, or from a rough estimate when it has none.
 */
#include "engine/ui/Label.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace weekwise::engine::ui {

namespace {

// Stand-in measurement when no renderer is installed (layout-only tests): DejaVu Sans
// averages a little over half an em per character.
class RoughMetrics final : public render::TextMetrics {
public:
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes. At size 40 each
    // character is 22 wide, so "Hello" measures 110.
    float Width(const render::FontSpec&, float size, std::string_view text) override {
        std::size_t chars = 0;
        for (unsigned char c : text)
            chars += (c & 0xC0) != 0x80;
        return static_cast<float>(chars) * size * 0.55f;
    }
    float LineHeight(const render::FontSpec&, float size) override { return size * 1.17f; }
    bool Available() const override { return true; }
};

// Gives the index just after the UTF-8 character at i, so that cutting there leaves no character
// in pieces: a two-byte character at 0 gives 2.
std::size_t NextCodePoint(std::string_view s, std::size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        ++i;
    return i;
}

// Greedy wrapping of one paragraph: whole words while they fit; a word wider than the line
// breaks between characters.
void WrapParagraph(render::TextMetrics& m, const render::FontSpec& font, float size,
                   std::string_view text, float width, std::vector<std::string>& out, bool& split) {
    std::string line;
    std::size_t i = 0;
    while (i <= text.size()) {
        const std::size_t end = std::min(text.find(' ', i), text.size());
        std::string_view word = text.substr(i, end - i);
        // Measured as a whole with the next word added. At 22 per character and width 200, "Hi
        // there" (176) fits but "Hi there you" (264) does not, so "you" starts the next line.
        const std::string candidate =
            line.empty() ? std::string(word) : line + " " + std::string(word);
        if (m.Width(font, size, candidate) <= width || (line.empty() && word.empty())) {
            line = candidate;
        } else {
            if (!line.empty()) {
                out.push_back(line);
                line.clear();
            }
            // The word alone: split it while it is too wide.
            while (!word.empty() && m.Width(font, size, word) > width) {
                // At least one character goes out each turn, however narrow the width, so the loop
                // ends. At 22 per character and width 100, "abcdefgh" gives "abcd" (88, as five
                // would be 110), and "efgh" stays behind as the start of the next line.
                std::size_t cut = NextCodePoint(word, 0);
                for (std::size_t next = NextCodePoint(word, cut);
                     cut < word.size() && m.Width(font, size, word.substr(0, next)) <= width;
                     next = NextCodePoint(word, next))
                    cut = next;
                out.emplace_back(word.substr(0, cut));
                split = true;
                word.remove_prefix(std::min(cut, word.size()));
            }
            line = std::string(word);
        }
        if (end >= text.size())
            break;
        i = end + 1;
    }
    // Runs for an empty paragraph too, so a blank line in the text keeps its height.
    out.push_back(line);
}

} // namespace

void Label::SetText(std::string text) {
    if (text != text_) {
        text_ = std::move(text);
        NoteChange();
        Invalidate();
    }
}

void Label::SetFontSize(float size) {
    fontSize_ = std::max(1.f, size);
    Invalidate();
}

void Label::SetFont(render::FontSpec font) {
    font_ = std::move(font);
    Invalidate();
}

void Label::SetBold(bool bold) {
    font_.bold = bold;
    Invalidate();
}

// Needs no Invalidate, because alignment is applied in Draw and does not affect the cached lines.
void Label::SetAlignment(HAlign h, VAlign v) {
    halign_ = h;
    valign_ = v;
}

void Label::SetWrap(bool wrap) {
    wrap_ = wrap;
    Invalidate();
}

void Label::SetOverflow(Overflow overflow) {
    overflow_ = overflow;
    Invalidate();
}

void Label::SetMinFontSize(float size) {
    minFontSize_ = std::max(1.f, size);
    Invalidate();
}

void Label::SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    Invalidate();
}

Label::Layout Label::Compute(render::TextMetrics& m, float size) const {
    Layout l;
    l.fontSize = size;
    l.lineHeight = m.LineHeight(font_, size) + lineSpacing_;
    std::string_view rest(text_);
    while (true) {
        const std::size_t nl = rest.find('\n');
        const std::string_view para = rest.substr(0, nl);
        // A width of zero or less gives nothing to wrap to, so the paragraph stays on one line.
        if (wrap_ && Width() > 0)
            WrapParagraph(m, font_, size, para, Width(), l.lines, l.splitWord);
        else
            l.lines.emplace_back(para);
        if (nl == std::string_view::npos)
            break;
        rest.remove_prefix(nl + 1);
    }
    float widest = 0;
    for (const auto& line : l.lines) {
        l.widths.push_back(m.Width(font_, size, line));
        widest = std::max(widest, l.widths.back());
    }
    // Spacing counts only between lines: three lines of height 50 that include a spacing of 4 make
    // a block of 146, not 150.
    l.textSize = {widest, l.lineHeight * static_cast<float>(l.lines.size()) - lineSpacing_};
    return l;
}

// Allows half a unit of excess each way. A split word counts as not fitting only while the font
// can still shrink; at the smallest size it is accepted.
bool Label::Fits(const Layout& l) const {
    constexpr float slack = 0.5f;
    // Shrinking is better than breaking a word in two.
    if (overflow_ == Overflow::Shrink && l.splitWord && l.fontSize > minFontSize_)
        return false;
    return l.textSize.x <= Width() + slack && l.textSize.y <= Height() + slack;
}

const Label::Layout& Label::Lines() const {
    // The key holds only the size, so a setter that changes anything else Compute uses must call
    // Invalidate. The returned reference points into the cache, and the next recompute overwrites
    // it.
    const Key key{Width(), Height()};
    if (key == layoutKey_)
        return layout_;
    RoughMetrics rough;
    render::TextMetrics* metrics = nullptr;
    if (auto* ui = UiSystem::Of(engine()))
        metrics = ui->Text();
    render::TextMetrics& m = metrics ? *metrics : rough;

    layout_ = Compute(m, fontSize_);
    if (overflow_ == Overflow::Shrink) {
        // Steps of 5 %, at least one unit, down to the smallest size allowed.
        float size = fontSize_;
        while (!Fits(layout_) && size > minFontSize_) {
            // From 40 the sizes run 38, 36.1 and so on; below 20 the step is a full unit, and the
            // last one stops exactly at the minimum. Every step wraps the text again, since a
            // smaller font changes the breaks.
            size = std::max(minFontSize_, size - std::max(1.f, size * 0.05f));
            layout_ = Compute(m, size);
        }
    }
    layoutKey_ = key;
    return layout_;
}

// Measures at the full font size and leaves the cached layout alone, so the result can differ from
// the shrunk or wrapped text that Lines gives.
Vec2 Label::PreferredSize() const {
    render::TextMetrics* metrics = nullptr;
    if (auto* ui = UiSystem::Of(engine()))
        metrics = ui->Text();
    RoughMetrics rough;
    render::TextMetrics& m = metrics ? *metrics : rough;
    float widest = 0;
    std::size_t lines = 0;
    std::string_view rest(text_);
    while (true) {
        const std::size_t nl = rest.find('\n');
        widest = std::max(widest, m.Width(font_, fontSize_, rest.substr(0, nl)));
        ++lines;
        if (nl == std::string_view::npos)
            break;
        rest.remove_prefix(nl + 1);
    }
    const float lh = m.LineHeight(font_, fontSize_) + lineSpacing_;
    return {widest, lh * static_cast<float>(lines) - lineSpacing_};
}

void Label::Draw(render::Painter& painter, const Rect& rect, Color tint) {
    if (text_.empty() || tint.a <= 0)
        return;
    const Layout& l = Lines();
    const Vec2 s = WorldScale();
    const float blockH = l.textSize.y * s.y;
    float top = rect.yMax;
    if (valign_ == VAlign::Middle)
        top = rect.Center().y + blockH / 2;
    else if (valign_ == VAlign::Bottom)
        top = rect.yMin + blockH;
    // Shrunk text is clipped only if it is still too big at the size where shrinking stopped.
    const bool clip = overflow_ == Overflow::Clip || (overflow_ == Overflow::Shrink && !Fits(l));
    if (clip)
        painter.PushClip(rect);
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        const float w = l.widths[i] * s.x;
        float x = rect.xMin;
        if (halign_ == HAlign::Center)
            x = rect.Center().x - w / 2;
        else if (halign_ == HAlign::Right)
            x = rect.xMax - w;
        // The y axis points up, so later lines are placed by subtracting from the top of the
        // block.
        const float y = top - static_cast<float>(i) * l.lineHeight * s.y;
        painter.DrawText(font_, l.fontSize, l.lines[i], {x, y}, s.y, tint);
    }
    if (clip)
        painter.PopClip();
}

} // namespace weekwise::engine::ui
