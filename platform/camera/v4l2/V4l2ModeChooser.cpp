/*
 * Turns what a video node reports into a list of streamable modes and ranks such a list against a
 * target size. List asks the device for formats, then for the sizes of each supported format, then
 * for the intervals of each size. Choose compares modes by a tuple key, and NearestRate picks a
 * rate within one mode. Both lean on the ascending rates List leaves in a mode: TopRate reads the
 * last one as the highest. Nothing is kept between calls.
 */
#include "platform/camera/v4l2/V4l2ModeChooser.h"

#include <linux/videodev2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "platform/camera/v4l2/FrameConverter.h"

namespace Platform {
namespace {

constexpr int kSmoothRate = 25;
constexpr int kUsefulRate = 30;

int ConversionCost(std::uint32_t fourcc) {
  switch (fourcc) {
    case V4L2_PIX_FMT_YUYV:
      return 0;
    case V4L2_PIX_FMT_NV12:
      return 1;
    default:
      return 2;
  }
}

int TopRate(const V4l2Mode& mode) {
  return mode.framesPerSecond.empty() ? 0 : mode.framesPerSecond.back();
}

bool Fits(V4l2FrameSize size, V4l2FrameSize target) {
  return size.width <= target.width && size.height <= target.height;
}

// Widened before multiplying, so large sizes cannot overflow an int.
long long Area(V4l2FrameSize size) {
  return static_cast<long long>(size.width) * size.height;
}

}  // namespace

std::vector<V4l2Mode> V4l2ModeChooser::List(V4l2Device& device) {
  std::vector<V4l2Mode> modes;
  std::vector<V4l2PixelFormat> formats;
  if (device.EnumerateFormats(formats) != 0) return modes;
  for (const V4l2PixelFormat& format : formats) {
    if (!FrameConverter::Supports(format.fourcc)) continue;
    std::vector<V4l2FrameSize> sizes;
    if (device.EnumerateFrameSizes(format.fourcc, sizes) != 0) continue;
    for (const V4l2FrameSize& size : sizes) {
      V4l2Mode mode{format.fourcc, size, {}};
      std::vector<V4l2Interval> intervals;
      // The result is not checked: a mode without a usable interval gets the fallback rate below
      // instead of being dropped.
      device.EnumerateFrameIntervals(format.fourcc, size, intervals);
      for (const V4l2Interval& interval : intervals) {
        if (interval.numerator == 0) continue;
        // An interval is seconds per frame, so the rate is its inverse: 1001/30000 gives 29.97 and
        // rounds to 30.
        const int fps =
            static_cast<int>(std::lround(static_cast<double>(interval.denominator) / interval.numerator));
        if (fps > 0) mode.framesPerSecond.push_back(fps);
      }
      // A driver that lists no intervals streams at one rate it does not name.
      if (mode.framesPerSecond.empty()) mode.framesPerSecond.push_back(kUsefulRate);
      std::sort(mode.framesPerSecond.begin(), mode.framesPerSecond.end());
      // unique removes only neighbouring duplicates, hence the sort first; 1/30 and 1001/30000
      // both end up as one 30.
      mode.framesPerSecond.erase(std::unique(mode.framesPerSecond.begin(), mode.framesPerSecond.end()),
                                 mode.framesPerSecond.end());
      modes.push_back(std::move(mode));
    }
  }
  return modes;
}

std::optional<V4l2Mode> V4l2ModeChooser::Choose(const std::vector<V4l2Mode>& modes, V4l2FrameSize target) {
  if (modes.empty()) return std::nullopt;
  const bool anySmooth =
      std::any_of(modes.begin(), modes.end(), [](const V4l2Mode& m) { return TopRate(m) >= kSmoothRate; });
  // Slow modes do not count as fitting when a smooth one exists. If 640x480 fits but reaches only
  // 15 and 1920x1080 reaches 30, nothing fits, and the smooth modes are ranked by smallest area.
  const bool anyFits = std::any_of(modes.begin(), modes.end(), [&](const V4l2Mode& m) {
    return Fits(m.size, target) && (!anySmooth || TopRate(m) >= kSmoothRate);
  });
  // Larger is better for the key; sizes above the target count by how little they exceed it.
  auto key = [&](const V4l2Mode& m) {
    const bool smooth = !anySmooth || TopRate(m) >= kSmoothRate;
    // For a 1280x720 target, 640x480 scores 307200, 1280x720 scores 921600 and 1920x1080 scores
    // -1.
    const long long sizeScore = anyFits ? (Fits(m.size, target) ? Area(m.size) : -1) : -Area(m.size);
    // The tuple compares left to right. The cap makes 60 equal to 30, so the conversion cost
    // decides between them.
    return std::make_tuple(smooth, sizeScore, std::min(TopRate(m), kUsefulRate), -ConversionCost(m.fourcc));
  };
  // Among equal keys max_element returns the first, so the order of the list settles a tie.
  return *std::max_element(modes.begin(), modes.end(),
                           [&](const V4l2Mode& a, const V4l2Mode& b) { return key(a) < key(b); });
}

int V4l2ModeChooser::NearestRate(const V4l2Mode& mode, int framesPerSecond) {
  if (mode.framesPerSecond.empty()) return framesPerSecond;
  int best = mode.framesPerSecond.front();
  for (int rate : mode.framesPerSecond) {
    // With ascending rates, <= lets the later one win a tie: asked for 25 with 20 and 30 on offer,
    // 30 replaces 20.
    if (std::abs(rate - framesPerSecond) <= std::abs(best - framesPerSecond)) best = rate;
  }
  return best;
}

}  // namespace Platform
