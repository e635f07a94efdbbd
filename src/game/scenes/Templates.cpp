/*
 * Keeps one list of paths and builders: Add fills it, All and Has read it, and InstallTemplates
 * copies it into an engine's resources.
 */
#include "game/scenes/Templates.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace weekwise::scenes {

namespace {
// A function-local list: registrars of other files run at static initialisation, in any order.
std::vector<TemplateRegistry::Entry>& List() {
    static std::vector<TemplateRegistry::Entry> list;
    return list;
}
} // namespace

void TemplateRegistry::Add(std::string path, engine::Resources::Template builder) {
    auto& list = List();
    auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.path == path; });
    if (it != list.end())
        it->builder = std::move(builder);
    else
        list.push_back(Entry{std::move(path), std::move(builder)});
}

// The live list, not a copy: a later Add may reallocate it, so keep no iterator or entry reference
// across one.
const std::vector<TemplateRegistry::Entry>& TemplateRegistry::All() {
    return List();
}

bool TemplateRegistry::Has(std::string_view path) {
    const auto& list = List();
    return std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.path == path; });
}

void InstallTemplates(engine::Engine& engine) {
    // A builder added after this call reaches the engine only with another call.
    for (const auto& entry : List())
        engine.resources().RegisterTemplate(entry.path, entry.builder);
}

} // namespace weekwise::scenes
