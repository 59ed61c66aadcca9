/*
 * Tests a UI element that draws a video player's frame, from the pure geometry up to painted
 * pixels. The first tests call static functions with tables of numbers: fitting, native size, the
 * quad's corners, the choice of shader and the shader cache. The later ones share a fixture with a
 * canvas, a display and a player, record a small red-over-blue video with the recorder's own
 * writer, open it and step the scene. Stepping lets the display notice a new frame, orientation or
 * colour space, and painting then rebuilds the mesh and clears its dirty flag, so the order of
 * Step and Paint matters in what they check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Common/Scripts/UI/VideoPlayerDisplay.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "platform/player/MediaPlayer.h"
#include "platform/player/OrientationMatrix.h"
#include "platform/player/PlayerShaders.h"
#include "platform/recorder/Mp4FragmentWriter.h"
#include "platform/recorder/TakeFinisher.h"
#include "tests/engine/ui/PaintFixture.h"
#include "tests/platform/recorder/RecorderRig.h"

namespace Vantori::Common::UI {
namespace {

using Display = VideoPlayerDisplay;
using Engine::Rect;
using Engine::Vector2;
using Platform::AlphaPacking;
using Platform::StereoPacking;
using Platform::TexturePacking;
using Platform::Transparency;
using Platform::VideoOrientation;
using Testing::ColorNear;
using Mode = Display::ScaleMode;
using Shader = Display::InternalShader;

// An absolute margin, used both for positions in the hundreds and for texture coordinates between
// 0 and 1.
constexpr float Tolerance = 1e-4f;

::testing::AssertionResult RectNear(const Rect& actual, const Rect& expected) {
  if (std::fabs(actual.x - expected.x) <= Tolerance && std::fabs(actual.y - expected.y) <= Tolerance &&
      std::fabs(actual.width - expected.width) <= Tolerance &&
      std::fabs(actual.height - expected.height) <= Tolerance) {
    return ::testing::AssertionSuccess();
  }
  // Five decimals, one more than the tolerance, so that a difference just over the limit can be
  // seen in the message.
  return ::testing::AssertionFailure()
         << "got " << Engine::ToString(actual, "F5") << ", expected " << Engine::ToString(expected, "F5");
}

// A short take as the recorder writes it, without sound: the top half red, the bottom half blue.
std::filesystem::path WriteTake(const std::filesystem::path& folder, int width, int height, int frames) {
  std::filesystem::create_directories(folder);
  const std::filesystem::path fragment = folder / "Display_Take.partial.mp4";
  Platform::TakeSettings settings;
  // Source and output sizes are equal, so the picture is recorded without scaling.
  settings.width = settings.sourceWidth = width;
  settings.height = settings.sourceHeight = height;
  settings.encoderThreads = 1;
  settings.audio = false;
  std::string error;
  std::unique_ptr<Platform::TakeWriter> writer =
      Platform::Mp4FragmentWriter::Open(settings, fragment, &error);
  // A function that returns a value cannot use the ASSERT macros, so a failure is recorded by hand
  // and an empty path returned. Callers check for the empty path before they open the file.
  if (!writer) {
    ADD_FAILURE() << error;
    return {};
  }
  // Four bytes a pixel, all zero to begin with; green is never written below and so stays 0.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      // Row 0 is the top of the picture. The two halves differ in colour so that a flipped picture
      // shows up in the painted tests.
      const bool top = y < height / 2;
      pixel[0] = top ? 255 : 0;
      pixel[2] = top ? 0 : 255;
      pixel[3] = 255;
    }
  }
  for (int i = 0; i < frames; ++i) EXPECT_TRUE(writer->WriteVideo(rgba, i, &error)) << error;
  EXPECT_TRUE(writer->Finish(&error)) << error;
  // The writer is destroyed before the finisher is given the same fragment, so the two never hold
  // it at once.
  writer.reset();
  const Platform::TakeFinisher::Result finished = Platform::TakeFinisher::Finish(fragment);
  EXPECT_TRUE(finished.problem.empty()) << finished.problem;
  return finished.file;
}

// An element of 1000 by 1000 around its pivot: with the pivot in the middle, the lower left corner
// is at minus half the size.
constexpr Rect Square{-500.0f, -500.0f, 1000.0f, 1000.0f};
constexpr Rect Whole{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Vector2 Centre{0.5f, 0.5f};
// A 16:9 picture fitted into Square: 1000 wide, 1000 x 9 / 16 = 562.5 high, and centred from
// -281.25.
constexpr Rect FittedWide{-500.0f, -281.25f, 1000.0f, 562.5f};
constexpr TexturePacking Unpacked;
constexpr TexturePacking StereoLeftRight{StereoPacking::LeftRight};
constexpr TexturePacking StereoTopBottom{StereoPacking::TopBottom};
constexpr TexturePacking StereoCustom{StereoPacking::CustomUV};
constexpr TexturePacking AlphaTopBottom{StereoPacking::None, AlphaPacking::TopBottom};
constexpr TexturePacking AlphaLeftRight{StereoPacking::None, AlphaPacking::LeftRight};
// Packed in both directions at once, for the cases that show which of the two packings wins.
constexpr TexturePacking BothWays{StereoPacking::TopBottom, AlphaPacking::LeftRight};
constexpr TexturePacking Transparent{StereoPacking::None, AlphaPacking::None, Transparency::Transparent};
constexpr TexturePacking TwoTextures{StereoPacking::None, AlphaPacking::None, Transparency::Opaque, 2};
constexpr TexturePacking TwoTextureStereo{StereoPacking::TwoTextures, AlphaPacking::None,
                                          Transparency::Opaque, 2};
constexpr VideoOrientation Landscape = VideoOrientation::Landscape;

// The fitting of a picture into the element, by the scale mode and the producer's packing.
TEST(VideoPlayerDisplayGeometry, PicturesAreFittedByTheScaleModeAndThePacking) {
  // The rect, pivot and uv go in; drawn is the rectangle expected back and uvAfter the texture
  // part left once cropping has narrowed it. A null producer means that no packing is known.
  struct Case {
    const char* name;
    int width;
    int height;
    const TexturePacking* producer;
    VideoOrientation orientation;
    Mode mode;
    Rect rect;
    Vector2 pivot;
    Rect uv;
    Rect drawn;
    Rect uvAfter;
  };
  // Only the half of the texture from v = 0.5 upwards. Cropping a 1080 x 1920 picture to a square
  // keeps 0.5625 of its height, here 0.5 x 0.5625 = 0.28125 of the texture.
  const Rect tallUv{0.0f, 0.5f, 1.0f, 0.5f};
  // clang-format off
  const Case cases[] = {
      {"fit, centred", 1920, 1080, &Unpacked, Landscape, Mode::ScaleToFit,
       Square, Centre, Whole, FittedWide, Whole},
      {"crop", 1920, 1080, &Unpacked, Landscape, Mode::ScaleAndCrop, Square, Centre, Whole,
       Square, {0.21875f, 0.0f, 0.5625f, 1.0f}},
      {"stretch", 1920, 1080, &Unpacked, Landscape, Mode::StretchToFill, Square, Centre, Whole,
       Square, Whole},
      {"left-right stereo is one view wide", 3840, 1080, &StereoLeftRight, Landscape, Mode::ScaleToFit,
       Square, Centre, Whole, FittedWide, Whole},
      {"top-bottom alpha is the colour half high", 1920, 2160, &AlphaTopBottom, Landscape, Mode::ScaleToFit,
       Square, Centre, Whole, FittedWide, Whole},
      {"left-right wins over top-bottom", 3840, 2160, &BothWays, Landscape, Mode::ScaleAndCrop,
       Square, Centre, Whole, Square, {0.0f, 1.0f / 18.0f, 1.0f, 8.0f / 9.0f}},
      {"no producer, no halving", 3840, 1080, nullptr, Landscape, Mode::ScaleToFit,
       Square, Centre, Whole, {-500.0f, -140.625f, 1000.0f, 281.25f}, Whole},
      {"tall picture, pivot at the left", 1080, 1920, &Unpacked, Landscape, Mode::ScaleToFit,
       {0.0f, 0.0f, 1000.0f, 1000.0f}, {0.0f, 0.0f}, Whole, {0.0f, 0.0f, 562.5f, 1000.0f}, Whole},
      {"tall picture, pivot at the right", 1080, 1920, &Unpacked, Landscape, Mode::ScaleToFit,
       {-1000.0f, -500.0f, 1000.0f, 1000.0f}, {1.0f, 0.5f}, Whole,
       {-562.5f, -500.0f, 562.5f, 1000.0f}, Whole},
      {"crop within a part of the texture", 1080, 1920, &Unpacked, Landscape, Mode::ScaleAndCrop,
       Square, Centre, tallUv, Square, {0.0f, 0.5f, 1.0f, 0.28125f}},
      {"a quarter turn fits the upright picture", 1920, 1080, &Unpacked, VideoOrientation::Portrait,
       Mode::ScaleToFit, Square, Centre, Whole, {-281.25f, -500.0f, 562.5f, 1000.0f}, Whole},
      {"half a turn keeps the shape", 1920, 1080, &Unpacked, VideoOrientation::LandscapeFlipped,
       Mode::ScaleToFit, Square, Centre, Whole, FittedWide, Whole},
      {"an element without area is left as it is", 1920, 1080, &Unpacked, Landscape, Mode::ScaleAndCrop,
       {0.0f, 0.0f, 0.0f, 100.0f}, Centre, Whole, {0.0f, 0.0f, 0.0f, 100.0f}, Whole},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // FitPicture changes the rectangle it is given, so it works on a copy and the result is
    // compared afterwards.
    Rect uv = c.uv;
    // The size of one view, after unpacking and turning. For the case packed both ways only the
    // width is halved: 3840 x 2160 becomes 1920 x 2160, so a square crop keeps 8/9 of the height
    // and cuts 1/18 off each end.
    const Vector2 picture = Display::PictureSize(c.width, c.height, c.producer, c.orientation);
    // Cropping leaves the rectangle whole and narrows the uv: a 16:9 picture in a square keeps
    // 9/16 = 0.5625 of its width, starting at (1 - 0.5625) / 2 = 0.21875. Fitting does the reverse
    // and shrinks the rectangle about the pivot.
    EXPECT_TRUE(RectNear(Display::FitPicture(picture, c.rect, c.pivot, c.mode, uv), c.drawn));
    EXPECT_TRUE(RectNear(uv, c.uvAfter));
  }
}

// The packed size is halved in whole numbers first, so 3841 gives 1920. The uv part is applied
// after that and rounded to even: 101 x 0.5 = 50.5 becomes 50, and 103 x 0.5 = 51.5 becomes 52. A
// quarter turn swaps width and height.
TEST(VideoPlayerDisplayGeometry, NativeSizeIsOnePicturesPixelsWithHalvesToEven) {
  struct Case {
    const char* name;
    int width;
    int height;
    Rect uv;
    const TexturePacking* producer;
    VideoOrientation orientation;
    Vector2 size;
  };
  const Rect half{0.0f, 0.0f, 0.5f, 0.5f};
  const Rect quarterWide{0.25f, 0.0f, 0.25f, 1.0f};
  constexpr VideoOrientation Turned = VideoOrientation::PortraitFlipped;
  // clang-format off
  const Case cases[] = {
      {"plain",                   1920, 1080, Whole,       &Unpacked,        Landscape, {1920.0f, 1080.0f}},
      {"left-right stereo",       3840, 1080, Whole,       &StereoLeftRight, Landscape, {1920.0f, 1080.0f}},
      {"top-bottom alpha",        1920, 2160, Whole,       &AlphaTopBottom,  Landscape, {1920.0f, 1080.0f}},
      {"no producer, no halving", 3840, 1080, Whole,       nullptr,          Landscape, {3840.0f, 1080.0f}},
      {"halves to even",          101,  103,  half,        &Unpacked,        Landscape, {50.0f, 52.0f}},
      {"odd halves toward zero",  3841, 1080, Whole,       &StereoLeftRight, Landscape, {1920.0f, 1080.0f}},
      {"a part of the texture",   1920, 1080, quarterWide, &Unpacked,        Landscape, {480.0f, 1080.0f}},
      {"upright after a turn",    1920, 1080, Whole,       &Unpacked,        Turned,    {1080.0f, 1920.0f}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Display::NativeSize(c.width, c.height, c.uv, c.producer, c.orientation), c.size);
  }
}

// Corners in order bottom-left, top-left, top-right, bottom-right; a flip mirrors v at all four, and
// the orientation's matrix then carries each coordinate.
TEST(VideoPlayerDisplayGeometry, TheQuadCarriesTheTextureRectangleFlippedAndTurned) {
  // Spans x from -10 to 30 and y from -20 to 40, uneven on purpose so that swapped axes or corners
  // cannot pass unnoticed.
  const Rect dimensions{-10.0f, -20.0f, 40.0f, 60.0f};
  const Rect uv{0.25f, 0.1f, 0.5f, 0.8f};
  struct Case {
    bool flip;
    Engine::Matrix4x4 matrix;
    Vector2 uvs[4];
  };
  // In the last case the lower left corner is (0.25, 0.1). The flip makes it (0.25, 0.9), and the
  // matrix then gives (1 - 0.9, 0.25) = (0.1, 0.25).
  const Case cases[] = {
      {false, Engine::Matrix4x4::Identity(), {{0.25f, 0.1f}, {0.25f, 0.9f}, {0.75f, 0.9f}, {0.75f, 0.1f}}},
      {true, Engine::Matrix4x4::Identity(), {{0.25f, 0.9f}, {0.25f, 0.1f}, {0.75f, 0.1f}, {0.75f, 0.9f}}},
      // The portrait matrix samples (1 - v, u): after the flip, (v, u) of the rectangle's corners.
      {true,
       Platform::TextureMatrixFor(VideoOrientation::Portrait),
       {{0.1f, 0.25f}, {0.9f, 0.25f}, {0.9f, 0.75f}, {0.1f, 0.75f}}},
  };
  // The same for all cases, since flip and matrix touch only the texture coordinates.
  const Vector2 positions[4] = {{-10.0f, -20.0f}, {-10.0f, 40.0f}, {30.0f, 40.0f}, {30.0f, -20.0f}};
  // Starts with more vertices than a quad has, so the size check below proves that BuildQuad
  // replaces what was there and does not append.
  std::vector<Engine::UiVertex> vertices(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flip ? "flipped" : "upright");
    Display::BuildQuad(vertices, dimensions, uv, c.flip, c.matrix, {0.5f, 1.0f, 0.2f, 0.3f});
    ASSERT_EQ(vertices.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Vector2(vertices[i].position.x, vertices[i].position.y), positions[i]) << i;
      EXPECT_NEAR(vertices[i].uv.x, c.uvs[i].x, Tolerance) << i;
      EXPECT_NEAR(vertices[i].uv.y, c.uvs[i].y, Tolerance) << i;
    }
    // 0.5 and 0.3 are no whole number of 255ths: they come back as 128 and 77 of them.
    const Engine::Color kept = vertices[3].color;
    EXPECT_NEAR(kept.r, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(kept.g, 1.0f, 1e-6f);
    EXPECT_NEAR(kept.b, 51.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(kept.a, 77.0f / 255.0f, 1e-6f);
  }
}

// Each rule overrides what the ones before it chose.
TEST(VideoPlayerDisplayShader, TheRequiredShaderFollowsTheRulesInOrder) {
  constexpr Engine::ColorSpace Gamma = Engine::ColorSpace::Gamma;
  constexpr Engine::ColorSpace Linear = Engine::ColorSpace::Linear;
  constexpr Shader ExternalAlpha = Shader::AndroidOESAlphaPacking;
  // The table pins down the order. Stereo packing picks a shader first, and alpha packing or
  // transparency overrides it. A linear engine with a gamma player asks for the alpha shader only
  // where nothing was chosen yet, so stereo keeps its own. An external texture comes last and
  // replaces either choice, but only with a producer present; without one the result is None.
  struct Case {
    const char* name;
    const TexturePacking* producer;
    Engine::ColorSpace engine;
    bool playerLinear;
    bool external;
    Shader expected;
  };
  // clang-format off
  const Case cases[] = {
      {"plain video",                      &Unpacked,         Gamma,  false, false, Shader::None},
      {"top-bottom stereo",                &StereoTopBottom,  Gamma,  false, false, Shader::StereoPacking},
      {"left-right stereo",                &StereoLeftRight,  Gamma,  false, false, Shader::StereoPacking},
      {"two-texture stereo",               &TwoTextureStereo, Gamma,  false, false, Shader::StereoPacking},
      {"custom stereo needs nothing",      &StereoCustom,     Gamma,  false, false, Shader::None},
      {"transparent",                      &Transparent,      Gamma,  false, false, Shader::AlphaPacking},
      {"alpha top-bottom",                 &AlphaTopBottom,   Gamma,  false, false, Shader::AlphaPacking},
      {"alpha over stereo",                &BothWays,         Gamma,  false, false, Shader::AlphaPacking},
      {"linear engine, gamma player",      &Unpacked,         Linear, false, false, Shader::AlphaPacking},
      {"linear engine, linear player",     &Unpacked,         Linear, true,  false, Shader::None},
      {"linear engine without a producer", nullptr,           Linear, false, false, Shader::AlphaPacking},
      {"stereo under a linear engine",     &StereoTopBottom,  Linear, false, false, Shader::StereoPacking},
      {"two textures",                     &TwoTextures,      Gamma,  false, false, Shader::AlphaPacking},
      {"external",                         &Unpacked,         Gamma,  false, true,  Shader::AndroidOES},
      {"external replaces stereo",         &StereoTopBottom,  Gamma,  false, true,  Shader::AndroidOES},
      {"external transparent",             &Transparent,      Gamma,  false, true,  ExternalAlpha},
      {"external alpha left-right",        &AlphaLeftRight,   Linear, false, true,  ExternalAlpha},
      {"external without a producer",      nullptr,           Gamma,  false, true,  Shader::None},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The colour spaces are passed in as values, so no case has to change the engine's own
    // setting.
    EXPECT_EQ(Display::RequiredShaderFor(c.producer, c.engine, c.playerLinear, c.external), c.expected);
  }
}

// A cached shader is used without a lookup; a missing one is logged at every try and found once it
// is there.
TEST(VideoPlayerDisplayShader, LookupsAreCachedAndAMissingShaderIsTriedAgain) {
  Testing::TestScene scene;
  // The cache is filled by hand with a shader whose name differs from the one asked for. Getting
  // it back, with no warning, proves that the name was never looked up.
  Engine::Shader* cache = Engine::Shader::Find("Hidden/Clear");
  EXPECT_EQ(Display::FindShader(cache, "Test/Display/NeverRegistered"), Engine::Shader::Find("Hidden/Clear"));
  EXPECT_TRUE(scene.Log().Lines(Engine::LogLevel::Warning).empty());

  const char* later = "Test/Display/RegisteredLater";
  // An empty cache forces the lookup. A failed one leaves the cache null, which is why the second
  // call tries again and logs a second warning.
  cache = nullptr;
  EXPECT_EQ(Display::FindShader(cache, later), nullptr);
  EXPECT_EQ(Display::FindShader(cache, later), nullptr);
  const std::vector<std::string> warnings = scene.Log().Lines(Engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find(later), std::string::npos);
  Engine::Shader& registered = Engine::Shader::Register(later, {});
  // The lookup now succeeds and stores its result through the reference, so the cache holds the
  // shader and the number of warnings stays at two.
  EXPECT_EQ(Display::FindShader(cache, later), &registered);
  EXPECT_EQ(cache, &registered);
  EXPECT_EQ(scene.Log().Lines(Engine::LogLevel::Warning).size(), 2u);
}

// Sets up a display of 1000 by 1000 on a canvas and a player that is not yet connected to it; each
// test hands over the player itself. The scene comes from the base class, so it exists before
// these members and outlives them.
class VideoPlayerDisplayTest : public Testing::PaintFixture {
 protected:
  VideoPlayerDisplayTest()
      : canvas(MakeCanvas()),
        element(MakeElement("Display", canvas, center, {1000.0f, 1000.0f})),
        display(element.AddComponent<Display>()),
        player(scene.Create("Video Player").AddComponent<Platform::MediaPlayer>()),
        green(Plain(4, 4, Green)) {
    Platform::PlayerShaders::Register();
    // ShowTake steps the scene once and then expects a texture, so the player is told to wait for
    // its decoder.
    player.SetWaitForDecoder(true);
    player.SetAudioOutputEnabled(false);
  }
  // The colour space is global and some tests switch it to linear. Restoring it in the destructor
  // also covers tests that stop early at a failed ASSERT.
  ~VideoPlayerDisplayTest() override { Engine::Graphics::SetActiveColorSpace(Engine::ColorSpace::Gamma); }

  // Opens a take of the recorder's and shows its first frame: 64 × 48, red above blue.
  void ShowTake() {
    const std::filesystem::path take = WriteTake(folder.Path(), 64, 48, 3);
    ASSERT_FALSE(take.empty());
    ASSERT_TRUE(player.OpenMedia(take.string(), false));
    // Opening alone shows nothing yet; the frame arrives with the next step, and the display picks
    // it up then.
    scene.Step();
    ASSERT_NE(player.GetTexture(0), nullptr);
  }

  // Counts over the whole log so far, so a caller interested in one stretch has to subtract the
  // count taken before it.
  int Warnings(std::string_view text) {
    int count = 0;
    for (const std::string& line : scene.Log().Lines(Engine::LogLevel::Warning))
      count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

  // Declared ahead of the references because members are initialised in order of declaration and
  // MakeElement already needs this value.
  const Vector2 center{540.0f, 960.0f};
  Platform::TestFolder folder{"display"};
  Engine::SceneObject& canvas;
  Engine::SceneObject& element;
  Display& display;
  Platform::MediaPlayer& player;
  std::unique_ptr<Engine::Texture2D> green;
};

// Without a frame the display shows nothing, its default texture or plain white.
TEST_F(VideoPlayerDisplayTest, WithoutAFrameTheDefaultsAreShown) {
  // The last two fields are the texture reported and the colour then seen on screen; with a null
  // texture the black background shows through.
  struct Case {
    const char* name;
    bool withPlayer;
    bool noDefaultDisplay;
    bool withDefault;
    const Engine::Texture* expected;
    Engine::Color painted;
  };
  // The first row offers a default texture and still expects nothing, since the noDefaultDisplay
  // setting outranks it. The last row has a player that never opened anything, which counts the
  // same as having no player.
  const Case cases[] = {
      {"nothing to show", false, true, true, nullptr, Black},
      {"plain white", false, false, false, Engine::Texture2D::WhiteTexture(), White},
      {"the default texture", false, false, true, green.get(), Green},
      {"a player without a frame", true, false, true, green.get(), Green},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One display serves all the rows, so each round sets all three inputs again and nothing is
    // left over from the row before.
    display.SetPlayer(c.withPlayer ? &player : nullptr);
    display.SetNoDefaultDisplay(c.noDefaultDisplay);
    display.SetDefaultTexture(c.withDefault ? green.get() : nullptr);
    scene.Step();
    EXPECT_FALSE(display.HasValidTexture());
    EXPECT_EQ(display.MainTexture(), c.expected);
    Paint();
    // A point 50 units inside the corner: the default textures are square like the element and
    // must reach that far.
    EXPECT_TRUE(ColorNear(At(center + Vector2(450.0f, 450.0f)), c.painted));
  }
}

// The frame replaces the default, fitted into the element and upright; when the player closes the
// default is back.
TEST_F(VideoPlayerDisplayTest, ThePlayersFrameIsShownFittedUntilThePlayerCloses) {
  // The default stays set through the whole test, so it could show through wherever the frame does
  // not hide it.
  display.SetNoDefaultDisplay(false);
  display.SetDefaultTexture(green.get());
  display.SetPlayer(&player);
  ShowTake();
  EXPECT_TRUE(display.HasValidTexture());
  EXPECT_EQ(display.MainTexture(), player.GetTexture(0));
  Paint();
  const Engine::UiMesh& mesh = display.Mesh();
  ASSERT_EQ(mesh.vertices.size(), 4u);
  // The 64 x 48 frame is 4:3, so at a width of 1000 it is 750 high and runs from -375 to 375.
  // Vertex 0 is the lower left corner and vertex 2 the upper right.
  EXPECT_EQ(mesh.vertices[0].position, Engine::Vector3(-500.0f, -375.0f, 0.0f));
  EXPECT_EQ(mesh.vertices[2].position, Engine::Vector3(500.0f, 375.0f, 0.0f));
  EXPECT_EQ(mesh.indices,
            std::vector<std::uint32_t>(std::begin(Display::QuadIndices), std::end(Display::QuadIndices)));
  // The frame has been through a lossy video encoder, so its colours are compared with a wider
  // margin than the plain ones.
  EXPECT_TRUE(ColorNear(At(center + Vector2(0.0f, 300.0f)), Red, 0.1f));
  EXPECT_TRUE(ColorNear(At(center + Vector2(0.0f, -300.0f)), Blue, 0.1f));
  // 450 lies above the frame's edge at 375. Black here means the green default is not drawn behind
  // the frame.
  EXPECT_TRUE(ColorNear(At(center + Vector2(0.0f, 450.0f)), Black));

  player.CloseMedia();
  scene.Step();
  EXPECT_EQ(display.MainTexture(), green.get());
  Paint();
  // The same point is green once the square default fills the whole element again.
  EXPECT_TRUE(ColorNear(At(center + Vector2(0.0f, 450.0f)), Green));
}

// A forced orientation stands in for the video's only when looking for a change: forcing another
// one asks for a new mesh once, and the mesh keeps the video's own orientation.
TEST_F(VideoPlayerDisplayTest, AForcedOrientationOnlyAsksForANewMesh) {
  display.SetPlayer(&player);
  ShowTake();
  // Builds the mesh and clears the dirty flag, so that a flag seen later can only come from the
  // forced orientation.
  Paint();
  // A copy and not a reference, because the next Paint rebuilds the mesh in place.
  const std::vector<Engine::UiVertex> before = display.Mesh().vertices;
  display.IsOrientationForced = true;
  display.ForcedOrientation = VideoOrientation::Portrait;
  scene.Step();
  EXPECT_TRUE(display.VerticesDirty());
  Paint();
  // The forced value has not changed since the last step, so this step must not ask for another
  // mesh.
  scene.Step();
  EXPECT_FALSE(display.VerticesDirty());
  ASSERT_EQ(display.Mesh().vertices.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(display.Mesh().vertices[i].uv, before[i].uv) << i;
}

// Two setters whose names differ only in case store the same rectangle. SetuvRect compares and
// marks the mesh dirty on a change, while SetUVRect stores the value and leaves the mesh as it is,
// so a caller who needs a redraw has to use the first.
TEST_F(VideoPlayerDisplayTest, uvRectAsksForANewMeshOnlyForANewValueAndUVRectNever) {
  // A new element starts out dirty; painting clears that before the setters are tried.
  Paint();
  EXPECT_FALSE(display.VerticesDirty());
  // This is the value the display starts with, so nothing changes and no mesh is asked for.
  display.SetuvRect({0.0f, 0.0f, 1.0f, 1.0f});
  EXPECT_FALSE(display.VerticesDirty());
  display.SetUVRect({0.5f, 0.0f, 0.5f, 1.0f});
  EXPECT_FALSE(display.VerticesDirty());
  EXPECT_EQ(display.uvRect(), Rect(0.5f, 0.0f, 0.5f, 1.0f));
  // Differs from the value SetUVRect stored just before, which is the one this setter compares
  // with.
  display.SetuvRect({0.25f, 0.0f, 0.5f, 1.0f});
  EXPECT_TRUE(display.VerticesDirty());
}

TEST_F(VideoPlayerDisplayTest, NativeSizePinsTheAnchorsAndIsKeptEveryFrameWhenAsked) {
  auto& rect = *element.GetComponent<Engine::RectTransform>();
  // Spread anchors make the size depend on the parent. SetNativeSize moves the upper anchor onto
  // the lower one, so that the size is the picture's own.
  rect.SetAnchorMin({0.2f, 0.3f});
  rect.SetAnchorMax({0.8f, 0.9f});
  const auto wide = Plain(320, 180, Red);
  display.SetNoDefaultDisplay(false);
  display.SetDefaultTexture(wide.get());
  // No player is set, so the pixels of the default texture decide: 320 by 180.
  display.SetNativeSize();
  EXPECT_EQ(rect.AnchorMax(), Vector2(0.2f, 0.3f));
  EXPECT_EQ(rect.Size(), Vector2(320.0f, 180.0f));

  display.SetApplyNativeSize(true);
  // Half the width of the texture is 160 pixels. With native size applied every frame the next
  // step resizes the element, without another call to SetNativeSize.
  display.SetuvRect({0.0f, 0.0f, 0.5f, 1.0f});
  scene.Step();
  EXPECT_EQ(rect.Size(), Vector2(160.0f, 180.0f));
}

// The subscription moves with Player, never doubles for a player handed over before creation, and
// goes with the display.
TEST_F(VideoPlayerDisplayTest, TheEventSubscriptionFollowsThePlayer) {
  // The player may have listeners of its own, so the counts below are compared with this one and
  // not with zero.
  const int before = player.Events().Count();
  display.SetPlayer(&player);
  EXPECT_EQ(player.Events().Count(), before + 1);
  auto& other = scene.Create("Other Player").AddComponent<Platform::MediaPlayer>();
  display.SetPlayer(&other);
  EXPECT_EQ(player.Events().Count(), before);
  // Changes the player that the display reports but leaves the listener where it was: the count on
  // the first player does not rise, and the other one still has its single listener.
  display.SetCurrentMediaPlayer(&player);
  EXPECT_EQ(display.Player(), &player);
  EXPECT_EQ(player.Events().Count(), before);
  EXPECT_EQ(other.Events().Count(), 1);

  Engine::SceneObject& later = MakeElement("Later", canvas, center, {100.0f, 100.0f});
  // Made inactive before the component is added, so that the player is handed over before the
  // display is created. Activating it must then add one listener, not one for the setter and
  // another for the creation.
  later.SetActive(false);
  auto& second = later.AddComponent<Display>();
  second.SetPlayer(&player);
  later.SetActive(true);
  EXPECT_EQ(player.Events().Count(), before + 1);
  // Destroying the object takes the listener away with it, so the player is not left calling a
  // display that is gone.
  scene.Scene().DestroyImmediate(later);
  EXPECT_EQ(player.Events().Count(), before);
}

// The engine renders in gamma, so a plain video needs no internal shader; in linear colour the
// player's gamma frames need the transparent-packed one, which the display makes a material of,
// set up for the media, and drops again when it is no longer needed.
TEST_F(VideoPlayerDisplayTest, TheInternalMaterialFollowsTheEnginesColourSpace) {
  display.SetPlayer(&player);
  ShowTake();
  // Both are null in gamma, which gives the starting point: whatever material appears below comes
  // from the change of colour space alone.
  EXPECT_EQ(display.GetRequiredShader(), nullptr);
  EXPECT_EQ(display.GetMaterial(), nullptr);

  Engine::Graphics::SetActiveColorSpace(Engine::ColorSpace::Linear);
  // The display looks at the colour space as it steps, so the switch has no effect on the material
  // before this.
  scene.Step();
  Engine::Material* internal = display.GetMaterial();
  ASSERT_NE(internal, nullptr);
  EXPECT_EQ(internal->GetShader(), Engine::Shader::Find(Platform::PlayerShaders::TransparentPacked));
  EXPECT_TRUE(internal->HasProperty(Platform::PlayerShaders::AlphaPackingProperty));
  Paint();
  // The colours must come out as they did in gamma, now drawn through the internal material.
  EXPECT_TRUE(ColorNear(At(center + Vector2(0.0f, 300.0f)), Red, 0.1f));
  EXPECT_TRUE(ColorNear(At(center + Vector2(0.0f, -300.0f)), Blue, 0.1f));

  // A handle that does not keep the material alive; it reads as null once the material is
  // destroyed, where the raw pointer would dangle.
  const Engine::Ref<Engine::Material> made(internal);
  Engine::Graphics::SetActiveColorSpace(Engine::ColorSpace::Gamma);
  scene.Step();
  EXPECT_EQ(display.GetMaterial(), nullptr);
  EXPECT_EQ(made.Get(), nullptr) << "the internal material is destroyed, not left behind";
  // A display on its internal material warns about nothing; the warning in the next test is for
  // custom materials only.
  EXPECT_TRUE(scene.Log().Lines(Engine::LogLevel::Warning).empty());
}

// The scene's material is copied on the first frame, so that what is set up for the media stays on
// the copy; a video that needs the internal shader is warned about once, at its first frame.
TEST_F(VideoPlayerDisplayTest, ASceneMaterialIsCopiedAndAVideoNeedingTheInternalShaderWarned) {
  // The colour space decides whether the plain video needs the internal shader: in gamma it does
  // not and no warning comes, in linear it does and exactly one is expected.
  struct Case {
    Engine::ColorSpace space;
    int warnings;
  };
  // Recorded once and opened by both rounds, each with a new display and a new player.
  const std::filesystem::path take = WriteTake(folder.Path(), 64, 48, 3);
  ASSERT_FALSE(take.empty());
  for (const Case c : {Case{Engine::ColorSpace::Gamma, 0}, Case{Engine::ColorSpace::Linear, 1}}) {
    SCOPED_TRACE(c.warnings);
    Engine::Graphics::SetActiveColorSpace(c.space);
    auto& shown = MakeElement("Shown", canvas, center, {100.0f, 100.0f}).AddComponent<Display>();
    auto& source = scene.Create("Source").AddComponent<Platform::MediaPlayer>();
    source.SetWaitForDecoder(true);
    source.SetAudioOutputEnabled(false);
    Engine::Material shared(Engine::Shader::Find("Hidden/Clear"));
    shared.SetColor("_Color", Green);
    shown.SetMaterial(&shared);
    shown.SetPlayer(&source);
    // The copy is made in this step, before any media is open, so it does not depend on a video
    // being there.
    scene.Step();
    Engine::Material* copy = shown.GetMaterial();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &shared);
    EXPECT_EQ(copy->GetShader(), shared.GetShader());
    EXPECT_EQ(copy->GetColor("_Color"), Green);

    // The log runs on over both rounds, so only the warnings added from here on are counted.
    const int before = Warnings("custom material");
    ASSERT_TRUE(source.OpenMedia(take.string(), false));
    scene.Step();
    // A second step with the same video, to show that the warning is not repeated on each frame.
    scene.Step();
    EXPECT_EQ(shown.GetMaterial(), copy) << "the scene's material is never replaced";
    // Setting up for the media adds the stereo property to the copy. The shared material must not
    // get it, because other users of that material would see the change.
    EXPECT_TRUE(copy->HasProperty(Platform::PlayerShaders::StereoPackingProperty));
    EXPECT_FALSE(shared.HasProperty(Platform::PlayerShaders::StereoPackingProperty));
    EXPECT_EQ(Warnings("custom material") - before, c.warnings);
    // The display goes first, while its player and the shared material, which ends with this
    // round, still exist. The next round then starts without either object.
    scene.Scene().DestroyImmediate(shown.Owner());
    scene.Scene().DestroyImmediate(source.Owner());
  }
}

}  // namespace
}  // namespace Vantori::Common::UI
