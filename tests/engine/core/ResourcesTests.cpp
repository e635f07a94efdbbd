/*
 * Checks how shared data reaches the game: registered records, assets loaded on demand and cached,
 * templates that build object trees, and text files under the asset root. Lookups are keyed by
 * path and type and hand out shared pointers, so a caller holding one keeps the asset loaded. It
 * also checks the seeded random source for repeatable draws and for its limits.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/context/GameContext.h"

using namespace weekwise;
using namespace weekwise::engine;

namespace {

struct Record {
    int value = 0;
};
struct Picture {
    std::string from;
};

TEST(Resources, RecordsAreSharedNotCopiedAndTypeChecked) {
    Resources resources;
    auto record = std::make_shared<Record>();
    resources.Register("Events/FlatTire", record);
    EXPECT_EQ(resources.Get<Record>("Events/FlatTire").get(), record.get());
    // The path exists but holds a Record, so asking for another type gives null and not a wrongly
    // cast pointer.
    EXPECT_EQ(resources.Get<Picture>("Events/FlatTire"), nullptr);
    EXPECT_EQ(resources.Get<Record>("Events/None"), nullptr);
}

TEST(Resources, LoadedAssetsAreCachedAndReleasedWhenUnused) {
    Resources resources;
    int loads = 0;
    resources.SetLoader<Picture>([&](const std::string& path) {
        ++loads;
        return path == "missing" ? nullptr : std::make_shared<Picture>(Picture{path});
    });
    auto held = resources.Load<Picture>("Phone");
    EXPECT_EQ(resources.Load<Picture>("Phone").get(), held.get());
    resources.Load<Picture>("Sun");
    EXPECT_EQ(resources.Load<Picture>("missing"), nullptr);
    // Phone, Sun and the missing path each called the loader once; the second request for Phone
    // came from the cache.
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(resources.ReleaseUnused(), 1u) << "only Sun is unheld";
    // Phone stays because held still owns it. Sun's result was dropped at once, so the next
    // request loads it again and brings the count to 4.
    EXPECT_EQ(resources.LoadedCount(), 1u);
    resources.Load<Picture>("Sun");
    EXPECT_EQ(loads, 4);
}

TEST(Resources, TemplatesBuildUnderTheirParent) {
    ScopedGameContext context;
    auto& resources = context->Engine().resources();
    resources.RegisterTemplate("UI/DialogWindow", [](GameObject* parent) -> GameObject& {
        auto& window = GameObject::Create("DialogWindow", parent);
        GameObject::Create("Title", &window);
        return window;
    });
    auto& root = GameObject::Create("Canvas");
    auto* made = resources.Instantiate("UI/DialogWindow", &root);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(context->Engine().FindPath("Canvas/DialogWindow/Title")->Parent(), made);
    EXPECT_EQ(resources.Instantiate("UI/Nothing"), nullptr);
}

TEST(Resources, TextComesFromTheAssetRoot) {
    ScopedGameContext context;
    auto& resources = context->Engine().resources();
    resources.SetAssetRoot(context.DataFolder());
    std::ofstream(context.DataFolder() / "note.txt") << "hello";
    EXPECT_EQ(resources.LoadText("note.txt").value_or(""), "hello");
    EXPECT_FALSE(resources.LoadText("absent.txt").has_value());
}

TEST(RandomSource, IsRepeatableAndStaysInItsRanges) {
    // Equal seeds give equal sequences only while both make the same calls in the same order, so
    // each draw from one is matched by a draw from the other.
    Random a(42), b(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int x = a.Range(9, 109);
        ASSERT_EQ(x, b.Range(9, 109));
        ASSERT_GE(x, 9);
        ASSERT_LT(x, 109);
        sawLow |= x == 9;
        // The upper bound is exclusive for integers, so 108 is the highest value Range(9, 109) can
        // give.
        sawHigh |= x == 108;
        const float f = a.Value();
        ASSERT_EQ(f, b.Value());
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty or reversed range returns its first argument: 5 for (5, 5) and 7 for (7, 2).
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(7, 2), 7);
    // This span is 4294967295, too wide for a 32-bit signed int, so the width has to be worked out
    // without overflowing.
    EXPECT_EQ(a.Range(INT32_MIN, INT32_MAX) < INT32_MAX, true);
}

} // namespace
