/*
 * Tests calls that a component schedules by name with a delay. Panel registers its names in the
 * constructor and notes each call with the frame it ran in, and the scene advances a quarter
 * second per Step, so a delay in seconds maps to an exact frame: 0.5 is frame 2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestScene.h"

namespace {

class Panel : public Engine::Component {
 public:
  std::vector<std::string> calls;
  Panel() {
    RegisterInvocable("Show", [this] { Note("Show"); });
    RegisterInvocable("Hide", [this] { Note("Hide"); });
    RegisterInvocable("ShowAndCancel", [this] {
      Note("ShowAndCancel");
      // Without a name this drops every pending call of the component, including those due in the
      // current frame.
      CancelInvoke();
    });
  }

 private:
  void Note(const std::string& name) {
    calls.push_back(name + "@" + std::to_string(Engine::Time::FrameCount()));
  }
};

class DelayedCallTest : public testing::Test {
 protected:
  Testing::TestScene test{0.25};
  Panel& panel = test.Create("panel").AddComponent<Panel>();
};

TEST_F(DelayedCallTest, RunInDueOrderAndCancelByName) {
  panel.Invoke("Show", 1.0f);  // due at frame 4
  panel.Invoke("Hide", 0.5f);  // due at frame 2
  panel.Invoke("Show", 1.5f);  // cancelled below
  // Frame 5 lies after both earlier calls and before the 1.5 second one, due at frame 6, so the
  // cancel meets only that one.
  test.Step(5);
  panel.CancelInvoke("Show");
  EXPECT_FALSE(panel.IsInvoking("Show"));
  test.Step(4);
  EXPECT_EQ(panel.calls, (std::vector<std::string>{"Hide@2", "Show@4"}));
}

TEST_F(DelayedCallTest, RunWhileTheObjectIsInactive) {
  panel.Invoke("Show", 0.25f);
  panel.Owner().SetActive(false);
  EXPECT_TRUE(panel.IsInvoking("Show"));
  test.Step();
  EXPECT_EQ(panel.calls, (std::vector<std::string>{"Show@1"}));
}

TEST_F(DelayedCallTest, ACallThatCancelsTheOthersDueInTheSameFrameStopsThem) {
  panel.Invoke("ShowAndCancel", 0.25f);
  panel.Invoke("Hide", 0.25f);
  test.Step(2);
  EXPECT_EQ(panel.calls, (std::vector<std::string>{"ShowAndCancel@1"}));
}

TEST_F(DelayedCallTest, EndWithTheComponentAndRefuseUnknownNames) {
  panel.Invoke("Nope", 0.0f);
  EXPECT_EQ(test.Log().Lines(Engine::LogLevel::Error),
            (std::vector<std::string>{"Trying to Invoke method: panel.Nope couldn't be called."}));
  panel.Invoke("Show", 0.25f);
  Engine::DestroyImmediate(panel.Owner());
  test.Step(2);
  // The panel is gone and its calls can't be read; the log still holding just the earlier error
  // shows that the pending call caused no new message.
  EXPECT_EQ(test.Log().Entries().size(), 1u);
}

}  // namespace
