#include "engine/input/InputSystem.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Collider.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"

#include <algorithm>

namespace weekwise::engine::input {

// Callers collect the handlers afresh for each kind of call, so a component that disables itself
// in OnPointerUp gets no OnClick from the same release.
std::vector<PointerHandler*> HandlersOf(GameObject& object) {
    std::vector<PointerHandler*> out;
    for (const auto& c : object.Components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->IsActiveAndEnabled())
            out.push_back(h);
    return out;
}

InputSystem::InputSystem(ui::UiSystem& ui) : ui_(ui) {}

void InputSystem::Push(const PointerEvent& event) {
    if (OnPointerQueued)
        OnPointerQueued(event);
    queue_.emplace_back(event);
}

void InputSystem::PushKey(Key key, KeyMods mods) {
    if (OnKeyQueued)
        OnKeyQueued(key, mods);
    queue_.emplace_back(KeyPress{key, mods});
}

// Unlike pointer events and keys, text has no hook that is told of it.
void InputSystem::PushText(std::string text) {
    queue_.emplace_back(Text{std::move(text), 0, false});
}

void InputSystem::PushComposition(std::string text, int cursor) {
    queue_.emplace_back(Text{std::move(text), cursor, true});
}

void InputSystem::Process() {
    while (!queue_.empty()) {
        auto next = std::move(queue_.front());
        // The event leaves the queue before it is delivered, so a handler may push more input;
        // that goes to the back and is still delivered in this call.
        queue_.pop_front();
        if (auto* key = std::get_if<KeyPress>(&next))
            Deliver(*key);
        else if (auto* text = std::get_if<Text>(&next))
            Deliver(*text);
        else
            Handle(std::get<PointerEvent>(next));
    }
}

void InputSystem::SetShortcut(Key key, std::function<void()> action) {
    if (action)
        shortcuts_[key] = std::move(action);
    else
        shortcuts_.erase(key);
}

void InputSystem::Deliver(const KeyPress& key) {
    if (auto shortcut = shortcuts_.find(key.key); shortcut != shortcuts_.end()) {
        auto action = shortcut->second; // the action may set another shortcut
        action();
        return;
    }
    KeyReceiver* r = Focused();
    if (auto* t = dynamic_cast<TextReceiver*>(r))
        t->OnTextKey(key.key, key.mods);
    else if (r)
        r->OnKey(key.key);
}

void InputSystem::Deliver(const Text& text) {
    // Text goes nowhere but a text receiver: it is never logged or kept here.
    auto* t = dynamic_cast<TextReceiver*>(Focused());
    if (!t)
        return;
    if (text.composing)
        t->OnComposition(text.text, text.cursor);
    else
        t->OnText(text.text);
}

// --- hit-testing ---

std::vector<ui::Widget*> InputSystem::HitTestAll(Vec2 point) const {
    std::vector<ui::Widget*> out;
    for (const auto& item : ui_.HitOrder()) {
        // A widget's collider may reach beyond its clip area; the part outside cannot be hit.
        if (item.clipped && !item.clip.Contains(point))
            continue;
        auto* collider = item.widget->gameObject().GetComponent<ui::Collider>();
        if (collider && collider->HitRect().Contains(point))
            out.push_back(item.widget);
    }
    return out;
}

ui::Widget* InputSystem::HitTest(Vec2 point) const {
    const auto all = HitTestAll(point);
    return all.empty() ? nullptr : all.front();
}

namespace {
// An object counts as within itself, since the walk starts at `object`.
bool Within(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o; o = o->Parent())
        if (o == ancestor)
            return true;
    return false;
}
} // namespace

GameObject* InputSystem::HitObjectOutside(Vec2 point, const GameObject* excluded) const {
    for (ui::Widget* w : HitTestAll(point))
        if (!Within(&w->gameObject(), excluded))
            return &w->gameObject();
    return nullptr;
}

