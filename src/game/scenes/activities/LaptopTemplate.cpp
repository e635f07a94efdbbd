// "Content/LaptopResearch": the laptop's screen with a search bar and the result found; the
// results are content ("Research/Results/...").
#include "game/activities/LaptopResearch.h"
#include "game/content/ContentStore.h"
#include "game/scenes/Templates.h"
#include "game/scenes/activities/ActivityKit.h"

namespace weekwise::scenes::activities {
namespace {

using ::weekwise::activities::LaptopResearch;

constexpr const char* Results[] = {
    "Research/Results/DressAStepUp",   "Research/Results/ArriveEarly",
    "Research/Results/QuestionsToAsk", "Research/Results/SleepBeforeShift",
    "Research/Results/ThankYouNote",   "Research/Results/CelebrityGossip",
};

engine::GameObject& BuildLaptop(engine::GameObject* parent) {
    auto& root = kit::Node("LaptopResearch", parent, ContentSize);
    auto& laptop = root.gameObject().AddComponent<LaptopResearch>();
    // Looked up again for each laptop built. Each path adds one entry, so an index in
    // PotentialResults is also the index in Results.
    for (const char* path : Results)
        laptop.PotentialResults.push_back(
            content::Store().Get<content::LaptopResearchResult>(path));

    kit::Panel("Back", root, ContentSize, {}, ui::Constants::StringToColor("#cde4ef"), 24);
    auto& body = kit::Picture("Laptop", root, "Activities/Laptop", {520, 336}, {0, -4});
    // Raised before the bar and the result are made, because both take their depth from the
    // laptop.
    body.AddDepthToTree(2);
    // The screen's glass in the picture: 392 x 216 around (0, 40).
    auto& bar = kit::Panel("SearchBar", body, {352, 56}, {0, 108}, Color::White(), 28);
    // In the bar's -176 to 176 the glass covers -166 to -130, and the query's box starts at -116.
    kit::Picture("Glass", bar, "Activities/Search_Glass", {36, 36}, {-148, 0});
    kit::Text("Query", bar, "tips for the week", 28, {280, 48}, {24, 0}, kit::SoftInk, false,
              eui::HAlign::Left);
    // It fills the glass below the search bar: the box spans y -60 to 76, the bar starts at 80 and
    // the glass ends at -68. The text starts empty, and the label is handed to the LaptopResearch
    // component below.
    auto& result = kit::Text("Result", body, "", 30, {360, 136}, {0, 8}, kit::Ink, false);
    result.SetWrap(true);
    result.SetMinFontSize(28);
    laptop.Result = &result;
    return root.gameObject();
}

const RegisterTemplate laptop("Content/LaptopResearch", &BuildLaptop);

} // namespace
} // namespace weekwise::scenes::activities
