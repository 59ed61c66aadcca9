#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace EffectQuality {

// What one pixel of a true mask says.
enum class Truth : std::uint8_t { Background = 0, Foreground = 1, Unscored = 2 };

// Scores an effect's decisions against the truth over a run of frames: F1 and IoU of the masks
// thresholded at one half, pooled over all frames; flicker, the share of pixels whose decision flips
// between two consecutive frames where nothing moves (among the pixels whose truth stays the same);
// and the mean absolute error of the output picture against the ideal one, in 8-bit levels over the
// colour channels of the scored pixels. A plain value; one thread.
class QualityScore {
 public:
  // The camera's coverages, 0 to 255: foreground from one half on. `extra` (may be empty) is a second
  // coverage counted as foreground too, such as what the person holds.
  static std::vector<Truth> FromCoverage(std::span<const std::uint8_t> coverage,
                                         std::span<const std::uint8_t> extra = {});
  // The common background-subtraction labels: 0 background, 50 shadow (background), 255 foreground;
  // 85 (outside the region), 170 (unknown) and any other value are not scored.
  static std::vector<Truth> FromLabels(std::span<const std::uint8_t> labels);

  // One frame's decision (0 to 255, foreground from one half on) against its truth, of the same size.
  // `still`: nothing in the picture moved since the previous frame added, so a flip is flicker.
  void AddMask(std::span<const std::uint8_t> ours, std::span<const Truth> truth, bool still);
  // One frame's output picture against the ideal one, RGBA bytes, where `truth` is scored.
  void AddOutput(std::span<const std::uint8_t> ours, std::span<const std::uint8_t> ideal,
                 std::span<const Truth> truth);

  // 1 when there was nothing to find and nothing was found.
  double F1() const;
  double IoU() const;
  // Negative (not measured) without a pair of still frames.
  double Flicker() const;
  // Negative (not measured) without an output.
  double OutputError() const;
  std::uint64_t MaskFrames() const { return maskFrames_; }

 private:
  std::uint64_t truePositives_ = 0;
  std::uint64_t falsePositives_ = 0;
  std::uint64_t falseNegatives_ = 0;
  std::uint64_t flips_ = 0;
  std::uint64_t stillPixels_ = 0;
  std::uint64_t maskFrames_ = 0;
  double errorSum_ = 0.0;
  std::uint64_t errorSamples_ = 0;
  std::vector<bool> previousOurs_;
  std::vector<Truth> previousTruth_;
};

}  // namespace EffectQuality
