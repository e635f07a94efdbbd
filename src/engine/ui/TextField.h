#pragma once

#include "engine/input/Keyboard.h"
#include "engine/input/Pointer.h"
#include "engine/render/Painter.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>
#include <vector>

namespace weekwise::engine::ui {

// One line of text entry: a panel of the widget's colour with the text, a caret and a
// selection. A tap gives it the focus (and turns the platform's text input on: an input
// method on the desktop, the on-screen keyboard on a phone); a tap anywhere else, Escape or
// Enter takes it away.
//
//   key / event          what it does
//   text                 replaces the selection, or goes in at the caret (up to MaxLength
//                        characters; line breaks are dropped)
//   composition          shown underlined at the caret until the input method commits it
//   Left, Right, Home,   move the caret (Shift: extend the selection)
//   End
//   Backspace, Delete    remove the selection, or the character before / after the caret
//   SelectAll, Copy,     the clipboard (a password is never copied out)
//   Cut, Paste
//   Tab                  the focus moves to the next active text field in tree order
//                        (Shift+Tab: the previous one)
//   Enter                OnSubmit callbacks, with the text
//
// Password mode: every character is drawn as a bullet, and DisplayText gives the bullets;
// the text itself is only ever handed to the owner through Text() and the callbacks. This
// class never writes the text to the log.
class TextField : public Widget, public input::PointerHandler, public input::TextReceiver {
public:
    TextField();

    const std::string& Text() const { return text_; }
    // Sets the text (cut at MaxLength) with the caret at its end; fires no callback.
    void SetText(std::string text);
    // What is drawn: the text, or as many bullets as it has characters in password mode.
    std::string DisplayText() const;

    std::string Placeholder;     // shown in PlaceholderColor while the text is empty
    Color TextColor = {0.18f, 0.18f, 0.18f, 1};
    Color PlaceholderColor = {0.55f, 0.57f, 0.62f, 1};
    Color SelectionColor = {0.45f, 0.65f, 0.95f, 0.45f};
    Color FocusColor = {0.09f, 0.59f, 0.75f, 1}; // the outline while it has the focus
    float FontSize = 32;
    render::FontSpec Font;
    float CornerRadius = 12;
    float PaddingX = 18;
    int MaxLength = 256; // characters (code points)

    bool Password() const { return password_; }
    void SetPassword(bool on) { password_ = on; }

    bool Focused() const { return focused_; }
    void Focus();
    void Blur();

    // The caret and the selection as byte offsets into Text() (anchor == caret: none).
    std::size_t Caret() const { return caret_; }
    std::size_t SelectionAnchor() const { return anchor_; }
    std::string SelectedText() const;
    void Select(std::size_t anchor, std::size_t caret);
    const std::string& Composition() const { return composition_; }

    using TextCallback = std::function<void(const std::string& text)>;
    int OnChanged(TextCallback callback);
    int OnSubmit(TextCallback callback);
    void RemoveCallback(int id);

    void Draw(render::Painter& painter, const Rect& rect, Color tint) override;

    // input::PointerHandler
    void OnPointerDown(const input::PointerInfo& info) override;
    bool WantsDrag() const override { return focused_; }
    void OnDrag(const input::PointerInfo& info) override;
    // input::TextReceiver
    bool OnTextKey(input::Key key, input::KeyMods mods) override;
    void OnText(std::string_view text) override;
    void OnComposition(std::string_view text, int cursor) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Insert(std::string_view text);
    void EraseSelection();
    void MoveCaret(std::size_t to, bool extend);
    void Changed();
    void FocusNeighbour(bool backwards);
    std::size_t OffsetAt(float canvasX) const;
    float WidthOf(std::string_view text) const;
    // Byte offset of the display text for a byte offset of the text.
    std::size_t DisplayOffset(std::size_t offset) const;
    Routine Blink();

    std::string text_;
    std::string composition_;
    std::size_t caret_ = 0, anchor_ = 0;
    float scroll_ = 0; // units the text is moved left to keep the caret in view
    bool password_ = false;
    bool focused_ = false;
    bool caretOn_ = true;
    RoutineId blink_ = 0;
    struct Entry {
        int id;
        bool submit;
        TextCallback fn;
    };
    std::vector<Entry> callbacks_;
    int nextId_ = 1;
};

} // namespace weekwise::engine::ui
