#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <vector>

namespace weekwise::engine::ui {
class Widget;
}

namespace weekwise::frontend {

// The paged instructions: one page at a time, next and back wrapping around at both ends. A
// page change fades the next page in, and 0.06 s later the last one out; presses during a
// change are ignored.
class InstructionsPanelManager : public engine::Component {
public:
    static constexpr float Fade = 0.15f;
    static constexpr float Overlap = 0.06f;

    std::vector<engine::ui::Widget*> gamePanels;
    // Behind the pages (dims the screen); faded out after the page when hiding.
    engine::ui::Widget* background = nullptr;

    void ShowInstructions();
    void OnClick_Next();
    void OnClick_Back();
    void OnClick_Exit();
    // Every page and the background off at once, back on page 0 (also during a change).
    void HideAtOnce();

    int CurrentPage() const { return currentPanelShowing; }
    bool InRoutine() const { return inRoutine; }
    bool Showing() const { return _showing; }

protected:
    void Start() override;

private:
    void Go(int step);
    engine::Routine Change(int from, int to);
    engine::Routine Hide(int page);
    engine::Routine FadeTo(engine::ui::Widget* widget, float goal);
    engine::ui::Widget* Page(int i) const;

    int currentPanelShowing = 0;
    bool inRoutine = false;
    bool _showing = false;
};

} // namespace weekwise::frontend
