#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Theme.h"
#include "platform/dialogs/NativeDialog.h"
#include "tests/engine/ui/PaintFixture.h"

namespace {

using Platform::NativeDialog;

class DialogLayerPaintTest : public Testing::PaintFixture {
 protected:
  DialogLayerPaintTest() { NativeDialog::Reset(); }
  ~DialogLayerPaintTest() override { NativeDialog::Reset(); }
};

TEST_F(DialogLayerPaintTest, DimsTheAppAndPaintsThePanelInFrontOfEveryCanvas) {
  // The app's canvas sorts high too; the dialog still has to be in front of it.
  Engine::SceneObject& app = MakeCanvas(1000);
  MakeStretched("App", app).AddComponent<Engine::Image>().SetColor(White);
  const Engine::Vector2 corner{50.0f, 50.0f};
  const Engine::Vector2 middle{540.0f, 960.0f};
  Paint();
  ASSERT_TRUE(Testing::ColorNear(At(corner), White));

  NativeDialog::ShowSubmitDialog("Camera", "", nullptr);
  scene.Step();
  Paint();
  const Engine::Color dimmed = At(corner);
  EXPECT_LT(dimmed.r, 0.6f);
  EXPECT_GT(dimmed.r, 0.2f) << "the app should still show through";
  // The card is the theme's sheet, laid over the dimmed app.
  const Engine::Color sheet = Engine::Theme::Sheet;
  auto over = [&](float front, float back) { return front * sheet.a + back * (1.0f - sheet.a); };
  EXPECT_TRUE(Testing::ColorNear(
      At(middle), {over(sheet.r, dimmed.r), over(sheet.g, dimmed.g), over(sheet.b, dimmed.b), 1.0f}));

  ASSERT_TRUE(NativeDialog::AnswerShown(true));
  scene.Step();
  Paint();
  EXPECT_TRUE(Testing::ColorNear(At(corner), White));
}

}  // namespace
