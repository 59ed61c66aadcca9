/*
 * Wraps OpenCV's MOG2 subtractor behind a private State, with a second set of definitions that
 * does no work when EFFECT_QUALITY_OPENCV is not defined. Learn updates the model from room
 * frames, and Judge compares later frames with it without changing it, so Learn has to come first
 * for the verdicts to mean anything.
 */
#include "tools/effect_quality/Mog2Peer.h"

#include <algorithm>

#ifdef EFFECT_QUALITY_OPENCV
#include <opencv2/imgproc.hpp>
#include <opencv2/video/background_segm.hpp>
#endif

namespace EffectQuality {

namespace {

// OpenCV's defaults: the history and the variance threshold of the model, shadows detected.
constexpr int kHistory = 500;
constexpr double kVarianceThreshold = 16.0;

}  // namespace

#ifdef EFFECT_QUALITY_OPENCV

struct Mog2Peer::State {
  int width;
  int height;
  cv::Ptr<cv::BackgroundSubtractorMOG2> model;
  cv::Mat bgr;
  cv::Mat mask;

  // The view wraps the caller's bytes without copying. The const_cast is needed because cv::Mat
  // takes a mutable pointer; cvtColor only reads the view and writes to bgr.
  void Convert(std::span<const std::uint8_t> rgba) {
    const cv::Mat view(height, width, CV_8UC4, const_cast<std::uint8_t*>(rgba.data()));
    cv::cvtColor(view, bgr, cv::COLOR_RGBA2BGR);
  }
};

bool Mog2Peer::Available() {
  return true;
}

Mog2Peer::Mog2Peer(int width, int height)
    : state_(std::make_unique<State>(State{
          width, height, cv::createBackgroundSubtractorMOG2(kHistory, kVarianceThreshold, true), {}, {}})) {}

void Mog2Peer::Learn(std::span<const std::uint8_t> rgba) {
  if (rgba.size() < static_cast<std::size_t>(state_->width) * state_->height * 4) return;
  state_->Convert(rgba);
  // A negative rate lets OpenCV choose the learning rate itself.
  state_->model->apply(state_->bgr, state_->mask, -1.0);
}

// A frame that is too short yields a full-size mask of zeros, all room.
void Mog2Peer::Judge(std::span<const std::uint8_t> rgba, std::vector<std::uint8_t>& foreground) {
  const std::size_t pixels = static_cast<std::size_t>(state_->width) * state_->height;
  foreground.assign(pixels, 0);
  if (rgba.size() < pixels * 4) return;
  state_->Convert(rgba);
  // Rate 0 leaves the model untouched, so the order of judged frames does not affect the result.
  state_->model->apply(state_->bgr, state_->mask, 0.0);
  // 255 is foreground, 127 a shadow: room.
  for (int y = 0; y < state_->height; ++y) {
    const std::uint8_t* row = state_->mask.ptr<std::uint8_t>(y);
    std::transform(row, row + state_->width,
                   foreground.begin() + static_cast<std::ptrdiff_t>(y) * state_->width,
                   [](std::uint8_t m) { return static_cast<std::uint8_t>(m == 255 ? 255 : 0); });
  }
}

#else

// Still defined here, because destroying the unique_ptr needs a complete type.
struct Mog2Peer::State {};

bool Mog2Peer::Available() {
  return false;
}

Mog2Peer::Mog2Peer(int, int) {}

void Mog2Peer::Learn(std::span<const std::uint8_t>) {}

void Mog2Peer::Judge(std::span<const std::uint8_t> rgba, std::vector<std::uint8_t>& foreground) {
  foreground.assign(rgba.size() / 4, 0);
}

#endif

Mog2Peer::~Mog2Peer() = default;

std::string Mog2Peer::Describe() {
  return "opencv MOG2 (history=" + std::to_string(kHistory) +
         ", varThreshold=" + std::to_string(static_cast<int>(kVarianceThreshold)) +
         ", shadows as room, learning stopped)";
}

}  // namespace EffectQuality
