#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace weekwise::engine::ui {
class Label;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::ui {
class DarkenButton;
}

namespace weekwise::frontend {

// One step of the tutorial: the scene object whose button lights up, whether the player may
// pick any reply on the phone instead, whether the scene's buttons are scanned again first,
// and the line the tutorial's card shows meanwhile.
struct TutorialItem {
    std::string buttonName;
    bool isFreeChoice = false;
    bool reloadButtonsOnThis = false;
    std::string hint;
};

// The guided tutorial: it freezes every darkening button of the scene and lights up one at a
// time; pressing the lit one moves it on. One instance, kept across scene changes until its
// last step, which sets the world's tutorialShown.
class InGameTutorialScript : public engine::Component {
public:
    static constexpr const char* TEMPLATE = "UI/Tutorial";
    static constexpr float StepWait = 0.1f;
    static constexpr float CarrierWait = 10.0f;
    static constexpr const char* MallChoice = "ChoiceButton_MallChoice";
    // The call button, which is not frozen again once it was lit (a call must be answerable).
    static constexpr const char* CallButtonName = "CallButton";

    std::vector<TutorialItem> items;
    // The phone's reply slots, lit together on a free-choice step.
    std::vector<std::string> phoneButtonNames = {"Reply1", "Reply2", "Reply3"};
    engine::ui::Label* Hint = nullptr;
    engine::ui::Widget* HintCard = nullptr;
    // A ring drawn over the lit button.
    engine::ui::Widget* Halo = nullptr;
    // The same card beside the phone, for while the phone fills the middle of the screen.
    engine::ui::Label* SideHint = nullptr;
    engine::ui::Widget* SideCard = nullptr;

    static InGameTutorialScript* instance();
    // The tutorial made from its template, at the top of the tree; null when there is none.
    static InGameTutorialScript* Create();

    // The lit button was pressed: the next step.
    void MoveToNext();
    // Unfreezes the buttons found before, collects the scene's buttons now and freezes them
    // (freshly made buttons, the mall's arrows).
    void ReloadButtons();
    // Ends at once: every button unfrozen, the object gone; `shown` marks the world's
    // tutorialShown (the last step and a skip do; leaving the week does not need to).
    void EndTutorial(bool shown);

    int Counter() const { return counter; }
    const ui::DarkenButton* CurrentButton() const { return _currentButton; }
    const std::vector<ui::DarkenButton*>& SceneButtons() const { return _sceneButtons; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine Begin();
    engine::Routine Step();
    engine::Routine AfterSceneChange();
    void Collect();
    void FreezeAll();
    void UnfreezeAll();
    void Light(ui::DarkenButton* button);
    void ShowHint(const std::string& text);
    void Forget(ui::DarkenButton* button);
    void RunStep();
    void PlaceHint();

    int counter = 0;
    std::vector<ui::DarkenButton*> _sceneButtons;
    ui::DarkenButton* _currentButton = nullptr;
    std::vector<ui::DarkenButton*> _lit;
    std::string _scene;
    bool _collected = false;
    bool _ended = false;
    engine::RoutineId _routine = 0;
    float _pulse = 0;
};

} // namespace weekwise::frontend
