#pragma once

#include "engine/core/Routine.h"
#include "game/content/ActionData.h"
#include "game/content/Dialogs.h"
#include "game/ui/phone/PhoneScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace weekwise::engine::ui {
class Label;
class Sprite;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::ui {

class IThing;
class ActionButton;
class TextMessageScript;

// The phone's conversation screen: the caller's name at the top, the conversation as speech
// bubbles (at most three on screen) and the reply buttons underneath.
//
// Lines are shown one after another: SetYourResponse queues a bubble routine, and the queue
// starts when the reply buttons have been revealed; each bubble routine moves the bubbles up
// one slot, adds the new one and waits until it has grown in before the next runs.
class PhoneAction : public PhoneScreen {
public:
    static constexpr const char* YOUR_MESSAGE = "PhoneCallUI/YourTextMessage";
    static constexpr const char* THEIR_MESSAGE = "PhoneCallUI/TheirTextMessage";

    engine::ui::Label* Title = nullptr;
    engine::ui::Label* Subtitle = nullptr;
    engine::ui::Sprite* Divider = nullptr;
    engine::GameObject* ContentSpace = nullptr;
    std::vector<ActionButton*> Buttons;
    // Where new bubbles are made (the bottom slot's anchor).
    engine::GameObject* BubbleParent = nullptr;

    void SetDialog(const content::DialogPtr& data);
    void SetAction(const content::ActionPtr& action);
    void SetYourResponse(bool yours, std::string text);
    void ClearMessages();
    // The back arrow reads the earlier lines of this conversation, one step further back at
    // each tap. A past line can be read, not answered again (its offer may be settled): its
    // answers are not offered, only a way back to the conversation as it stands.
    bool HasBack() const { return _pastDepth < _stack.size(); }
    void Pop();
    bool ViewingPast() const { return _pastDepth > 0; }
    void ReturnToLive();

    // --- what it holds (for the window and tests) ---
    const content::DialogPtr& CurrentData() const { return _currentData; }
    const std::vector<content::DialogPtr>& Stack() const { return _stack; }
    // The bubbles still alive, oldest first.
    std::vector<TextMessageScript*> Bubbles() const;
    std::size_t PendingLines() const { return showTextRoutine.size(); }
    bool BubblesRunning() const { return currentRoutine != 0; }
    bool RevealRunning() const;

protected:
    void Awake() override;

private:
    struct Line {
        bool yours;
        std::string text;
    };
    struct Queued {
        TextMessageScript* bubble;
        std::weak_ptr<int> life;
    };
    void ClearScreen();
    void Fill(const content::DialogPtr& data, bool withContent);
    void SetHeader(const content::DialogPtr& data);
    // A result's header, lines and Done, without performing it.
    void ShowResult(const content::ActionPtr& action);
    void StartReveal();
    engine::Routine showButtons();
    engine::Routine RunBubbles();
    engine::Routine ShowTextsInStack(bool yours, std::string text);
    void FitSlots(const TextMessageScript& newest, const std::vector<TextMessageScript*>& older);
    void ShowSpecialContent(const std::string& name);
    engine::Routine FadeContent(engine::GameObject* object, engine::ui::Widget* widget,
                                IThing* thing, bool in);

    engine::GameObject* _currentObject = nullptr;
    engine::ui::Widget* _currentWidget = nullptr;
    IThing* _currentThing = nullptr;
    content::DialogPtr _currentData;
    std::vector<content::DialogPtr> _stack;
    std::size_t _pastDepth = 0;     // 0: the conversation as it stands
    content::ActionPtr _liveAction; // the result the conversation ended on, if it did
    content::ButtonPtr _returnButton;
    std::vector<Queued> _messageQueue;
    std::vector<Line> showTextRoutine;
    engine::RoutineId currentRoutine = 0;
    engine::RoutineId _reveal = 0;
};

} // namespace weekwise::ui
