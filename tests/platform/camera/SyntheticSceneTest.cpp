/*
 * Renders frames straight from SyntheticScene, without a camera, and checks the pixels together
 * with the cloth and person masks. A frame follows from the size, seed, look and shot, so the
 * tests change one of these and compare two frames: with equal seed and frame index the noise is
 * the same, and what differs comes from the change under test. The scene time picks the part of
 * the loop: at 1 s the room is empty, at 5.5 s the person walks in, and at 10 s they stand with
 * the cloth.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "platform/camera/synthetic/SyntheticScene.h"

namespace Platform {
namespace {

constexpr int kWidth = 192;
constexpr int kHeight = 108;

// A shot with fixed gain and ISO. The default frame index is fixed as well, so shots at different
// times carry the same noise; pass another index to change it.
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

// Counts the mask pixels of at least the given value. The default of 1 takes in partly covered
// edges, while 255 counts just the fully covered pixels.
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
    // The bytes are promoted to int before the subtraction, so a negative difference does not
    // wrap: 10 - 12 gives -2, which counts as 2.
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

// Green must exceed both red and blue by more than 20 display steps, which keeps out greys and
// yellows: (90, 120, 80) passes, (110, 120, 80) does not.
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
      // The frame index is shared, so an empty room must match byte for byte at whatever time in
      // the loop it is seen.
      EXPECT_EQ(frame.rgba, empty.rgba);
      continue;
    }
    // The share and zero checks further down would pass with no masked pixels at all, so a minimum
    // is demanded first.
    EXPECT_GT(Covered(frame.clothMask, 255), 100);
    EXPECT_GT(Covered(frame.personMask, 255), 100);
    int clothGreen = 0, cloth = 0, personGreen = 0, person = 0, backgroundOff = 0;
    for (std::size_t i = 0; i < frame.clothMask.size(); ++i) {
      const std::uint8_t* p = &frame.rgba[i * 4];
      const std::uint8_t* e = &empty.rgba[i * 4];
      // Where cloth meets person, both cover part of the pixel and together should make up no more
      // than 255; 256 allows one step of rounding.
      EXPECT_LE(frame.clothMask[i] + frame.personMask[i], 256) << "the visible parts overlap";
      // Colour is judged on fully covered pixels, since a partly covered one blends two surfaces.
      if (frame.clothMask[i] == 255) {
        ++cloth;
        clothGreen += Green(p) ? 1 : 0;
      } else if (frame.personMask[i] == 255) {
        ++person;
        personGreen += Green(p) ? 1 : 0;
      } else if (frame.clothMask[i] == 0 && frame.personMask[i] == 0) {
        // Differences of up to 2 display steps are let through. A pixel can count once for each
        // channel, which is harmless as the total must be zero.
        for (int ch = 0; ch < 3; ++ch) backgroundOff += std::abs(p[ch] - e[ch]) > 2 ? 1 : 0;
      }
    }
    // Whole-number arithmetic that rounds down: of 150 cloth pixels, 147 must look green and 3 may
    // miss.
    EXPECT_GE(clothGreen, cloth * 98 / 100);
    EXPECT_EQ(personGreen, 0);
    EXPECT_EQ(backgroundOff, 0) << "pixels outside both masks must show the empty room";
  }
}

// Builds a new scene for each call, so two results share no state. The seed has a default, which
// leaves the look and the shot as the differences between calls.
CameraFrame RenderLook(const SyntheticLook& look, const SyntheticShot& shot, std::uint64_t seed = 3) {
  SyntheticScene scene(kWidth, kHeight, seed, look);
  return Render(scene, shot);
}

struct LookCase {
  const char* name;
  std::function<void(SyntheticLook&)> set;
};

const LookCase kLookCases[] = {
    {"noise", [](SyntheticLook& l) { l.noiseLevel = 2.0f; }},
    {"flicker", [](SyntheticLook& l) { l.exposureFlicker = 0.03f; }},
    {"shadow", [](SyntheticLook& l) { l.personShadow = true; }},
    {"creased cloth", [](SyntheticLook& l) { l.creasedCloth = true; }},
    {"green object", [](SyntheticLook& l) { l.greenObject = true; }},
};

TEST(SyntheticSceneTest, TheLookLeavesTheMasksAsTheyAre) {
  for (const LookCase& c : kLookCases) {
    SCOPED_TRACE(c.name);
    SyntheticLook look;
    c.set(look);
    for (double seconds : {5.5, 10.0}) {
      const CameraFrame plain = RenderLook({}, ShotAt(seconds));
      const CameraFrame varied = RenderLook(look, ShotAt(seconds));
      EXPECT_EQ(varied.clothMask, plain.clothMask);
      EXPECT_EQ(varied.personMask, plain.personMask);
      EXPECT_NE(varied.rgba, plain.rgba) << "the look changed nothing";
    }
  }
}

TEST(SyntheticSceneTest, ExtraNoiseHasTheSpreadAskedFor) {
  // The same frame index: the sensor's own noise is the same, the difference is the extra noise.
  const CameraFrame plain = RenderLook({}, ShotAt(1.0));
  const CameraFrame noisy = RenderLook({.noiseLevel = 2.0f}, ShotAt(1.0));
  double sum = 0.0, squares = 0.0, n = 0.0;
  for (std::size_t i = 0; i < plain.rgba.size(); ++i) {
    // Alpha is left out so that it does not dilute the mean and the spread.
    if (i % 4 == 3) continue;
    const double d = noisy.rgba[i] - plain.rgba[i];
    sum += d;
    squares += d * d;
    n += 1.0;
  }
  EXPECT_NEAR(sum / n, 0.0, 0.05);
  // This is the root mean square, which matches the standard deviation when the mean is near zero,
  // as the line before requires.
  EXPECT_NEAR(std::sqrt(squares / n), 2.0, 0.15);
  EXPECT_EQ(RenderLook({.noiseLevel = 2.0f}, ShotAt(1.0)).rgba, noisy.rgba);
  EXPECT_NE(RenderLook({.noiseLevel = 2.0f}, ShotAt(1.0, 8)).rgba, noisy.rgba);
}

double MeanGreen(const CameraFrame& frame) {
  double sum = 0.0;
  for (std::size_t i = 1; i < frame.rgba.size(); i += 4) sum += frame.rgba[i];
  return sum / static_cast<double>(frame.rgba.size() / 4);
}

TEST(SyntheticSceneTest, FlickerChangesEachFramesBrightnessWithinItsShare) {
  // Display values follow the light by less than its share; the light's own ±3 % is an upper bound.
  double lowest = 2.0, highest = 0.0;
  for (std::int64_t frame = 0; frame < 30; ++frame) {
    // Both pictures have the same frame index, so the sensor's noise is alike above and below the
    // line and the ratio is left with the flicker.
    const double ratio = MeanGreen(RenderLook({.exposureFlicker = 0.03f}, ShotAt(1.0, frame))) /
                         MeanGreen(RenderLook({}, ShotAt(1.0, frame)));
    lowest = std::min(lowest, ratio);
    highest = std::max(highest, ratio);
  }
  EXPECT_GE(lowest, 0.97);
  EXPECT_LE(highest, 1.03);
  EXPECT_GT(highest - lowest, 0.01) << "the frames hardly differ";
}

TEST(SyntheticSceneTest, TheShadowDarkensTheRoomBesideThePersonOnly) {
  const CameraFrame plain = RenderLook({}, ShotAt(10.0));
  const CameraFrame shaded = RenderLook({.personShadow = true}, ShotAt(10.0));
  int darker = 0, brighter = 0, changedOnPerson = 0;
  double darkerX = 0.0, personX = 0.0, personCount = 0.0;
  for (std::size_t i = 0; i < plain.personMask.size(); ++i) {
    const int x = static_cast<int>(i) % kWidth;
    const int d = shaded.rgba[i * 4 + 1] - plain.rgba[i * 4 + 1];
    // Person and cloth together form the figure: the shadow must not touch them, and their mean x
    // is what the shadow's position is compared with.
    if (plain.personMask[i] == 255 || plain.clothMask[i] == 255) {
      changedOnPerson += d != 0 ? 1 : 0;
      personX += x;
      personCount += 1.0;
    } else if (d < -plain.rgba[i * 4 + 1] / 10) {
      // Counts a drop of more than a tenth: at a green of 100, a drop of 11 counts and one of 10
      // does not. This keeps slight changes out of the shadow's mean position.
      ++darker;
      darkerX += x;
    }
    brighter += d > 0 ? 1 : 0;
  }
  EXPECT_EQ(changedOnPerson, 0);
  EXPECT_EQ(brighter, 0);
  // 192 x 108 is 20736, and a fiftieth of that, rounded down, is 414 pixels.
  EXPECT_GT(darker, kWidth * kHeight / 50);
  EXPECT_GT(darkerX / darker, personX / personCount) << "the light from the window casts it to the right";
  EXPECT_EQ(RenderLook({.personShadow = true}, ShotAt(1.0)).rgba, RenderLook({}, ShotAt(1.0)).rgba)
      << "nobody there, no shadow";
}

// The darkest over the brightest green of the fully covered cloth in the middle row of the cloth.
double ClothGreenRange(const CameraFrame& frame) {
  // The limits start reversed so that the first fully covered pixel sets both. Dividing the index
  // by the width gives the row: pixel 400 lies in row 2.
  int top = kHeight, bottom = 0;
  for (std::size_t i = 0; i < frame.clothMask.size(); ++i) {
    if (frame.clothMask[i] != 255) continue;
    top = std::min(top, static_cast<int>(i) / kWidth);
    bottom = std::max(bottom, static_cast<int>(i) / kWidth);
  }
  const int y = (top + bottom) / 2;
  int lowest = 255, highest = 0;
  for (int x = 0; x < kWidth; ++x) {
    const std::size_t i = static_cast<std::size_t>(y * kWidth + x);
    if (frame.clothMask[i] != 255) continue;
    lowest = std::min<int>(lowest, frame.rgba[i * 4 + 1]);
    highest = std::max<int>(highest, frame.rgba[i * 4 + 1]);
  }
  // Evenly lit cloth gives a value near 1 and deep creases a lower one. The divisor is at least 1,
  // so a row without fully covered cloth gives 255 instead of dividing by zero.
  return static_cast<double>(lowest) / std::max(highest, 1);
}

TEST(SyntheticSceneTest, CreasesShadeTheClothInBandsThatStayGreen) {
  const CameraFrame plain = RenderLook({}, ShotAt(10.0));
  const CameraFrame creased = RenderLook({.creasedCloth = true}, ShotAt(10.0));
  EXPECT_GT(ClothGreenRange(plain), 0.85);
  EXPECT_LT(ClothGreenRange(creased), 0.75);
  int cloth = 0, green = 0;
  for (std::size_t i = 0; i < creased.clothMask.size(); ++i) {
    if (creased.clothMask[i] != 255) continue;
    ++cloth;
    green += Green(&creased.rgba[i * 4]) ? 1 : 0;
  }
  EXPECT_GE(green, cloth * 98 / 100);
}

TEST(SyntheticSceneTest, TheGreenObjectIsPartOfTheRoom) {
  const auto greenPixels = [](const CameraFrame& frame) {
    int n = 0;
    for (std::size_t i = 0; i < frame.rgba.size(); i += 4) n += Green(&frame.rgba[i]) ? 1 : 0;
    return n;
  };
  const CameraFrame plain = RenderLook({}, ShotAt(1.0));
  const CameraFrame room = RenderLook({.greenObject = true}, ShotAt(1.0));
  // The plain room must have no green pixels, so that those counted in the other picture come from
  // the object.
  EXPECT_EQ(greenPixels(plain), 0);
  EXPECT_GT(greenPixels(room), kWidth * kHeight / 100);
  // The object passes the same colour test as the cloth but must stay out of the cloth mask.
  EXPECT_EQ(Covered(room.clothMask), 0);
}

TEST(SyntheticSceneTest, AStillPersonHoldsTheirPoseWhileStanding) {
  const SyntheticLook still{.stillPerson = true};
  const CameraFrame early = RenderLook(still, ShotAt(SyntheticScene::kStandSeconds + 0.5));
  const CameraFrame late = RenderLook(still, ShotAt(SyntheticScene::kLeaveSeconds - 0.5));
  EXPECT_EQ(late.clothMask, early.clothMask);
  EXPECT_EQ(late.personMask, early.personMask);
  EXPECT_EQ(late.rgba, early.rgba) << "the same frame index, so the same noise";
  EXPECT_NE(RenderLook({}, ShotAt(SyntheticScene::kLeaveSeconds - 0.5)).clothMask,
            RenderLook({}, ShotAt(SyntheticScene::kStandSeconds + 0.5)).clothMask)
      << "the plain person sways";
  EXPECT_EQ(RenderLook(still, ShotAt(5.5)).personMask, RenderLook({}, ShotAt(5.5)).personMask)
      << "walking is unchanged";
}

TEST(SyntheticSceneTest, RoomOnlyShowsTheRoomAsTheSameShotSeesIt) {
  const SyntheticLook look{.noiseLevel = 2.0f, .exposureFlicker = 0.03f, .personShadow = true};
  SyntheticShot shot = ShotAt(10.0);
  const CameraFrame full = RenderLook(look, shot);
  // Time and frame index stay as they were, so the person is left out at a moment when they would
  // be standing there.
  shot.roomOnly = true;
  const CameraFrame room = RenderLook(look, shot);
  EXPECT_EQ(Covered(room.clothMask), 0);
  EXPECT_EQ(Covered(room.personMask), 0);
  // The empty room of the same frame: the same light, flicker and noise, no person and no shadow.
  EXPECT_EQ(room.rgba, RenderLook(look, ShotAt(1.0)).rgba);
  EXPECT_NE(room.rgba, full.rgba);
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
      // The opposite column of the same row: x = 0 is compared with x = 191.
      const std::size_t b = static_cast<std::size_t>(y * kWidth + kWidth - 1 - x);
      mismatches += straight.clothMask[a] != mirrored.clothMask[b] ? 1 : 0;
      mismatches += straight.personMask[a] != mirrored.personMask[b] ? 1 : 0;
      // Green stands for the picture here. The match must be exact, so the noise has to be
      // mirrored along with the room and not added after it.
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
  // Starts below zero, so even a black first picture would pass; after that a higher gain must
  // give a strictly brighter one.
  double previous = -1.0;
  for (float gain : {0.01f, 0.05f, 0.2f, 0.5f, 1.0f}) {
    SyntheticShot shot = ShotAt(1.0);
    shot.exposureGain = gain;
    const double value = mean(shot);
    EXPECT_GT(value, previous) << "gain " << gain;
    previous = value;
  }
  // The gain is 0.5 in both shots, so nothing compensates for the torch and its light shows in
  // full.
  SyntheticShot lit = ShotAt(1.0);
  lit.torch = 1.0f;
  EXPECT_GT(mean(lit), mean(ShotAt(1.0)) * 1.2);
}

}  // namespace
}  // namespace Platform
