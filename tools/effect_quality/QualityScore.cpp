/*
 * Turns true masks into per-pixel verdicts and pools an effect's hits and misses against them over
 * a run of frames. FromCoverage and FromLabels make the verdicts that AddMask and AddOutput take;
 * those two add to running counters, and the getters divide them when asked. AddMask also keeps
 * the last decision and truth to find flips, so frames must be added in the order they were shown.
 */
#include "tools/effect_quality/QualityScore.h"

#include <algorithm>
#include <cstdlib>

namespace EffectQuality {

namespace {

constexpr int kHalf = 128;  // 0.5 of 255, rounded up: 127 is below one half, 128 above

}  // namespace

std::vector<Truth> QualityScore::FromCoverage(std::span<const std::uint8_t> coverage,
                                              std::span<const std::uint8_t> extra) {
  std::vector<Truth> truth(coverage.size());
  for (std::size_t i = 0; i < coverage.size(); ++i) {
    // The sum is an int, so it cannot wrap: 100 + 60 gives 160 and counts as foreground though
    // neither part reaches 128.
    const int covered = coverage[i] + (i < extra.size() ? extra[i] : 0);
    truth[i] = covered >= kHalf ? Truth::Foreground : Truth::Background;
  }
  return truth;
}

std::vector<Truth> QualityScore::FromLabels(std::span<const std::uint8_t> labels) {
  std::vector<Truth> truth(labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    switch (labels[i]) {
      case 0:
      case 50:
        truth[i] = Truth::Background;
        break;
      case 255:
        truth[i] = Truth::Foreground;
        break;
      default:
        truth[i] = Truth::Unscored;
        break;
    }
  }
  return truth;
}

void QualityScore::AddMask(std::span<const std::uint8_t> ours, std::span<const Truth> truth, bool still) {
  const std::size_t n = std::min(ours.size(), truth.size());
  // The first frame, or one after a change of size, has no partner to compare with, so it adds
  // nothing to the flicker counts.
  const bool pair = still && previousOurs_.size() == n;
  if (!pair) previousOurs_.assign(n, false);
  previousTruth_.resize(n, Truth::Unscored);
  for (std::size_t i = 0; i < n; ++i) {
    const bool mine = ours[i] >= kHalf;
    const Truth t = truth[i];
    if (t != Truth::Unscored) {
      const bool fore = t == Truth::Foreground;
      truePositives_ += mine && fore ? 1 : 0;
      falsePositives_ += mine && !fore ? 1 : 0;
      falseNegatives_ += !mine && fore ? 1 : 0;
      if (pair && previousTruth_[i] == t) {
        ++stillPixels_;
        flips_ += previousOurs_[i] != mine ? 1 : 0;
      }
    }
    // Kept for unscored pixels too, so that the next frame compares with this one and not with an
    // older decision.
    previousOurs_[i] = mine;
    previousTruth_[i] = t;
  }
  ++maskFrames_;
}

void QualityScore::AddOutput(std::span<const std::uint8_t> ours, std::span<const std::uint8_t> ideal,
                             std::span<const Truth> truth) {
  const std::size_t n = std::min({ours.size() / 4, ideal.size() / 4, truth.size()});
  for (std::size_t i = 0; i < n; ++i) {
    if (truth[i] == Truth::Unscored) continue;
    // Bytes promote to int before the subtraction, so the difference may be negative; alpha is
    // left out.
    for (std::size_t c = 0; c < 3; ++c) errorSum_ += std::abs(ours[i * 4 + c] - ideal[i * 4 + c]);
    errorSamples_ += 3;
  }
}

double QualityScore::F1() const {
  // With 8 hits, 2 false alarms and 2 misses F1 is 16 / 20 = 0.8, while IoU is 8 / 12, about 0.67.
  const std::uint64_t denominator = 2 * truePositives_ + falsePositives_ + falseNegatives_;
  return denominator == 0 ? 1.0
                          : 2.0 * static_cast<double>(truePositives_) / static_cast<double>(denominator);
}

double QualityScore::IoU() const {
  const std::uint64_t denominator = truePositives_ + falsePositives_ + falseNegatives_;
  return denominator == 0 ? 1.0 : static_cast<double>(truePositives_) / static_cast<double>(denominator);
}

double QualityScore::Flicker() const {
  return stillPixels_ == 0 ? -1.0 : static_cast<double>(flips_) / static_cast<double>(stillPixels_);
}

double QualityScore::OutputError() const {
  return errorSamples_ == 0 ? -1.0 : errorSum_ / static_cast<double>(errorSamples_);
}

}  // namespace EffectQuality
