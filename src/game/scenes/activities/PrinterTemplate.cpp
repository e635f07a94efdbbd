// "Stages/Library/Printer": the library's printer and its pages, made with the library;
// "Content/Printer": the dialog content that films it.
#include "engine/ui/Tween.h"
#include "game/activities/Printer.h"
#include "game/scenes/Templates.h"
#include "game/scenes/activities/ActivityKit.h"

namespace weekwise::scenes::activities {
namespace {

using ::weekwise::activities::Printer;
using ::weekwise::activities::PrintRender;

// Shared by both moves of the paper: Print ends at Tray and Picked starts there, so the paper does
// not jump between them.
constexpr Vec2 Slot{0, -34};
constexpr Vec2 Tray{0, -92};

// The tweens are components of the paper itself, and the animator's states group them: Print runs
// three together and Picked two.
eui::Animator& Pages(eui::Widget& stage) {
    auto& paper = kit::Picture("Pages", stage, "Activities/Printer_Pages", {136, 120}, Slot);
    paper.AddDepthToTree(12);
    // Idle has no tweens, so this keeps the paper unseen until Print fades it in.
    paper.SetAlpha(0);
    auto& object = paper.gameObject();
    auto& animator = object.AddComponent<eui::Animator>();
    animator.AddState("Idle");

    auto& appear = object.AddComponent<eui::TweenAlpha>(0.f, 1.f, 0.3f);
    auto& out = object.AddComponent<eui::TweenPosition>(Slot, Tray, 1.4f);
    out.Curve = eui::Ease::EaseOut;
    // Grows from about 10 of its 120 units in height, over the same 1.4 as the move, so the page
    // is full size as it reaches the tray.
    auto& grow = object.AddComponent<eui::TweenScale>(Vec2{1, 0.08f}, Vec2{1, 1}, 1.4f);
    grow.Curve = eui::Ease::EaseOut;
    animator.AddState("Print").Add(appear).Add(out).Add(grow);

    auto& lift = object.AddComponent<eui::TweenPosition>(Tray, Vec2{0, 220}, 0.7f);
    lift.Curve = eui::Ease::EaseIn;
    auto& vanish = object.AddComponent<eui::TweenAlpha>(1.f, 0.f, 0.3f);
    // Waits 0.4 and fades for 0.3, so the paper vanishes just as the 0.7 lift ends.
    vanish.Delay = 0.4f;
    animator.AddState("Picked").Add(lift).Add(vanish);
    return animator;
}

engine::GameObject& BuildPrinterStage(engine::GameObject*) {
    auto& stage = Stage("PrinterStage", kit::Paper);
    stage.gameObject().Find("Wall")->GetComponent<eui::Sprite>()->SetPicture(
        "Activities/Printer_Room");
    auto& printer = stage.gameObject().AddComponent<Printer>();
    auto& body = kit::Picture("Printer", stage, "Activities/Printer", {320, 184}, {0, -8});
    // Raised by 6 against the pages' 12, so the paper is drawn over the printer.
    body.AddDepthToTree(6);
    printer.SetAnimator(&Pages(stage));
    return stage.gameObject();
}

// Films the printer that GetLast answers; with none, the content is still built, with an empty
// frame.
engine::GameObject& BuildPrinter(engine::GameObject* parent) {
    auto* printer = Printer::GetLast();
    auto& root = kit::Node("Printer", parent, ContentSize);
    root.gameObject().AddComponent<PrintRender>();
    Film(root, printer ? printer->Camera() : nullptr);
    return root.gameObject();
}

const RegisterTemplate printerContent("Content/Printer", &BuildPrinter);
const RegisterTemplate printerStage(StagePath("Library", "Printer"), &BuildPrinterStage);

} // namespace
} // namespace weekwise::scenes::activities
