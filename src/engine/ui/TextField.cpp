/*
 * Edits one line of UTF-8 text, held with a caret and a selection anchor as byte offsets that are
 * kept on character boundaries. Typed and pasted text passes through Insert, which replaces the
 * selection, applies the length limit and tells the change callbacks. Focus starts text input and
 * the caret's blinking, Blur undoes both, and Update blurs the field when the focus or the pointer
 * has gone elsewhere. Draw settles the horizontal scroll, which OffsetAt then uses to turn a
 * pointer position into an offset. A password is shown as bullets, so offsets are converted
 * between the shown and the stored string.
 */
#include "engine/ui/TextField.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Utf8.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Collider.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace weekwise::engine::ui {

namespace {

constexpr std::string_view Bullet = "\xE2\x80\xA2"; // U+2022
constexpr float CaretWidth = 3;
constexpr double BlinkSeconds = 0.53;

// UTF-8 bytes of the form 10xxxxxx continue a character; any other byte starts one.
bool Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
// Steps over one whole code point: in "éa" (C3 A9 61) it goes from 0 to 2, then to 3, and stays at
// the end.
std::size_t NextBoundary(std::string_view s, std::size_t at) {
    if (at >= s.size())
        return s.size();
    ++at;
    while (at < s.size() && Continuation(s[at]))
        ++at;
    return at;
}
// The mirror of NextBoundary: from 2 in "éa" it skips the continuation byte and gives 0, where it
// stays.
std::size_t PreviousBoundary(std::string_view s, std::size_t at) {
    if (at == 0)
        return 0;
    --at;
    while (at > 0 && Continuation(s[at]))
        --at;
    return at;
}
std::size_t CodePoints(std::string_view s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return !Continuation(c); }));
}
// The byte offset of the n-th code point (the end when there are fewer).
std::size_t ByteOf(std::string_view s, std::size_t n) {
    std::size_t at = 0;
    while (n-- > 0 && at < s.size())
        at = NextBoundary(s, at);
    return at;
}

} // namespace

TextField::TextField() {
    SetSize(480, 72);
}

void TextField::Awake() {
    if (!gameObject().GetComponent<Collider>())
        gameObject().AddComponent<Collider>();
}

// --- text ---

void TextField::SetText(std::string text) {
    // Made valid first, because the counting and cutting below rely on well-formed UTF-8.
    // Callbacks are not called: they hear of edits, not of text set by code.
    text = ValidUtf8(text);
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    const std::size_t max = static_cast<std::size_t>(std::max(0, MaxLength));
    // The limit counts code points while resize counts bytes: "éa" with a limit of 1 keeps 2
    // bytes. A negative MaxLength acts as 0.
    if (CodePoints(text) > max)
        text.resize(ByteOf(text, max));
    text_ = std::move(text);
    // Old offsets could lie beyond the new text, so both go to its end, with nothing selected.
    caret_ = anchor_ = text_.size();
    composition_.clear();
}

std::string TextField::DisplayText() const {
    if (!password_)
        return text_;
    std::string bullets;
    for (std::size_t i = CodePoints(text_); i > 0; --i)
        bullets += Bullet;
    return bullets;
}

std::size_t TextField::DisplayOffset(std::size_t offset) const {
    if (!password_)
        return offset;
    // Every code point is shown as one 3-byte bullet: offset 2 in "éa" is after one character, so
    // it maps to 3.
    return CodePoints(std::string_view(text_).substr(0, offset)) * Bullet.size();
}

std::string TextField::SelectedText() const {
    const auto [lo, hi] = std::minmax(anchor_, caret_);
    return text_.substr(lo, hi - lo);
}

void TextField::Select(std::size_t anchor, std::size_t caret) {
    // Offsets land on character boundaries.
    auto snap = [this](std::size_t at) {
        // Clamps to the text and backs up to the start of a character: offset 1 in "éa" becomes 0.
        // An offset inside a character would let a later erase or insert split it.
        at = std::min(at, text_.size());
        while (at > 0 && at < text_.size() && Continuation(text_[at]))
            --at;
        return at;
    };
    anchor_ = snap(anchor);
    caret_ = snap(caret);
}

// Everything that enters goes through here: a paste from another program may hold any bytes,
// and the text is drawn, stored in the settings and written as JSON.
void TextField::Insert(std::string_view typed) {
    std::string clean;
    for (char c : ValidUtf8(typed))
        if (c != '\n' && c != '\r' && c != '\t')
            clean += c;
    // Comes before the room is measured, so a full field can still have its selection replaced:
    // with a limit of 5 and "llo" selected in "hello", 2 are kept and 3 may enter. Change
    // callbacks then run twice, after the erasure and after the insertion. The selection goes even
    // when nothing is left to insert.
    EraseSelection();
    const std::size_t max = static_cast<std::size_t>(std::max(0, MaxLength));
    const std::size_t have = CodePoints(text_);
    const std::size_t room = have >= max ? 0 : max - have;
    if (CodePoints(clean) > room)
        clean.resize(ByteOf(clean, room));
    if (clean.empty())
        return;
    text_.insert(caret_, clean);
    caret_ += clean.size();
    anchor_ = caret_;
    Changed();
}

