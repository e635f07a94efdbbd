/*
 * Gives UI tests a running engine, a driver for input and frames, a root widget to hang things on,
 * and a comparison of colours that reports both values. The constructor sets up the context, then
 * the driver on its engine, then the root, so a test can begin with Panel and act through the
 * driver.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/context/GameContext.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace weekwise::engine::ui::testing {

// A fresh context with an offscreen UI, a dark clear colour and a full-canvas root "Root".
class UiTest : public ::testing::Test {
protected:
    UiTest() : driver(context->Engine()) {
        driver.Ui().SetClearColor(Background);
        root = &GameObject::Create("Root").AddComponent<Widget>(CanvasSize);
    }

    Engine& engine() { return context->Engine(); }

    // A plain panel under `parent`.
    Sprite& Panel(const std::string& name, Widget* parent, Vec2 size, Vec2 pos, Color color,
                  int depth = 0) {
        // A null parent creates the object outside the root's tree.
        auto& s = GameObject::Create(name, parent ? &parent->gameObject() : nullptr)
                      .AddComponent<Sprite>();
        s.SetSize(size);
        s.SetPosition(pos);
        s.SetColor(color);
        s.SetDepth(depth);
        return s;
    }

    static constexpr Color Background{0, 0, 0, 1};

    // Members are built in the order of declaration, and the driver's constructor needs the
    // context's engine, so `context` has to stay above `driver`. The driver also goes first on the
    // way down.
    ScopedGameContext context;
    TestDriver driver;
    Widget* root = nullptr;
};

// Compares red, green and blue and leaves alpha out. A difference equal to the tolerance, four
// steps of an 8-bit channel by default, still passes.
inline ::testing::AssertionResult ColorNear(Color actual, Color expected,
                                            float tolerance = 4 / 255.f) {
    const bool ok = std::abs(actual.r - expected.r) <= tolerance &&
                    std::abs(actual.g - expected.g) <= tolerance &&
                    std::abs(actual.b - expected.b) <= tolerance;
    if (ok)
        return ::testing::AssertionSuccess();
    auto f = [](Color c) {
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
               ")";
    };
    return ::testing::AssertionFailure()
           << "colour " << f(actual) << " is not near " << f(expected);
}

} // namespace weekwise::engine::ui::testing
