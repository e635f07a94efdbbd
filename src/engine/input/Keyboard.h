#pragma once

#include <string_view>

namespace weekwise::engine::input {

// The keys the game listens to; phones map their back button to Escape. The editing keys
// after Down reach text fields; SelectAll, Copy, Cut and Paste are the platform's own
// shortcuts (Ctrl+A, C, X, V on the desktop; the edit menu on a phone).
enum class Key {
    Escape,
    Enter,
    Left,
    Right,
    Up,
    Down,
    Backspace,
    Delete,
    Home,
    End,
    Tab,
    SelectAll,
    Copy,
    Cut,
    Paste,
    // A function key the program itself takes, whatever has the focus (InputSystem::SetShortcut).
    F5,
};

// Held while a key went down: Shift extends a selection and turns Tab backwards.
struct KeyMods {
    bool shift = false;
};

// A screen that takes keys. The focused receiver is the one most recently focused
// (InputSystem::Focus) whose component is still active and enabled; a receiver that goes
// away hands the focus back to the one before it.
class KeyReceiver {
public:
    virtual ~KeyReceiver() = default;
    // True when the key was used.
    virtual bool OnKey(Key key) = 0;
};

// A receiver that also takes typed text (a text field). While it has the focus it gets the
// keys with their modifiers, committed text, and the composition an input method is building
// (pre-edit text: shown at the caret, not yet part of the text).
class TextReceiver : public KeyReceiver {
public:
    bool OnKey(Key key) override { return OnTextKey(key, {}); }
    virtual bool OnTextKey(Key key, KeyMods mods) = 0;
    // UTF-8 text the player typed or an input method committed.
    virtual void OnText(std::string_view text) = 0;
    // The composition now (empty: none any more), with the cursor's byte offset in it.
    virtual void OnComposition(std::string_view text, int cursor) = 0;
};

} // namespace weekwise::engine::input