void TextField::EraseSelection() {
    if (anchor_ == caret_)
        return;
    // The caret may stand on either side of the anchor. std::minmax returns references, so `lo`
    // and `hi` are the two members themselves: neither may be changed before the erase has used
    // both.
    const auto [lo, hi] = std::minmax(anchor_, caret_);
    text_.erase(lo, hi - lo);
    caret_ = anchor_ = lo;
    Changed();
}

void TextField::MoveCaret(std::size_t to, bool extend) {
    // Only the length is checked, so callers must pass a character boundary. With `extend` the
    // anchor stays and the selection grows or shrinks; without it the selection collapses at the
    // caret.
    caret_ = std::min(to, text_.size());
    if (!extend)
        anchor_ = caret_;
    caretOn_ = true;
}

void TextField::Changed() {
    caretOn_ = true;
    // Works on a copy, so that a callback may add or remove callbacks without upsetting the loop.
    // One removed during the round is still called in it.
    const auto callbacks = callbacks_;
    for (const auto& c : callbacks)
        if (!c.submit)
            c.fn(text_);
}

// --- focus ---

void TextField::Focus() {
    if (!IsActiveAndEnabled())
        return;
    auto* ui = UiSystem::Of(engine());
    if (!ui)
        return;
    // Done even when the field already counts as focused, so the focus is claimed again if another
    // receiver took it; text input and blinking start only once.
    ui->Input().Focus(this, this);
    if (focused_)
        return;
    focused_ = true;
    caretOn_ = true;
    ui->Input().TextInput().Start(WorldRect(), password_);
    blink_ = StartRoutine(Blink());
}

void TextField::Blur() {
    if (!focused_)
        return;
    // Cleared first, so a Blur reached again from the calls below returns at once. An unfinished
    // composition is dropped, not inserted.
    focused_ = false;
    composition_.clear();
    anchor_ = caret_;
    StopRoutine(blink_);
    if (auto* ui = UiSystem::Of(engine())) {
        auto& input = ui->Input();
        input.Unfocus(this);
        // Another field taking the focus has turned text input on for itself.
        if (!dynamic_cast<TextField*>(input.Focused()))
            input.TextInput().Stop();
    }
}

void TextField::OnDisable() {
    Blur();
}

void TextField::Update() {
    if (!focused_)
        return;
    auto* ui = UiSystem::Of(engine());
    if (!ui)
        return;
    auto& input = ui->Input();
    // The focus went to another receiver, or the pointer went down somewhere else.
    const bool elsewhere = input.PointerDown() && input.PressedObject() != &gameObject() &&
                           input.DraggedObject() != &gameObject();
    if (input.Focused() != this || elsewhere)
        Blur();
}

Routine TextField::Blink() {
    while (true) {
        // The routine has no end of its own; Blur stops it through `blink_`. Edits and caret moves
        // switch the caret on without restarting the interval.
        co_await Wait::RealSeconds(BlinkSeconds);
        caretOn_ = !caretOn_;
    }
}

void TextField::FocusNeighbour(bool backwards) {
    std::vector<TextField*> fields;
    for (TextField* f : engine().FindComponents<TextField>())
        if (f->IsActiveAndEnabled())
            fields.push_back(f);
    auto it = std::find(fields.begin(), fields.end(), this);
    if (fields.size() < 2 || it == fields.end())
        return;
    const auto i = static_cast<std::size_t>(it - fields.begin());
    const std::size_t n = fields.size();
    // Wraps round at both ends. Adding n before subtracting keeps the unsigned index from going
    // below zero: with 3 fields, backwards from 0 gives (0 + 3 - 1) % 3 = 2.
    TextField* next = fields[backwards ? (i + n - 1) % n : (i + 1) % n];
    Blur();
    next->Focus();
    // Selects the whole text of the field entered, so that typing replaces it.
    next->Select(0, next->text_.size());
}

// --- events ---

void TextField::OnPointerDown(const input::PointerInfo& info) {
    Focus();
    // Puts the anchor where the press landed; OnDrag then moves only the caret, which selects from
    // that point.
    MoveCaret(OffsetAt(info.position.x), false);
}

void TextField::OnDrag(const input::PointerInfo& info) {
    MoveCaret(OffsetAt(info.position.x), true);
}

