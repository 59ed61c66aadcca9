#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Common/Scripts/UI/UrlLinkSelector.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/PointerTestSupport.h"

namespace PointerTesting {
namespace {

using Vantori::Common::UI::UrlLinkSelector;

// A rich-text label with four links and plain words between them, tapped and hovered like a finger
// and a mouse would; opened addresses are caught, never launched.
class UrlLinkSelectorTest : public PointerFixture {
 protected:
  UrlLinkSelectorTest() {
    Engine::Application::Reset();
    Engine::Application::SetLaunchesUrls(false);
    Engine::Application::UrlOpened().Add([this](std::string url) { opened_.push_back(url); });
    Engine::SceneObject& object = Element("Label", {40, 800, 1000, 200}, false);
    label_ = &object.AddComponent<Engine::Text>();
    label_->SetSupportRichText(true);
    label_->SetFontSize(40.0f);
    label_->SetText(
        "<link=\"url=https://a.example/privacy\">Privacy</link> and "
        "<link=\"url=https://b.example/?next=url=terms\">terms</link> "
        "<link=\"help\">help</link> <link=\"url=file:///etc/passwd\">file</link>");
    selector_ = &object.AddComponent<UrlLinkSelector>();
    Layout();
    test_.Step();
  }
  ~UrlLinkSelectorTest() override { Engine::Application::Reset(); }

  // The screen point at the middle of a character of the label.
  Vector2 AtCharacter(int index) {
    const Engine::TextInfo& info = label_->GetTextInfo();
    const auto corners = RectOf(label_->Owner()).GetWorldCorners();
    const Engine::Rect rect = RectOf(label_->Owner()).GetRect();
    const Vector2 centre = info.characters[static_cast<std::size_t>(index)].Center();
    return {corners[0].x + centre.x - rect.x, corners[0].y + centre.y - rect.y};
  }
  Vector2 AtLink(int link) {
    const Engine::TextLink& range = label_->GetTextInfo().links[static_cast<std::size_t>(link)];
    return AtCharacter(range.firstCharacter + 1);
  }
  // "and", between the first two links.
  Vector2 AtPlainText() {
    const Engine::TextInfo& info = label_->GetTextInfo();
    return AtCharacter(info.links[0].lastCharacter + 2);
  }

  Engine::Text* label_ = nullptr;
  UrlLinkSelector* selector_ = nullptr;
  std::vector<std::string> opened_;
};

// Only identifiers with the prefix open, with every "url=" taken out; the opener refuses what is not
// a web or mail address with a warning.
TEST_F(UrlLinkSelectorTest, LinksWithThePrefixOpenTheirAddress) {
  for (int link = 0; link < 4; ++link) Tap(AtLink(link));
  EXPECT_EQ(opened_, (std::vector<std::string>{"https://a.example/privacy", "https://b.example/?next=terms"}));
  const auto warnings = test_.Log().Lines(Engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("file:///etc/passwd"), std::string::npos) << warnings[0];
}

// With the protection, a second tap on the same link opens nothing until a tap elsewhere, another
// link, or leaving the app and coming back; without it every tap opens.
TEST_F(UrlLinkSelectorTest, TheDoubleClickProtectionNeedsATapElsewhereBetween) {
  struct Case {
    bool protection;
    std::string between;  // "", "plain", "pause" or "other"
    std::vector<std::string> opened;
  };
  const std::string a = "https://a.example/privacy";
  const std::string b = "https://b.example/?next=terms";
  const Case cases[] = {
      {true, "", {a}},
      {true, "plain", {a, a}},
      {true, "pause", {a, a}},
      {true, "other", {a, b, a}},
      {false, "", {a, a}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.protection ? "protected, " : "unprotected, ") + c.between);
    opened_.clear();
    selector_->SetLinkDoubleClickProtection(c.protection);
    Tap(AtPlainText());
    Tap(AtLink(0));
    if (c.between == "plain") Tap(AtPlainText());
    if (c.between == "pause") {
      Engine::Application::PauseChanged().Raise(true);
      Engine::Application::PauseChanged().Raise(false);
      test_.Step();
    }
    if (c.between == "other") Tap(AtLink(1));
    Tap(AtLink(0));
    EXPECT_EQ(opened_, c.opened);
  }
}

// Hovering tints the word by the factor and leaves it so; with Shift held the character under the
// pointer grows half again about its middle, turns light yellow and is drawn on top, and goes back
// once the pointer leaves the label.
TEST_F(UrlLinkSelectorTest, HoverTintsWordsAndShiftMagnifiesACharacter) {
  const Engine::TextInfo laidOut = label_->GetTextInfo();
  const int first = laidOut.links[0].firstCharacter;
  MoveTo(AtCharacter(first));
  EXPECT_EQ(label_->GetTextInfo().characters[first].topColor, laidOut.characters[first].topColor);

  selector_->SetClickedWordTint(0.5f);
  MoveTo(AtPlainText());
  MoveTo(AtCharacter(first));
  MoveTo(AtPlainText());
  const Engine::Color dimmed = label_->GetTextInfo().characters[first].topColor;
  EXPECT_NEAR(dimmed.r, laidOut.characters[first].topColor.r * 0.5f, 1e-4f);

  Engine::Input::SetKey(Engine::KeyCode::LeftShift, true);
  MoveTo(AtCharacter(first));
  const Engine::TextCharacter& big = label_->GetTextInfo().characters[first];
  const Engine::TextCharacter& small = laidOut.characters[first];
  EXPECT_NEAR(big.corners[2].x - big.corners[0].x, (small.corners[2].x - small.corners[0].x) * 1.5f, 1e-3f);
  EXPECT_NEAR(big.Center().x, small.Center().x, 1e-3f);
  EXPECT_TRUE(big.drawOnTop);
  EXPECT_EQ(big.topColor, (Engine::Color{1.0f, 1.0f, 192.0f / 255.0f, 1.0f}));

  MoveTo({5, 5});
  const Engine::TextCharacter& back = label_->GetTextInfo().characters[first];
  EXPECT_FALSE(back.drawOnTop);
  EXPECT_NEAR(back.corners[2].x - back.corners[0].x, small.corners[2].x - small.corners[0].x, 1e-3f);
}

}  // namespace
}  // namespace PointerTesting
