/*
 * Builds the action for a search from one randomly picked result and shows that result's text
 * after a two-second loading message. DoTask starts the loading on its own screen and also leaves
 * the text in the context's memory, where Start on the next screen picks it up and plays the
 * loading again.
 */
#include "game/activities/LaptopResearch.h"

#include "engine/core/Engine.h"
#include "game/content/Evaluate.h"
#include "game/context/GameContext.h"

#include <algorithm>

namespace weekwise::activities {

using content::MakeExpr;
using engine::Routine;
namespace Wait = engine::Wait;

LaptopResearchState& LaptopResearch::Memory() {
    return GameContext::Current().Get<LaptopResearchState>();
}

void LaptopResearch::Install() {
    world::RegisterStateInitializer(world::InitializerSlot::LaptopResearch,
                                    [](engine::GameObject&) { Memory() = {}; });
}

void LaptopResearch::Initialize() {
    Memory() = {};
}

void LaptopResearch::Start() {
    // The screen made for the search under way goes on loading it.
    auto& memory = Memory();
    if (!memory.pendingText.empty()) {
        StartRoutine(Loading(memory.pendingText));
        // The routine holds its own copy of the text, as Loading takes it by value. Clearing here
        // lets just one screen resume the search.
        memory.pendingText.clear();
    }
}

// Once this screen has begun loading, _searching stays true, so Show and Hide no longer wipe its
// text.
void LaptopResearch::Clear() {
    if (Result && !_searching)
        Result->SetText("");
}

void LaptopResearch::Show() {
    Clear();
}

void LaptopResearch::Hide() {
    Clear();
}

Routine LaptopResearch::Loading(std::string text) {
    _searching = true;
    if (Result)
        Result->SetText("Loading...");
    co_await Wait::Seconds(2);
    if (Result)
        Result->SetText(text);
}

content::ActionPtr LaptopResearch::DoTask() {
    auto action = std::make_shared<content::ActionData>();
    // With no results to pick from, the action is returned before the memory is touched: nothing
    // loads and nothing counts as seen.
    if (PotentialResults.empty()) {
        action->InProgressTitle = MakeExpr("Doing internet stuff");
        action->InProgressSubtitle = MakeExpr("Hmm this looks interesting");
        action->Duration = MakeExpr("span[30]");
        action->FinishedTitle = MakeExpr("Wasted your time on the internet");
        action->FinishedSubtitle = MakeExpr("That was a waste.");
        action->StatChanges = {{world::StatType::Comfort, 100}};
        return action;
    }
    const int pick = engine().random().Range(0, static_cast<int>(PotentialResults.size()));
    const auto& result = PotentialResults[static_cast<std::size_t>(pick)];
    // A null result and one without text both become "Missing", which is remembered like any other
    // text, so the second one counts as seen.
    const std::string text = result && !result->Text.empty() ? result->Text : "Missing";
    StartRoutine(Loading(text));
    auto& memory = Memory();
    // insert reports false when the text was already in the set, so the first find gives seen =
    // false and a repeat gives true.
    const bool seen = !memory._resultsAlreadySeen.insert(text).second;
    memory.pendingText = text;

    const auto changes = result ? result->statsEffected : std::vector<world::StatChangeData>{};
    // One positive amount is enough: +5 with -10 still counts as helping. The subtitle uses this
    // only for a text not seen before.
    const bool helps = std::any_of(changes.begin(), changes.end(),
                                   [](const world::StatChangeData& c) { return c.Amount > 0; });
    action->InProgressTitle = MakeExpr("Searching");
    action->InProgressSubtitle = MakeExpr("Looking for some hints...");
    action->InProgressContentName = "LaptopResearch";
    action->Duration = MakeExpr("span[60]");
    action->FinishedTitle = MakeExpr("Found something!");
    action->FinishedSubtitle = MakeExpr(seen    ? "Oh, you knew that already."
                                        : helps ? "That was fruitful."
                                                : "Didn't really help though...");
    if (result)
        action->TeaserStatChanges = result->statsEffectedTeaser;
    action->StatChanges = changes;
    action->DoTeaser = seen;
    action->Details = "You did computer stuff.";
    return action;
}

} // namespace weekwise::activities