bool TextField::OnTextKey(input::Key key, input::KeyMods mods) {
    using input::Key;
    // While an input method composes, the keys are its own.
    if (!composition_.empty() && key != Key::Escape)
        return true;
    auto& input = UiSystem::Of(engine())->Input();
    const bool selection = anchor_ != caret_;
    switch (key) {
    case Key::Left:
        // A plain arrow with a selection goes to that side's end instead of moving one character:
        // with anchor 2 and caret 5, Left gives 2 and Right gives 5.
        MoveCaret(selection && !mods.shift ? std::min(anchor_, caret_)
                                           : PreviousBoundary(text_, caret_),
                  mods.shift);
        return true;
    case Key::Right:
        MoveCaret(selection && !mods.shift ? std::max(anchor_, caret_)
                                           : NextBoundary(text_, caret_),
                  mods.shift);
        return true;
    case Key::Home:
        MoveCaret(0, mods.shift);
        return true;
    case Key::End:
        MoveCaret(text_.size(), mods.shift);
        return true;
    case Key::Backspace:
    case Key::Delete:
        // With nothing selected, one neighbouring character is selected and erased like any
        // selection. At the end of the text in that direction anchor and caret stay equal, and
        // nothing changes.
        if (!selection)
            anchor_ = key == Key::Backspace ? PreviousBoundary(text_, caret_)
                                            : NextBoundary(text_, caret_);
        EraseSelection();
        return true;
    case Key::SelectAll:
        Select(0, text_.size());
        return true;
    case Key::Copy:
    case Key::Cut:
        // A password is not copied to the clipboard. The key still counts as used.
        if (password_ || !selection)
            return true;
        input.TextInput().SetClipboard(SelectedText());
        if (key == Key::Cut)
            EraseSelection();
        return true;
    case Key::Paste:
        Insert(input.TextInput().Clipboard());
        return true;
    case Key::Tab:
        FocusNeighbour(mods.shift);
        return true;
    case Key::Enter: {
        // Text and callbacks are copied, because a callback may clear the field or change the
        // list; each one gets the text as it was when Enter was pressed.
        const std::string text = text_;
        const auto callbacks = callbacks_;
        for (const auto& c : callbacks)
            if (c.submit)
                c.fn(text);
        return true;
    }
    case Key::Escape:
        Blur();
        return true;
    case Key::Up:
    case Key::Down:
    case Key::F5:
        return false;
    }
    return false;
}

void TextField::OnText(std::string_view text) {
    // The committed text takes the place of the composition, which would otherwise be drawn beside
    // it.
    composition_.clear();
    Insert(text);
}

void TextField::OnComposition(std::string_view text, int cursor) {
    (void)cursor; // the caret is drawn at the end of the composition
    // Held apart from `text_`: until OnText delivers the result, the length limit does not apply
    // and no callback runs.
    composition_ = ValidUtf8(text);
    caretOn_ = true;
}

// --- callbacks ---

int TextField::OnChanged(TextCallback callback) {
    // Both kinds of callback share one list and one rising counter, so a single id is enough for
    // RemoveCallback.
    callbacks_.push_back({nextId_, false, std::move(callback)});
    return nextId_++;
}

int TextField::OnSubmit(TextCallback callback) {
    callbacks_.push_back({nextId_, true, std::move(callback)});
    return nextId_++;
}

void TextField::RemoveCallback(int id) {
    std::erase_if(callbacks_, [id](const Entry& e) { return e.id == id; });
}

// --- measuring and drawing ---

float TextField::WidthOf(std::string_view text) const {
    auto* ui = UiSystem::Of(engine());
    render::TextMetrics* metrics = ui ? ui->Text() : nullptr;
    // Without font metrics each character is taken as 0.55 of the font size, so 3 characters at
    // size 40 measure 66. The result is in unscaled units either way.
    if (!metrics || !metrics->Available())
        return FontSize * 0.55f * static_cast<float>(CodePoints(text));
    return metrics->Width(Font, FontSize, text);
}

std::size_t TextField::OffsetAt(float canvasX) const {
    const Rect r = WorldRect();
    const float scale = WorldScale().x;
    // Undoes what Draw does: scale, padding, then scroll. With the left edge at 100, scale 2,
    // PaddingX 10 and no scroll, a press at 140 gives 40 / 2 - 10 = 10.
    const float x = scale != 0 ? (canvasX - r.xMin) / scale - PaddingX + scroll_ : 0;
    const std::string shown = DisplayText();
    // The boundary nearest to x, counted in characters so a password maps back to the text.
    std::size_t best = 0, index = 0;
    float bestDistance = std::abs(x);
    for (std::size_t at = 0; at < shown.size();) {
        at = NextBoundary(shown, at);
        ++index;
        const float d = std::abs(WidthOf(std::string_view(shown).substr(0, at)) - x);
        // `bestDistance` starts as the distance to the boundary before the first character, and a
        // tie keeps the left one. With boundaries at 0, 20 and 40, x 25 picks the second and x 10
        // the first.
        if (d < bestDistance) {
            bestDistance = d;
            best = index;
        }
    }
    return ByteOf(text_, best);
}

