/*
 * Checks how pointer and key input reaches objects: presses, clicks, drags, drops, hovering and
 * keyboard focus. The driver turns taps and drags into pointer events and frames, the input system
 * finds the target through its collider or button, and a Probe on the target lists the calls it
 * gets. The order of those calls is the contract under test, so the lists are compared as a whole.
 * Positions are centres: a 200 by 200 panel at 0,0 reaches from -100 to 100.
 */
#include "../ui/UiTestSupport.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace weekwise::engine::input {
namespace {

using ui::Vec2;
using ui::testing::UiTest;

// Records what reaches it; draggable when asked.
class Probe : public Component, public PointerHandler {
public:
    explicit Probe(bool draggable = false) : draggable_(draggable) {}
    std::vector<std::string> events;
    PointerHandler* droppedOn = nullptr;
    PointerHandler* received = nullptr;
    Vec2 dragged;

    bool WantsDrag() const override { return draggable_; }
    void OnPointerEnter(const PointerInfo&) override { events.push_back("enter"); }
    void OnPointerExit(const PointerInfo&) override { events.push_back("exit"); }
    void OnPointerDown(const PointerInfo&) override { events.push_back("down"); }
    void OnPointerUp(const PointerInfo&, bool inside) override {
        events.push_back(inside ? "up-inside" : "up-outside");
    }
    void OnClick(const PointerInfo&) override { events.push_back("click"); }
    void OnBeginDrag(const PointerInfo&) override { events.push_back("begin-drag"); }
    // Drag steps are summed, not listed, so the expected lists do not depend on how many steps a
    // drag takes.
    void OnDrag(const PointerInfo& i) override { dragged += i.delta; }
    void OnEndDrag(const PointerInfo&, PointerHandler* target) override {
        events.push_back("end-drag");
        droppedOn = target;
    }
    void OnDrop(const PointerInfo&, PointerHandler* from) override {
        events.push_back("drop");
        received = from;
    }

private:
    bool draggable_;
};

class Pointer : public UiTest {
protected:
    // The collider is what makes the panel a target for the pointer; the probe next to it on the
    // same object receives the calls.
    Probe& Target(const std::string& name, Vec2 pos, bool draggable = false) {
        auto& s = Panel(name, root, {200, 200}, pos, Color::White());
        s.gameObject().AddComponent<ui::Collider>();
        return s.gameObject().AddComponent<Probe>(draggable);
    }
    std::vector<std::string> Seq(std::initializer_list<const char*> l) {
        return {l.begin(), l.end()};
    }
};

TEST_F(Pointer, ATapIsEnterDownUpClickExit) {
    Probe& p = Target("P", {0, 0});
    driver.TapAt({10, 10});
    EXPECT_EQ(p.events, Seq({"enter", "down", "up-inside", "click", "exit"}));
}

TEST_F(Pointer, AMovementBelowTheThresholdStillClicks) {
    // The probe is draggable, so only the short distance of 8 units keeps this press a click.
    Probe& p = Target("P", {0, 0}, true);
    driver.DragPoints({0, 0}, {8, 0}, 2);
    EXPECT_EQ(p.events, Seq({"enter", "down", "up-inside", "click", "exit"}));
}

TEST_F(Pointer, DragAndDropTellsBothSidesAndNeverClicks) {
    Probe& item = Target("Item", {-400, 0}, true);
    Probe& goal = Target("Goal", {400, 0});
    EXPECT_TRUE(driver.Drag("Root/Item", "Root/Goal", 8));
    // When the drag begins the press is first taken back with an up outside the item, which is why
    // no click can follow; begin-drag comes after that.
    EXPECT_EQ(item.events, Seq({"enter", "down", "up-outside", "begin-drag", "exit", "end-drag"}));
    EXPECT_EQ(goal.events, Seq({"enter", "drop", "exit"}));
    EXPECT_EQ(item.droppedOn, &goal);
    EXPECT_EQ(goal.received, &item);
    // The whole way from -400 to 400 arrives as drag movement, including the part before the drag
    // was recognised.
    EXPECT_EQ(item.dragged, (Vec2{800, 0}));
}

TEST_F(Pointer, APlainButtonPressedAndMovedIsNoDragAndClicksIfReleasedOnIt) {
    int clicks = 0;
    auto& s = Panel("Ok", root, {400, 200}, {0, 0}, Color::White());
    s.gameObject().AddComponent<ui::Button>().OnClick([&] { ++clicks; });
    // The way is 300 units long but stays within the button, which reaches from -200 to 200. A
    // button does not ask for drags, so the length of the way does not cost it the click.
    driver.DragPoints({-150, 0}, {150, 0}, 5);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, DraggingAButtonInsideAScrollViewScrollsInsteadOfClicking) {
    auto& view = Panel("View", root, {400, 300}, {0, 0}, Color::Clear());
    auto& scroll = view.gameObject().AddComponent<ui::ScrollView>();
    auto& content = Panel("Content", &view, {400, 900}, {}, Color::Clear());
    scroll.SetContent(&content);
    int clicks = 0;
    auto& item = Panel("Item", &content, {400, 100}, {0, 350}, Color::White(), 1);
    item.gameObject().AddComponent<ui::Button>().OnClick([&] { ++clicks; });
    // A frame is run before the item's place is read, as the drag has to start from where the item
    // really is on the screen.
    driver.RunFrames(1);
    const Vec2 c = item.WorldRect().Center();
    // The press starts on the button, but the scroll view around it takes the movement over, so
    // the release is no click.
    driver.DragPoints(c, c + Vec2{0, 100}, 5);
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(scroll.Offset().y, 90);
    // Back at the top, a plain tap has to click again: the drag must not leave the button
    // unusable.
    scroll.ScrollTo({0, 0});
    EXPECT_TRUE(driver.Tap("Root/View/Content/Item"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, AnObjectDestroyedWhilePressedGetsNothingMore) {
    Probe& p = Target("P", {0, 0});
    driver.Press({0, 0});
    // The object goes away between press and release. From the next frame on p must not be used,
    // so the test asks the input system whether it still holds a pressed object.
    p.gameObject().Destroy();
    driver.RunFrames(1);
    driver.Release({0, 0}); // must not reach the freed probe (the sanitizer would see it)
    EXPECT_EQ(driver.Ui().Input().PressedObject(), nullptr);
}

TEST_F(Pointer, MouseHoverFollowsThePointerWithoutAPress) {
    Probe& p = Target("P", {0, 0});
    auto& in = driver.Ui().Input();
    // Events are pushed without the driver, because its taps and drags include a press. A frame
    // after each move lets the first be handled before the second leaves the panel.
    in.Push({PointerEvent::Kind::Move, {0, 0}});
    driver.RunFrames(1);
    in.Push({PointerEvent::Kind::Move, {500, 0}});
    driver.RunFrames(1);
    EXPECT_EQ(p.events, Seq({"enter", "exit"}));
}

// A screen that takes keys and says which it got.
class Screen : public ui::Widget, public KeyReceiver {
public:
    std::vector<Key> keys;
    // Returning true reports the key as taken.
    bool OnKey(Key key) override {
        keys.push_back(key);
        return true;
    }
};

TEST_F(Pointer, KeysGoToTheMostRecentlyFocusedActiveScreen) {
    auto& a = GameObject::Create("A", &root->gameObject()).AddComponent<Screen>();
    auto& b = GameObject::Create("B", &root->gameObject()).AddComponent<Screen>();
    auto& in = driver.Ui().Input();
    // b is focused last and gets Escape. While b is inactive Enter falls back to a; active again,
    // b gets Left without being focused anew; once it is destroyed, a gets Down. So a ends up with
    // Enter and Down.
    in.Focus(&a, &a);
    in.Focus(&b, &b);
    driver.PressKey(Key::Escape);
    b.gameObject().SetActive(false);
    driver.PressKey(Key::Enter);
    b.gameObject().SetActive(true);
    driver.PressKey(Key::Left);
    b.gameObject().Destroy();
    driver.RunFrames(1);
    driver.PressKey(Key::Down);
    EXPECT_EQ(a.keys, (std::vector<Key>{Key::Enter, Key::Down}));
    EXPECT_EQ(in.Focused(), &a);
}

} // namespace
} // namespace weekwise::engine::input