GameObject* InputSystem::HitObject(Vec2 point) const {
    ui::Widget* w = HitTest(point);
    return w ? &w->gameObject() : nullptr;
}

std::pair<GameObject*, PointerHandler*> InputSystem::DragHandlerFor(GameObject* from) const {
    for (GameObject* o = from; o; o = o->Parent()) {
        if (!o->GetComponent<ui::Widget>())
            continue; // only objects with a widget are tracked (see Forget)
        // Handlers that are disabled or do not want drags are passed over and the walk goes on to
        // the parent, so a press on a list's row can end up dragging the list.
        for (PointerHandler* h : HandlersOf(*o))
            if (h->WantsDrag())
                return {o, h};
    }
    return {nullptr, nullptr};
}

// --- pointer ---

PointerInfo InputSystem::Info(const PointerEvent& e) const {
    // The delta is measured from position_, so callers build the info before they store the new
    // position; the other way round it would be zero.
    return {e.position, pressPosition_, e.position - position_, e.touch};
}

void InputSystem::Handle(const PointerEvent& e) {
    switch (e.kind) {
    case PointerEvent::Kind::Down:
        Down(e);
        break;
    case PointerEvent::Kind::Move:
        Move(e);
        break;
    case PointerEvent::Kind::Up:
        Up(e, false);
        break;
    case PointerEvent::Kind::Cancel:
        Up(e, true);
        break;
    case PointerEvent::Kind::Wheel:
        Wheel(e);
        break;
    }
}

void InputSystem::SetHover(GameObject* object, const PointerInfo& info) {
    if (object == hovered_)
        return;
    // The old object's exits come before the new one's enters, and hovered_ changes in between.
    // Staying on the same object returns above, so enter is not repeated on each move.
    if (hovered_)
        for (PointerHandler* h : HandlersOf(*hovered_))
            h->OnPointerExit(info);
    hovered_ = object;
    if (hovered_)
        for (PointerHandler* h : HandlersOf(*hovered_))
            h->OnPointerEnter(info);
}

void InputSystem::Down(const PointerEvent& e) {
    if (down_)
        Up(e, true); // a lost release: end the old press first
    // Built by hand because pressPosition_ still holds the previous press at this point; Info
    // would report that as the start.
    const PointerInfo info{e.position, e.position, e.position - position_, e.touch};
    position_ = e.position;
    pressPosition_ = e.position;
    down_ = true;
    touch_ = e.touch;
    GameObject* hit = HitObject(e.position);
    // Hover is set before the press, so handlers get OnPointerEnter ahead of OnPointerDown, for a
    // touch as well.
    SetHover(hit, info);
    pressed_ = hit;
    if (hit)
        for (PointerHandler* h : HandlersOf(*hit))
            h->OnPointerDown(info);
}

void InputSystem::Move(const PointerEvent& e) {
    const PointerInfo info = Info(e);
    position_ = e.position;
    if (dragObject_) {
        if (dragHandler_)
            dragHandler_->OnDrag(info);
        SetHover(HitObject(e.position), info);
        return;
    }
    // A touch hovers only while it is down.
    if (down_ || !e.touch)
        SetHover(HitObject(e.position), info);
    // Measured in a straight line from the press, so jitter does not add up. From (100,100), a
    // move to (106,108) is 10 units and stays a press; (107,110) is about 12.2 and tries a drag.
    // If no handler wants it, later moves try again.
    if (down_ && pressed_ && (e.position - pressPosition_).Length() > DragThreshold)
        BeginDrag(info);
}

void InputSystem::BeginDrag(const PointerInfo& info) {
    auto [object, handler] = DragHandlerFor(pressed_);
    if (!handler)
        return; // nothing to drag: the press goes on and may still click
    // The press ends without a click; the drag takes over from where it went down, so the
    // dragged thing follows the finger exactly.
    for (PointerHandler* h : HandlersOf(*pressed_))
        h->OnPointerUp(info, false);
    pressed_ = nullptr;
    dragObject_ = object;
    dragHandler_ = handler;
    PointerInfo start = info;
    // Makes up for the moves before the threshold, which were not passed on. With a press at x 100
    // and moves to 108 and 115, the last step is 7 but the drag starts with 15.
    start.delta = info.position - pressPosition_;
    handler->OnBeginDrag(start);
    handler->OnDrag(start);
}

