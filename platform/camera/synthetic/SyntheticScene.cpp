#include "platform/camera/synthetic/SyntheticScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/RowPool.h"
#include "platform/camera/synthetic/SyntheticMath.h"

namespace Platform {

namespace {

constexpr int kTableSize = 4096;
constexpr float kTableScale = kTableSize - 1;
// The noise moves a value by at most kMargin table steps: 255 × kMaxSpread / 256 < kMargin.
constexpr int kMargin = 1024;
constexpr int kMaxSpread = 1020;
// Automatic exposure and white balance meter every fourth row.
constexpr int kMeterStride = 4;
// The largest light-times-gain factor of a row; with albedo and shading below 4 a value stays far
// below the range of a 32-bit whole number.
constexpr float kMaxScale = 1.0e8f;
// At full level the torch adds this much of the room's usual light at the centre of its spot.
constexpr float kTorchStrength = 1.5f;
// Sensor noise in linear sensor values at ISO 100: photon noise grows with the signal, read noise
// does not; both grow with the ISO.
constexpr float kShotNoise = 0.0008f;
constexpr float kReadNoise = 0.0015f;
// Standard deviation of the difference of two uniform bytes, in bytes.
constexpr float kTriangularSpread = 104.1f;
// The look's extra noise is the sum of four uniform bytes, close to normal: its mean and spread.
constexpr int kFourBytesMean = 510;
constexpr float kFourBytesSpread = 147.8f;
// The person's shadow: how much light it takes at its core, and its soft edge, as shares of the height.
constexpr float kShadowStrength = 0.4f;
constexpr float kShadowSoftness = 0.05f;

using SyntheticMath::Coverage;
using SyntheticMath::Linear;
using SyntheticMath::SplitMix;

// A coverage 0 to 1 as a byte, rounded.
std::uint8_t ToByte(float coverage) {
  return static_cast<std::uint8_t>(coverage * 255.0f + 0.5f);
}

float Length(float x, float y) {
  return std::sqrt(x * x + y * y);
}

// 1 well inside a soft-edged shape, 0 well outside, smooth across an edge `softness` wide.
float SoftCover(float distance, float softness) {
  const float t = std::clamp(0.5f - distance / softness, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// The creases across the cloth: where they lie (as a share of its width), how wide and how dark.
struct Crease {
  float at, width, depth;
};
constexpr std::array<Crease, 4> kCreases{
    {{0.18f, 0.03f, 0.35f}, {0.43f, 0.045f, 0.45f}, {0.69f, 0.028f, 0.30f}, {0.86f, 0.04f, 0.25f}}};

}  // namespace

struct SyntheticScene::Pose {
  bool visible = false;
  float centerX = 0.0f;
  float feetY = 0.0f;
  float stride = 0.0f;  // how far the feet are apart, signed
  float clothPhase = 0.0f;
};

SyntheticScene::SyntheticScene(int width, int height, std::uint64_t seed, const SyntheticLook& look)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      seed_(seed),
      look_(look),
      plate_(width_, height_, seed, look.greenObject) {
  // The person's colours: never green, so that only the cloth is.
  static constexpr std::array<std::array<float, 3>, 4> kShirts{
      {{0.20f, 0.25f, 0.55f}, {0.65f, 0.20f, 0.20f}, {0.85f, 0.85f, 0.82f}, {0.45f, 0.30f, 0.50f}}};
  std::uint64_t rng = seed ^ 0x6A09E667F3BCC909ull;
  const auto shirt = kShirts[SplitMix(rng) % kShirts.size()];
  shirt_ = Linear(shirt[0], shirt[1], shirt[2]);
  trousers_ = Linear(0.18f, 0.18f, 0.22f);
  skin_ = Linear(0.85f, 0.66f, 0.54f);
  const float w = static_cast<float>(width_);
  const float h = static_cast<float>(height_);
  const float spot = 0.45f * std::min(w, h);
  ambientX_.resize(static_cast<std::size_t>(width_));
  torchX_.resize(static_cast<std::size_t>(width_));
  for (int x = 0; x < width_; ++x) {
    const float u = (x + 0.5f) / w;
    ambientX_[static_cast<std::size_t>(x)] = 0.7f + 0.45f * (1.0f - u);  // the window is on the left
    const float dx = (x + 0.5f - 0.5f * w) / spot;
    torchX_[static_cast<std::size_t>(x)] = std::exp(-dx * dx);
  }
  ambientY_.resize(static_cast<std::size_t>(height_));
  torchY_.resize(static_cast<std::size_t>(height_));
  for (int y = 0; y < height_; ++y) {
    const float v = (y + 0.5f) / h;
    ambientY_[static_cast<std::size_t>(y)] = 1.05f - 0.25f * v;
    const float dy = (y + 0.5f - 0.5f * h) / spot;
    torchY_[static_cast<std::size_t>(y)] = std::exp(-dy * dy);
  }
  // The person's largest box, so the overlay never grows while frames are made.
  const std::size_t boxW = std::min<std::size_t>(width_, static_cast<std::size_t>(0.42f * h) + 8);
  const std::size_t boxH = std::min<std::size_t>(height_, static_cast<std::size_t>(0.84f * h) + 8);
  overlayAlbedo_.reserve(boxW * boxH * 3);
  overlayAlpha_.reserve(boxW * boxH);
  overlayPerson_.reserve(boxW * boxH);
  overlayCloth_.reserve(boxW * boxH);
  // With margins on both sides for the noise, so that a noisy value needs no bounds test.
  encode_.resize(kTableSize + 2 * kMargin);
  for (int i = 0; i < kTableSize + 2 * kMargin; ++i) {
    const float v = std::clamp((i - kMargin) / kTableScale, 0.0f, 1.0f);
    const float s = v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
    encode_[static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(std::clamp(s, 0.0f, 1.0f) * 255.0f + 0.5f);
  }
  noise_.resize(kTableSize);
  clothBottom_.reserve(static_cast<std::size_t>(width_));
  if (look_.creasedCloth) clothShade_.reserve(static_cast<std::size_t>(width_));
  rowSums_.resize(static_cast<std::size_t>(height_));
}

SyntheticScene::Pose SyntheticScene::PoseAt(double sceneSeconds) const {
  Pose pose;
  const double local = std::fmod(std::max(sceneSeconds, 0.0), kLoopSeconds);
  if (local < kEnterSeconds || local >= kGoneSeconds) return pose;
  const float w = static_cast<float>(width_);
  const float h = static_cast<float>(height_);
  const float outsideLeft = -0.25f * h;
  const float outsideRight = w + 0.25f * h;
  const float centre = 0.5f * w;
  const float phase = static_cast<float>(local * 2.0 * std::numbers::pi * 0.8);
  float walking = 0.0f;
  if (local < kStandSeconds) {
    const float p = static_cast<float>((local - kEnterSeconds) / (kStandSeconds - kEnterSeconds));
    pose.centerX = outsideLeft + (centre - outsideLeft) * (1.0f - (1.0f - p) * (1.0f - p));
    walking = 1.0f - p * p;
  } else if (local < kLeaveSeconds) {
    const double held = look_.stillPerson ? kStandSeconds : local;
    pose.centerX = centre + 0.01f * h * std::sin(static_cast<float>(held) * 0.9f);
  } else {
    const float p = static_cast<float>((local - kLeaveSeconds) / (kGoneSeconds - kLeaveSeconds));
    pose.centerX = centre + (outsideRight - centre) * p * p;
    walking = 1.0f - (1.0f - p) * (1.0f - p) * 0.5f;
  }
  pose.visible = true;
  pose.feetY = 0.95f * h - 0.01f * h * walking * std::abs(std::sin(phase));
  pose.stride = 0.07f * h * walking * std::sin(phase);
  const bool holding = look_.stillPerson && local >= kStandSeconds && local < kLeaveSeconds;
  pose.clothPhase = static_cast<float>((holding ? kStandSeconds : local) * 2.3);
  return pose;
}

bool SyntheticScene::PlanOverlay(const Pose& pose) {
  if (!pose.visible) return false;
  const float h = static_cast<float>(height_);
  const float cx = pose.centerX;
  const float top = pose.feetY - 0.78f * h;
  const float halfWidth = 0.20f * h;
  boxX0_ = std::clamp(static_cast<int>(std::floor(cx - halfWidth)), 0, width_);
  boxX1_ = std::clamp(static_cast<int>(std::ceil(cx + halfWidth)), 0, width_);
  boxY0_ = std::clamp(static_cast<int>(std::floor(top - 0.01f * h)) - 1, 0, height_);
  boxY1_ = std::clamp(static_cast<int>(std::ceil(pose.feetY + 0.01f * h)) + 2, 0, height_);
  if (boxX0_ >= boxX1_ || boxY0_ >= boxY1_) return false;

  // Each row clears and paints its own part of the overlay as it is made.
  const std::size_t area = static_cast<std::size_t>(boxX1_ - boxX0_) * (boxY1_ - boxY0_);
  overlayAlbedo_.resize(area * 3);
  overlayAlpha_.resize(area);
  overlayPerson_.resize(area);
  overlayCloth_.resize(area);

  using Kind = Shape::Kind;
  const float hipY = top + 0.45f * h;
  const float shoulderY = top + 0.17f * h;
  const float handY = top + 0.26f * h;
  const float clothBottom = top + 0.60f * h;
  shapes_ = {{
      {Kind::Capsule, false, trousers_, cx - 0.04f * h, hipY, cx - 0.04f * h + pose.stride,
       pose.feetY - 0.03f * h, 0.035f * h},
      {Kind::Capsule, false, trousers_, cx + 0.04f * h, hipY, cx + 0.04f * h - pose.stride,
       pose.feetY - 0.03f * h, 0.035f * h},
      {Kind::Box, false, skin_, cx, top + 0.135f * h, 0.02f * h, 0.025f * h, 0.0f},
      {Kind::Box, false, shirt_, cx, top + 0.31f * h, 0.085f * h, 0.15f * h, 0.04f * h},
      {Kind::Capsule, false, shirt_, cx - 0.085f * h, shoulderY, cx - 0.15f * h, handY, 0.025f * h},
      {Kind::Capsule, false, shirt_, cx + 0.085f * h, shoulderY, cx + 0.15f * h, handY, 0.025f * h},
      {Kind::Cloth, true, Linear(0.10f, 0.62f, 0.20f), cx - 0.17f * h, handY - 0.01f * h, cx + 0.17f * h,
       clothBottom, 0.012f * h, pose.clothPhase, 0.12f * h},
      {Kind::Ellipse, false, skin_, cx - 0.155f * h, handY, 0.022f * h, 0.022f * h, 0.0f},
      {Kind::Ellipse, false, skin_, cx + 0.155f * h, handY, 0.022f * h, 0.022f * h, 0.0f},
      {Kind::Ellipse, false, Linear(0.20f, 0.14f, 0.10f), cx, top + 0.05f * h, 0.052f * h, 0.05f * h, 0.0f},
      {Kind::Ellipse, false, skin_, cx, top + 0.075f * h, 0.045f * h, 0.055f * h, 0.0f},
  }};
  // The cloth's lower edge waves along it; one height per column of the box.
  const Shape& cloth = shapes_[kClothShape];
  const float waveK = 2.0f * std::numbers::pi_v<float> / cloth.waveLength;
  clothBottom_.resize(static_cast<std::size_t>(boxX1_ - boxX0_));
  for (int x = boxX0_; x < boxX1_; ++x) {
    clothBottom_[static_cast<std::size_t>(x - boxX0_)] =
        cloth.d + cloth.r * std::sin(waveK * (x + 0.5f - cloth.a) + cloth.wavePhase);
  }
  if (look_.creasedCloth) {
    // Lighter towards the window on the left, darker in each crease.
    clothShade_.resize(clothBottom_.size());
    for (int x = boxX0_; x < boxX1_; ++x) {
      const float u = std::clamp((x + 0.5f - cloth.a) / (cloth.c - cloth.a), 0.0f, 1.0f);
      float shade = 0.72f + 0.28f * (1.0f - u);
      for (const Crease& crease : kCreases) {
        const float q = (u - crease.at) / crease.width;
        shade *= 1.0f - crease.depth * std::exp(-q * q);
      }
      clothShade_[static_cast<std::size_t>(x - boxX0_)] = shade;
    }
  }
  return true;
}

void SyntheticScene::PlanShadow(const Pose& pose, bool cast) {
  shadow_.active = false;
  if (!look_.personShadow || !pose.visible || !cast) return;
  // The window light comes from the upper left: the body's shadow falls on the wall to the right,
  // the feet's on the floor beside them.
  const float h = static_cast<float>(height_);
  const float top = pose.feetY - 0.78f * h;
  Shadow& s = shadow_;
  s.bodyX = pose.centerX + 0.12f * h;
  s.bodyTop = top + 0.10f * h;
  s.bodyBottom = pose.feetY - 0.06f * h;
  s.bodyRadius = 0.09f * h;
  s.floorX = pose.centerX + 0.11f * h;
  s.floorY = pose.feetY - 0.01f * h;
  s.floorRadiusX = 0.15f * h;
  s.floorRadiusY = 0.03f * h;
  s.softness = kShadowSoftness * h;
  const float left = std::min(s.bodyX - s.bodyRadius, s.floorX - s.floorRadiusX) - s.softness;
  const float right = std::max(s.bodyX + s.bodyRadius, s.floorX + s.floorRadiusX) + s.softness;
  s.x0 = std::clamp(static_cast<int>(std::floor(left)), 0, width_);
  s.x1 = std::clamp(static_cast<int>(std::ceil(right)), 0, width_);
  s.y0 = std::clamp(static_cast<int>(std::floor(s.bodyTop - s.bodyRadius - s.softness)), 0, height_);
  s.y1 = std::clamp(static_cast<int>(std::ceil(s.floorY + s.floorRadiusY + s.softness)), 0, height_);
  s.active = s.x0 < s.x1 && s.y0 < s.y1;
}

void SyntheticScene::ShadeRow(int y, float* rowAlbedo) const {
  const Shadow& s = shadow_;
  const std::size_t w = static_cast<std::size_t>(width_);
  const float py = y + 0.5f;
  const float bodyY = std::clamp(py, s.bodyTop, s.bodyBottom);
  for (int x = s.x0; x < s.x1; ++x) {
    const float px = x + 0.5f;
    const float body = SoftCover(Length(px - s.bodyX, py - bodyY) - s.bodyRadius, s.softness);
    const float qx = (px - s.floorX) / s.floorRadiusX;
    const float qy = (py - s.floorY) / s.floorRadiusY;
    const float floorDistance = (std::sqrt(qx * qx + qy * qy) - 1.0f) * s.floorRadiusY;
    const float floor = SoftCover(floorDistance, s.softness);
    const float keep = 1.0f - kShadowStrength * std::max(body, floor);
    for (std::size_t c = 0; c < 3; ++c) rowAlbedo[c * w + static_cast<std::size_t>(x)] *= keep;
  }
}

void SyntheticScene::AddNoise(int y, std::uint64_t seed, std::uint8_t* row) const {
  const float scale = look_.noiseLevel / kFourBytesSpread;
  std::uint64_t state = seed ^ (static_cast<std::uint64_t>(y) * 0x94D049BB133111EBull);
  std::uint64_t noise = SplitMix(state) | 1u;
  const auto next = [&noise] {
    noise ^= noise >> 12;
    noise ^= noise << 25;
    noise ^= noise >> 27;
    return noise * 0x2545F4914F6CDD1Dull;
  };
  const auto sumOfFour = [](std::uint64_t bits) {
    return static_cast<int>((bits & 0xFF) + ((bits >> 8) & 0xFF) + ((bits >> 16) & 0xFF) +
                            ((bits >> 24) & 0xFF));
  };
  for (int x = 0; x < width_; ++x, row += 4) {
    const std::uint64_t a = next();
    const std::uint64_t b = next();
    const int sums[3] = {sumOfFour(a), sumOfFour(a >> 32), sumOfFour(b)};
    for (int c = 0; c < 3; ++c) {
      const float value = row[c] + scale * static_cast<float>(sums[c] - kFourBytesMean);
      row[c] = static_cast<std::uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
    }
  }
}

void SyntheticScene::PaintOverlayRow(int y) {
  const std::size_t stride = static_cast<std::size_t>(boxX1_ - boxX0_);
  const std::size_t begin = static_cast<std::size_t>(y - boxY0_) * stride;
  std::fill_n(overlayAlbedo_.begin() + static_cast<std::ptrdiff_t>(begin * 3), stride * 3, 0.0f);
  std::fill_n(overlayAlpha_.begin() + static_cast<std::ptrdiff_t>(begin), stride, 0.0f);
  std::fill_n(overlayPerson_.begin() + static_cast<std::ptrdiff_t>(begin), stride, 0.0f);
  std::fill_n(overlayCloth_.begin() + static_cast<std::ptrdiff_t>(begin), stride, 0.0f);
  for (const Shape& shape : shapes_) PaintShape(shape, y);
}

void SyntheticScene::PaintShape(const Shape& s, int y) {
  using Kind = Shape::Kind;
  float x0, y0, x1, y1;
  switch (s.kind) {
    case Kind::Ellipse:
      x0 = s.a - s.c, x1 = s.a + s.c, y0 = s.b - s.d, y1 = s.b + s.d;
      break;
    case Kind::Capsule:
      x0 = std::min(s.a, s.c) - s.r, x1 = std::max(s.a, s.c) + s.r;
      y0 = std::min(s.b, s.d) - s.r, y1 = std::max(s.b, s.d) + s.r;
      break;
    case Kind::Box:
      x0 = s.a - s.c, x1 = s.a + s.c, y0 = s.b - s.d, y1 = s.b + s.d;
      break;
    case Kind::Cloth:
    default:
      x0 = s.a, x1 = s.c, y0 = s.b, y1 = s.d + s.r;
      break;
  }
  const int ix0 = std::max(boxX0_, static_cast<int>(std::floor(x0)) - 1);
  const int ix1 = std::min(boxX1_, static_cast<int>(std::ceil(x1)) + 1);
  if (y < static_cast<int>(std::floor(y0)) - 1 || y >= static_cast<int>(std::ceil(y1)) + 1) return;
  const int stride = boxX1_ - boxX0_;
  const float minRadius = std::max(std::min(s.c, s.d), 0.5f);
  const float segX = s.c - s.a;
  const float segY = s.d - s.b;
  const float segLength2 = std::max(segX * segX + segY * segY, 1e-6f);
  const float py = y + 0.5f;
  // A creased cloth also darkens a little towards its lower edge.
  const float clothFall = 1.0f - 0.15f * std::clamp((py - s.b) / std::max(s.d - s.b, 1.0f), 0.0f, 1.0f);
  for (int x = ix0; x < ix1; ++x) {
    const float px = x + 0.5f;
    float distance;
    switch (s.kind) {
      case Kind::Ellipse: {
        const float qx = (px - s.a) / s.c;
        const float qy = (py - s.b) / s.d;
        distance = (std::sqrt(qx * qx + qy * qy) - 1.0f) * minRadius;
        break;
      }
      case Kind::Capsule: {
        const float t = std::clamp(((px - s.a) * segX + (py - s.b) * segY) / segLength2, 0.0f, 1.0f);
        distance = Length(px - s.a - t * segX, py - s.b - t * segY) - s.r;
        break;
      }
      case Kind::Box: {
        const float qx = std::abs(px - s.a) - s.c + s.r;
        const float qy = std::abs(py - s.b) - s.d + s.r;
        distance = Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - s.r;
        break;
      }
      case Kind::Cloth:
      default: {
        const float bottom = clothBottom_[static_cast<std::size_t>(x - boxX0_)];
        distance = -std::min({px - s.a, s.c - px, py - s.b, bottom - py});
        break;
      }
    }
    const float cover = Coverage(distance);
    if (cover <= 0.0f) continue;
    const std::size_t i = static_cast<std::size_t>(y - boxY0_) * stride + (x - boxX0_);
    float* albedo = &overlayAlbedo_[i * 3];
    const float tone = s.cloth && !clothShade_.empty()
                           ? clothShade_[static_cast<std::size_t>(x - boxX0_)] * clothFall
                           : 1.0f;
    for (int c = 0; c < 3; ++c) albedo[c] += (s.albedo[c] * tone - albedo[c]) * cover;
    overlayAlpha_[i] += (1.0f - overlayAlpha_[i]) * cover;
    float& own = s.cloth ? overlayCloth_[i] : overlayPerson_[i];
    float& other = s.cloth ? overlayPerson_[i] : overlayCloth_[i];
    own += (1.0f - own) * cover;
    other *= 1.0f - cover;
  }
}

void SyntheticScene::BuildTables(const SyntheticShot& shot) {
  const float isoFactor = std::max(shot.iso, 1.0f) / 100.0f;
  const float read = kReadNoise * isoFactor;
  for (int i = 0; i < kTableSize; ++i) {
    const float v = i / kTableScale;
    // Spread in table steps, times 256, per byte of the triangular variate; bounded so that the
    // noisy value stays within the encoding table's margins.
    const float sigma = std::sqrt(kShotNoise * v * isoFactor + read * read) * kTableScale;
    noise_[static_cast<std::size_t>(i)] =
        std::min(static_cast<int>(sigma / kTriangularSpread * 256.0f + 0.5f), kMaxSpread);
  }
}

struct SyntheticScene::Lighting {
  // Sensor value in table steps per unit of albedo and shading, per channel.
  std::array<float, 3> ambient{};
  std::array<float, 3> torch{};
  std::uint64_t noiseSeed = 0;
  bool mirrored = false;
  bool person = false;
  bool shadow = false;
};

SyntheticMeter SyntheticScene::Render(const SyntheticShot& shot, CameraFrame& into) {
  BuildTables(shot);
  Lighting light;
  const Pose pose = PoseAt(shot.sceneSeconds);
  light.person = !shot.roomOnly && PlanOverlay(pose);
  PlanShadow(pose, !shot.roomOnly);
  light.shadow = shadow_.active;
  light.mirrored = shot.mirrored;
  light.noiseSeed = seed_ ^ (static_cast<std::uint64_t>(shot.frameIndex) * 0x9E3779B97F4A7C15ull);
  // Flicker scales all the light a frame gets, by a factor fixed by the seed and the frame.
  float flicker = 1.0f;
  if (look_.exposureFlicker > 0.0f) {
    std::uint64_t state = light.noiseSeed ^ 0xA0761D6478BD642Full;
    flicker = 1.0f + look_.exposureFlicker * (2.0f * SyntheticMath::Uniform(state) - 1.0f);
  }
  std::array<float, 3> gain{};
  const float torch = std::clamp(shot.torch, 0.0f, 1.0f) * kTorchStrength * flicker;
  for (std::size_t c = 0; c < 3; ++c) {
    gain[c] = shot.exposureGain * shot.whiteBalance[c];
    // Bounded so that a value always fits a whole number; anything past the table's end is white.
    light.ambient[c] =
        std::min(shot.roomLight * flicker * shot.roomTint[c] * gain[c] * kTableScale, kMaxScale);
    light.torch[c] = std::min(torch * gain[c] * kTableScale, kMaxScale);
  }
  const std::size_t pixels = static_cast<std::size_t>(width_) * height_;
  into.rgba.resize(pixels * 4);
  into.image.width = width_;
  into.image.height = height_;
  into.image.frameIndex = shot.frameIndex;
  into.clothMask.resize(pixels);
  into.personMask.resize(pixels);
  Engine::RowPool::Run(height_, width_, [&](int begin, int end) {
    // Each thread's own working rows, kept from frame to frame.
    thread_local std::vector<float> albedo;
    thread_local std::vector<std::int32_t> steps;
    albedo.resize(static_cast<std::size_t>(width_) * 3);
    steps.resize(static_cast<std::size_t>(width_) * 3);
    for (int y = begin; y < end; ++y)
      RenderRow(y, light, albedo.data(), steps.data(), into, rowSums_[static_cast<std::size_t>(y)]);
  });

  // Summed in row order, so the meter does not depend on how the rows were shared out.
  std::array<double, 3> sum{0.0, 0.0, 0.0};
  std::size_t metered = 0;
  for (int y = 0; y < height_; y += kMeterStride) {
    for (std::size_t c = 0; c < 3; ++c)
      sum[c] += static_cast<double>(rowSums_[static_cast<std::size_t>(y)][c]);
    metered += static_cast<std::size_t>(width_);
  }
  SyntheticMeter meter;
  // The sums are of sensor values in table steps; the meter reports scene radiance.
  for (std::size_t c = 0; c < 3; ++c) {
    meter.mean[c] = gain[c] > 0.0f ? sum[c] / kTableScale / static_cast<double>(metered) / gain[c] : 0.0;
  }
  return meter;
}

void SyntheticScene::RenderRow(int y, const Lighting& light, float* rowAlbedo, std::int32_t* steps,
                               CameraFrame& into, std::array<std::int64_t, 3>& meterSums) {
  const std::size_t w = static_cast<std::size_t>(width_);
  // Local pointers: byte stores may alias anything, which would reload the members every pixel.
  const std::uint8_t* const encode = encode_.data() + kMargin;
  const int* const spreadAt = noise_.data();
  const float* const ambientX = ambientX_.data();
  const float* const torchX = torchX_.data();

  // The row's albedo (red, green and blue planes): the plate, darkened where the person's shadow
  // falls, with the person laid over it.
  const float* albedo = plate_.Row(y);
  const bool inBox = light.person && y >= boxY0_ && y < boxY1_;
  const bool inShadow = light.shadow && y >= shadow_.y0 && y < shadow_.y1;
  if (inBox || inShadow) {
    std::copy(albedo, albedo + w * 3, rowAlbedo);
    albedo = rowAlbedo;
  }
  if (inShadow) ShadeRow(y, rowAlbedo);
  if (inBox) {
    PaintOverlayRow(y);
    const std::size_t boxRow = static_cast<std::size_t>(y - boxY0_) * (boxX1_ - boxX0_);
    for (int x = boxX0_; x < boxX1_; ++x) {
      const std::size_t i = boxRow + (x - boxX0_);
      const float keep = 1.0f - overlayAlpha_[i];
      // The overlay's albedo is already weighted by its coverage.
      for (std::size_t c = 0; c < 3; ++c) {
        float& a = rowAlbedo[c * w + x];
        a = a * keep + overlayAlbedo_[i * 3 + c];
      }
    }
  }

  // Sensor values in table steps, one plane at a time: plain arithmetic the compiler vectorises.
  const float ambientRow = ambientY_[static_cast<std::size_t>(y)];
  const float torchRow = torchY_[static_cast<std::size_t>(y)];
  const bool meterRow = y % kMeterStride == 0;
  for (std::size_t c = 0; c < 3; ++c) {
    const float ambient = ambientRow * light.ambient[c];
    const float lit = torchRow * light.torch[c];
    const float* a = albedo + c * w;
    std::int32_t* q = steps + c * w;
    for (std::size_t x = 0; x < w; ++x) {
      const float v = a[x] * (ambientX[x] * ambient + torchX[x] * lit);
      q[x] = static_cast<std::int32_t>(v + 0.5f);
    }
    // The meter sees the signal as the sensor does, clipped.
    if (meterRow) {
      std::int64_t rowSum = 0;
      for (std::size_t x = 0; x < w; ++x) rowSum += std::min(q[x], kTableSize - 1);
      meterSums[c] = rowSum;
    }
  }

  // Noise and display encoding.
  std::uint64_t rowState = light.noiseSeed + static_cast<std::uint64_t>(y) * 0xBF58476D1CE4E5B9ull;
  std::uint64_t noise = SplitMix(rowState) | 1u;
  std::uint8_t* out = into.rgba.data() + static_cast<std::size_t>(y) * w * 4;
  std::ptrdiff_t step = 4;
  if (light.mirrored) {
    out += (w - 1) * 4;
    step = -4;
  }
  const auto encodeNoisy = [&](std::int32_t q, std::uint64_t bits) {
    q = std::min(q, kTableSize - 1);
    const int spread = static_cast<int>(bits & 0xFF) - static_cast<int>((bits >> 8) & 0xFF);
    return encode[q + ((spread * spreadAt[q]) >> 8)];
  };
  for (std::size_t x = 0; x < w; ++x, out += step) {
    noise ^= noise >> 12;
    noise ^= noise << 25;
    noise ^= noise >> 27;
    const std::uint64_t bits = noise * 0x2545F4914F6CDD1Dull;
    out[0] = encodeNoisy(steps[x], bits);
    out[1] = encodeNoisy(steps[w + x], bits >> 16);
    out[2] = encodeNoisy(steps[2 * w + x], bits >> 32);
    out[3] = 255;
  }
  if (look_.noiseLevel > 0.0f)
    AddNoise(y, light.noiseSeed, into.rgba.data() + static_cast<std::size_t>(y) * w * 4);

  std::uint8_t* const cloth = into.clothMask.data() + static_cast<std::size_t>(y) * w;
  std::uint8_t* const person = into.personMask.data() + static_cast<std::size_t>(y) * w;
  std::fill_n(cloth, w, std::uint8_t{0});
  std::fill_n(person, w, std::uint8_t{0});
  if (!inBox) return;
  const std::size_t boxRow = static_cast<std::size_t>(y - boxY0_) * (boxX1_ - boxX0_);
  for (int x = boxX0_; x < boxX1_; ++x) {
    const std::size_t i = boxRow + (x - boxX0_);
    const std::size_t o = static_cast<std::size_t>(light.mirrored ? width_ - 1 - x : x);
    cloth[o] = ToByte(overlayCloth_[i]);
    person[o] = ToByte(overlayPerson_[i]);
  }
}

}  // namespace Platform
