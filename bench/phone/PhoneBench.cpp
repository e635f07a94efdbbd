// Frame cost of the phone: a conversation of 40 lines (bubbles growing in, moving up and
// shrinking away), and the missed-call list of 50 entries while it scrolls. Update, layout
// and draw by the offscreen renderer, with warm caches.
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "game/content/Dialogs.h"
#include "game/content/Evaluate.h"
#include "game/context/GameContext.h"
#include "game/scenes/Templates.h"
#include "game/ui/dialogs/ActionButton.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/ui/phone/PhoneAction.h"
#include "game/ui/phone/PhoneWindow.h"
#include "game/ui/phone/TextMessageScript.h"
#include "game/ui/phone/TextMessageSystem.h"
#include "game/world/TheWorld.h"

#include <benchmark/benchmark.h>
#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace weekwise;
namespace eui = engine::ui;

// Reads the CPU time used by the whole process, all its threads together, so time spent asleep or
// blocked is not counted. A single reading means little; callers subtract two. 2 s and 500000000
// ns give 2.5.
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Builds the common background for the three benchmarks and returns the root widget, under which
// each one instantiates its own phone or list.
eui::Widget& Scene(engine::Engine& engine) {
    eui::UiSystem::Install(engine,
                           engine::render::CreateOffscreenRenderer(engine.resources().AssetRoot()));
    scenes::InstallTemplates(engine);
    world::TheWorld::initialize();
    auto& ui = engine.CreateObject("UI").AddComponent<eui::Widget>(eui::CanvasSize);
    auto& place = engine::GameObject::Create("Place", &ui.gameObject()).AddComponent<eui::Sprite>();
    place.SetPicture("Places/Bedroom");
    place.SetSize(eui::CanvasSize);
    return ui;
}

// Twenty dialogs, each the caller's line and one answer that leads to the next: forty lines.
std::vector<content::DialogPtr> Chain() {
    std::vector<content::DialogPtr> dialogs(20);
    // All twenty must exist before the linking loop: the first pass already copies the pointer to
    // dialogs[1], which would still be null if each were made in turn.
    for (auto& d : dialogs)
        d = std::make_shared<content::ChoiceDialogData>();
    for (std::size_t i = 0; i < dialogs.size(); ++i) {
        dialogs[i]->SubTitle = content::MakeExpr("Sam");
        dialogs[i]->Title =
            content::MakeExpr("Line " + std::to_string(2 * i) +
                              ": and a little more so that it wraps onto two lines");
        auto b = std::make_shared<content::ActionButtonData>();
        b->Type = content::ActionButtonData::ButtonType::ChangeTask;
        b->Title = content::MakeExpr("Answer " + std::to_string(2 * i + 1));
        // The remainder closes the chain into a ring: dialog 19 leads back to dialog 0, so an
        // answer always has a dialog to go to, however many frames run.
        b->OtherTaskToDo = dialogs[(i + 1) % dialogs.size()];
        dialogs[i]->Buttons = {b};
    }
    return dialogs;
}

void BM_ConversationOfFortyLines(benchmark::State& state) {
    // Everything below refers into this context's engine, so it is declared first and destroyed
    // last.
    ScopedGameContext context;
    auto& engine = context->Engine();
    auto& ui = Scene(engine);
    engine.resources().Instantiate("UI/PhoneWindow", &ui.gameObject());
    auto* phone = dynamic_cast<ui::PhoneWindow*>(ui::StateActions::Phone());
    const auto dialogs = Chain();
    phone->SetData(dialogs[0]);
    engine.RunFrames(60);
    ui::PhoneAction& talk = *phone->DataScreen;
    // The first dialog's line is already up. Each press adds the answer and the next caller line,
    // so three presses make 7.
    int lines = 1;
    for (auto _ : state) {
        // An answer is pressed only once the text is revealed, the bubbles rest and no line waits,
        // so exchanges follow one another without overlapping.
        const bool idle =
            !talk.RevealRunning() && !talk.BubblesRunning() && talk.PendingLines() == 0;
        if (idle && talk.Buttons[0]->Visible()) {
            talk.Buttons[0]->OnClick_ButtonPress();
            lines += 2;
        }
        // The clock starts after the press, so the click handler's own work is left out and only
        // the frame is timed.
        const double t0 = CpuSeconds();
        engine.Frame();
        state.SetIterationTime(CpuSeconds() - t0);
    }
    state.counters["lines"] = lines;
}
// Enough frames for forty lines (each answer: about 1.1 s of reveal and two bubbles).
BENCHMARK(BM_ConversationOfFortyLines)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60 * 23)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The reference: the same scene with the phone open on a conversation where nothing moves.
void BM_PhoneStill(benchmark::State& state) {
    ScopedGameContext context;
    auto& engine = context->Engine();
    auto& ui = Scene(engine);
    engine.resources().Instantiate("UI/PhoneWindow", &ui.gameObject());
    auto* phone = dynamic_cast<ui::PhoneWindow*>(ui::StateActions::Phone());
    const auto dialogs = Chain();
    phone->SetData(dialogs[0]);
    // No answer is pressed here, so the phone stays on the first dialog.
    engine.RunFrames(120);
    for (auto _ : state) {
        const double t0 = CpuSeconds();
        engine.Frame();
        state.SetIterationTime(CpuSeconds() - t0);
    }
}
// No iteration count is fixed: the library chooses one, as no script has to play to its end.
BENCHMARK(BM_PhoneStill)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_MessageListOfFiftyScrolling(benchmark::State& state) {
    ScopedGameContext context;
    auto& engine = context->Engine();
    auto& ui = Scene(engine);
    auto* made =
        engine.resources().Instantiate(ui::TextMessageSystem::MESSAGE_LIST, &ui.gameObject());
    auto* list = made->GetComponent<ui::TextMessageSystem>();
    save::MessageList fifty;
    for (int i = 0; i < 50; ++i)
        fifty.push_back({"CALLER " + std::to_string(i),
                         "[MON]",
                         "Line " + std::to_string(i) + ": can you take a shift on Monday?",
                         {},
                         {}});
    // The list is filled and run for 30 untimed frames before the scroll range is first used.
    list->PopulateMessages(fifty);
    engine.RunFrames(30);
    auto* scroll = made->GetComponent<eui::ScrollView>();
    float offset = 0;
    for (auto _ : state) {
        offset += 24; // a steady drag, a screen's height in about a quarter second
        // Past the end the drag restarts at the top. With a maximum of 100 the offsets run 24, 48,
        // 72, 96, then 0, since 120 exceeds it.
        if (offset > scroll->MaxOffset().y)
            offset = 0;
        // Moving the list is outside the timing; what the frame does in response is inside.
        scroll->ScrollTo({0, offset});
        const double t0 = CpuSeconds();
        engine.Frame();
        state.SetIterationTime(CpuSeconds() - t0);
    }
}
BENCHMARK(BM_MessageListOfFiftyScrolling)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
