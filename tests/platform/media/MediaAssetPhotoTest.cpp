/*
 * Turns textures into JPEG and PNG files in the media cache and decodes them again to compare the
 * pixels; also checks how the cache is trimmed and located, and which existing files are accepted
 * as assets. The texture has four quadrants of different colours, so a flipped, mirrored or
 * channel-swapped picture fails. The base fixture puts the cache into the temporary folder, and
 * tests that choose another one rely on its TearDown to reset the setting. Requests that cannot be
 * met must fault with a message that names the cause.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <set>

#include "platform/media/MediaAsset.h"
#include "tests/platform/media/DecodedImage.h"
#include "tests/platform/media/MediaTestFolder.h"

namespace {

namespace fs = std::filesystem;
using Engine::Color;
using Engine::Texture2D;
using Engine::TextureFormat;
using Platform::ImageFormat;
using Platform::MediaAsset;

// Counted in the 16-pixel units of a JPEG with halved chroma, the picture is 2.5 by 1.5. Both
// sides are even, so the quadrants are equal areas of 20 by 12.
constexpr int kWidth = 40;  // not a whole number of JPEG blocks either way
constexpr int kHeight = 24;

// `top` and `left` are meant as the viewer sees the picture. Red, green, blue and white corners
// make sure that swapping two sides or two channels changes at least one of them.
struct Quadrant {
  bool top;
  bool left;
  std::uint8_t r, g, b;
};
// The texture counts y from the bottom row, a picture file from the top row.
constexpr Quadrant kQuadrants[] = {{true, true, 255, 0, 0},
                                   {true, false, 0, 255, 0},
                                   {false, true, 0, 0, 255},
                                   {false, false, 255, 255, 255}};

std::unique_ptr<Texture2D> Pattern(TextureFormat format) {
  auto texture = std::make_unique<Texture2D>(kWidth, kHeight, format);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Texture rows 12 to 23 are the upper half here; in the decoded picture the same half is
      // rows 0 to 11.
      const bool top = y >= kHeight / 2;
      const bool left = x < kWidth / 2;
      for (const Quadrant& q : kQuadrants) {
        if (q.top != top || q.left != left) continue;
        // Half alpha in one corner shows whether a PNG keeps it.
        texture->SetPixel(x, y, Color(q.r / 255.0f, q.g / 255.0f, q.b / 255.0f, !top && !left ? 0.5f : 1.0f));
      }
    }
  }
  texture->Apply();
  return texture;
}

// Every pixel away from the quadrants' edges, where JPEG blurs the colour, is near its quadrant's colour.
void ExpectUprightQuadrants(const Testing::DecodedImage& image, int tolerance) {
  // A picture of the wrong size ends the check here, before At() is asked for pixels it may not
  // have. The ASSERT leaves this helper only, not the calling test.
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  // Of each 20 by 12 quadrant this leaves 12 by 4 pixels: for the top left one, x from 4 to 15 and
  // y from 4 to 7.
  constexpr int kMargin = 4;
  for (const Quadrant& q : kQuadrants) {
    const int x0 = q.left ? 0 : kWidth / 2;
    const int y0 = q.top ? 0 : kHeight / 2;
    for (int y = y0 + kMargin; y < y0 + kHeight / 2 - kMargin; ++y) {
      for (int x = x0 + kMargin; x < x0 + kWidth / 2 - kMargin; ++x) {
        const std::uint8_t* p = image.At(x, y);
        EXPECT_LE(std::abs(p[0] - q.r), tolerance) << x << "," << y;
        EXPECT_LE(std::abs(p[1] - q.g), tolerance) << x << "," << y;
        EXPECT_LE(std::abs(p[2] - q.b), tolerance) << x << "," << y;
      }
    }
  }
}

// "Solvey_yyyyMMdd_HHmmss_mmm" and the extension.
bool IsPhotoName(const std::string& name, const std::string& extension) {
  // Each 'd' stands for one digit and all else must match as written. This works because neither
  // "Solvey" nor the extensions passed in contain a 'd'.
  const std::string shape = "Solvey_dddddddd_dddddd_ddd" + extension;
  if (name.size() != shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    // isdigit is undefined for negative values, which a plain char can have, hence the cast.
    if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(name[i])) : name[i] != shape[i])
      return false;
  }
  return true;
}

class MediaAssetPhotoTest : public Testing::MediaTestFolder {
 protected:
  // A faulted operation has no value to read, so it is reported here and gives an empty path, on
  // which the caller's own checks then fail.
  fs::path Photo(const Texture2D& texture, ImageFormat format) {
    const auto& op = Await(MediaAsset::FromTexture(texture, format));
    EXPECT_TRUE(op.Succeeded()) << FaultOf(op);
    return op.Succeeded() ? op.Value()->Path() : fs::path();
  }
};

TEST_F(MediaAssetPhotoTest, PhotoIsWrittenUprightIntoTheCacheAndDecodesToTheTexture) {
  // Bytes without alpha, bytes with alpha and float channels all have to end up as the same
  // picture.
  for (const TextureFormat format : {TextureFormat::RGB24, TextureFormat::RGBA32, TextureFormat::RGBAFloat}) {
    SCOPED_TRACE(static_cast<int>(format));
    const std::unique_ptr<Texture2D> texture = Pattern(format);

    const fs::path jpeg = Photo(*texture, ImageFormat::Jpeg);
    EXPECT_EQ(jpeg.parent_path(), folder_ / "cache");
    EXPECT_TRUE(IsPhotoName(jpeg.filename().string(), ".jpg")) << jpeg;
    const std::optional<Testing::DecodedImage> fromJpeg = Testing::DecodedImage::Jpeg(jpeg);
    ASSERT_TRUE(fromJpeg) << jpeg;
    // JPEG is lossy, so a channel may be off by up to 12; the PNG below has to match exactly.
    ExpectUprightQuadrants(*fromJpeg, 12);

    const fs::path png = Photo(*texture, ImageFormat::Png);
    EXPECT_TRUE(IsPhotoName(png.filename().string(), ".png")) << png;
    const std::optional<Testing::DecodedImage> fromPng = Testing::DecodedImage::Png(png);
    ASSERT_TRUE(fromPng) << png;
    ExpectUprightQuadrants(*fromPng, 0);
    // Lossless, alpha included: the very bytes of the texture, top row first.
    const std::span<const std::uint8_t> rgba = texture->Rgba();
    const bool rgb = format == TextureFormat::RGB24;
    std::vector<std::uint8_t> expected(rgba.begin(), rgba.end());
    // RGB24 has no alpha to keep, so bytes 3, 7, 11 and so on are expected to be opaque, even in
    // the corner drawn with 0.5.
    if (rgb) {
      for (std::size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
    }
    EXPECT_EQ(fromPng->rgba, expected);
  }
  EXPECT_TRUE(log_->Lines(Engine::LogLevel::Warning).empty());
}

TEST_F(MediaAssetPhotoTest, PixelsAreTakenAtTheCallAndEveryPhotoGetsItsOwnFile) {
  std::unique_ptr<Texture2D> texture = Pattern(TextureFormat::RGB24);
  std::vector<Engine::AsyncOp<std::shared_ptr<MediaAsset>>> ops;
  // Started back to back, these may fall into the same millisecond, so the time in the name is not
  // enough to keep the files apart.
  for (int i = 0; i < 4; ++i) ops.push_back(MediaAsset::FromTexture(*texture));
  // Changed and then gone before any worker has had a chance to look at it.
  texture->Fill(Color::Black);
  texture.reset();

  std::set<fs::path> files;
  for (const auto& op : ops) {
    Await(op);
    ASSERT_TRUE(op.Succeeded()) << FaultOf(op);
    files.insert(op.Value()->Path());
    const std::optional<Testing::DecodedImage> image = Testing::DecodedImage::Jpeg(op.Value()->Path());
    ASSERT_TRUE(image);
    ExpectUprightQuadrants(*image, 12);
  }
  // The set drops equal paths, so two photos written to one file would make it smaller than `ops`.
  EXPECT_EQ(files.size(), ops.size());
  // Counting the folder itself also shows that no temporary file stays beside the four photos.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "cache"), fs::directory_iterator()), 4);
}

// Every save or share of a photo writes one: the cache keeps the newest ten of its own photos and
// nothing else of what is there.
TEST_F(MediaAssetPhotoTest, PhotosBeyondTheNewestTenGoOnceANewOneIsWritten) {
  const fs::path cache = folder_ / "cache";
  // The age lies in the modification time alone; the name does not tell it, and the contents need
  // not be a picture.
  const auto writeAged = [&](const std::string& name, std::chrono::minutes age) {
    WriteFile(cache / name, "earlier");
    fs::last_write_time(cache / name, fs::file_time_type::clock::now() - age);
  };
  std::set<std::string> expected;
  // With ten kept, this writes photos that are 1 to 11 minutes old. The new photo takes one of the
  // ten places, so 1 to 9 stay and both 10 and 11 have to go.
  for (int i = 1; i <= static_cast<int>(MediaAsset::CachedPhotosKept) + 1; ++i) {
    // Odd numbers are JPEG and even ones PNG, so both kinds have to count towards the same limit.
    const std::string name = "Solvey_earlier_" + std::to_string(i) + (i % 2 ? ".jpg" : ".png");
    writeAged(name, std::chrono::minutes(i));
    if (i < static_cast<int>(MediaAsset::CachedPhotosKept)) expected.insert(name);
  }
  // Far older than the photos, yet they stay: the first has only the prefix of a cached photo, the
  // second only the extension, the third neither.
  for (const char* other : {"Solvey_clip.mp4", "Other_photo.jpg", "notes.txt"}) {
    writeAged(other, std::chrono::hours(48));
    expected.insert(other);
  }

  const std::unique_ptr<Texture2D> texture = Pattern(TextureFormat::RGB24);
  const fs::path photo = Photo(*texture, ImageFormat::Jpeg);
  expected.insert(photo.filename().string());
  std::set<std::string> left;
  // Listed as soon as the photo's operation is done, so the trimming must be finished by then.
  for (const auto& entry : fs::directory_iterator(cache)) left.insert(entry.path().filename().string());
  EXPECT_EQ(left, expected);
}

TEST_F(MediaAssetPhotoTest, PhotoThatCannotBeMadeFaults) {
  const Texture2D empty(0, 0, TextureFormat::RGB24);
  const auto& none = Await(MediaAsset::FromTexture(empty));
  EXPECT_FALSE(none.Succeeded());
  EXPECT_NE(FaultOf(none).find("0 x 0"), std::string::npos) << FaultOf(none);

  // A file where the cache folder should be.
  WriteFile(folder_ / "blocked", "not a folder");
  // The parent is a regular file, so no folder can be made below it, not even by root.
  MediaAsset::SetCacheDirectory(folder_ / "blocked" / "media");
  const std::unique_ptr<Texture2D> texture = Pattern(TextureFormat::RGB24);
  const auto& blocked = Await(MediaAsset::FromTexture(*texture));
  EXPECT_FALSE(blocked.Succeeded());
  EXPECT_NE(FaultOf(blocked).find((folder_ / "blocked" / "media").string()), std::string::npos)
      << FaultOf(blocked);
}

TEST_F(MediaAssetPhotoTest, CacheFollowsTheXdgRules) {
  struct Case {
    const char* xdgCache;
    fs::path expected;
  };
  // Only an absolute XDG_CACHE_HOME counts; otherwise the cache is under .cache in HOME, which the
  // fixture has pointed at Home().
  const Case cases[] = {
      {"/xdg/cache", "/xdg/cache/solvey/media"},
      {nullptr, Home() / ".cache/solvey/media"},
      {"", Home() / ".cache/solvey/media"},
      {"relative/cache", Home() / ".cache/solvey/media"},
  };
  // An empty path drops the folder chosen by the fixture, so that the environment decides.
  MediaAsset::SetCacheDirectory({});
  for (const Case& c : cases) {
    if (c.xdgCache) {
      ::setenv("XDG_CACHE_HOME", c.xdgCache, 1);
    } else {
      ::unsetenv("XDG_CACHE_HOME");
    }
    // The variable changes from case to case with no reset between, so it has to be read anew at
    // each call.
    EXPECT_EQ(MediaAsset::CacheDirectory(), c.expected) << (c.xdgCache ? c.xdgCache : "(unset)");
  }
  MediaAsset::SetCacheDirectory("/elsewhere");
  // A folder set explicitly is used as given, without solvey/media added to it.
  EXPECT_EQ(MediaAsset::CacheDirectory(), fs::path("/elsewhere"));
}

TEST_F(MediaAssetPhotoTest, FileAssetNeedsAReadableFile) {
  WriteFile(folder_ / "clip.mp4", "video");
  const auto& found = Await(MediaAsset::FromFile(folder_ / "clip.mp4"));
  ASSERT_TRUE(found.Succeeded()) << FaultOf(found);
  EXPECT_EQ(found.Value()->Path(), folder_ / "clip.mp4");
  EXPECT_EQ(found.Value()->ToString(), (folder_ / "clip.mp4").string());

  // A folder with the name of a video: that the path exists is not enough.
  fs::create_directories(folder_ / "folder.mp4");
  WriteFile(folder_ / "locked.mp4", "video");
  // The file can still be seen but not opened. TearDown can delete it all the same, as that takes
  // rights on the folder, not on the file.
  fs::permissions(folder_ / "locked.mp4", fs::perms::none);
  std::vector<fs::path> refused = {"", folder_ / "missing.mp4", folder_ / "folder.mp4"};
  // Permissions do not hold back root.
  if (::geteuid() != 0) refused.push_back(folder_ / "locked.mp4");
  for (const fs::path& path : refused) {
    const auto& op = Await(MediaAsset::FromFile(path));
    EXPECT_FALSE(op.Succeeded()) << path;
    EXPECT_TRUE(FaultOf(op).starts_with("[MediaAsset] Cannot open")) << FaultOf(op);
  }
}

}  // namespace
