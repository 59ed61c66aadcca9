/*
 * Writes small pictures of known colours with cairo and libjpeg-turbo, then reads them back
 * through the engine's loader and checks size, format, name, colours and warnings. Files are
 * stored top row first, but the texture's y counts up from the bottom, so the expected positions
 * are flipped. The test scene's log is part of what is checked: a good picture must leave no
 * warning and a refused one exactly one, so tests clear it between cases that count separately.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/TextureResources.h"
#include "tests/support/TestScene.h"

namespace {

using Engine::Color;
using Engine::ImageLoader;
using Engine::LogLevel;
using Engine::TextureFormat;

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class ImageLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name together keep tests apart even when several processes run at
    // once.
    folder = fs::temp_directory_path() / ("solvey-pictures-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  void TearDown() override {
    // The resource root is static and would outlive the fixture, so it is reset before the folder
    // it may point to is deleted.
    Engine::Resources::SetRoot({});
    fs::remove_all(folder);
  }

  // 4 × 2 pixels, top row red then green, bottom row blue then white; with `alpha` the last pixel
  // of the top row is fully transparent.
  fs::path WritePng(const std::string& name, bool alpha) const {
    // With RGB24 cairo writes a PNG without an alpha channel, and that is what lets the loader
    // tell the opaque file from the transparent one.
    cairo_surface_t* surface =
        cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, 4, 2);
    // Cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards;
    // without them it may work from stale contents.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Cairo's pixels are native-endian 0xAARRGGBB words with colour premultiplied by alpha, so a
    // fully transparent pixel has to be zero throughout.
    const std::uint32_t rows[2][4] = {{0xffff0000, 0xffff0000, 0xff00ff00, alpha ? 0x00000000u : 0xff00ff00},
                                      {0xff0000ff, 0xff0000ff, 0xffffffff, 0xffffffff}};
    for (int y = 0; y < 2; ++y) {
      // The stride is in bytes and may exceed the pixels' own width, so rows are found through it
      // before the cast.
      auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
      for (int x = 0; x < 4; ++x) row[x] = rows[y][x];
    }
    cairo_surface_mark_dirty(surface);
    const fs::path path = folder / name;
    EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
    return path;
  }

  // 16 × 16 pixels in four flat 8 × 8 blocks: red and green on top, blue and grey below.
  fs::path WriteJpeg(const std::string& name) const {
    std::vector<unsigned char> rgb(16 * 16 * 3);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // Numbers the blocks row by row: x = 12, y = 3 gives 0 * 2 + 1 = 1, green. Edges at
        // multiples of 8 match JPEG's own blocks, so each one is a single flat colour.
        const int block = (y / 8) * 2 + x / 8;
        const unsigned char colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {128, 128, 128}};
        for (int c = 0; c < 3; ++c) rgb[(y * 16 + x) * 3 + c] = colours[block][c];
      }
    }
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // 4:4:4 sampling keeps colour at full resolution, so neighbouring blocks don't bleed into each
    // other; with quality 95 the loss stays small. The null buffer makes the library allocate one,
    // which is why tjFree releases it.
    EXPECT_EQ(tjCompress2(handle, rgb.data(), 16, 16 * 3, 16, TJPF_RGB, &jpeg, &size, TJSAMP_444, 95, 0), 0);
    const fs::path path = folder / name;
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg), static_cast<std::streamsize>(size));
    tjFree(jpeg);
    tjDestroy(handle);
    return path;
  }

  // `width` × `height` pixels, the left half red and the right half blue, as a JPEG or a PNG.
  fs::path WriteHalves(const std::string& name, int width, int height) const {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    // Sets only byte 0 (red) or byte 2 (blue) of each pixel; the rest stay zero from the vector's
    // construction.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) rgb[(y * width + x) * 3 + (x < width / 2 ? 0 : 2)] = 255;
    const fs::path path = folder / name;
    // The name's extension picks the encoder, and anything but .png becomes a JPEG.
    if (path.extension() == ".png") {
      cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
      cairo_surface_flush(surface);
      for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                     y * cairo_image_surface_get_stride(surface));
        for (int x = 0; x < width; ++x) row[x] = x < width / 2 ? 0xffff0000 : 0xff0000ff;
      }
      cairo_surface_mark_dirty(surface);
      EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
      cairo_surface_destroy(surface);
      return path;
    }
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    EXPECT_EQ(
        tjCompress2(handle, rgb.data(), width, width * 3, height, TJPF_RGB, &jpeg, &size, TJSAMP_444, 95, 0),
        0);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg), static_cast<std::streamsize>(size));
    tjFree(jpeg);
    tjDestroy(handle);
    return path;
  }

  // Copies the first half of a file's bytes under a new name, leaving the source whole. The
  // beginning survives, so the copy still looks like its format and breaks off only later.
  fs::path Truncated(const fs::path& whole, const std::string& name) const {
    std::ifstream in(whole, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    return path;
  }

  // Compares each channel separately, alpha included, so an opaque expectation also checks that
  // the alpha is 1.
  static bool Near(Color a, Color b, float tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
  }

  // Its log collects the warnings that the tests count.
  Testing::TestScene scene;
  fs::path folder;
};

TEST_F(ImageLoaderTest, PngKeepsItsPixelsAndTellsOpaqueFromTransparent) {
  struct Case {
    bool alpha;
    TextureFormat format;
  };
  // The transparent file must load with four channels and the opaque one with three, so the format
  // follows the file's content and not just its type.
  for (const Case c : {Case{true, TextureFormat::RGBA32}, Case{false, TextureFormat::RGB24}}) {
    const auto texture = ImageLoader::Load(WritePng(c.alpha ? "clear.png" : "solid.png", c.alpha));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Name(), c.alpha ? "clear" : "solid");
    EXPECT_EQ(texture->Format(), c.format);
    ASSERT_EQ(texture->Width(), 4);
    ASSERT_EQ(texture->Height(), 2);
    // y = 1 is the file's first row, since the picture is two pixels high and y grows upwards.
    EXPECT_EQ(texture->GetPixel(0, 1), Color(1, 0, 0, 1)) << "top left";
    EXPECT_EQ(texture->GetPixel(2, 1), Color(0, 1, 0, 1));
    EXPECT_EQ(texture->GetPixel(0, 0), Color(0, 0, 1, 1)) << "bottom left";
    EXPECT_EQ(texture->GetPixel(3, 0), Color(1, 1, 1, 1));
    // Only alpha is compared, because a fully transparent pixel has no meaningful colour.
    EXPECT_EQ(texture->GetPixel(3, 1).a, c.alpha ? 0.0f : 1.0f);
  }
  // The log isn't cleared in the loop, so this covers both loads.
  EXPECT_TRUE(scene.Log().Lines(LogLevel::Warning).empty());
}

TEST_F(ImageLoaderTest, JpegDecodesToAnOpaqueThreeByteTexture) {
  const auto texture = ImageLoader::Load(WriteJpeg("blocks.jpg"));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Name(), "blocks");
  EXPECT_EQ(texture->Format(), TextureFormat::RGB24);
  ASSERT_EQ(texture->Width(), 16);
  ASSERT_EQ(texture->Height(), 16);
  // JPEG doesn't return exact colours, so each channel may be off by 10 of 255 steps. The sampled
  // pixels, at 3 and 12, lie well inside their blocks, and 128 / 255 = 0.502 passes as 0.5.
  const float lossy = 10.0f / 255.0f;
  EXPECT_TRUE(Near(texture->GetPixel(3, 12), {1, 0, 0, 1}, lossy)) << "top left block";
  EXPECT_TRUE(Near(texture->GetPixel(12, 12), {0, 1, 0, 1}, lossy));
  EXPECT_TRUE(Near(texture->GetPixel(3, 3), {0, 0, 1, 1}, lossy)) << "bottom left block";
  EXPECT_TRUE(Near(texture->GetPixel(12, 3), {0.5f, 0.5f, 0.5f, 1}, lossy));
}

TEST_F(ImageLoaderTest, BrokenFilesAreRefusedWithOneWarningNamingThem) {
  const fs::path png = WritePng("whole.png", true);
  const fs::path jpeg = WriteJpeg("whole.jpg");
  const fs::path text = folder / "notes.png";
  std::ofstream(text) << "not a picture at all";
  const fs::path header = folder / "header.png";
  // Just the eight-byte PNG signature: the file is recognisable as a PNG but has nothing to
  // decode.
  std::ofstream(header, std::ios::binary).write("\x89PNG\r\n\x1a\n", 8);
  // Together these cover a cut PNG, a cut JPEG, text under a picture's extension, a bare signature
  // and a file that doesn't exist.
  const fs::path paths[] = {Truncated(png, "half.png"), Truncated(jpeg, "half.jpg"), text, header,
                            folder / "missing.jpg"};
  for (const fs::path& path : paths) {
    // Clearing the log for each file makes the count of one below apply to that file alone.
    scene.Log().Clear();
    EXPECT_EQ(ImageLoader::Load(path), nullptr) << path;
    const auto warnings = scene.Log().Lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << path;
    EXPECT_NE(warnings[0].find(path.string()), std::string::npos) << warnings[0];
  }
}

// Reading off the main thread for thumbnails and bounded full sizes: the picture is averaged down to
// fit the box turned like itself (never up), keeps its colours where they are, and one of more pixels
// than allowed is refused with one warning before it is decoded.
TEST_F(ImageLoaderTest, ReadFitsTheBoxTurnedLikeThePictureAndRefusesTooManyPixels) {
  struct Case {
    std::string file;
    int width, height;
    Engine::ReadLimits limits;
    int wantWidth, wantHeight;
  };
  // The limits are the most pixels allowed, then the box; zeros switch either off. wide_short
  // takes the smaller of 100/400 and 30/200, 0.15, giving 60 × 30. For tall.jpg the 100 × 40 box
  // is turned to 40 × 100, so the scale is 0.2 and the result 40 × 80. whole.jpg has exactly the
  // 80000 pixels allowed and still passes.
  const Case cases[] = {
      {"wide.jpg", 400, 200, {0, 100, 100}, 100, 50},     {"wide.png", 400, 200, {0, 100, 100}, 100, 50},
      {"wide_short.jpg", 400, 200, {0, 100, 30}, 60, 30}, {"tall.jpg", 200, 400, {0, 100, 40}, 40, 80},
      {"small.png", 400, 200, {0, 1000, 1000}, 400, 200}, {"whole.jpg", 400, 200, {80000, 0, 0}, 400, 200},
  };
  for (const Case& c : cases) {
    scene.Log().Clear();
    const auto picture = ImageLoader::Read(WriteHalves(c.file, c.width, c.height), c.limits);
    ASSERT_TRUE(picture) << c.file;
    EXPECT_EQ(picture->name, fs::path(c.file).stem().string());
    ASSERT_EQ(picture->width, c.wantWidth) << c.file;
    ASSERT_EQ(picture->height, c.wantHeight) << c.file;
    EXPECT_EQ(picture->format, TextureFormat::RGB24) << c.file;
    // The decoded picture is turned into a texture here only so that its colours can be read with
    // GetPixel.
    const Engine::Texture2D texture{Engine::DecodedPicture(*picture)};
    const float lossy = 12.0f / 255.0f;
    // Samples near the outer edges stay clear of the middle, where averaging may mix red and blue.
    EXPECT_TRUE(Near(texture.GetPixel(1, c.wantHeight / 2), {1, 0, 0, 1}, lossy)) << c.file;
    EXPECT_TRUE(Near(texture.GetPixel(c.wantWidth - 2, c.wantHeight / 2), {0, 0, 1, 1}, lossy)) << c.file;
    EXPECT_TRUE(scene.Log().Lines(LogLevel::Warning).empty()) << c.file;
  }
  // One pixel fewer than the 400 * 200 = 80000 in the file, so the limit is tested right at its
  // edge. The warning gives it in millions: 79999 / 1000000 = 0.079999.
  for (const std::string file : {"many.jpg", "many.png"}) {
    scene.Log().Clear();
    EXPECT_FALSE(ImageLoader::Read(WriteHalves(file, 400, 200), {79999, 0, 0}));
    const auto warnings = scene.Log().Lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << file;
    EXPECT_NE(warnings[0].find(file + ": 400 x 200 pixels is more than 0.079999 megapixels"),
              std::string::npos)
        << warnings[0];
  }
}

TEST_F(ImageLoaderTest, LoadAllReadsTheFolderInNameOrderAndSkipsWhatIsNoPicture) {
  fs::create_directories(folder / "Backgrounds");
  // The helpers write straight into the test's folder, so each picture is moved into the subfolder
  // that LoadAll will read.
  fs::rename(WritePng("b_landscape.png", false), folder / "Backgrounds" / "b_landscape.png");
  // The upper-case extension must be accepted too. This file is made after b_landscape yet
  // expected before it, so creation order can't pass for name order.
  fs::rename(WriteJpeg("a_portrait.JPG"), folder / "Backgrounds" / "a_portrait.JPG");
  fs::rename(Truncated(folder / "Backgrounds" / "b_landscape.png", "c_broken.png"),
             folder / "Backgrounds" / "c_broken.png");
  // A file that isn't a picture by its extension is passed over silently; only the broken PNG may
  // add a warning.
  std::ofstream(folder / "Backgrounds" / "readme.txt") << "pictures for the effect";
  // Names given to LoadAll are resolved against this root, so it has to be set before the call.
  Engine::Resources::SetRoot(folder);

  const auto textures = Engine::TextureResources::LoadAll("Backgrounds/");
  ASSERT_EQ(textures.size(), 2u);
  EXPECT_EQ(textures[0]->Name(), "a_portrait");
  EXPECT_EQ(textures[1]->Name(), "b_landscape");
  const auto warnings = scene.Log().Lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("c_broken.png"), std::string::npos);

  // A folder that doesn't exist gives an empty list.
  EXPECT_TRUE(Engine::TextureResources::LoadAll("Empty/").empty());
}

}  // namespace
