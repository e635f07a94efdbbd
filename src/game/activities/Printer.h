#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Animator.h"
#include "engine/ui/View.h"
#include "game/ui/dialogs/Things.h"

namespace weekwise::activities {

// The library's printer, filmed by a view that the printer's content shows: it prints the
// pages once, and once printed they can be picked up.
class Printer : public engine::Component {
public:
    static Printer* GetLast();
    // Triggers "Print" and "Picked".
    void SetAnimator(engine::ui::Animator* animator) { _animator = animator; }

    void DoThing();
    void Print();
    void Pick();
    bool Printed() const { return _printed; }
    bool Picked() const { return _picked; }
    engine::ui::View* Camera() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Printer* _last;
    engine::ui::Animator* _animator = nullptr;
    bool _picked = false;
    bool _printed = false;
};

// The printer's dialog content: the film; the dialog's action works the printer.
class PrintRender : public engine::Component, public ui::ITask {
public:
    content::ActionPtr DoTask() override;
};

} // namespace weekwise::activities
