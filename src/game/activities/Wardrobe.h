#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Label.h"
#include "engine/ui/View.h"
#include "game/ui/dialogs/Things.h"

#include <string>
#include <vector>

namespace weekwise::activities {

// The wardrobe of a scene: the cabinet and its outfits, filmed by a view that the dialog's
// content shows. The content finds it through the most recently created one.
class ClothingSystem : public engine::Component {
public:
    engine::ui::Animator* Cabinet = nullptr;            // "Open", "Close"
    std::vector<engine::ui::Animator*> ClothingOptions; // "Show", "Hide", "Wear"
    std::vector<std::string> ClothingNames;
    // The world flag that says the player owns each outfit (same order); an empty name or a
    // missing entry: always owned. Only owned outfits are shown and leafed to.
    std::vector<std::string> ClothingOwned;

    static ClothingSystem* GetLast();

    std::string Open();
    std::string Next();
    void Select();
    void Wear();
    void Close();
    // The outfit a dressing action puts on becomes the one on show and the remembered choice.
    void PutOn(int index);

    bool Done() const { return _done; }
    // Picked in the dialog and not opened since: the dressing that follows shows it worn.
    bool JustPicked() const { return _justPicked; }
    int CurrentOption() const { return _currentOption; }
    // How many outfits the player owns now.
    int OwnedCount() const;
    // The camera films only while the wardrobe is open.
    bool CameraOn() const { return _cameraOn; }
    engine::ui::View* Render() const { return _render; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ChangeOutfit(int to);
    engine::Routine SelectRoutine();
    engine::Routine CloseRoutine();
    std::string Caption(int index) const;
    int Count() const { return static_cast<int>(ClothingOptions.size()); }
    bool Owned(int index) const;
    // The first owned outfit after `from`, wrapping; `from` itself when no other is owned.
    int NextOwned(int from) const;

    static ClothingSystem* _lastSystem;
    int _currentOption = 0;
    bool _done = false;
    bool _justPicked = false;
    bool _cameraOn = false;
    engine::ui::View* _render = nullptr;
    engine::RoutineId _closing = 0;
    engine::RoutineId _selecting = 0;
};

// The wardrobe's dialog content: the film, the caption and the next-outfit arrow.
class ClothingRender : public engine::Component, public ui::IThing, public ui::ITask {
public:
    engine::ui::Widget* SelectArrow = nullptr;
    engine::ui::Label* ClothingLabel = nullptr;
    engine::ui::Widget* Film = nullptr;
    engine::ui::Widget* NextArrow = nullptr; // put away while the picked outfit is put on
    // The outfit this content shows being put on (the dressing actions' content); -1: none.
    int WearOption = -1;

    void Show() override;
    void Hide() override;
    content::ActionPtr DoTask() override;
    void Next();

protected:
    void Update() override;

private:
    void Caption(std::string text);
    engine::Routine WearSoon(ClothingSystem* system);
    engine::RoutineId _caption = 0;
};

// The next-outfit button: one change a second at most.
class ClothingNext : public engine::Component {
public:
    ClothingRender* Render = nullptr;
    void OnClick_Button();
    bool Clickable() const { return _clickable; }

private:
    engine::Routine Pause();
    bool _clickable = true;
};

// A caption that fades: wait 1 s, set the text, fade in over 0.5 s; or fade out over 0.5 s.
engine::Routine CaptionIn(engine::ui::Label* label, std::string text, bool white = false);
engine::Routine CaptionOut(engine::ui::Label* label);

} // namespace weekwise::activities
