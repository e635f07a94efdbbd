#pragma once

namespace weekwise::engine::input {

// The keys the game listens to; phones map their back button to Escape.
enum class Key { Escape, Enter, Left, Right, Up, Down };

// A screen that takes keys. The focused receiver is the one most recently focused
// (InputSystem::Focus) whose component is still active and enabled; a receiver that goes
// away hands the focus back to the one before it.
class KeyReceiver {
public:
    virtual ~KeyReceiver() = default;
    // True when the key was used.
    virtual bool OnKey(Key key) = 0;
};

} // namespace weekwise::engine::input
