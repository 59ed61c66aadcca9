#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/effect_quality/Pictures.h"
#include "tools/effect_quality/QualityScore.h"

namespace EffectQuality {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct MaskCase {
  const char* name;
  Bytes ours;
  Bytes coverage;
  double f1;
  double iou;
};

const MaskCase kMaskCases[] = {
    {"perfect", {255, 255, 0, 0}, {255, 255, 0, 0}, 1.0, 1.0},
    {"all wrong", {0, 0, 255, 255}, {255, 255, 0, 0}, 0.0, 0.0},
    // One hit, one miss, one false alarm: F1 2/4, IoU 1/3.
    {"half", {255, 0, 255, 0}, {255, 255, 0, 0}, 0.5, 1.0 / 3.0},
    {"nothing to find, nothing found", {0, 0, 0, 0}, {0, 0, 0, 0}, 1.0, 1.0},
    // One half is 127.5: 128 counts, 127 does not, in both masks.
    {"at one half", {128, 127, 128, 127}, {128, 128, 127, 127}, 0.5, 1.0 / 3.0},
};

TEST(QualityScoreTest, F1AndIouOfThresholdedMasks) {
  for (const MaskCase& c : kMaskCases) {
    SCOPED_TRACE(c.name);
    QualityScore score;
    score.AddMask(c.ours, QualityScore::FromCoverage(c.coverage), false);
    EXPECT_DOUBLE_EQ(score.F1(), c.f1);
    EXPECT_DOUBLE_EQ(score.IoU(), c.iou);
    EXPECT_LT(score.Flicker(), 0.0) << "no still pair, no flicker";
    EXPECT_LT(score.OutputError(), 0.0);
  }
}

TEST(QualityScoreTest, FramesArePooledAndLabelsFollowTheCommonConvention) {
  // 0 and 50 are room, 255 foreground, 85 and 170 (and anything else) are left out.
  const std::vector<Truth> truth = QualityScore::FromLabels(Bytes{0, 50, 255, 85, 170, 7});
  EXPECT_EQ(truth, (std::vector<Truth>{Truth::Background, Truth::Background, Truth::Foreground,
                                       Truth::Unscored, Truth::Unscored, Truth::Unscored}));
  QualityScore score;
  score.AddMask(Bytes{0, 0, 255, 255, 255, 255}, truth, false);  // the unscored misses do not count
  score.AddMask(Bytes{255, 0, 0, 0, 0, 0}, truth, false);        // a false alarm and a miss
  EXPECT_EQ(score.MaskFrames(), 2u);
  EXPECT_DOUBLE_EQ(score.F1(), 2.0 / 4.0);
  EXPECT_DOUBLE_EQ(score.IoU(), 1.0 / 3.0);
  // What the person holds counts as foreground with them: coverages add up.
  EXPECT_EQ(QualityScore::FromCoverage(Bytes{100, 20, 0}, Bytes{100, 20, 200}),
            (std::vector<Truth>{Truth::Foreground, Truth::Background, Truth::Foreground}));
}

TEST(QualityScoreTest, FlickerCountsFlipsBetweenStillFramesWhereTheTruthHolds) {
  const auto truth = [](Bytes coverage) { return QualityScore::FromCoverage(coverage); };
  QualityScore score;
  score.AddMask(Bytes{255, 0, 0, 0}, truth({255, 0, 0, 0}), false);
  // Moving: flips are not flicker.
  score.AddMask(Bytes{0, 255, 0, 0}, truth({255, 0, 0, 0}), false);
  EXPECT_LT(score.Flicker(), 0.0);
  // Still: pixel 1 flips back, pixel 3's truth changed and is left out: 1 flip in 3 pixels.
  score.AddMask(Bytes{0, 0, 0, 255}, truth({255, 0, 0, 255}), true);
  EXPECT_DOUBLE_EQ(score.Flicker(), 1.0 / 3.0);
  // Another still frame with nothing flipping: 1 flip in 7 pixels over both pairs.
  score.AddMask(Bytes{0, 0, 0, 255}, truth({255, 0, 0, 255}), true);
  EXPECT_DOUBLE_EQ(score.Flicker(), 1.0 / 7.0);
}

TEST(QualityScoreTest, OutputErrorIsTheMeanOverColourChannelsOfScoredPixels) {
  const Bytes ideal{10, 20, 30, 255, 100, 100, 100, 255, 0, 0, 0, 255};
  const Bytes ours{13, 20, 24, 0, 100, 103, 100, 255, 250, 250, 250, 255};
  const std::vector<Truth> truth{Truth::Foreground, Truth::Background, Truth::Unscored};
  QualityScore score;
  score.AddOutput(ours, ideal, truth);
  EXPECT_DOUBLE_EQ(score.OutputError(), (3.0 + 6.0 + 3.0) / 6.0) << "alpha and the unscored pixel left out";
}

TEST(QualityScoreTest, BlendMixesByCoverage) {
  const Bytes under{200, 40, 40, 7, 90, 90, 90, 7, 10, 200, 10, 7};
  const Bytes over{20, 40, 220, 9, 95, 92, 90, 9, 110, 100, 110, 9};
  Bytes mixed;
  Pictures::Blend(under, over, Bytes{0, 255, 153}, mixed);
  // 153 of 255 is 0.6 of the way, rounded; every result opaque.
  EXPECT_EQ(mixed, (Bytes{200, 40, 40, 255, 95, 92, 90, 255, 70, 140, 70, 255}));
}

}  // namespace
}  // namespace EffectQuality
