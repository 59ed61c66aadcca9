#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/camera/synthetic/SyntheticScene.h"

namespace Platform {
namespace {

constexpr int kWidth = 192;
constexpr int kHeight = 108;

SyntheticShot ShotAt(double seconds, std::int64_t frameIndex = 7) {
  SyntheticShot shot;
  shot.frameIndex = frameIndex;
  shot.sceneSeconds = seconds;
  shot.exposureGain = 0.5f;
  shot.iso = 100.0f;
  return shot;
}

CameraFrame Render(SyntheticScene& scene, const SyntheticShot& shot) {
  CameraFrame frame;
  scene.Render(shot, frame);
  return frame;
}

int Covered(const std::vector<std::uint8_t>& mask, int atLeast = 1) {
  int n = 0;
  for (std::uint8_t m : mask) n += m >= atLeast ? 1 : 0;
  return n;
}

TEST(SyntheticSceneTest, FramesAreAFunctionOfSeedAndShot) {
  SyntheticScene scene(kWidth, kHeight, 5);
  SyntheticScene same(kWidth, kHeight, 5);
  SyntheticScene other(kWidth, kHeight, 6);
  const CameraFrame a = Render(scene, ShotAt(10.0));
  EXPECT_EQ(Render(scene, ShotAt(10.0)).rgba, a.rgba) << "rendering again changed the picture";
  EXPECT_EQ(Render(same, ShotAt(10.0)).rgba, a.rgba);
  EXPECT_EQ(Render(same, ShotAt(10.0)).clothMask, a.clothMask);
  EXPECT_NE(Render(other, ShotAt(10.0)).rgba, a.rgba);
  EXPECT_NE(Render(scene, ShotAt(10.0, 8)).rgba, a.rgba) << "the noise must change from frame to frame";
}

TEST(SyntheticSceneTest, NoiseGrowsWithIso) {
  SyntheticScene scene(kWidth, kHeight, 1);
  // Two frames of the empty room differ only by their noise; the same brightness at a higher ISO.
  const auto spread = [&](float iso) {
    SyntheticShot first = ShotAt(1.0, 1);
    SyntheticShot second = ShotAt(1.0, 2);
    first.iso = second.iso = iso;
    const CameraFrame a = Render(scene, first);
    const CameraFrame b = Render(scene, second);
    double sum = 0.0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(a.rgba[i] - b.rgba[i]);
    return sum / static_cast<double>(a.rgba.size());
  };
  const double low = spread(50.0f);
  const double mid = spread(800.0f);
  const double high = spread(3200.0f);
  EXPECT_LT(low, mid);
  EXPECT_LT(mid, high);
  EXPECT_GT(high, 4.0 * low);
}

struct MaskCase {
  const char* name;
  double seconds;
  bool person;
};

const MaskCase kMaskCases[] = {
    {"empty room at the start", 1.0, false},
    {"walking in", 5.5, true},
    {"standing with the cloth", 10.0, true},
    {"walking out", 18.0, true},
    {"empty room at the end", 21.0, false},
    {"standing again in the next loop", SyntheticScene::kLoopSeconds + 10.0, true},
};

bool Green(const std::uint8_t* p) {
  return p[1] > p[0] + 20 && p[1] > p[2] + 20;
}

TEST(SyntheticSceneTest, MasksCoverTheClothAndThePersonWhereThePictureShowsThem) {
  SyntheticScene scene(kWidth, kHeight, 3);
  // The same frame index, so the noise is the same and only the person makes a difference.
  const CameraFrame empty = Render(scene, ShotAt(1.0));
  for (const MaskCase& c : kMaskCases) {
    SCOPED_TRACE(c.name);
    const CameraFrame frame = Render(scene, ShotAt(c.seconds));
    ASSERT_EQ(frame.clothMask.size(), static_cast<std::size_t>(kWidth * kHeight));
    ASSERT_EQ(frame.personMask.size(), frame.clothMask.size());
    if (!c.person) {
      EXPECT_EQ(Covered(frame.clothMask), 0);
      EXPECT_EQ(Covered(frame.personMask), 0);
      EXPECT_EQ(frame.rgba, empty.rgba);
      continue;
    }
    EXPECT_GT(Covered(frame.clothMask, 255), 100);
    EXPECT_GT(Covered(frame.personMask, 255), 100);
    int clothGreen = 0, cloth = 0, personGreen = 0, person = 0, backgroundOff = 0;
    for (std::size_t i = 0; i < frame.clothMask.size(); ++i) {
      const std::uint8_t* p = &frame.rgba[i * 4];
      const std::uint8_t* e = &empty.rgba[i * 4];
      EXPECT_LE(frame.clothMask[i] + frame.personMask[i], 256) << "the visible parts overlap";
      if (frame.clothMask[i] == 255) {
        ++cloth;
        clothGreen += Green(p) ? 1 : 0;
      } else if (frame.personMask[i] == 255) {
        ++person;
        personGreen += Green(p) ? 1 : 0;
      } else if (frame.clothMask[i] == 0 && frame.personMask[i] == 0) {
        for (int ch = 0; ch < 3; ++ch) backgroundOff += std::abs(p[ch] - e[ch]) > 2 ? 1 : 0;
      }
    }
    EXPECT_GE(clothGreen, cloth * 98 / 100);
    EXPECT_EQ(personGreen, 0);
    EXPECT_EQ(backgroundOff, 0) << "pixels outside both masks must show the empty room";
  }
}

TEST(SyntheticSceneTest, TheFrontCameraSeesTheRoomMirrored) {
  SyntheticScene scene(kWidth, kHeight, 3);
  SyntheticShot shot = ShotAt(5.5);
  const CameraFrame straight = Render(scene, shot);
  shot.mirrored = true;
  const CameraFrame mirrored = Render(scene, shot);
  int mismatches = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::size_t a = static_cast<std::size_t>(y * kWidth + x);
      const std::size_t b = static_cast<std::size_t>(y * kWidth + kWidth - 1 - x);
      mismatches += straight.clothMask[a] != mirrored.clothMask[b] ? 1 : 0;
      mismatches += straight.personMask[a] != mirrored.personMask[b] ? 1 : 0;
      mismatches += straight.rgba[a * 4 + 1] != mirrored.rgba[b * 4 + 1] ? 1 : 0;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(SyntheticSceneTest, ExposureGainAndTorchBrightenThePicture) {
  SyntheticScene scene(kWidth, kHeight, 2);
  const auto mean = [&](const SyntheticShot& shot) {
    const CameraFrame frame = Render(scene, shot);
    double sum = 0.0;
    for (std::size_t i = 0; i < frame.rgba.size(); i += 4) sum += frame.rgba[i + 1];
    return sum / (static_cast<double>(frame.rgba.size()) / 4.0);
  };
  double previous = -1.0;
  for (float gain : {0.01f, 0.05f, 0.2f, 0.5f, 1.0f}) {
    SyntheticShot shot = ShotAt(1.0);
    shot.exposureGain = gain;
    const double value = mean(shot);
    EXPECT_GT(value, previous) << "gain " << gain;
    previous = value;
  }
  SyntheticShot lit = ShotAt(1.0);
  lit.torch = 1.0f;
  EXPECT_GT(mean(lit), mean(ShotAt(1.0)) * 1.2);
}

}  // namespace
}  // namespace Platform
