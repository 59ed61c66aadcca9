/*
 * Drives a text input field through simulated taps, typed text and key presses, and checks its
 * text, focus, caret, placeholder and events. The fixture builds the field with its two text
 * components and records each value-changed and end-edit event in a journal. A test usually sets
 * the text from code, calls Focus(), sends input with Type() or Key(), which also advance the
 * scene, and then compares the field and the journals. The journals grow through a whole test, so
 * later expectations include the earlier entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputFieldCaret.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/PointerTestSupport.h"

namespace {

using Engine::InputContentType;
using Engine::InputField;
using Engine::KeyCode;
using Engine::Text;
using Engine::Vector2;

// An input field 600 × 100 at (100, 1000) with a text and a placeholder covering it, and journals of
// its events.
class InputFieldTest : public PointerTesting::PointerFixture {
 protected:
  InputFieldTest() {
    Engine::SceneObject& object = Element("field", {100, 1000, 600, 100});
    field = &object.AddComponent<InputField>();
    text = &Stretched("text", object).AddComponent<Text>();
    placeholder = &Stretched("placeholder", object).AddComponent<Text>();
    placeholder->SetText("Enter a value");
    field->SetTextComponent(text);
    field->SetPlaceholder(placeholder);
    field->SetCaretBlinkRate(0.0f);
    field->OnValueChanged().Add([this](const std::string& value) { changes.push_back(value); });
    field->OnEndEdit().Add([this](const std::string& value) { ends.push_back(value); });
    Layout();
  }

  // The scene outlives the journals, and a field still focused reports its edit ending as it goes.
  ~InputFieldTest() override {
    field->OnValueChanged().Clear();
    field->OnEndEdit().Clear();
  }

  Engine::SceneObject& Stretched(const std::string& name, Engine::SceneObject& parent) {
    Engine::SceneObject& object = test_.Create(name, &parent);
    // Anchors at the parent's opposite corners with a zero size delta make the child's rectangle
    // match the parent's, whatever size that has.
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    return object;
  }

  void Type(const std::string& typed) {
    Engine::Input::AddInputText(typed);
    test_.Step();
  }
  // The release gets a step of its own so that the same key can count as a new press next time;
  // the case with two left arrows in a row depends on it.
  void Key(KeyCode key) {
    Engine::Input::SetKey(key, true);
    test_.Step();
    Engine::Input::SetKey(key, false);
    test_.Step();
  }
  // Takes a point in the text's own space, such as a glyph corner, and uses its world x and y as
  // the pointer position.
  Vector2 Screen(Vector2 local) const {
    const Engine::Vector3 p = text->GetRectTransform()->TransformPoint({local.x, local.y, 0});
    return {p.x, p.y};
  }
  // Taps the field's centre. On an unfocused field this selects the whole text; on one already
  // focused it would place the caret instead.
  void Focus() { Tap({400, 1050}); }

  InputField* field = nullptr;
  Text* text = nullptr;
  Text* placeholder = nullptr;
  std::vector<std::string> changes;
  std::vector<std::string> ends;
};

// One edit step: typed text, or a key when `typed` is null.
struct Step {
  const char* typed;
  KeyCode key = KeyCode::None;
};

TEST_F(InputFieldTest, EditingFollowsTheContentTypeAndLimit) {
  const Step backspace{nullptr, KeyCode::Backspace};
  const Step del{nullptr, KeyCode::Delete};
  const Step left{nullptr, KeyCode::LeftArrow};
  const Step right{nullptr, KeyCode::RightArrow};
  // A limit of 0 means no limit. With all text selected, a left arrow drops the selection to its
  // start and a right arrow to its end: "abc", right, Backspace gives "ab", left puts the caret
  // after "a", and "X" makes "aXb". Number types accept a minus only at the start, and nothing
  // before it: "12", left, left, "-" gives "-12", and after one more left the "3" is refused. The
  // sign and the point count towards the limit, so 5 leaves "-3.14".
  const struct {
    InputContentType type;
    int limit;
    const char* initial;  // selected as a whole when the field takes the focus
    std::vector<Step> steps;
    const char* expected;
  } cases[] = {
      {InputContentType::Standard, 0, "", {{"h\xC3\xA9llo"}}, "h\xC3\xA9llo"},
      {InputContentType::Standard, 0, "", {{"abc"}, backspace, {"d"}}, "abd"},
      {InputContentType::Standard, 0, "old", {{"new"}}, "new"},
      {InputContentType::Standard, 0, "abc", {backspace}, ""},
      {InputContentType::Standard, 0, "abc", {left, del}, "bc"},
      {InputContentType::Standard, 0, "abc", {right, backspace, left, {"X"}}, "aXb"},
      {InputContentType::Standard, 0, "", {{"a\tb\n\x7F"}}, "ab"},
      {InputContentType::Standard, 0, "", {{"\xFF"}}, "\xEF\xBF\xBD"},
      {InputContentType::Standard, 3, "", {{"abcdef"}}, "abc"},
      {InputContentType::Standard, 3, "abc", {right, {"d"}, backspace, {"e"}}, "abe"},
      {InputContentType::IntegerNumber, 0, "", {{"-12a3.4-"}}, "-1234"},
      {InputContentType::IntegerNumber, 0, "5", {{"-"}}, "-"},
      {InputContentType::IntegerNumber, 0, "", {{"12"}, left, left, {"-"}, left, {"3"}}, "-12"},
      {InputContentType::DecimalNumber, 0, "", {{"1.2.3"}}, "1.23"},
      {InputContentType::DecimalNumber, 5, "", {{"-3.14159"}}, "-3.14"},
  };
  for (const auto& c : cases) {
    // Type and limit come before the text, since the field cuts text set from code to what they
    // accept.
    field->SetContentType(c.type);
    field->SetCharacterLimit(c.limit);
    field->SetTextWithoutNotify(c.initial);
    Focus();
    ASSERT_TRUE(field->IsFocused());
    for (const Step& step : c.steps) {
      if (step.typed) {
        Type(step.typed);
      } else {
        Key(step.key);
      }
    }
    EXPECT_EQ(field->GetText(), c.expected) << c.initial << " → " << c.expected;
    EXPECT_EQ(text->GetText(), c.expected);
    // Without this the next Focus() would tap a field that is still focused, and place the caret
    // rather than select the initial text.
    field->DeactivateInputField();
  }
}

TEST_F(InputFieldTest, CodeSetTextIsCutToWhatTheFieldAccepts) {
  field->SetContentType(InputContentType::IntegerNumber);
  field->SetTextWithoutNotify("4x2-");
  EXPECT_EQ(field->GetText(), "42");
  // Lowering the limit cuts the text already there from "42" to "4" and reports the change, while
  // the silent set before it leaves no entry.
  field->SetCharacterLimit(1);
  EXPECT_EQ(field->GetText(), "4");
  EXPECT_EQ(changes, std::vector<std::string>{"4"});
}

TEST_F(InputFieldTest, EventsFollowEditsButNotTextSetWithoutNotify) {
  field->SetTextWithoutNotify("12");
  EXPECT_EQ(text->GetText(), "12");
  field->SetText("13");
  // Setting the text it already has adds no second entry.
  field->SetText("13");
  EXPECT_EQ(changes, std::vector<std::string>{"13"});

  Focus();
  EXPECT_EQ(events_->CurrentSelectedGameObject(), &field->Owner());
  // Focus() selected "13", so the 7 replaces it instead of being appended.
  Type("7");
  Key(KeyCode::Return);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(events_->CurrentSelectedGameObject(), nullptr);
  EXPECT_EQ(changes, (std::vector<std::string>{"13", "7"}));
  EXPECT_EQ(ends, std::vector<std::string>{"7"});

  // Escape puts back the text from before the edit.
  Focus();
  Type("99");
  Key(KeyCode::Escape);
  EXPECT_EQ(field->GetText(), "7");
  EXPECT_EQ(changes, (std::vector<std::string>{"13", "7", "99", "7"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"7", "7"}));

  // A tap elsewhere ends the edit too; typing then goes nowhere.
  Focus();
  Tap({900, 300});
  EXPECT_FALSE(field->IsFocused());
  Type("5");
  EXPECT_EQ(field->GetText(), "7");
  EXPECT_EQ(ends.size(), 3u);
}

TEST_F(InputFieldTest, PlaceholderShowsOnlyWhileEmpty) {
  EXPECT_TRUE(placeholder->Enabled());
  Focus();
  Type("a");
  EXPECT_FALSE(placeholder->Enabled());
  Key(KeyCode::Backspace);
  EXPECT_TRUE(placeholder->Enabled());
}

TEST_F(InputFieldTest, CaretAndSelectionFollowTheText) {
  field->SetTextWithoutNotify("abcd");
  Focus();
  auto* caret =
      text->Owner().Parent()->GetComponentInChildren<Engine::InputFieldCaret>(Engine::Inactive::Exclude);
  ASSERT_NE(caret, nullptr);
  // Painted just behind the text.
  EXPECT_EQ(caret->GetTransform().GetSiblingIndex() + 1, text->GetTransform().GetSiblingIndex());
  // While text is selected there is one rectangle, from the left of the first glyph to the right
  // of the last, and no caret.
  ASSERT_EQ(caret->Selection().size(), 1u);
  const auto& characters = text->GetTextInfo().characters;
  EXPECT_NEAR(caret->Selection()[0].XMin(), characters[0].corners[0].x, 0.01f);
  EXPECT_NEAR(caret->Selection()[0].XMax(), characters[3].corners[2].x, 0.01f);
  EXPECT_FALSE(caret->Caret().has_value());

  // A tap on the focused field puts the caret at the nearest boundary.
  Tap(Screen({characters[2].corners[0].x + 1, characters[2].Center().y}));
  // The tap landed one unit right of the left edge of "c", so the nearest boundary is 2, between
  // "b" and "c".
  EXPECT_EQ(field->CaretPosition(), 2);
  EXPECT_EQ(field->SelectionAnchor(), 2);
  ASSERT_TRUE(caret->Caret().has_value());
  EXPECT_NEAR(caret->Caret()->Center().x, characters[2].corners[0].x, 0.01f);
  Type("X");
  EXPECT_EQ(field->GetText(), "abXcd");
  // The text info is fetched again after the edit: index 2 is now "X", and the caret stands at its
  // right edge.
  EXPECT_NEAR(caret->Caret()->Center().x, text->GetTextInfo().characters[2].corners[2].x, 0.01f);

  field->DeactivateInputField();
  EXPECT_FALSE(caret->Caret().has_value());
  EXPECT_TRUE(caret->Selection().empty());
}

TEST_F(InputFieldTest, NonInteractableFieldTakesNoFocus) {
  field->SetInteractable(false);
  Focus();
  EXPECT_FALSE(field->IsFocused());
  field->SetInteractable(true);
  Focus();
  EXPECT_TRUE(field->IsFocused());
  // Made non-interactable while editing, it ends the edit.
  field->SetInteractable(false);
  // The end of the edit is checked after a step. The tap refused earlier started no edit, so one
  // end is all that gets recorded.
  test_.Step();
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ends.size(), 1u);
}

}  // namespace
