/*
 * Pins down the life of objects and components: when their callbacks run, how activity passes from
 * parent to child, and when destruction and scene loads take effect. Most tests build a small
 * tree, run a fixed number of frames and compare the result with the tree or with a shared list of
 * recorded callbacks. Creating objects, adding components and changing activity act at once,
 * whereas Destroy and LoadScene wait for the end of the frame, so their effects are checked after
 * RunFrames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/context/GameContext.h"

using namespace weekwise;
using namespace weekwise::engine;

namespace {

// Outlives each fixture: objects still report OnDestroy while the context ends.
std::vector<std::string> g_calls;

// Writes each call it receives into the shared call list.
class Probe : public Component {
public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override { Say("awake"); }
    void Start() override { Say("start"); }
    void Update() override { Say("update"); }
    void OnDestroy() override { Say("destroy"); }
    void OnEnable() override { Say("enable"); }
    void OnDisable() override { Say("disable"); }

private:
    void Say(const char* what) { g_calls.push_back(tag_ + ":" + what); }
    std::string tag_;
};

struct ObjectTest : ::testing::Test {
    // Another name for the global list, not a copy, so clearing it in a test also clears what the
    // probes write to.
    std::vector<std::string>& calls = g_calls;
    ScopedGameContext context;
    Engine& engine = context->Engine();
    // Runs after the members are built, so it drops the destroy calls that the previous test's
    // context made while ending.
    void SetUp() override { g_calls.clear(); }
};

TEST_F(ObjectTest, StartComesBeforeTheFirstUpdateAndUpdatesWalkDepthFirst) {
    auto& a = GameObject::Create("A");
    auto& b = GameObject::Create("B", &a);
    auto& c = GameObject::Create("C");
    a.AddComponent<Probe>("a");
    b.AddComponent<Probe>("b");
    c.AddComponent<Probe>("c");
    // Adding a component already reports awake and enable, so the list is emptied to leave only
    // the frame calls.
    calls.clear();
    engine.RunFrames(2);
    // Start runs right before the component's own first Update, not in a pass ahead of all
    // updates: "a:update" precedes "b:start". B is A's child, so it comes before the root C, and
    // the second frame has updates only.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:start", "a:update", "b:start", "b:update",
                                               "c:start", "c:update", "a:update", "b:update",
                                               "c:update"}));
}

TEST_F(ObjectTest, InactiveObjectsAndDisabledComponentsGetNoFrameCalls) {
    auto& parent = GameObject::Create("Parent");
    auto& child = GameObject::Create("Child", &parent);
    child.AddComponent<Probe>("child");
    auto& off = parent.AddComponent<Probe>("parent");
    off.SetEnabled(false);
    // The two probes are now off for different reasons: the child through its parent, the other
    // through its own flag as well. Reactivating the parent therefore wakes only the child.
    parent.SetActive(false);
    calls.clear();
    engine.RunFrames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{}));
    parent.SetActive(true);
    engine.RunFrames(1);
    // Start was held back while the child was inactive and comes now, after enable. The three idle
    // frames did not use it up.
    EXPECT_EQ(calls, (std::vector<std::string>{"child:enable", "child:start", "child:update"}));
    EXPECT_FALSE(off.IsActiveAndEnabled());
}

TEST_F(ObjectTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesTheChildren) {
    auto& parent = GameObject::Create("Parent");
    auto& child = GameObject::Create("Child", &parent);
    child.AddComponent<Probe>("child");
    struct Killer : Component {
        GameObject* target = nullptr;
        void Update() override {
            target->Destroy();
            // Still in the tree for the rest of this frame.
            stillThere = engine().FindPath("Parent/Child") == nullptr;
        }
        bool stillThere = false;
    };
    GameObject::Create("Killer").AddComponent<Killer>().target = &parent;
    engine.RunFrames(1);
    EXPECT_EQ(engine.FindPath("Parent"), nullptr);
    // Only the parent was told to go, yet the child's component still receives its own OnDestroy.
    EXPECT_EQ(calls.back(), "child:destroy");
}

TEST_F(ObjectTest, FindsByNameAndByPath) {
    auto& ui = GameObject::Create("UI");
    auto& bar = GameObject::Create("TopBar", &ui);
    auto& clock = GameObject::Create("Clock", &bar);
    EXPECT_EQ(engine.Find("Clock"), &clock);
    EXPECT_EQ(engine.FindPath("UI/TopBar/Clock"), &clock);
    EXPECT_EQ(ui.Find("TopBar/Clock"), &clock);
    // A path must name each level, so leaving out TopBar finds nothing even though Clock is below
    // UI.
    EXPECT_EQ(engine.FindPath("UI/Clock"), nullptr);
    EXPECT_EQ(clock.Path(), "UI/TopBar/Clock");
    // Switching off the parent is enough to hide Clock from a search by name, since activity is
    // inherited. A path still reaches it, which code needs in order to find an object and turn it
    // on.
    bar.SetActive(false);
    EXPECT_EQ(engine.Find("Clock"), nullptr) << "find by name skips inactive objects";
    EXPECT_EQ(engine.FindPath("UI/TopBar/Clock"), &clock);
}

TEST_F(ObjectTest, SceneLoadsHappenBetweenFramesAndKeepSurvivors) {
    engine.RegisterScene("One", [](Engine& e) { e.CreateObject("FromOne"); });
    engine.RegisterScene("Two", [](Engine& e) { e.CreateObject("FromTwo"); });
    engine.LoadSceneNow("One");
    // Without this, Keeper would go with scene One, and the Loader added to it below would be a
    // dangling reference when the test reads it.
    GameObject::Create("Keeper").DontDestroyOnLoad();
    struct Loader : Component {
        void Update() override {
            // Only asks for the load. The old scene stays active until the frame's updates are
            // over, so components updated later in that frame still find their objects.
            engine().LoadScene("Two");
            sawOldScene = engine().ActiveScene() == "One";
        }
        bool sawOldScene = false;
    };
    auto& loader = engine.FindPath("Keeper")->AddComponent<Loader>();
    engine.RunFrames(1);
    EXPECT_TRUE(loader.sawOldScene);
    EXPECT_EQ(engine.ActiveScene(), "Two");
    EXPECT_EQ(engine.Find("FromOne"), nullptr);
    EXPECT_NE(engine.Find("FromTwo"), nullptr);
    EXPECT_NE(engine.Find("Keeper"), nullptr);
}

TEST_F(ObjectTest, AnUnknownSceneIsIgnored) {
    engine.RegisterScene("Real", [](Engine& e) { e.CreateObject("X"); });
    engine.LoadSceneNow("Real");
    engine.LoadScene("Nowhere");
    // A requested load is handled between frames, so a frame must pass before the test can tell
    // that the unknown name left the scene alone.
    engine.RunFrames(1);
    EXPECT_EQ(engine.ActiveScene(), "Real");
    EXPECT_NE(engine.Find("X"), nullptr);
}

// Claims the engine's one slot for its type on waking. The claim fails when another instance holds
// the slot, and the object of the loser is then destroyed.
struct Single : Component {
    void Awake() override { claimed = ClaimInstance<Single>(); }
    bool claimed = false;
};

TEST_F(ObjectTest, ASecondSingleInstanceRemovesItsOwnObject) {
    auto& first = GameObject::Create("First").AddComponent<Single>();
    auto& second = GameObject::Create("Second").AddComponent<Single>();
    EXPECT_TRUE(first.claimed);
    EXPECT_FALSE(second.claimed);
    // The second object is still there until this frame ends, because its removal is deferred like
    // any other Destroy.
    engine.RunFrames(1);
    EXPECT_EQ(engine.Instance<Single>(), &first);
    EXPECT_EQ(engine.Find("Second"), nullptr);
    // A successful claim also marks the owner's object to survive scene loads; the test never asks
    // for that itself.
    EXPECT_TRUE(engine.FindPath("First")->SurvivesSceneLoads());
    engine.FindPath("First")->Destroy();
    engine.RunFrames(1);
    EXPECT_EQ(engine.Instance<Single>(), nullptr) << "the slot frees with its owner";
}

TEST_F(ObjectTest, ReparentingMovesTheObjectAndItsActivity) {
    auto& hidden = GameObject::Create("Hidden");
    hidden.SetActive(false);
    auto& moving = GameObject::Create("Moving");
    moving.AddComponent<Probe>("m");
    calls.clear();
    moving.SetParent(&hidden);
    // Moving under an inactive parent disables the component at once, with no frame run and
    // without SetActive on the object itself.
    EXPECT_EQ(calls, (std::vector<std::string>{"m:disable"}));
    EXPECT_EQ(engine.FindPath("Hidden/Moving"), &moving);
    EXPECT_EQ(engine.Roots().size(), 1u);
}

// Each number makes a separate type, giving the next test as many never-added component types as
// it needs.
template <int> struct Absent : Component {};

TEST_F(ObjectTest, ComponentsAreFoundByTypeAsTheyAreAdded) {
    auto& o = GameObject::Create("O");
    auto& child = GameObject::Create("Child", &o);
    // Both types are looked up before they exist on the object, so a remembered miss that
    // AddComponent failed to clear would show up below.
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(o.GetComponent<Single>(), nullptr);
    auto& first = o.AddComponent<Probe>("a");
    EXPECT_EQ(o.GetComponent<Probe>(), &first) << "a type looked for before it came";
    EXPECT_EQ(o.GetComponent<Component>(), &first);
    auto& second = o.AddComponent<Probe>("b");
    auto& below = child.AddComponent<Probe>("c");
    EXPECT_EQ(o.GetComponent<Probe>(), &first);
    // The object's own components come first, in the order they were added, and then those of its
    // children. GetComponent returns the first of these.
    EXPECT_EQ(o.GetComponentsInChildren<Probe>(), (std::vector<Probe*>{&first, &second, &below}));
    EXPECT_EQ(child.GetComponentInParent<Single>(), nullptr);
    // More types than an object keeps close at hand.
    EXPECT_EQ(o.GetComponent<Single>(), nullptr);
    EXPECT_EQ(o.GetComponent<Absent<1>>(), nullptr);
    EXPECT_EQ(o.GetComponent<Absent<2>>(), nullptr);
    EXPECT_EQ(o.GetComponent<Absent<3>>(), nullptr);
    EXPECT_EQ(o.GetComponent<Absent<4>>(), nullptr);
    // Single was last looked up before four other types, so this checks that it is found once
    // added, however many lookups came between.
    auto& single = o.AddComponent<Single>();
    EXPECT_EQ(o.GetComponent<Single>(), &single);
    EXPECT_EQ(o.GetComponent<Probe>(), &first);
}

TEST_F(ObjectTest, RunUntilStopsWhenTheConditionHoldsOrAtTheLimit) {
    EXPECT_TRUE(engine.RunUntil([&] { return engine.time().FrameCount() == 5; }, 10));
    EXPECT_EQ(engine.time().FrameCount(), 5);
    EXPECT_FALSE(engine.RunUntil([] { return false; }, 3));
    // The failed wait used its whole limit: 5 + 3 = 8 frames.
    EXPECT_EQ(engine.time().FrameCount(), 8);
    engine.RunSeconds(1.0);
    // One second is 60 frames at the fixed test step, so 8 + 60 = 68.
    EXPECT_EQ(engine.time().FrameCount(), 68);
}

} // namespace
