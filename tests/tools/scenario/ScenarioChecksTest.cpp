/*
 * Checks the scenario steps that look at the app's state: label text, picture names, active state
 * and the number of album files. Each row is a step in JSON that goes through the real parser and
 * then ScenarioChecks, run against a scene built by the fixture. Both the outcome and the exact
 * failure text are compared, so rewording a message means changing its row here. The album rows
 * count real files in the run's temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "tests/support/HeadlessRun.h"
#include "tests/support/TestScene.h"
#include "tools/solvey/scenario/ScenarioChecks.h"
#include "tools/solvey/scenario/ScenarioParser.h"

namespace Scenarios {
namespace {

struct Case {
  const char* step;
  const char* failure;  // nothing: the check holds
};

// Labels, pictures and hidden objects as the app's screens have them; the album is the run's
// pictures folder's "Vantori".
class ScenarioChecksTest : public testing::Test {
 protected:
  ScenarioChecksTest() {
    Engine::SceneObject& canvas = scene_.Create("Canvas");
    // Shown as "07:50": the tags split the text around the colon, so a match on "7:5" works only
    // after the markup is removed.
    Label(canvas, "Timer", "<mspace=25>07</mspace>:<color=#FF0000><b>50</b></color>");
    Label(canvas, "Plain", "<b>raw</b>").SetSupportRichText(false);
    Engine::SceneObject& button = scene_.Create("Record Button", &canvas);
    Label(button, "Label", "Record");
    Picture(scene_.Create("Icon", &button), "record");
    Engine::SceneObject& pair = scene_.Create("Pair", &canvas);
    Label(pair, "First", "a");
    Label(pair, "Second", "b");
    Engine::SceneObject& toggle = scene_.Create("Toggle", &canvas);
    Label(toggle, "On Label", "On");
    // With this label hidden, "Toggle" has one shown label and reads "On"; with both shown it
    // would be ambiguous, as "Pair" is.
    Label(toggle, "Off Label", "Off").Owner().SetActive(false);
    // The only label under "Badge" is hidden, which must be reported as not active and not as
    // having no label.
    Label(scene_.Create("Badge", &canvas), "Count", "3").Owner().SetActive(false);
    Engine::SceneObject& hidden = scene_.Create("Hidden", &canvas);
    Label(hidden, "Part", "hidden text");
    Picture(hidden, "hidden");
    hidden.SetActive(false);
    scene_.Create("Camera View", &canvas).AddComponent<Engine::RawImage>().SetTexture(Texture("live"));
    // An Image without a sprite gives "no picture is shown", while "Timer", which has no image
    // component, gives "has no picture".
    scene_.Create("Blank", &canvas).AddComponent<Engine::Image>();
    scene_.Create("Recorder").AddComponent<Vantori::Common::RecordingManager>();
  }

  // Returns the component so that the caller can change it or hide its object through Owner().
  Engine::Text& Label(Engine::SceneObject& parent, const std::string& name, const std::string& text) {
    auto& label = scene_.Create(name, &parent).AddComponent<Engine::Text>();
    label.SetText(text);
    return label;
  }
  void Picture(Engine::SceneObject& object, const std::string& texture) {
    object.AddComponent<Engine::Image>().SetSprite(Texture(texture));
  }
  // The fixture owns the texture and hands out a plain pointer. Each texture has its own
  // allocation, so earlier pointers stay valid when the vector grows.
  Engine::Texture* Texture(const std::string& name) {
    textures_.push_back(std::make_unique<Engine::Texture2D>(2, 2));
    textures_.back()->SetName(name);
    return textures_.back().get();
  }
  std::filesystem::path Album() const { return run_.Folder() / "pictures" / "Vantori"; }

  void ExpectAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.step);
      ScenarioParser::Result parsed = ScenarioParser::Parse(std::string(R"({"steps": [)") + c.step + "]}");
      // Leaves only this helper, not the calling test: the remaining rows are skipped, but the
      // test's later statements still run.
      ASSERT_TRUE(parsed.scenario) << parsed.error;
      // A new ScenarioChecks for each row, so no state held in the checker passes from one row to
      // the next.
      const StepOutcome outcome = ScenarioChecks(scene_.Scene()).Check(parsed.scenario->steps.front());
      EXPECT_EQ(outcome.progress, c.failure ? StepOutcome::Progress::Failed : StepOutcome::Progress::Done);
      // A step that holds must also leave its failure text empty.
      EXPECT_EQ(outcome.failure, c.failure ? c.failure : "");
    }
  }

  // Declared before the scene so that the engine state is reset and the folders are set before any
  // component exists, and are put back only after the scene is gone.
  Testing::HeadlessRun run_{"scenario-checks"};
  Testing::TestScene scene_;
  std::vector<std::unique_ptr<Engine::Texture2D>> textures_;
};

// The text as shown: markup taken out where the label reads it, kept where it does not.
TEST_F(ScenarioChecksTest, ExpectTextReadsTheVisibleTextOfTheLabelOrItsOneShownDescendant) {
  // "Hidden/Part" still resolves, since a path may find a hidden object when no shown one matches;
  // it is the check that then refuses to read it.
  ExpectAll({
      {R"({"expect_text": "Timer", "equals": "07:50"})", nullptr},
      {R"({"expect_text": "Timer", "contains": "7:5"})", nullptr},
      {R"({"expect_text": "Timer", "contains": "08"})", R"(text is "07:50", expected to contain "08")"},
      {R"({"expect_text": "Timer", "equals": "07"})", R"(text is "07:50", expected "07")"},
      {R"({"expect_text": "Plain", "equals": "<b>raw</b>"})", nullptr},
      {R"({"expect_text": "Record Button", "equals": "Record"})", nullptr},
      {R"({"expect_text": "Toggle", "equals": "On"})", nullptr},
      {R"({"expect_text": "Pair", "contains": "a"})",
       "2 objects under Canvas/Pair have a text label: Canvas/Pair/First, Canvas/Pair/Second"},
      {R"({"expect_text": "Camera View", "contains": "a"})", "Canvas/Camera View has no text label"},
      {R"({"expect_text": "Hidden/Part", "contains": "hidden"})", "Canvas/Hidden/Part is not active"},
      {R"({"expect_text": "Toggle/Off Label", "equals": "Off"})", "Canvas/Toggle/Off Label is not active"},
      {R"({"expect_text": "Badge", "equals": "3"})", "Canvas/Badge/Count is not active"},
      {R"({"expect_text": "Missing", "equals": ""})", R"(no object matches "Missing")"},
  });
}

TEST_F(ScenarioChecksTest, ExpectPictureReadsTheNameOfTheImagesSpriteOrTheRawImagesTexture) {
  // "Record Button" has no image of its own, so its picture comes from the "Icon" below it.
  ExpectAll({
      {R"({"expect_picture": "Record Button", "name": "record"})", nullptr},
      {R"({"expect_picture": "Icon", "name": "stop"})", R"(picture is "record", expected "stop")"},
      {R"({"expect_picture": "Camera View", "name": "live"})", nullptr},
      {R"({"expect_picture": "Blank", "name": "live"})", R"(no picture is shown, expected "live")"},
      {R"({"expect_picture": "Timer", "name": "live"})", "Canvas/Timer has no picture"},
      {R"({"expect_picture": "Hidden", "name": "hidden"})", "Canvas/Hidden is not active"},
      {R"({"expect_picture": "Missing", "name": "x"})", R"(no object matches "Missing")"},
  });
}

// Active in the hierarchy: an object whose parent is hidden is inactive too.
TEST_F(ScenarioChecksTest, ExpectActiveLooksAtTheHierarchy) {
  // A missing object fails even when inactive is expected, so a mistyped path cannot pass as
  // hidden.
  ExpectAll({
      {R"({"expect_active": "Timer", "active": true})", nullptr},
      {R"({"expect_active": "Hidden/Part", "active": false})", nullptr},
      {R"({"expect_active": "Hidden/Part", "active": true})",
       "Canvas/Hidden/Part is inactive, expected active"},
      {R"({"expect_active": "Timer", "active": false})", "Canvas/Timer is active, expected inactive"},
      {R"({"expect_active": "Missing", "active": false})", R"(no object matches "Missing")"},
  });
}

TEST_F(ScenarioChecksTest, ExpectAlbumCountsTheVisibleFilesOfTheAppsAlbum) {
  ExpectAll({
      {R"({"expect_album": 0})", nullptr},
      {R"({"expect_album": 1, "ext": ".jpg"})", R"(album holds 0 ".jpg" files, expected 1)"},
  });
  // Makes the album and, inside it, a directory with a picture's extension, which must not be
  // counted as a file.
  std::filesystem::create_directories(Album() / "folder.jpg");
  for (const char* name : {"a.jpg", "b.JPG", "c.mp4", ".solvey-d.mp4.part"})
    std::ofstream(Album() / name) << "x";
  // Of the five entries three count: a.jpg, b.JPG and c.mp4, without the directory and the dot
  // file. Extensions ignore case both ways, so ".jpg" finds two and ".MP4" finds one.
  ExpectAll({
      {R"({"expect_album": 3})", nullptr},
      {R"({"expect_album": 2, "ext": ".jpg"})", nullptr},
      {R"({"expect_album": 2, "ext": ".MP4"})", R"(album holds 1 ".MP4" file, expected 2)"},
      {R"({"expect_album": 1})", "album holds 3 files, expected 1"},
  });
}

}  // namespace
}  // namespace Scenarios
