#pragma once

#include "engine/core/Resources.h"

#include <string>
#include <string_view>
#include <vector>

namespace weekwise::engine {
class Engine;
class GameObject;
} // namespace weekwise::engine

namespace weekwise::scenes {

// The interface templates by path ("UI/DialogWindow", "UI/TopBar", "Content/Shopping",
// "Minigame/..."): builder functions that make an object tree under a parent and answer its
// root. The list is process-wide and filled before main runs, one registrar per template, from
// any file of the scenes folder or its subfolders:
//
//   namespace {
//   engine::GameObject& BuildTopBar(engine::GameObject* parent) { ... }
//   const scenes::RegisterTemplate topBar("UI/TopBar", &BuildTopBar);
//   }
//
// The program and the tests link the scenes module whole, so a registrar in a file nothing
// else refers to is still there. InstallTemplates hands every builder to a context's Resources,
// where the game loads them as the design loads its templates (Resources::Instantiate; an
// unknown path logs one warning and answers null).
class TemplateRegistry {
public:
    struct Entry {
        std::string path;
        engine::Resources::Template builder;
    };
    // A later builder for the same path replaces the earlier one.
    static void Add(std::string path, engine::Resources::Template builder);
    static const std::vector<Entry>& All();
    static bool Has(std::string_view path);
};

struct RegisterTemplate {
    RegisterTemplate(std::string path, engine::Resources::Template builder) {
        TemplateRegistry::Add(std::move(path), std::move(builder));
    }
};

// Every registered builder into the engine's resources (again for a later one: it replaces).
void InstallTemplates(engine::Engine& engine);

} // namespace weekwise::scenes
