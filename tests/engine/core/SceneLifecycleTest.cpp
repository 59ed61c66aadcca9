/*
 * Pins down the order in which the engine calls component hooks. Each entry of the table builds
 * and drives a scene while its probes write "name:Hook" lines into a journal, which is then
 * compared as a whole with the expected list. EarlyProbe comes before Probe in execution order, so
 * mixing them shows where that order rules. The separate tests at the end cover searching the
 * object tree, refused moves and hooks that throw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/Journal.h"
#include "tests/support/TestScene.h"

using Engine::Inactive;
using Engine::SceneObject;
using Testing::EarlyProbe;
using Testing::Probe;

namespace {

using Journal = std::vector<std::string>;

struct LifecycleCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // Builds and drives the scene; the journal is cleared where the case says "from here".
  std::function<void(Testing::TestScene&, Journal&)> run;
  Journal expected;
};

// GoogleTest finds this function by argument-dependent lookup and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const LifecycleCase& c, std::ostream* out) {
  *out << c.name;
}

class SceneLifecycle : public testing::TestWithParam<LifecycleCase> {};

TEST_P(SceneLifecycle, HookSequence) {
  Journal journal;  // outlives the scene, whose end is journaled too
  Testing::TestScene test;
  GetParam().run(test, journal);
  EXPECT_EQ(journal, GetParam().expected);
}

const LifecycleCase kCases[] = {
    {"ActivationRunsCreateThenEnableInExecutionOrder",
     [](Testing::TestScene& t, Journal& j) {
       SceneObject& root = t.Create("root");
       // Switched off before any component is added, so no hook runs until the whole tree stands.
       // A is added before P, yet P leads in each phase, and both are created before either is
       // enabled.
       root.SetActive(false);
       root.AddComponent<Probe>(j, "A");
       t.Create("child", &root).AddComponent<EarlyProbe>(j, "P");
       root.SetActive(true);
       t.Step();
     },
     {"P:Create", "A:Create", "P:Enable", "A:Enable", "P:FirstFrame", "A:FirstFrame", "P:Update", "A:Update",
      "P:LateUpdate", "A:LateUpdate"}},
    {"FirstFrameOnlyOnceAcrossReactivation",
     [](Testing::TestScene& t, Journal& j) {
       SceneObject& o = t.Create("o");
       o.AddComponent<Probe>(j, "A");
       t.Step();
       o.SetActive(false);
       o.SetActive(true);
       // Drops the first frame's entries and the Disable and Enable of the switch; what remains
       // shows that FirstFrame does not come again.
       j.clear();
       t.Step();
     },
     {"A:Update", "A:LateUpdate"}},
    {"ObjectFirstActivatedLaterStartsThen",
     [](Testing::TestScene& t, Journal& j) {
       SceneObject& o = t.Create("o");
       o.SetActive(false);
       o.AddComponent<Probe>(j, "A");
       t.Step(3);
       // The marker proves that the three frames before it ran no hook.
       j.push_back("activate");
       o.SetActive(true);
       t.Step();
     },
     {"activate", "A:Create", "A:Enable", "A:FirstFrame", "A:Update", "A:LateUpdate"}},
    {"InactiveParentHoldsChildBack",
     [](Testing::TestScene& t, Journal& j) {
       SceneObject& parent = t.Create("parent");
       SceneObject& child = t.Create("child", &parent);
       child.AddComponent<Probe>(j, "C");
       parent.SetActive(false);
       // The child's own flag is already on, so this changes nothing: it stays inactive as long as
       // its parent is, and the frame leaves no entry.
       child.SetActive(true);
       t.Step();
     },
     {"C:Create", "C:Enable", "C:Disable"}},
    {"DisabledComponentIsCreatedButNotEnabled",
     [](Testing::TestScene& t, Journal& j) {
       SceneObject& o = t.Create("o");
       o.SetActive(false);
       // Disabled while the object is still inactive. Activation then runs Create alone, and the
       // frame brings neither FirstFrame nor Update.
       o.AddComponent<Probe>(j, "A").SetEnabled(false);
       o.SetActive(true);
       t.Step();
     },
     {"A:Create"}},
    {"DestroyDuringUpdateWaitsForTheEndOfTheFrame",
     [](Testing::TestScene& t, Journal& j) {
       SceneObject& o = t.Create("o");
       Probe& a = o.AddComponent<Probe>(j, "A");
       SceneObject& victim = t.Create("victim");
       victim.AddComponent<Probe>(j, "B");
       t.Step();
       j.clear();
       // A updates before B, so the request arrives while B still has its Update and LateUpdate
       // ahead. Both still run; Disable and Destroy follow at the end of the frame.
       a.onUpdate = [&] { Engine::Destroy(victim); };
       t.Step();
       // The victim is gone by now, so the callback must not use its reference in another frame.
       a.onUpdate = nullptr;
       t.Step();
     },
     {"A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate", "B:Disable", "B:Destroy", "A:Update",
      "A:LateUpdate"}},
    {"DestroyImmediateDuringUpdateSkipsTheRestOfTheFrame",
     [](Testing::TestScene& t, Journal& j) {
       SceneObject& o = t.Create("o");
       Probe& a = o.AddComponent<Probe>(j, "A");
       SceneObject& victim = t.Create("victim");
       victim.AddComponent<Probe>(j, "B");
       t.Step();
       j.clear();
       // Here the victim dies inside A's Update: its Disable and Destroy run at once, and its own
       // Update and LateUpdate drop out of the frame already in progress.
       a.onUpdate = [&] { Engine::DestroyImmediate(victim); };
       t.Step();
     },
     {"A:Update", "B:Disable", "B:Destroy", "A:LateUpdate"}},
    {"ObjectDestroyingItselfInUpdate",
     [](Testing::TestScene& t, Journal& j) {
       SceneObject& o = t.Create("o");
       Probe& a = o.AddComponent<Probe>(j, "A");
       t.Step();
       j.clear();
       // The callback belongs to the very component it destroys. A gets no LateUpdate in this
       // frame, and the second step adds nothing.
       a.onUpdate = [&] { Engine::DestroyImmediate(o); };
       t.Step();
       t.Step();
     },
     {"A:Update", "A:Disable", "A:Destroy"}},
    {"DestroyHookThatDestroysTheParentRunsOnce",
     [](Testing::TestScene& t, Journal& j) {
       SceneObject& parent = t.Create("parent");
       SceneObject& child = t.Create("child", &parent);
       Probe& probe = child.AddComponent<Probe>(j, "C");
       // Destroying the parent reaches back to the child, which is already being destroyed; its
       // hooks must still run once each.
       probe.onDisable = [&] { Engine::DestroyImmediate(parent); };
       j.clear();
       Engine::DestroyImmediate(child);
     },
     {"C:Disable", "C:Destroy"}},
    {"NeverActivatedObjectIsDestroyedWithoutHooks",
     [](Testing::TestScene& t, Journal& j) {
       SceneObject& o = t.Create("o");
       // Without activation there was no Create, so there is no Disable or Destroy to match it.
       o.SetActive(false);
       o.AddComponent<Probe>(j, "A");
       Engine::DestroyImmediate(o);
     },
     {}},
    {"ComponentAddedAtRunTimeStartsNextFrame",
     [](Testing::TestScene& t, Journal& j) {
       SceneObject& o = t.Create("o");
       Probe& a = o.AddComponent<Probe>(j, "A");
       t.Step();
       j.clear();
       // Without this flag, A would add another component in the second frame as well.
       bool added = false;
       // The new component is created and enabled inside A's Update but sits out the rest of that
       // frame. Its FirstFrame opens the next one, ahead of A's Update.
       a.onUpdate = [&] {
         if (!added) o.AddComponent<Probe>(j, "New");
         added = true;
       };
       t.Step(2);
     },
     {"A:Update", "New:Create", "New:Enable", "A:LateUpdate", "New:FirstFrame", "A:Update", "New:Update",
      "A:LateUpdate", "New:LateUpdate"}},
    {"EnabledByAnotherFirstFrameStartsInTheSameFrame",
     [](Testing::TestScene& t, Journal& j) {
       SceneObject& other = t.Create("other");
       other.SetActive(false);
       other.AddComponent<Probe>(j, "B");
       // B is activated while first frames are being handed out and still gets its own in the same
       // frame. It then updates before A, although A started first.
       t.Create("o").AddComponent<Probe>(j, "A").onFirstFrame = [&] { other.SetActive(true); };
       j.clear();
       t.Step();
     },
     {"A:FirstFrame", "B:Create", "B:Enable", "B:FirstFrame", "B:Update", "A:Update", "B:LateUpdate",
      "A:LateUpdate"}},
    {"SpawnRunsHooksOnlyWhenTheCopyIsComplete",
     [](Testing::TestScene& t, Journal& j) {
       SceneObject& parent = t.Create("parent");
       // The two "built" markers come before any hook, so the builder can add components and
       // children without one of them seeing a half-built copy.
       Engine::Template recipe{"copy", [&](SceneObject& root) {
                                 root.AddComponent<Probe>(j, "Root");
                                 j.push_back("built root");
                                 t.Scene().CreateObject("leaf", &root).AddComponent<EarlyProbe>(j, "Leaf");
                                 j.push_back("built leaf");
                               }};
       // The copy gets its parent after its components are enabled, hence Root:Parent as the last
       // hook.
       SceneObject& copy = Engine::Spawn(recipe, parent);
       j.push_back(copy.Parent() == &parent ? "under parent" : "elsewhere");
     },
     {"built root", "built leaf", "Leaf:Create", "Root:Create", "Leaf:Enable", "Root:Enable", "Root:Parent",
      "under parent"}},
    {"ReparentUnderInactiveParentDisables",
     [](Testing::TestScene& t, Journal& j) {
       SceneObject& hidden = t.Create("hidden");
       hidden.SetActive(false);
       SceneObject& o = t.Create("o");
       o.AddComponent<Probe>(j, "A");
       j.clear();
       // Two moves but one Parent entry: after the first move A is inactive and is not told. The
       // second move enables it first and then reports the new parent.
       o.SetParent(&hidden);
       o.SetParent(nullptr);
     },
     {"A:Disable", "A:Enable", "A:Parent"}},
    {"HierarchyChangesReachParentsAndMovedObjects",
     [](Testing::TestScene& t, Journal& j) {
       SceneObject& a = t.Create("a");
       a.AddComponent<Probe>(j, "A");
       SceneObject& b = t.Create("b");
       b.AddComponent<Probe>(j, "B");
       // The object is attached before its probe exists, so A hears of the child ahead of
       // C:Create.
       SceneObject& child = t.Create("child", &a);
       child.AddComponent<Probe>(j, "C");
       t.Create("second", &a);
       t.Create("third", &a);
       j.push_back("move");
       // The moved object is told first, then the old parent, then the new one.
       child.SetParent(&b);
       j.push_back("reorder");
       // Child 0 is now "second", since "child" has left; index -1 moves it to the end, and A is
       // told once.
       a.Child(0).SetSiblingIndex(-1);
       j.push_back("destroy");
       Engine::DestroyImmediate(child);
     },
     {"A:Create", "A:Enable", "B:Create", "B:Enable", "A:Children", "C:Create", "C:Enable", "A:Children",
      "A:Children", "move", "C:Parent", "A:Children", "B:Children", "reorder", "A:Children", "destroy",
      "C:Disable", "C:Destroy", "B:Children"}},
    {"PauseReachesOnlyActiveComponents",
     [](Testing::TestScene& t, Journal& j) {
       t.Create("on").AddComponent<Probe>(j, "On");
       SceneObject& off = t.Create("off");
       off.AddComponent<Probe>(j, "Off");
       // Switched off after its Create and Enable, so "Off" is a live component that is merely
       // inactive.
       off.SetActive(false);
       j.clear();
       t.Scene().SendPause(true);
       t.Scene().SendPause(false);
     },
     {"On:Pause", "On:Resume"}},
    {"SceneEndDisablesAndDestroysEverything",
     [](Testing::TestScene&, Journal& j) {
       {
         // A scene of its own, so that its end falls inside the case. Its destructor runs at the
         // inner brace, after the clear, and disables all components before it destroys the first.
         Engine::Scene scene;
         scene.CreateObject("o").AddComponent<EarlyProbe>(j, "P");
         scene.CreateObject("q").AddComponent<Probe>(j, "A");
         j.clear();
       }
     },
     {"P:Disable", "A:Disable", "P:Destroy", "A:Destroy"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SceneLifecycle, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LifecycleCase>& info) { return info.param.name; });

TEST(SceneFind, IncludesInactiveObjectsInDepthFirstChildOrder) {
  Journal j;
  Testing::TestScene t;
  SceneObject& a = t.Create("a");
  SceneObject& a1 = t.Create("a1", &a);
  a1.SetActive(false);
  t.Create("a1x", &a1).AddComponent<Probe>(j, "a1x");
  t.Create("a2", &a).AddComponent<Probe>(j, "a2");
  t.Create("b").AddComponent<Probe>(j, "b");
  // Added last but found first: the search follows the tree, not the order in which components
  // were added.
  a.AddComponent<Probe>(j, "a");

  auto names = [](const std::vector<Probe*>& found) {
    std::vector<std::string> n;
    for (Probe* p : found) n.push_back(p->Name());
    return n;
  };
  EXPECT_EQ(names(t.Scene().FindAll<Probe>(Inactive::Include)),
            (std::vector<std::string>{"a", "a1x", "a2", "b"}));
  // a1x is left out because of its inactive parent, although its own flag is on.
  EXPECT_EQ(names(t.Scene().FindAll<Probe>(Inactive::Exclude)), (std::vector<std::string>{"a", "a2", "b"}));
  EXPECT_EQ(t.Scene().Find<Probe>(Inactive::Include)->Name(), "a");

  // Moves a1 behind a2, and its subtree moves along in the search order.
  a1.SetSiblingIndex(-1);
  EXPECT_EQ(names(t.Scene().FindAll<Probe>(Inactive::Include)),
            (std::vector<std::string>{"a", "a2", "a1x", "b"}));
  // The path is relative to a and leads through the inactive a1.
  EXPECT_EQ(a.GetTransform().Find("a1/a1x")->Owner().Name(), "a1x");
}

TEST(SceneHierarchy, RefusesToMoveAnObjectUnderItsOwnChild) {
  Testing::TestScene t;
  SceneObject& a = t.Create("a");
  SceneObject& child = t.Create("child", &a);
  // This would close a loop in the tree. The move is refused with one error, and both parents stay
  // as they were.
  a.SetParent(&child);
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(child.Parent(), &a);
  EXPECT_EQ(t.Log().Lines(Engine::LogLevel::Error).size(), 1u);
}

TEST(SceneHooks, AFaultInOneHookIsLoggedAndTheFrameGoesOn) {
  Journal j;
  Testing::TestScene t;
  // The fault ends just this one call: Good still updates, and Bad itself still gets its
  // LateUpdate in the same frame.
  t.Create("bad").AddComponent<Probe>(j, "Bad").onUpdate = [] { throw std::runtime_error("boom"); };
  t.Create("good").AddComponent<Probe>(j, "Good");
  j.clear();
  t.Step();
  EXPECT_EQ(j, (Journal{"Bad:FirstFrame", "Good:FirstFrame", "Bad:Update", "Good:Update", "Bad:LateUpdate",
                        "Good:LateUpdate"}));
  EXPECT_EQ(t.Log().Lines(Engine::LogLevel::Exception),
            (std::vector<std::string>{"std::runtime_error: boom"}));
}

}  // namespace
