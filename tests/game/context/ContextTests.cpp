/*
 * Checks that a game context makes one object per type on first use, destroys them in reverse
 * order, and keeps them apart from those of a nested context. The sample types log their
 * destruction in a shared list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/context/GameContext.h"

using namespace weekwise;

namespace {

std::vector<std::string> g_order;

struct First {
    int value = 7;
    ~First() { g_order.push_back("first"); }
};
struct Second {
    ~Second() { g_order.push_back("second"); }
};

TEST(GameContext, SubsystemStateIsMadeOnFirstUseAndEndsInReverseOrder) {
    // First objects of other tests write to this list too, so it must start empty.
    g_order.clear();
    {
        ScopedGameContext context;
        // Find only looks; it is Get that makes the object.
        EXPECT_EQ(context->Find<First>(), nullptr);
        context->Get<First>().value = 9;
        context->Get<Second>();
        EXPECT_EQ(GameContext::Current().Get<First>().value, 9);
    }
    EXPECT_EQ(g_order, (std::vector<std::string>{"second", "first"}));
}

TEST(GameContext, EachTestContextIsFreshAndTheOuterOneReturns) {
    ScopedGameContext outer;
    outer->Get<First>().value = 1;
    {
        ScopedGameContext inner;
        EXPECT_EQ(inner->Get<First>().value, 7);
        EXPECT_EQ(&GameContext::Current(), &inner.Context());
        EXPECT_NE(inner.DataFolder(), outer.DataFolder());
    }
    EXPECT_EQ(&GameContext::Current(), &outer.Context());
    EXPECT_EQ(&weekwise::engine::Engine::Current(), &outer->Engine());
    EXPECT_EQ(GameContext::Current().Get<First>().value, 1);
}

} // namespace
