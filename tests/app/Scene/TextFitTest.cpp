#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Common/Scripts/UI/CameraSettingsPanel.h"
#include "app/Common/Scripts/UI/PostRecordingPanel.h"
#include "app/Common/Scripts/UI/StillCameraPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Common/Scripts/UI/UiManager.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Toggle.h"
#include "platform/localization/Localization.h"
#include "tests/app/Scene/AppRun.h"
#include "tests/app/Scene/AppUser.h"
#include "tools/solvey/scenario/ObjectPath.h"

namespace Vantori::Scene {
namespace {

using Common::UiConstants;

struct Screen {
  int width;
  int height;
  const char* language;
};

std::string Describe(const testing::TestParamInfo<Screen>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" +
         info.param.language;
}

// Every label the app shows, on each screen, in each language and on small and turned screens: all of
// its text is laid out (no line dropped) and inside its rectangle (nothing cut off or spilling onto its
// neighbours). Icons and the countdown numeral, which are drawn past their boxes on purpose, are not
// labels in this sense.
class TextFitTest : public testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    Engine::Input::Reset();
    app_.emplace("text-fit", GetParam().width, GetParam().height, GetParam().language);
    user_.emplace(*app_);
    ASSERT_EQ(Platform::Localization::CurrentLanguageCode(), GetParam().language);
    ASSERT_TRUE(app_->RunUntilShown(UiConstants::MainPanelName));
    Frames(20);
  }
  void TearDown() override {
    user_.reset();
    app_.reset();
    Engine::Input::Reset();
  }

  void Frames(int count) { user_->Frames(count); }
  Engine::SceneObject& Object(const std::string& path) { return user_->Object(path); }
  // Taps and lets the screen settle.
  void Tap(const std::string& path) {
    user_->Tap(path);
    Frames(11);
  }

  // Checks every shown label of the scene; `screen` names what is on screen.
  void ExpectEveryLabelFits(const std::string& screen) {
    int checked = 0;
    for (Engine::Text* label : app_->Scene().FindAll<Engine::Text>()) {
      if (!label->IsActiveAndEnabled() || label->GetText().empty()) continue;
      if (label->Font() == Engine::TextSettings::IconFont) continue;
      if (label->HorizontalOverflow() == Engine::HorizontalWrapMode::Overflow) continue;
      const Engine::TextInfo& info = label->GetTextInfo();
      int shown = 0;
      for (char32_t c : Utf32(info.text)) shown += IsSpace(c) ? 0 : 1;
      // A ligature ("ff", "fl") is one glyph drawn for several letters.
      int laidOut = 0;
      for (const Engine::TextCharacter& character : info.characters) laidOut += character.sourceLength;
      const std::string where =
          screen + ": \"" + info.text + "\" on " + Scenarios::ObjectPath::FullPath(label->Owner());
      EXPECT_EQ(laidOut, shown) << where << " drops part of its text";
      const Engine::Rect box = static_cast<Engine::RectTransform&>(label->Owner().GetTransform()).GetRect();
      constexpr float kSlack = 1.0f;
      for (const Engine::TextCharacter& character : info.characters) {
        const Engine::Vector2 centre = character.Center();
        const bool inside =
            centre.x >= box.XMin() - kSlack && centre.x <= box.XMax() + kSlack &&
            character.corners[0].x >= box.XMin() - kSlack && character.corners[2].x <= box.XMax() + kSlack &&
            character.corners[0].y >= box.YMin() - kSlack && character.corners[2].y <= box.YMax() + kSlack;
        if (!inside) {
          ADD_FAILURE() << where << " runs out of its box";
          break;
        }
      }
      // A word broken over two lines (hyphenated for want of room) is cut off too.
      for (const Engine::TextWord& word : info.words) {
        if (word.CharacterCount() < 2) continue;
        const auto& first = info.characters[static_cast<std::size_t>(word.firstCharacter)];
        const auto& last = info.characters[static_cast<std::size_t>(word.lastCharacter)];
        EXPECT_EQ(first.lineIndex, last.lineIndex) << where << " breaks a word over two lines";
      }
      ++checked;
    }
    EXPECT_GT(checked, 0) << screen;
  }

  static bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\n' || c == U'\u00A0' || c == U'\u202F' || c == U'\u2009';
  }

  static std::u32string Utf32(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      char32_t code = length == 1 ? c : c & (0xFF >> (length + 1));
      for (int k = 1; k < length && i + k < text.size(); ++k) code = code << 6 | (text[i + k] & 0x3F);
      out.push_back(code);
      i += length;
    }
    return out;
  }

  std::optional<Testing::AppRun> app_;
  std::optional<Testing::AppUser> user_;
};

TEST_P(TextFitTest, EveryScreensLabelsFitTheirBoxes) {
  ExpectEveryLabelFits("main screen");
  Tap("Settings Toggle");
  ExpectEveryLabelFits("settings sheet");
  Tap("Exposure Mode Button");
  ExpectEveryLabelFits("settings sheet with the exposure sliders");
  Tap("Counter Button");
  ExpectEveryLabelFits("countdown page");
  Tap("Counter 3");
  Tap("Duration Button");
  ExpectEveryLabelFits("duration page");
  Tap("Duration 20");
  Tap("Settings Toggle");
  Tap("Background Button");
  ExpectEveryLabelFits("background picker");
  Tap("Continue Button");
  Tap("Pre Record Button");
  Tap("Pro Mode Toggle");
  ExpectEveryLabelFits("recording screen with the tuning sliders");
  app_->Scene().Find<Common::UI::StillCameraPanel>(Engine::Inactive::Include)->Show();
  Frames(12);
  ExpectEveryLabelFits("keep-still alert");

  // The review of a photo, with the playback strip and the saving card shown as a video's review and
  // a save show them.
  auto* review = app_->Scene().Find<Common::PostRecordingPanel>(Engine::Inactive::Include);
  review->ShowForPhoto(std::make_shared<Engine::Texture2D>(36, 64));
  Frames(12);
  const bool turned = GetParam().width > GetParam().height;
  Object(turned ? "Playback Landscape" : "Playback Portrait").SetActive(true);
  Object("Saving Alert").SetActive(true);
  Frames(2);
  ExpectEveryLabelFits("review with its playback strip and the saving card");
}

INSTANTIATE_TEST_SUITE_P(Screens, TextFitTest,
                         testing::Values(Screen{360, 640, "en"}, Screen{360, 640, "de"},
                                         Screen{360, 640, "fr"}, Screen{360, 640, "es"},
                                         Screen{960, 540, "en"}, Screen{960, 540, "de"},
                                         Screen{960, 540, "fr"}, Screen{960, 540, "es"}),
                         Describe);

}  // namespace
}  // namespace Vantori::Scene
