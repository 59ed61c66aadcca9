/*
 * Checks the pixel surface that frames are painted on: its row layout, the conversion from
 * premultiplied to straight colour, resizing and PNG output. The plain tests work on small
 * surfaces of their own. The PNG tests use the fixture's frame and write into a temporary
 * directory that is created before each test and removed after it.
 */
#include <cairo.h>

#include <cstring>
#include <filesystem>

#include "engine/ui/Image.h"
#include "tests/engine/ui/PaintFixture.h"

namespace {

using Engine::Color;
using Testing::ColorNear;

// Stores a whole premultiplied ARGB32 word in native byte order, as Cairo does. Nothing checks x
// and y, so they must lie inside the surface.
void PutPixel(Engine::PaintSurface& surface, int x, int y, std::uint32_t argb) {
  std::memcpy(surface.Data() + y * surface.Stride() + x * 4, &argb, sizeof argb);
}

TEST(PaintSurfaceTest, PixelsReadBackWithStraightAlpha) {
  Engine::PaintSurface surface(3, 2);
  EXPECT_EQ(surface.Stride(), cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, 3));
  struct Case {
    std::uint32_t premultiplied;  // 0xAARRGGBB
    Color expected;
  };
  // Reading back divides by alpha: 0x80400080 has alpha 128, so red 64 becomes 0.5 and blue 128
  // becomes 1. Alpha zero cannot be divided by and yields Clear.
  const Case cases[] = {
      {0xff336699, {0.2f, 0.4f, 0.6f, 1.0f}},
      {0x80400080, {0.5f, 0.0f, 1.0f, 128 / 255.0f}},
      {0x00000000, Color::Clear},
  };
  for (const Case& c : cases) {
    PutPixel(surface, 2, 1, c.premultiplied);
    EXPECT_TRUE(ColorNear(surface.PixelAt(2, 1), c.expected, 1.0f / 255.0f)) << std::hex << c.premultiplied;
  }
  EXPECT_EQ(surface.PixelAt(3, 0), Color::Clear);
  EXPECT_EQ(surface.PixelAt(0, -1), Color::Clear);
}

TEST(PaintSurfaceTest, ResizeKeepsTheStrideRuleAndEmptySizesWork) {
  Engine::PaintSurface surface(4, 4);
  surface.Resize(5, 7);
  EXPECT_EQ(surface.Width(), 5);
  EXPECT_EQ(surface.Height(), 7);
  EXPECT_EQ(surface.Stride(), cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, 5));
  // A negative width counts as zero, which leaves no pixels, so even (0, 0) lies outside and reads
  // as Clear.
  surface.Resize(-2, 3);
  EXPECT_EQ(surface.Width(), 0);
  EXPECT_EQ(surface.PixelAt(0, 0), Color::Clear);
}

class PaintSurfacePngTest : public Testing::PaintFixture {
 protected:
  void SetUp() override {
    directory = std::filesystem::temp_directory_path() /
                ("solvey-png-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(directory);
  }
  void TearDown() override { std::filesystem::remove_all(directory); }

  std::filesystem::path directory;
};

TEST_F(PaintSurfacePngTest, WrittenPictureReadsBackPixelForPixel) {
  Engine::SceneObject& canvas = MakeCanvas();
  auto& disc = MakeElement("Disc", canvas, {540, 960}, {800, 800}).AddComponent<Engine::Image>();
  disc.SetColor({0.9f, 0.3f, 0.1f, 0.7f});
  // A radius of half the size makes a circle, so the picture has curved, antialiased edges to
  // preserve as well as flat areas.
  disc.SetCornerRadius(400);
  Paint();
  const auto path = directory / "frame.png";
  ASSERT_TRUE(frame.WritePng(path));

  cairo_surface_t* read = cairo_image_surface_create_from_png(path.string().c_str());
  ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(read), frame.Width());
  ASSERT_EQ(cairo_image_surface_get_height(read), frame.Height());
  const unsigned char* data = cairo_image_surface_get_data(read);
  const int stride = cairo_image_surface_get_stride(read);
  // Counts differing rows, not pixels. Each buffer is stepped by its own stride and only width * 4
  // bytes are compared, so row padding plays no part.
  int different = 0;
  for (int y = 0; y < frame.Height(); ++y) {
    // The frame is opaque, so the file holds it exactly.
    different += std::memcmp(data + y * stride, frame.Data() + y * frame.Stride(), frame.Width() * 4) != 0;
  }
  cairo_surface_destroy(read);
  EXPECT_EQ(different, 0);
}

TEST_F(PaintSurfacePngTest, UnwritablePathWarnsAndFails) {
  // The directory "missing" is never created, so the file cannot be opened for writing.
  const auto path = directory / "missing" / "frame.png";
  EXPECT_FALSE(frame.WritePng(path));
  const auto warnings = scene.Log().Lines(Engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(path.string()), std::string::npos);
}

}  // namespace