void TextField::Draw(render::Painter& painter, const Rect& rect, Color tint) {
    const float s = WorldScale().y;
    if (focused_) {
        constexpr float Outline = 3;
        // The focus ring is the full panel in the focus colour with a smaller panel drawn over it.
        // Its radius shrinks by the same 3 units, which keeps the ring even round the corners.
        painter.FillRoundedRect(rect, CornerRadius * s, FocusColor.WithAlpha(FocusColor.a * tint.a));
        const Rect in{rect.xMin + Outline * s, rect.yMin + Outline * s, rect.xMax - Outline * s,
                      rect.yMax - Outline * s};
        painter.FillRoundedRect(in, (CornerRadius - Outline) * s, tint);
    } else {
        painter.FillRoundedRect(rect, CornerRadius * s, tint);
    }
    const float alpha = tint.a;
    const Rect inner{rect.xMin + PaddingX * s, rect.yMin, rect.xMax - PaddingX * s, rect.yMax};
    if (inner.Empty())
        return;

    std::string shown = DisplayText();
    std::size_t caretAt = DisplayOffset(caret_);
    std::size_t selLo = DisplayOffset(std::min(anchor_, caret_));
    std::size_t selHi = DisplayOffset(std::max(anchor_, caret_));
    std::string composing = composition_;
    if (password_ && !composing.empty()) {
        std::string bullets;
        for (std::size_t i = CodePoints(composing); i > 0; --i)
            bullets += Bullet;
        composing = bullets;
    }
    // The composition joins only this local string, at the caret. The offsets above were taken
    // before it went in.
    shown.insert(caretAt, composing);
    const float caretX = WidthOf(std::string_view(shown).substr(0, caretAt + composing.size()));

    // Keep the caret in view: the text slides left as the caret passes the right edge.
    const float room = inner.Width() / (s != 0 ? s : 1);
    if (caretX - scroll_ > room - CaretWidth)
        scroll_ = caretX - room + CaretWidth;
    if (caretX - scroll_ < 0)
        scroll_ = caretX;
    // Limits the scroll to what the text needs, so deleting characters pulls it back and short
    // text stays at 0. Text 300 wide in a room of 200 scrolls at most 103, the caret's 3 included.
    scroll_ = std::max(0.f, std::min(scroll_, std::max(0.f, WidthOf(shown) - room + CaretWidth)));

    auto* ui = UiSystem::Of(engine());
    render::TextMetrics* metrics = ui ? ui->Text() : nullptr;
    const float lineH = metrics ? metrics->LineHeight(Font, FontSize) : FontSize * 1.17f;
    const float left = inner.xMin - scroll_ * s;
    // y grows upwards, so the line hangs down from `top`: a height of 40 at scale 1 centred on y
    // 100 runs from 120 to 80.
    const float top = rect.Center().y + lineH * s / 2;
    auto xAt = [&](std::size_t offset) {
        return left + WidthOf(std::string_view(shown).substr(0, offset)) * s;
    };

    // Keeps scrolled text out of the side padding. From here to PopClip there must be no early
    // return, or the clip would stay on the painter.
    painter.PushClip(inner);
    if (focused_ && selHi > selLo) {
        const Color c = SelectionColor;
        painter.FillRect({xAt(selLo), top - lineH * s, xAt(selHi), top},
                         c.WithAlpha(c.a * alpha));
    }
    if (shown.empty() && !focused_ && !Placeholder.empty())
        painter.DrawText(Font, FontSize, Placeholder, {left, top}, s,
                         PlaceholderColor.WithAlpha(PlaceholderColor.a * alpha));
    else
        painter.DrawText(Font, FontSize, shown, {left, top}, s,
                         TextColor.WithAlpha(TextColor.a * alpha));
    // Underlines the composition with a bar 3 units thick, from 2 below the bottom of the line to
    // 1 above it.
    if (!composing.empty())
        painter.FillRect({xAt(caretAt), top - lineH * s - 2 * s, xAt(caretAt + composing.size()),
                          top - lineH * s + 1 * s},
                         TextColor.WithAlpha(TextColor.a * alpha));
    if (focused_ && caretOn_) {
        const float x = left + caretX * s;
        painter.FillRect({x, top - lineH * s, x + CaretWidth * s, top},
                         TextColor.WithAlpha(TextColor.a * alpha));
    }
    painter.PopClip();
}

} // namespace weekwise::engine::ui
