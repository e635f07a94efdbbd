#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"
#include "game/content/LaptopResearchResult.h"
#include "game/ui/dialogs/Things.h"
#include "game/world/StateInitializer.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace weekwise::activities {

// What the laptop research remembers for the run: the texts already found, and a search whose
// result the next laptop screen goes on loading (the dialog shows a fresh screen while the
// search is performed).
struct LaptopResearchState {
    std::set<std::string> _resultsAlreadySeen;
    std::string pendingText;
};

// The laptop's web search: its action is built from a result picked at random.
class LaptopResearch : public engine::Component,
                       public ui::IThing,
                       public ui::ITask,
                       public world::IStateInitializer {
public:
    engine::ui::Label* Result = nullptr;
    std::vector<std::shared_ptr<content::LaptopResearchResult>> PotentialResults;

    // The world's start-up step: forget the results already seen.
    static void Install();
    static LaptopResearchState& Memory();
    void Initialize() override;

    void Show() override;
    void Hide() override;
    content::ActionPtr DoTask() override;

protected:
    void Start() override;

private:
    engine::Routine Loading(std::string text);
    void Clear();
    bool _searching = false;
};

} // namespace weekwise::activities
