// One content file, loaded and checked the way the game and weekwise-lint take content.

#include "engine/core/Log.h"
#include "game/content/ContentCheck.h"
#include "game/content/ContentJson.h"
#include "game/content/ContentStore.h"
#include "game/context/GameContext.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace weekwise;

GameContext& Context() {
    // One context for the whole run; its temporary data folder goes at exit.
    static ScopedGameContext context;
    static const bool ready = [] {
        engine::Log::SetStandardError(false);
        return true;
    }();
    (void)ready;
    return context.Context();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Context();
    std::string text(reinterpret_cast<const char*>(data), size);
    (void)content::json::Parse(text);

    std::vector<content::ContentDocument> documents = {
        {"DataAccessors/ActionHolder.json",
         R"({"kind": "ActionHolder", "allActionData": ["Events/F/A", "Events/F"]})"},
        {"DataAccessors/EventHolder.json",
         R"({"kind": "EventHolder", "allEventData": ["Events/F", "Events/F/E"]})"},
        {"Events/F.json", text},
    };
    content::ContentStore store;
    (void)store.LoadDocuments(documents);
    (void)content::CheckDocuments(documents);
    return 0;
}
