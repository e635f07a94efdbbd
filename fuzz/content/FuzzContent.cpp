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
    static std::unique_ptr<GameContext> context = [] {
        engine::Log::SetStandardError(false);
        ContextOptions options;
        options.dataFolder = std::filesystem::temp_directory_path() /
                             ("weekwise-fuzz-content-" + std::to_string(getpid()));
        options.logToFile = false;
        auto made = std::make_unique<GameContext>(options);
        made->MakeCurrent();
        return made;
    }();
    return *context;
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
