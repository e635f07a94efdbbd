/*
 * Checks what happens when objects are moved, reordered or destroyed while the engine walks the
 * tree, and how lookups by tag see the result. Mover components count their updates in a tally
 * shared through the fixture and can change the tree from inside their first Update. Such changes
 * are put off until the walk, or the run of the routines, is over, so each object is updated
 * exactly once in that frame; outside a frame they apply at once. Tests therefore build a tree,
 * run one frame, then compare the tally and the order of the children.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/context/GameContext.h"

using namespace weekwise;
using namespace weekwise::engine;

namespace {

// Counts its updates in a shared tally and runs an action on its first one.
class Mover : public Component {
public:
    Mover(std::map<std::string, int>& tally, std::function<void(GameObject&)> action = {})
        : tally_(tally), action_(std::move(action)) {}
    void Update() override {
        ++tally_[gameObject().Name()];
        // std::exchange empties action_ before calling it, so the action runs on the first update
        // only. A second visit in the same frame would raise the tally without repeating the move.
        if (action_)
            std::exchange(action_, {})(gameObject());
    }

private:
    std::map<std::string, int>& tally_;
    std::function<void(GameObject&)> action_;
};

std::vector<std::string> Names(const std::vector<std::unique_ptr<GameObject>>& list) {
    std::vector<std::string> out;
    for (const auto& o : list)
        out.push_back(o->Name());
    return out;
}

struct TreeChangeTest : ::testing::Test {
    ScopedGameContext context;
    Engine& engine = context->Engine();
    std::map<std::string, int> tally;

    GameObject& Make(const std::string& name, GameObject* parent = nullptr,
                     std::function<void(GameObject&)> action = {}) {
        auto& o = GameObject::Create(name, parent);
        o.AddComponent<Mover>(tally, std::move(action));
        return o;
    }
    // operator[] adds a missing name with 0, so a skipped object fails as 0 against 1 and one
    // visited twice as 2.
    void ExpectEachUpdatedOnce(const std::vector<std::string>& names) {
        for (const auto& n : names)
            EXPECT_EQ(tally[n], 1) << n;
    }
};

TEST_F(TreeChangeTest, ReparentingDuringTheUpdateWalkVisitsEveryObjectOnce) {
    // B moves itself under D while the roots are walked: on a walk by index C would be
    // skipped and B updated a second time under D.
    GameObject* d = nullptr;
    Make("A");
    // d is captured by reference because the object D is made only after B; it is set by the time
    // the frame runs this action.
    Make("B", nullptr, [&](GameObject& self) {
        self.SetParent(d);
        EXPECT_EQ(self.Parent(), nullptr) << "the move waits for the end of the walk";
    });
    Make("C");
    d = &Make("D");
    engine.RunFrames(1);
    ExpectEachUpdatedOnce({"A", "B", "C", "D"});
    // Once the walk is over the move has been made: B is reached through D and has left the roots,
    // whose other members keep their order.
    EXPECT_EQ(engine.FindPath("D/B"), engine.Find("B"));
    EXPECT_EQ(Names(engine.Roots()), (std::vector<std::string>{"A", "C", "D"}));
}

TEST_F(TreeChangeTest, ReorderingSiblingsDuringTheWalkVisitsEveryObjectOnce) {
    auto& parent = GameObject::Create("Parent");
    Make("X", &parent, [](GameObject& self) { self.BringToFront(); });
    Make("Y", &parent);
    Make("Z", &parent, [](GameObject& self) { self.SendToBack(); });
    // The changes apply in the order they were asked for. X to the front, the end of the list,
    // turns X,Y,Z into Y,Z,X; then Z to the back, index 0, gives Z,Y,X.
    engine.RunFrames(1);
    ExpectEachUpdatedOnce({"X", "Y", "Z"});
    EXPECT_EQ(Names(parent.Children()), (std::vector<std::string>{"Z", "Y", "X"}));
}

TEST_F(TreeChangeTest, ADragIconMovedOutOfItsSlotAndBackIsUpdatedOnce) {
    // Out of one parent into another and on to the front of a third, all in one Update.
    auto& slot = GameObject::Create("Slot");
    auto& layer = GameObject::Create("Layer");
    Make("Under", &layer);
    // Slot is walked before Layer, so a move made at once would let the walk meet Icon again under
    // Layer. SendToBack has to act on the new parent's list: Icon joins as Under,Icon and then
    // goes to index 0.
    Make("Icon", &slot, [&](GameObject& self) {
        self.SetParent(&layer);
        self.SendToBack();
    });
    engine.RunFrames(1);
    ExpectEachUpdatedOnce({"Icon", "Under"});
    EXPECT_EQ(Names(layer.Children()), (std::vector<std::string>{"Icon", "Under"}));
    EXPECT_TRUE(slot.Children().empty());
}

// Notes the parent it sees right after asking for the move, which tells a change that was put off
// from one made at once.
struct RoutineMover : Component {
    GameObject* target = nullptr;
    GameObject* parentSeenInRoutine = nullptr;
    Routine Move() {
        co_await Wait::NextFrame();
        gameObject().SetParent(target);
        parentSeenInRoutine = gameObject().Parent();
    }
};

TEST_F(TreeChangeTest, AMoveAskedForInARoutineTakesEffectWhenTheRoutinesHaveRun) {
    auto& home = GameObject::Create("Home");
    auto& away = GameObject::Create("Away");
    auto& mover = GameObject::Create("Mover", &home).AddComponent<RoutineMover>();
    mover.target = &away;
    mover.StartRoutine(mover.Move());
    engine.RunFrames(1);
    // Still the old parent inside the routine, and the new one when the frame has ended.
    EXPECT_EQ(mover.parentSeenInRoutine, &home);
    EXPECT_EQ(mover.gameObject().Parent(), &away);
}

TEST_F(TreeChangeTest, OutsideAFrameTreeChangesTakeEffectAtOnce) {
    auto& parent = GameObject::Create("Parent");
    for (const char* n : {"A", "B", "C"})
        GameObject::Create(n, &parent);
    // The cases build on each other: each starts from the order the one before it left. The index
    // counts places after the object has been taken out, so A to 1 in A,B,C goes into B,C and
    // gives B,A,C; an index past the end, such as 99, means the last place.
    struct Case {
        const char* name;
        std::size_t index;
        std::vector<std::string> order;
    };
    for (const Case& c : std::vector<Case>{{"C", 0, {"C", "A", "B"}},
                                           {"C", 99, {"A", "B", "C"}},
                                           {"A", 1, {"B", "A", "C"}},
                                           {"C", 1, {"B", "C", "A"}}}) {
        parent.Find(c.name)->SetSiblingIndex(c.index);
        EXPECT_EQ(Names(parent.Children()), c.order) << c.name << " to " << c.index;
        EXPECT_EQ(parent.Find(c.name)->SiblingIndex(), std::min<std::size_t>(c.index, 2));
    }
}

TEST_F(TreeChangeTest, AnObjectMovedUnderOneDestroyedInTheSameFrameGoesWithIt) {
    bool destroyed = false;
    struct Witness : Component {
        bool* flag = nullptr;
        void OnDestroy() override { *flag = true; }
    };
    auto& doomed = GameObject::Create("Doomed");
    // Both requests are made during the walk, the destruction first. The move under the doomed
    // parent is still carried out, so Moving is destroyed along with it instead of staying behind
    // as a root.
    auto& moving = Make("Moving", nullptr, [&](GameObject& self) {
        doomed.Destroy();
        self.SetParent(&doomed);
    });
    moving.AddComponent<Witness>().flag = &destroyed;
    engine.RunFrames(1);
    EXPECT_TRUE(destroyed);
    // Looked up by name, since the references moving and doomed must not be used once the frame
    // has destroyed the objects.
    EXPECT_EQ(engine.Find("Moving"), nullptr);
    EXPECT_EQ(engine.Find("Doomed"), nullptr);
}

TEST_F(TreeChangeTest, TagsFindActiveObjectsInTreeOrder) {
    auto& counter = GameObject::Create("Counter");
    auto& first = GameObject::Create("Slot1", &counter);
    auto& second = GameObject::Create("Slot2", &counter);
    auto& hidden = GameObject::Create("Slot3", &counter);
    auto& pitcher = GameObject::Create("Pitcher");
    for (GameObject* o : {&first, &second, &hidden})
        o->SetTag("OrderLocations");
    pitcher.SetTag("Water");
    hidden.SetActive(false);

    EXPECT_EQ(engine.FindWithTag("Water"), &pitcher);
    EXPECT_TRUE(pitcher.CompareTag("Water"));
    EXPECT_EQ(engine.FindAllWithTag("OrderLocations"), (std::vector<GameObject*>{&first, &second}));
    // The second argument takes in inactive objects, so the hidden Slot3 counts as well.
    EXPECT_EQ(engine.FindAllWithTag("OrderLocations", true).size(), 3u);
    EXPECT_EQ(engine.FindWithTag("water"), nullptr) << "tags are case-sensitive";
    EXPECT_EQ(engine.FindWithTag(""), nullptr) << "untagged objects are not found by the empty tag";
    // No frame runs between Destroy and the next search: a destroyed object drops out of tag
    // lookups at once.
    second.Destroy();
    EXPECT_EQ(engine.FindAllWithTag("OrderLocations"), (std::vector<GameObject*>{&first}));
}

} // namespace
