#pragma once

#include "engine/input/Keyboard.h"
#include "engine/input/Pointer.h"
#include "engine/input/TextInput.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace weekwise::engine {
class Component;
class Engine;
class GameObject;
namespace ui {
class Widget;
class UiSystem;
} // namespace ui
} // namespace weekwise::engine

namespace weekwise::engine::input {

// Pointer and key events of one engine. The platform (window or test driver) queues events
// at any time; the UI system delivers them in the input phase of the next frame, in order.
//
// Hit-testing: the topmost enabled collider under the point, by depth (see ui::Collider).
// Rules, per pointer:
//   Down    the hit object is pressed: OnPointerDown on its handlers
//   Move    hover follows the hit object (mouse only: enter/exit); a press that moved more
//           than DragThreshold units from where it went down becomes a drag
//   Up      pressed object: OnPointerUp(inside) and, when released over it and no drag
//           began, OnClick; a drag ends with OnDrop on the topmost object under the pointer
//           that is not the dragged one (or below it), then OnEndDrag
//   Cancel  like Up over nothing (the window lost the pointer)
class InputSystem {
public:
    explicit InputSystem(ui::UiSystem& ui);

    void Push(const PointerEvent& event);
    void PushKey(Key key, KeyMods mods = {});
    // Typed text and an input method's composition: for the focused TextReceiver only.
    void PushText(std::string text);
    void PushComposition(std::string text, int cursor);
    bool HasQueued() const { return !queue_.empty(); }
    // Told of every pointer event and key as it is queued (a recording of the run's input).
    std::function<void(const PointerEvent&)> OnPointerQueued;
    std::function<void(Key, KeyMods)> OnKeyQueued;

    // The platform's text input and clipboard (a window's; in memory until one is given).
    TextInputService& TextInput() { return textInput_ ? *textInput_ : memoryText_; }
    void SetTextInput(TextInputService* service) { textInput_ = service; }

    // Delivers the queued events. Called by the UI system's input phase.
    void Process();

    // The widget whose collider is topmost at `point`, or null.
    ui::Widget* HitTest(Vec2 point) const;
    // Every widget with a collider at `point`, topmost first.
    std::vector<ui::Widget*> HitTestAll(Vec2 point) const;

    float DragThreshold = 12;

    // Key focus: the most recently focused receiver whose owner is still active and enabled
    // gets the keys. The owner must be on (or below) an object with a widget, so that its
    // entry goes when the object does.
    void Focus(KeyReceiver* receiver, Component* owner);
    void Unfocus(KeyReceiver* receiver);
    KeyReceiver* Focused() const;
    // A key that runs `action` instead of reaching the focused receiver (null: none again).
    void SetShortcut(Key key, std::function<void()> action);

    // The pointer's last position; whether it is down; what is being dragged.
    Vec2 PointerPosition() const { return position_; }
    bool PointerDown() const { return down_; }
    bool Dragging() const { return dragObject_ != nullptr; }
    GameObject* PressedObject() const { return pressed_; }
    GameObject* DraggedObject() const { return dragObject_; }

    // Called when an object with a widget goes away, so no event reaches it afterwards.
    void Forget(GameObject* object);

private:
    void Handle(const PointerEvent& e);
    void Down(const PointerEvent& e);
    void Move(const PointerEvent& e);
    void Up(const PointerEvent& e, bool cancel);
    void Wheel(const PointerEvent& e);
    void SetHover(GameObject* object, const PointerInfo& info);
    void BeginDrag(const PointerInfo& info);
    PointerInfo Info(const PointerEvent& e) const;
    GameObject* HitObject(Vec2 point) const;
    GameObject* HitObjectOutside(Vec2 point, const GameObject* excluded) const;
    // The nearest object from `from` upwards with a drag handler, and that handler.
    std::pair<GameObject*, PointerHandler*> DragHandlerFor(GameObject* from) const;

    struct KeyPress {
        Key key;
        KeyMods mods;
    };
    struct Text {
        std::string text;
        int cursor = 0;
        bool composing = false;
    };
    void Deliver(const KeyPress& key);
    void Deliver(const Text& text);

    ui::UiSystem& ui_;
    std::map<Key, std::function<void()>> shortcuts_;
    std::deque<std::variant<PointerEvent, KeyPress, Text>> queue_;
    MemoryTextInput memoryText_;
    TextInputService* textInput_ = nullptr;
    Vec2 position_;
    Vec2 pressPosition_;
    bool down_ = false;
    bool touch_ = false;
    GameObject* pressed_ = nullptr;
    GameObject* hovered_ = nullptr;
    GameObject* dragObject_ = nullptr;
    PointerHandler* dragHandler_ = nullptr;
    struct FocusEntry {
        KeyReceiver* receiver;
        Component* owner;
    };
    std::vector<FocusEntry> focus_;
};

// Every handler on an object whose component is active and enabled.
std::vector<PointerHandler*> HandlersOf(GameObject& object);

} // namespace weekwise::engine::input
