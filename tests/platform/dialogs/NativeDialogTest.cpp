/*
 * Checks how NativeDialog queues requests and hands back answers, with no presenter set, so the
 * tests themselves play the user. A Show call puts a request in line, Shown() gives the one in
 * front, AnswerShown() takes an answer for it, and the callback runs only in a later test_.Step().
 * Callbacks made by Record() write into answers_, which shows both what was answered and in which
 * order. NativeDialog is used through static calls, so its state outlives a test and the fixture
 * resets it before and after each one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dialogs/NativeDialog.h"
#include "tests/support/TestScene.h"

namespace {

using Platform::DialogKind;
using Platform::NativeDialog;

// No presenter: the dialog is answered the way a scenario answers it.
class NativeDialogTest : public ::testing::Test {
 protected:
  NativeDialogTest() {
    NativeDialog::Reset();
    NativeDialog::SetPresenter(nullptr);
  }
  // Runs before the members are destroyed, so a callback still waiting, which holds this, is
  // dropped while answers_ exists.
  ~NativeDialogTest() override { NativeDialog::Reset(); }

  // The tag is copied into the callback and tells the dialogs apart: Record("A") answered with
  // false adds "A:false".
  NativeDialog::Answer Record(std::string tag) {
    return [this, tag](bool answer) { answers_.push_back(tag + (answer ? ":true" : ":false")); };
  }

  Testing::TestScene test_;
  std::vector<std::string> answers_;
};

TEST_F(NativeDialogTest, LabelsAreGlobalAndEachDialogKeepsThoseOfItsRequest) {
  NativeDialog::SetLabels("Accept", "Read terms", "");
  EXPECT_EQ(NativeDialog::DecideLabel(), "Accept");
  EXPECT_EQ(NativeDialog::CancelLabel(), "Read terms");
  EXPECT_EQ(NativeDialog::CloseLabel(), "");
  NativeDialog::ShowSelectDialog("Consent", "Agree?", Record("consent"));

  // Changes the labels while the first dialog is still up. That request must keep "Accept" and
  // "Read terms", and only the one made after this call gets "Settings".
  NativeDialog::SetLabels("", "", "Settings");
  NativeDialog::ShowSubmitDialog("Camera", "Needed", Record("camera"));
  EXPECT_EQ(NativeDialog::CloseLabel(), "Settings");

  const Platform::DialogRequest* first = NativeDialog::Shown();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->decideLabel, "Accept");
  EXPECT_EQ(first->cancelLabel, "Read terms");
  EXPECT_EQ(first->closeLabel, "");

  ASSERT_TRUE(NativeDialog::AnswerShown(true));
  test_.Step();
  // Fetched anew, because the answered request has left the front of the queue; the step delivered
  // its answer and let the next one up.
  const Platform::DialogRequest* second = NativeDialog::Shown();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->title, "Camera");
  EXPECT_EQ(second->decideLabel, "");
  EXPECT_EQ(second->closeLabel, "Settings");
}

struct AnswerCase {
  const char* name;
  DialogKind kind;
  bool answer;
};

class NativeDialogAnswerTest : public NativeDialogTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(NativeDialogAnswerTest, AnswerArrivesOnceOnTheNextFrame) {
  const AnswerCase& c = GetParam();
  if (c.kind == DialogKind::Select) {
    NativeDialog::ShowSelectDialog("Title", "Message", Record("d"));
  } else {
    NativeDialog::ShowSubmitDialog("Title", "Message", Record("d"));
  }
  const Platform::DialogRequest* shown = NativeDialog::Shown();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->kind, c.kind);
  EXPECT_EQ(shown->title, "Title");
  EXPECT_EQ(shown->message, "Message");

  ASSERT_TRUE(NativeDialog::AnswerShown(c.answer));
  // Accepting an answer takes the dialog down at once, while its callback still waits for the
  // frame.
  EXPECT_EQ(NativeDialog::Shown(), nullptr);
  EXPECT_TRUE(answers_.empty()) << "answered inside the answer call";
  test_.Step();
  EXPECT_EQ(answers_, std::vector<std::string>{std::string("d:") + (c.answer ? "true" : "false")});
  // Three further frames would expose an answer that is delivered again.
  test_.Step(3);
  EXPECT_EQ(answers_.size(), 1u);
}

// The last argument names each case after its name field. GoogleTest needs these names to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Kinds, NativeDialogAnswerTest,
                         ::testing::Values(AnswerCase{"SelectDecide", DialogKind::Select, true},
                                           AnswerCase{"SelectCancel", DialogKind::Select, false},
                                           AnswerCase{"SubmitClose", DialogKind::Submit, true},
                                           AnswerCase{"SubmitDismissed", DialogKind::Submit, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NativeDialogTest, AnsweringWithNothingShownFailsWithAWarning) {
  EXPECT_FALSE(NativeDialog::AnswerShown(true));
  NativeDialog::ShowSubmitDialog("T", "M", Record("d"));
  ASSERT_TRUE(NativeDialog::AnswerShown(true));
  EXPECT_FALSE(NativeDialog::AnswerShown(false)) << "the same dialog answered twice";
  test_.Step();
  EXPECT_EQ(answers_, std::vector<std::string>{"d:true"});
  // Exactly one "answer True" line: the refused call before any dialog logs it, the accepted one
  // does not.
  EXPECT_EQ(test_.Log().Count("NativeDialog: answer True given while no dialog is shown"), 1);
  EXPECT_EQ(test_.Log().Count("NativeDialog: answer False given while no dialog is shown"), 1);
}

TEST_F(NativeDialogTest, DialogsWaitTheirTurnInRequestOrder) {
  NativeDialog::ShowSelectDialog("A", "", Record("A"));
  NativeDialog::ShowSubmitDialog("B", "", [this](bool answer) {
    answers_.push_back(answer ? "B:true" : "B:false");
    // Asked for from an answer: goes behind C, which was asked for earlier.
    NativeDialog::ShowSubmitDialog("D", "", Record("D"));
  });
  NativeDialog::ShowSubmitDialog("C", "", Record("C"));

  std::vector<std::string> titles;
  // Round by round: A gets false, B gets true and asks for D, C gets true, D gets false. D comes
  // last because C was already in line when B's callback ran.
  for (bool answer : {false, true, true, false}) {
    ASSERT_NE(NativeDialog::Shown(), nullptr);
    titles.push_back(NativeDialog::Shown()->title);
    ASSERT_TRUE(NativeDialog::AnswerShown(answer));
    // The next one waits until this answer has been delivered.
    EXPECT_EQ(NativeDialog::Shown(), nullptr);
    test_.Step();
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(answers_, (std::vector<std::string>{"A:false", "B:true", "C:true", "D:false"}));
  EXPECT_EQ(NativeDialog::Shown(), nullptr);
}

TEST_F(NativeDialogTest, RequestMadeWhileAnAnswerIsOnItsWayWaitsForIt) {
  NativeDialog::ShowSubmitDialog("A", "", Record("A"));
  ASSERT_TRUE(NativeDialog::AnswerShown(true));
  // A is no longer shown but its answer is still pending, so B must not come up before the step
  // delivers it.
  NativeDialog::ShowSubmitDialog("B", "", Record("B"));
  EXPECT_EQ(NativeDialog::Shown(), nullptr);
  test_.Step();
  EXPECT_EQ(answers_, std::vector<std::string>{"A:true"});
  ASSERT_NE(NativeDialog::Shown(), nullptr);
  EXPECT_EQ(NativeDialog::Shown()->title, "B");
}

TEST_F(NativeDialogTest, FailingOrMissingCallbackDoesNotStopTheDialogsBehindIt) {
  NativeDialog::ShowSubmitDialog("A", "", [](bool) { throw std::runtime_error("handler failed"); });
  NativeDialog::ShowSubmitDialog("B", "", nullptr);
  NativeDialog::ShowSubmitDialog("C", "", Record("C"));
  ASSERT_TRUE(NativeDialog::AnswerShown(true));
  test_.Step();
  // The exception from A's callback ends up in the log instead of leaving Step(), so B can follow.
  EXPECT_FALSE(test_.Log().Lines(Engine::LogLevel::Exception).empty());
  ASSERT_NE(NativeDialog::Shown(), nullptr);
  EXPECT_EQ(NativeDialog::Shown()->title, "B");
  // A dialog without a callback is answered like the others and adds nothing to answers_.
  ASSERT_TRUE(NativeDialog::AnswerShown(true));
  test_.Step();
  ASSERT_TRUE(NativeDialog::AnswerShown(false));
  test_.Step();
  EXPECT_EQ(answers_, std::vector<std::string>{"C:false"});
}

TEST_F(NativeDialogTest, ResetDropsAnswersNotYetDelivered) {
  NativeDialog::ShowSubmitDialog("A", "", Record("A"));
  NativeDialog::ShowSubmitDialog("B", "", Record("B"));
  ASSERT_TRUE(NativeDialog::AnswerShown(true));
  // Drops both A's accepted answer and B's waiting request, so the two steps below have nothing to
  // deliver or show.
  NativeDialog::Reset();
  NativeDialog::SetPresenter(nullptr);
  test_.Step(2);
  EXPECT_TRUE(answers_.empty());
  EXPECT_EQ(NativeDialog::Shown(), nullptr);
}

}  // namespace
