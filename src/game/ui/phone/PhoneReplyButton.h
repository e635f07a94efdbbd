#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "game/content/Dialogs.h"

namespace weekwise::engine::ui {
class Button;
class Label;
class Sprite;
} // namespace weekwise::engine::ui

namespace weekwise::ui {

// A reply slot of the phone's conversation screen: an action-button slot in phone mode. It
// shows the answer's caption in the colour of its type and, when tapped, acts by type:
//
//   Yes, No     the player's line (the caption's source text), the next dialog, then the
//               offer accepted or declined
//   ChangeTask  the player's line, then the next dialog
//   Execute     the action performed (on the phone while it is up)
//   Done        the conversation ends (its bubbles cleared, the call struck off the list)
//   ShowPhone   the phone and the window closed, then the call opened straight away
//   others      the phone put down
class PhoneReplyButton : public engine::Component {
public:
    engine::ui::Sprite* Background = nullptr;
    engine::ui::Label* Title = nullptr;
    engine::ui::Label* Cost = nullptr;
    // The darker edge under the button, coloured with it.
    engine::ui::Sprite* Lip = nullptr;

    void SetData(content::ButtonPtr data);
    void SetDataPhone(content::ButtonPtr data);
    void SetDone();
    void ClearData();
    void Clear();
    // Shows the slot when it has data whose predicate holds.
    void Show();
    bool Visible() const { return _visible; }
    const content::ButtonPtr& Data() const { return _data; }

    void OnClick_ButtonPress();
    // What a press of this button data does; shared with the list's own dialog buttons.
    static void Press(const content::ActionButtonData& data, bool phoneMode);
    static engine::Color ColorFor(content::ActionButtonData::ButtonType type);

protected:
    void Awake() override;

private:
    void SetVisible(bool on);

    content::ButtonPtr _data;
    engine::ui::Button* _clickButton = nullptr;
    bool _visible = false;
    bool _current = false;
    bool _enabled = false;
    bool _phone = false;
};

} // namespace weekwise::ui
