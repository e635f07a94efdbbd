#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Routine.h"
#include "game/save/SaveRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace weekwise::engine::ui {
class Button;
class Label;
class ScrollView;
class Sprite;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::ui {

class TextMessageUI;

// The scrolling list of missed calls, opened by the dialog window's message screen. One per
// scene (a second one removes its own object). Opening and closing fade its widget over
// 0.1 s; the open flag flips when the fade arrives.
class TextMessageSystem : public engine::Component {
public:
    static constexpr const char* MESSAGE_ENTRY = "PhoneCallUI/MessageEntry";
    static constexpr const char* MESSAGE_LIST = "PhoneCallUI/MessageList";
    static constexpr float FadeSeconds = 0.1f;

    static TextMessageSystem* instance();

    engine::ui::Widget* widget = nullptr;
    engine::ui::ScrollView* _scrollView = nullptr;
    std::string messageTemplate = MESSAGE_ENTRY;
    engine::ui::Vec2 firstEntryPosition;
    engine::ui::Widget* scroller = nullptr;

    void PopulateMessages(const save::MessageList& messages);
    void HideMessages();
    void DeselectMessages();

    bool Showing() const { return _showing; }
    const std::vector<TextMessageUI*>& Entries() const { return _messages; }

protected:
    void Awake() override;

private:
    void AddToMessages(const save::MessageStruct& message);
    void FitScroller();
    engine::Routine Fade();

    std::vector<TextMessageUI*> _messages;
    bool _showing = false;
};

// One entry of the missed-call list. Tapping it selects it and offers to view the call.
class TextMessageUI : public engine::Component {
public:
    engine::ui::Label* Title = nullptr;
    engine::ui::Label* Date = nullptr;
    engine::ui::Label* Message = nullptr;
    engine::ui::Sprite* Background = nullptr;

    engine::Color _selectedColor;
    engine::Color _unselectedColor;
    float height = 0;

    void Init(engine::ui::ScrollView* list, const save::MessageStruct& message);
    void Select();
    void Deselect();
    void OnClick_Button();

protected:
    void Awake() override;

private:
    // The boxes the entry was built with: the title's row and the caller's line.
    struct Frame {
        float left = 0, right = 0, top = 0, rowHeight = 0, titleSize = 0;
        engine::ui::Vec2 messageAt, messageSize;
    };
    void LayOutTexts();

    std::optional<Frame> _frame;
    engine::ui::Button* _messageButton = nullptr;
    save::PhoneCallSaver _data;
    std::optional<save::PreActionScheduleEventSaver> _actionData;
};

} // namespace weekwise::ui
