/*
 * Plays through the background picker the way a user would: pictures are written to a temporary
 * folder, a panel is built over them, toggles are clicked, the phone is turned, and Continue or
 * the back key ends the showing. The fixture points the global resources, screen and input at its
 * own values before a test and puts them back after it. Reported pairs are collected as names,
 * which tests compare along with the toggles, the log and the preview's centre colour. Pictures
 * are written before the panel starts, and frames pass only when a test steps the scene.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/Common/Scripts/UI/AndroidBackButtonBehaviour.h"
#include "app/Common/Scripts/UI/BackgroundSelectionPanel.h"
#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationManager.h"
#include "engine/core/Input.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/support/TestScene.h"

namespace Vantori::Common::UI {
namespace {

namespace fs = std::filesystem;
using ::Common::Scripts::UI::BackgroundImageData;
using ::Common::Scripts::UI::DeviceOrientationManager;
using Engine::DeviceOrientation;
using Engine::LogLevel;
using Engine::Texture2D;

// A flat picture of one colour (0xRRGGBB), wide or tall, so the preview shows which one was drawn.
void WritePng(const fs::path& path, int width, int height, std::uint32_t rgb) {
  // Cairo wants a flush before its pixels are written directly and a mark_dirty afterwards, or the
  // PNG might miss the change. Rows lie stride bytes apart, which can exceed four bytes a pixel,
  // so the offset is taken on the byte pointer before the cast.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) row[x] = 0xff000000u | rgb;
  }
  cairo_surface_mark_dirty(surface);
  ASSERT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(surface);
}

constexpr std::uint32_t kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff, kWhite = 0xffffff;

std::string NameOf(const Texture2D* texture) {
  return texture ? texture->Name() : "null";
}

// The pair as (portrait, landscape) names, "null" for a missing variant.
std::pair<std::string, std::string> Names(const BackgroundImageData& data) {
  return {NameOf(data.PortraitVariant()), NameOf(data.LandscapeVariant())};
}

// The centre of the preview's render texture, as 0..255 channels.
std::uint32_t CentreRgb(const Engine::RenderTexture& texture) {
  // Reads four floats without looking at the format, so it suits only a float RGBA texture, which
  // the preview's is expected to be. Adding 0.5 rounds to the nearest step: 1.0 becomes 255.5 and
  // truncates to 255. The result is packed like the colour constants, red on top, so the two
  // compare directly.
  const Engine::PixelView view = texture.Pixels();
  const std::uint8_t* p = view.Row(texture.Height() / 2) +
                          static_cast<std::size_t>(texture.Width() / 2) * Engine::BytesPerPixel(view.format);
  float f[4];
  std::memcpy(f, p, sizeof f);
  auto channel = [](float v) { return static_cast<std::uint32_t>(v * 255.0f + 0.5f); };
  return channel(f[0]) << 16 | channel(f[1]) << 8 | channel(f[2]);
}

// A picker over a canvas of a small screen, wired while inactive as the scene builder does, with the
// pictures the test writes into its own resource folder.
class BackgroundSelectionPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep the folders of tests running side by side apart.
    folder_ = fs::temp_directory_path() / ("solvey-backgrounds-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    Engine::Resources::SetRoot(folder_);
    Engine::Screen::SetSize(108, 192);
    Engine::Input::Reset();
  }

  void TearDown() override {
    // The scene is a member, so it is destroyed only after this has run; the panel in it outlives
    // both the resource root and the folder.
    Engine::Input::Reset();
    Engine::Screen::Reset();
    Engine::Resources::SetRoot({});
    fs::remove_all(folder_);
  }

  void AddPicture(const std::string& name, int width, int height, std::uint32_t rgb) {
    fs::create_directories(folder_ / "Backgrounds");
    // The file name without its extension becomes the picture's name, which lookups use and which
    // follows "Background " in the name of its toggle.
    WritePng(folder_ / "Backgrounds" / (name + ".png"), width, height, rgb);
  }

  // a_portrait with its partner, b_landscape alone and c without a suffix.
  void AddThePictures() {
    // Each picture has its own colour, so a centre texel tells which one was drawn. The shapes
    // matter too: 8x4 and 6x6 give the 2.0 and 1.0 expected from the toggles' aspect ratio
    // fitters.
    AddPicture("a_portrait", 4, 8, kRed);
    AddPicture("a_landscape", 8, 4, kGreen);
    AddPicture("b_landscape", 8, 4, kBlue);
    AddPicture("c", 6, 6, kWhite);
  }

  // Holds the parts the tests look for on a copy: the toggle and click trigger on the root, the
  // image and its fitter on a child.
  static Engine::Template ToggleTemplate() {
    return {"Toggle", [](Engine::SceneObject& root) {
              root.AddComponent<Engine::RectTransform>();
              root.AddComponent<Engine::Toggle>();
              root.AddComponent<Engine::EventTrigger>();
              Engine::SceneObject& picture = root.GetScene().CreateObject("Picture", &root);
              picture.AddComponent<Engine::RectTransform>();
              picture.AddComponent<Engine::RawImage>();
              picture.AddComponent<Engine::AspectRatioFitter>();
            }};
  }

  // Builds the picker, runs its first frame (it starts hidden) and shows it.
  void Start(bool withOrientationManager = true, const fs::path& userFolder = {}) {
    if (withOrientationManager) scene_.Create("Orientation").AddComponent<DeviceOrientationManager>();
    Engine::SceneObject& canvas = scene_.Create("Canvas");
    canvas.AddComponent<Engine::RectTransform>();
    canvas.AddComponent<Engine::Canvas>();
    Engine::SceneObject& panelObject = scene_.Create("Background Selection Panel", &canvas);
    // The panel stays inactive until the template, the root, the preview and the listener are set,
    // so its first frame finds them in place. Activating it earlier would start it half wired.
    panelObject.SetActive(false);
    auto& rect = panelObject.AddComponent<Engine::RectTransform>();
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    panel_ = &panelObject.AddComponent<BackgroundSelectionPanel>();
    back_ = &panelObject.AddComponent<AndroidBackButtonBehaviour>();
    Engine::SceneObject& preview = scene_.Create("Background Preview", &panelObject);
    preview.AddComponent<Engine::RectTransform>();
    preview_ = &preview.AddComponent<Engine::RawImage>();
    togglesRoot_ = &scene_.Create("Toggles", &panelObject);
    togglesRoot_->AddComponent<Engine::ToggleGroup>().SetAllowSwitchOff(true);
    panel_->SetImageToggleTemplate(ToggleTemplate());
    panel_->SetTogglesRoot(&togglesRoot_->AddComponent<Engine::RectTransform>());
    panel_->SetPreviewRawImage(preview_);
    panel_->SetUserImagesFolder(userFolder);
    panel_->OnBackgroundSelect.Add([this](BackgroundImageData data) { reports_.push_back(Names(data)); });
    panelObject.SetActive(true);
    scene_.Step();
    Show();
  }

  void Show() {
    panel_->Show();
    scene_.Step();
  }

  void Turn(DeviceOrientation orientation) {
    // The reading takes effect only when the manager runs, so one frame follows; tests check the
    // result right after.
    Engine::Input::SetDeviceOrientation(orientation);
    scene_.Step();
  }

  Engine::SceneObject* Toggle(const std::string& name) {
    // Inactive objects are included so that toggles can be found while the picker is hidden.
    return scene_.Scene().FindObject(name, Engine::Inactive::Include);
  }

  void Touch(const std::string& toggleName) {
    // The click is raised straight on the toggle's trigger, with no pointer position or hit test,
    // and the panel reacts before another frame runs. A missing toggle ends only this method, not
    // the test that called it, and the failure names the toggle.
    Engine::SceneObject* toggle = Toggle(toggleName);
    ASSERT_TRUE(toggle) << toggleName;
    Engine::PointerEventData data;
    toggle->GetComponent<Engine::EventTrigger>()->Entry(Engine::EventTriggerType::PointerClick).Raise(data);
  }

  std::vector<std::string> ToggleNames() const {
    std::vector<std::string> names;
    for (const auto& child : togglesRoot_->Children()) names.push_back(child->Name());
    return names;
  }

  // Runs frames until `done` holds, as the worker's pictures arrive at frame starts; false after 10 s.
  template <class Done>
  bool StepUntil(Done done) {
    // The condition is tested before a frame runs, so one that already holds costs nothing. The
    // short sleep gives the loading thread time between frames, and the steady clock keeps the
    // limit independent of changes to the system time.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      scene_.Step();
    }
    return true;
  }

  Texture2D* Picture(const std::string& name) { return panel_->GetImageFromAllDatabase(name); }

  const Engine::RenderTexture* PreviewTexture() const {
    // Null when the preview shows nothing or some other kind of texture, so a check for a non-null
    // result also proves that a render texture is in place.
    return dynamic_cast<const Engine::RenderTexture*>(preview_->GetTexture());
  }

  fs::path folder_;
  // Owns the objects that the pointers below borrow; those stay null until Start.
  Testing::TestScene scene_;
  BackgroundSelectionPanel* panel_ = nullptr;
  AndroidBackButtonBehaviour* back_ = nullptr;
  Engine::RawImage* preview_ = nullptr;
  Engine::SceneObject* togglesRoot_ = nullptr;
  std::vector<std::pair<std::string, std::string>> reports_;
};

// The name tests, the conversions and the pair built from whichever variant was touched.
TEST_F(BackgroundSelectionPanelTest, NamesConvertAndPairByTheirSuffixes) {
  AddThePictures();
  Start();
  // The name conversions and name tests work on text alone, the pair needs the partner to exist,
  // and forFaceUp is the variant for a device lying flat. For b_landscape the converted name is
  // b_portrait, but no such picture exists, so the pair holds b_landscape twice.
  struct Case {
    const char* name;
    const char* portraitName;
    const char* landscapeName;
    bool namePortrait;
    bool nameLandscape;
    bool portraitOrDefault;
    bool landscapeOrDefault;
    const char* pairPortrait;
    const char* pairLandscape;
    const char* forFaceUp;
  };
  const Case cases[] = {
      {"a_portrait", "a_portrait", "a_landscape", true, false, true, false, "a_portrait", "a_landscape",
       "a_portrait"},
      {"a_landscape", "a_portrait", "a_landscape", false, true, false, true, "a_portrait", "a_landscape",
       "a_portrait"},
      // No portrait partner: both variants fall back to the picture itself.
      {"b_landscape", "b_portrait", "b_landscape", false, true, false, true, "b_landscape", "b_landscape",
       "b_landscape"},
      {"c", "c", "c", false, false, true, true, "c", "c", "c"},
      // Every occurrence is replaced, but only the end decides the kind.
      {"x_portrait_portrait", "x_portrait_portrait", "x_landscape_landscape", true, false, true, false,
       "x_portrait_portrait", "x_portrait_portrait", "x_portrait_portrait"},
      {"y_landscape_z", "y_portrait_z", "y_landscape_z", false, false, true, true, "y_landscape_z",
       "y_landscape_z", "y_landscape_z"},
      {"_portrait", "_portrait", "_landscape", true, false, true, false, "_portrait", "_portrait",
       "_portrait"},
      {"", "", "", false, false, true, true, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BackgroundSelectionPanel::GetImageNamePortrait(c.name), c.portraitName);
    EXPECT_EQ(BackgroundSelectionPanel::GetImageNameLandscape(c.name), c.landscapeName);
    EXPECT_EQ(BackgroundSelectionPanel::IsImageNamePortrait(c.name), c.namePortrait);
    EXPECT_EQ(BackgroundSelectionPanel::IsImageNameLandscape(c.name), c.nameLandscape);
    // Pictures outside the resources pair only with themselves.
    Texture2D outside(2, 2);
    outside.SetName(c.name);
    Texture2D* texture = Picture(c.name) ? Picture(c.name) : &outside;
    EXPECT_EQ(BackgroundSelectionPanel::IsImagePortrait(texture), c.namePortrait);
    EXPECT_EQ(BackgroundSelectionPanel::IsImageLandscape(texture), c.nameLandscape);
    EXPECT_EQ(BackgroundSelectionPanel::IsImagePortraitOrDefault(texture), c.portraitOrDefault);
    EXPECT_EQ(BackgroundSelectionPanel::IsImageLandscapeOrDefault(texture), c.landscapeOrDefault);
    EXPECT_EQ(Names(panel_->CreateSelectionResult(texture)),
              std::make_pair(std::string(c.pairPortrait), std::string(c.pairLandscape)));
    EXPECT_EQ(NameOf(panel_->GetImageForOrientation(DeviceOrientation::LandscapeLeft, texture)),
              c.pairLandscape);
    EXPECT_EQ(NameOf(panel_->GetImageForOrientation(DeviceOrientation::LandscapeRight, texture)),
              c.pairLandscape);
    EXPECT_EQ(NameOf(panel_->GetImageForOrientation(DeviceOrientation::FaceUp, texture)), c.forFaceUp);
  }
  // No picture counts as a portrait one by the strict test but not as a landscape one, while both
  // lenient tests accept it.
  EXPECT_TRUE(BackgroundSelectionPanel::IsImagePortrait(nullptr));
  EXPECT_FALSE(BackgroundSelectionPanel::IsImageLandscape(nullptr));
  EXPECT_TRUE(BackgroundSelectionPanel::IsImagePortraitOrDefault(nullptr));
  EXPECT_TRUE(BackgroundSelectionPanel::IsImageLandscapeOrDefault(nullptr));
  EXPECT_EQ(Names(panel_->CreateSelectionResult(nullptr)),
            std::make_pair(std::string("null"), std::string("null")));
  EXPECT_EQ(panel_->GetImageForOrientation(DeviceOrientation::LandscapeLeft, nullptr), nullptr);

  // The pair handed to the effect: the preferred variant, else whichever exists.
  Texture2D* portrait = Picture("a_portrait");
  Texture2D* landscape = Picture("a_landscape");
  struct DataCase {
    Texture2D* portrait;
    Texture2D* landscape;
    DeviceOrientation orientation;
    Texture2D* expected;
  };
  // Only LandscapeLeft and LandscapeRight ask for the landscape variant; the flat, unknown and
  // upside-down readings take the portrait one. The first two rows have a single variant and get
  // it although the orientation asks for the other.
  const DataCase dataCases[] = {
      {portrait, nullptr, DeviceOrientation::LandscapeRight, portrait},
      {nullptr, landscape, DeviceOrientation::Portrait, landscape},
      {portrait, landscape, DeviceOrientation::FaceUp, portrait},
      {portrait, landscape, DeviceOrientation::FaceDown, portrait},
      {portrait, landscape, DeviceOrientation::Unknown, portrait},
      {portrait, landscape, DeviceOrientation::PortraitUpsideDown, portrait},
      {portrait, landscape, DeviceOrientation::LandscapeLeft, landscape},
      {nullptr, nullptr, DeviceOrientation::LandscapeLeft, nullptr},
  };
  for (const DataCase& c : dataCases) {
    const BackgroundImageData data(c.portrait, c.landscape);
    EXPECT_EQ(data.IsAnyImageValid(), c.portrait || c.landscape);
    EXPECT_EQ(data.GetImageForDeviceOrientation(c.orientation), c.expected)
        << NameOf(c.portrait) << " " << NameOf(c.landscape) << " " << static_cast<int>(c.orientation);
  }
}

// No-picture first, then every portrait picture, a landscape one only without a partner, and the rest.
TEST_F(BackgroundSelectionPanelTest, ThereIsAToggleForNoPictureAndForEachPictureWithoutALandscapePartner) {
  AddThePictures();
  Start();
  // a_landscape has no toggle of its own, since a_portrait stands for the pair; b_landscape has no
  // partner and gets one.
  EXPECT_EQ(ToggleNames(), (std::vector<std::string>{"Background None", "Background a_portrait",
                                                     "Background b_landscape", "Background c"}));
  const Engine::SceneObject* c = Toggle("Background c");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->GetComponent<Engine::Toggle>()->Group(), togglesRoot_->GetComponent<Engine::ToggleGroup>());
  EXPECT_EQ(c->GetComponentInChildren<Engine::RawImage>(Engine::Inactive::Include)->GetTexture(),
            Picture("c"));
  EXPECT_FLOAT_EQ(
      c->GetComponentInChildren<Engine::AspectRatioFitter>(Engine::Inactive::Include)->AspectRatio(), 1.0f);
  const Engine::SceneObject* b = Toggle("Background b_landscape");
  EXPECT_FLOAT_EQ(
      b->GetComponentInChildren<Engine::AspectRatioFitter>(Engine::Inactive::Include)->AspectRatio(), 2.0f);
  EXPECT_FALSE(preview_->Enabled());
}

// Without any picture in the resources the picker still offers no picture and reports it.
TEST_F(BackgroundSelectionPanelTest, WithoutPicturesOnlyTheNoPictureToggleIsThere) {
  // SetUp makes the root folder but no Backgrounds folder in it, so the picker finds nothing to
  // load. That must not be logged as an error, and choosing no picture is still reported, as a
  // pair of nulls.
  Start();
  EXPECT_EQ(ToggleNames(), std::vector<std::string>{"Background None"});
  EXPECT_TRUE(panel_->Images().empty());
  Touch("Background None");
  panel_->OnContinueButtonClick();
  EXPECT_EQ(reports_, (std::vector<std::pair<std::string, std::string>>{{"null", "null"}}));
  EXPECT_TRUE(scene_.Log().Lines(LogLevel::Error).empty());
}

// The touched picture's variant for the held orientation is shown, and drawn again when the phone turns.
TEST_F(BackgroundSelectionPanelTest, ThePreviewFollowsTheOrientationWithThePartnerPicture) {
  AddThePictures();
  Start();
  // Turning before the touch means the portrait toggle has to lead to its landscape partner at
  // once.
  Turn(DeviceOrientation::LandscapeLeft);
  // Emptied so that the exact list below holds just the line from this touch.
  scene_.Log().Clear();
  Touch("Background a_portrait");
  EXPECT_EQ(NameOf(panel_->CurrentImage()), "a_landscape");
  EXPECT_EQ(scene_.Log().Lines(LogLevel::Info), std::vector<std::string>{"NewImage: a_landscape"});
  ASSERT_TRUE(PreviewTexture());
  EXPECT_TRUE(preview_->Enabled());
  EXPECT_EQ(PreviewTexture()->Width(), 108);
  EXPECT_EQ(PreviewTexture()->Height(), 192);
  // The pictures are one flat colour, so neither the turn nor the crop changes the centre: green
  // can only be a_landscape.
  EXPECT_EQ(CentreRgb(*PreviewTexture()), kGreen);

  scene_.Log().Clear();
  // No toggle is touched here; the turn alone must swap the picture and log exactly one new line.
  Turn(DeviceOrientation::Portrait);
  EXPECT_EQ(NameOf(panel_->CurrentImage()), "a_portrait");
  EXPECT_EQ(scene_.Log().Lines(LogLevel::Info), std::vector<std::string>{"NewImage: a_portrait"});
  EXPECT_EQ(CentreRgb(*PreviewTexture()), kRed);

  // A hidden picker no longer follows the phone.
  panel_->OnContinueButtonClick();
  scene_.Step();
  Turn(DeviceOrientation::LandscapeRight);
  EXPECT_EQ(NameOf(panel_->CurrentImage()), "a_portrait");

  // Showing it again draws the choice for the orientation held now.
  Show();
  EXPECT_EQ(NameOf(panel_->CurrentImage()), "a_landscape");
  EXPECT_EQ(CentreRgb(*PreviewTexture()), kGreen);
}

// Continue reports the choice as a pair; the back key the choice from before the showing; no picture
// hides the preview.
TEST_F(BackgroundSelectionPanelTest, ContinueReportsTheChoiceAndTheBackKeyUndoesBrowsing) {
  AddThePictures();
  Start();
  Touch("Background b_landscape");
  EXPECT_EQ(NameOf(panel_->CurrentImage()), "b_landscape");
  panel_->OnContinueButtonClick();
  scene_.Step();
  EXPECT_FALSE(panel_->IsShown());

  Show();
  Touch("Background c");
  // The choice was b_landscape when this showing began. Going back drops c and reports b_landscape
  // again.
  back_->OnBackButtonPressed().Raise();
  scene_.Step();
  EXPECT_FALSE(panel_->IsShown());

  Show();
  Touch("Background c");
  panel_->OnContinueButtonClick();
  scene_.Step();

  Show();
  Touch("Background None");
  // Choosing no picture takes effect at the touch, before Continue is pressed.
  EXPECT_FALSE(preview_->Enabled());
  EXPECT_EQ(panel_->CurrentImage(), nullptr);
  panel_->OnContinueButtonClick();
  // Four showings give four reports: Continue on b_landscape, the back key undoing c, Continue on
  // c, and Continue with no picture. Pictures without a partner fill both places of their pair.
  EXPECT_EQ(
      reports_,
      (std::vector<std::pair<std::string, std::string>>{
          {"b_landscape", "b_landscape"}, {"b_landscape", "b_landscape"}, {"c", "c"}, {"null", "null"}}));
}

// Without an orientation manager the touched picture is used as it is, with an error saying so.
TEST_F(BackgroundSelectionPanelTest, WithoutAnOrientationManagerThePictureIsUsedAsTouched) {
  AddThePictures();
  Start(false);
  Touch("Background a_portrait");
  EXPECT_EQ(NameOf(panel_->CurrentImage()), "a_portrait");
  EXPECT_EQ(scene_.Log().Lines(LogLevel::Error), std::vector<std::string>{"DeviceRotationManager null"});
  panel_->OnContinueButtonClick();
  // The partner is found by name, which needs no orientation, so the report is the full pair even
  // though only the touched picture was shown.
  EXPECT_EQ(reports_, (std::vector<std::pair<std::string, std::string>>{{"a_portrait", "a_landscape"}}));
}

// The user's pictures come after the built-in ones, their toggles added as they arrive; one with a
// built-in picture's name is left out. They arrive small; a touched one and its partner are read again
// at full size in the same textures, and the preview and the reported pair show them.
TEST_F(BackgroundSelectionPanelTest, TheUsersPicturesFollowAndGrowToFullSizeWhenTouched) {
  AddPicture("a_portrait", 4, 8, kRed);
  // The folder lies inside the test's own, so TearDown removes it, and outside Backgrounds, so the
  // built-in loading does not pick these files up.
  const fs::path user = folder_ / "user";
  fs::create_directories(user);
  WritePng(user / "d_portrait.png", 600, 1000, kGreen);
  WritePng(user / "d_landscape.png", 1000, 600, kBlue);
  // Same name as the built-in picture but white, not red; this is the one to be left out.
  WritePng(user / "a_portrait.png", 4, 8, kWhite);
  WritePng(user / "e.png", 40, 40, kWhite);
  Start(true, user);
  ASSERT_TRUE(StepUntil([&] { return !panel_->IsLoadingUserImages(); }));
  EXPECT_EQ(ToggleNames(), (std::vector<std::string>{"Background None", "Background a_portrait",
                                                     "Background d_portrait", "Background e"}));
  EXPECT_EQ(scene_.Log().Lines(LogLevel::Warning),
            std::vector<std::string>{"[BackgroundSelectionPanel] Left out the user's picture a_portrait: a "
                                     "built-in picture has that name"});
  Texture2D* portrait = Picture("d_portrait");
  Texture2D* landscape = Picture("d_landscape");
  ASSERT_TRUE(portrait && landscape);
  EXPECT_LT(portrait->Width(), 600);
  EXPECT_LT(landscape->Width(), 1000);

  Touch("Background d_portrait");
  // Touching one asks for both at full size, and they may arrive in different frames, so the wait
  // covers the pair.
  ASSERT_TRUE(StepUntil([&] { return portrait->Width() == 600 && landscape->Width() == 1000; }));
  EXPECT_EQ(portrait->Height(), 1000);
  // The lookup gives the same pointer after the reload: the texture was refilled in place, so
  // pointers taken before the touch still lead to the picture.
  EXPECT_EQ(Picture("d_portrait"), portrait);
  ASSERT_TRUE(PreviewTexture());
  EXPECT_EQ(CentreRgb(*PreviewTexture()), kGreen);
  panel_->OnContinueButtonClick();
  EXPECT_EQ(reports_, (std::vector<std::pair<std::string, std::string>>{{"d_portrait", "d_landscape"}}));
}

}  // namespace
}  // namespace Vantori::Common::UI