void InputSystem::Up(const PointerEvent& e, bool cancel) {
    const PointerInfo info = Info(e);
    position_ = e.position;
    // A cancel hits nothing, so below it can neither click nor drop.
    GameObject* hit = cancel ? nullptr : HitObject(e.position);
    if (dragObject_) {
        // What lies under the dragged thing: it is usually under the finger itself.
        if (hit && Within(hit, dragObject_))
            hit = cancel ? nullptr : HitObjectOutside(e.position, dragObject_);
        PointerHandler* target = nullptr;
        // Each handler on the object gets the drop, but OnEndDrag is told only of the first. It
        // gets null when the drag ended over nothing.
        if (hit)
            for (PointerHandler* h : HandlersOf(*hit)) {
                h->OnDrop(info, dragHandler_);
                target = target ? target : h;
            }
        if (dragHandler_)
            dragHandler_->OnEndDrag(info, target);
        dragObject_ = nullptr;
        dragHandler_ = nullptr;
    } else if (GameObject* pressed = std::exchange(pressed_, nullptr)) {
        // pressed_ is already cleared here, so PressedObject() returns null while these handlers
        // run.
        const bool inside = hit == pressed;
        for (PointerHandler* h : HandlersOf(*pressed))
            h->OnPointerUp(info, inside);
        if (inside)
            for (PointerHandler* h : HandlersOf(*pressed))
                h->OnClick(info);
    }
    pressed_ = nullptr;
    down_ = false;
    // A lifted finger leaves no pointer to hover with, whereas a released mouse button leaves the
    // hover where it is.
    if (e.touch || cancel)
        SetHover(nullptr, info);
}

// The wheel goes to the nearest handler that wants drags, at or above the object under the last
// stored position. It changes neither that position nor the hover.
void InputSystem::Wheel(const PointerEvent& e) {
    auto [object, handler] = DragHandlerFor(HitObject(position_));
    if (handler)
        handler->OnWheel(Info(e), e.wheel);
}

void InputSystem::Forget(GameObject* object) {
    if (pressed_ == object)
        pressed_ = nullptr;
    if (hovered_ == object)
        hovered_ = nullptr;
    // The handler is a component of the dragged object, so both pointers go together. The drag
    // just stops, with no OnEndDrag.
    if (dragObject_ == object) {
        dragObject_ = nullptr;
        dragHandler_ = nullptr;
    }
    // The owner may sit below the object that goes (its children go with it).
    std::erase_if(focus_, [object](const FocusEntry& f) {
        for (GameObject* o = &f.owner->gameObject(); o; o = o->Parent())
            if (o == object)
                return true;
        return false;
    });
}

// --- keys ---

void InputSystem::Focus(KeyReceiver* receiver, Component* owner) {
    // Removing an older entry first keeps one per receiver and moves it to the end: with A, B in
    // the list, focusing A gives B, A.
    Unfocus(receiver);
    focus_.push_back({receiver, owner});
}

void InputSystem::Unfocus(KeyReceiver* receiver) {
    std::erase_if(focus_, [receiver](const FocusEntry& f) { return f.receiver == receiver; });
}

KeyReceiver* InputSystem::Focused() const {
    // Searches from the newest entry back. An entry whose owner is inactive is skipped but kept,
    // so its receiver gets the keys again once the owner is enabled, unless a newer one takes
    // them.
    for (auto it = focus_.rbegin(); it != focus_.rend(); ++it)
        if (it->owner->IsActiveAndEnabled())
            return it->receiver;
    return nullptr;
}

} // namespace weekwise::engine::input
