// The registry of templates by path, as the scenes load them through Resources.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/context/GameContext.h"
#include "game/scenes/Templates.h"

#include <gtest/gtest.h>

namespace weekwise::scenes {
namespace {

// The builder for the test's template: it creates an object named "Probe" under whatever parent it
// is given.
engine::GameObject& BuildProbe(engine::GameObject* parent) {
    return engine::GameObject::Create("Probe", parent);
}
// A namespace-scope object, so its constructor registers the path during static initialization,
// before the test creates a context.
const RegisterTemplate probe("Test/Probe", &BuildProbe);

TEST(Templates, ARegistrarInAnyFileReachesTheResourcesOfAContext) {
    ScopedGameContext context;
    EXPECT_TRUE(TemplateRegistry::Has("Test/Probe"));
    // Has to come before Instantiate: it carries the registered templates into this engine's
    // resources.
    InstallTemplates(context->Engine());
    auto& root = engine::GameObject::Create("Root");
    auto* made = context->Engine().resources().Instantiate("Test/Probe", &root);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Parent(), &root);
    EXPECT_EQ(made->Name(), "Probe");
}

} // namespace
} // namespace weekwise::scenes
