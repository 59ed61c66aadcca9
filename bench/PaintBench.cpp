/*
 * Times the painting of a busy phone-sized camera screen into memory, with a plain copy of one
 * frame as the yardstick. CameraScreen builds the scene once from generated textures and keeps the
 * painter and the target surface with it, so successive paints share their state. The benchmark
 * paints once untimed, then repeats the paint with the full-screen picture either left alone or
 * marked as changed. The gap between the two cases shows what a new camera picture costs.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PaintSurface.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScenePainter.h"

namespace {

constexpr int Width = 1080;
constexpr int Height = 1920;

// A texture whose pixels a camera would replace every frame: here they only get a new version.
class FrameTexture : public Engine::Texture {
 public:
  // Takes over the pixels without checking them: the vector must hold width * height * 4 bytes.
  FrameTexture(int width, int height, std::vector<std::uint8_t> rgba)
      : width_(width), height_(height), rgba_(std::move(rgba)) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  std::span<const std::uint8_t> Rgba() const override { return rgba_; }
  // Marks the texture as changed without rewriting any pixels, so the cost of producing a picture
  // stays out of the timing.
  void Changed() { Touch(); }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> rgba_;
};

std::unique_ptr<FrameTexture> Noise(int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  std::mt19937 random(7);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    // One random byte colours the whole pixel: 200 gives red 200, green 100 and blue 55, always
    // opaque. The fixed seed repeats the picture in every run.
    const auto value = static_cast<std::uint8_t>(random());
    rgba[i] = value;
    rgba[i + 1] = static_cast<std::uint8_t>(value / 2);
    rgba[i + 2] = static_cast<std::uint8_t>(255 - value);
    rgba[i + 3] = 255;
  }
  return std::make_unique<FrameTexture>(width, height, std::move(rgba));
}

// A white disc with a soft edge (or a ring), as an icon font glyph or a progress ring would be.
std::unique_ptr<FrameTexture> Disc(int size, float hole) {
  // Everything starts as opaque white, and the loop below rewrites only the alpha.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 255);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Distance of the pixel's centre from the middle, in radii: 1 is the outer edge.
      const float r = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f) / (size / 2.0f);
      // The distance past the edge in pixels, plus a half, makes a ramp one pixel wide: 0 half a
      // pixel inside, 0.5 on the edge (alpha 128) and 1 half a pixel outside.
      const float outside = std::clamp((r - 1.0f) * size / 2.0f + 0.5f, 0.0f, 1.0f);
      // The same ramp for the hole. At size 128 and hole 0.8 the hole's radius is 51.2 of 64
      // pixels, leaving a ring 12.8 wide. With hole 0 and an even size even the innermost pixel
      // centres, 0.7 pixels out, give 0, so the disc stays solid.
      const float inside = std::clamp((hole - r) * size / 2.0f + 0.5f, 0.0f, 1.0f);
      rgba[(static_cast<std::size_t>(y) * size + x) * 4 + 3] =
          static_cast<std::uint8_t>(std::lround((1.0f - std::max(outside, inside)) * 255.0f));
    }
  }
  return std::make_unique<FrameTexture>(size, size, std::move(rgba));
}

// A camera screen: a full-screen picture under 30 controls (rounded buttons, tinted icons, faded
// panels, progress rings and photo thumbnails).
struct CameraScreen {
  // Member initializers run before this body, so the clock and the textures already exist when the
  // scene is put together.
  CameraScreen() {
    // The clock is never advanced here, so engine time stands still and paints do not differ
    // because of it.
    Engine::Time::SetClock(clock);
    Engine::Screen::SetSize(Width, Height);
    Engine::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Engine::RectTransform>();
    canvas.AddComponent<Engine::Canvas>();

    Engine::SceneObject& preview = scene.CreateObject("Preview", &canvas);
    auto& previewRect = preview.AddComponent<Engine::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the picture over the whole canvas.
    previewRect.SetAnchorMin({0, 0});
    previewRect.SetAnchorMax({1, 1});
    previewRect.SetSizeDelta({0, 0});
    preview.AddComponent<Engine::RawImage>().SetTexture(picture.get());

    const auto place = [&](const char* name, Engine::Vector2 center,
                           Engine::Vector2 size) -> Engine::SceneObject& {
      Engine::SceneObject& o = scene.CreateObject(name, &canvas);
      auto& rect = o.AddComponent<Engine::RectTransform>();
      // Both anchors sit on one corner, so the size delta is the control's full size and the
      // position is an offset from that corner.
      rect.SetAnchorMin({0, 0});
      rect.SetAnchorMax({0, 0});
      rect.SetSizeDelta(size);
      rect.SetAnchoredPosition(center);
      return o;
    };
    for (int i = 0; i < 6; ++i) {
      Engine::SceneObject& panel = place("Panel", {540, 150.0f + i * 300.0f}, {1000, 200});
      auto& image = panel.AddComponent<Engine::Image>();
      image.SetColor({0, 0, 0, 0.5f});
      image.SetCornerRadius(24);
      // Panels 1, 3 and 5 get a group alpha on top of their half-transparent colour, so panels
      // with and without a group are both painted.
      if (i % 2) panel.AddComponent<Engine::CanvasGroup>().SetAlpha(0.8f);
    }
    for (int i = 0; i < 10; ++i) {
      // Two columns and five rows: the remainder picks the column and the whole-number division
      // the row, so button 7 lands at (890, 1290).
      auto& button = place("Button", {190.0f + (i % 2) * 700, 150.0f + (i / 2) * 380.0f}, {300, 120})
                         .AddComponent<Engine::Image>();
      button.SetColor({0.15f + 0.05f * i, 0.3f, 0.6f, 1});
      button.SetCornerRadius(40);
    }
    for (int i = 0; i < 8; ++i) {
      auto& icon = place("Icon", {120.0f + i * 120, 1800}, {96, 96}).AddComponent<Engine::Image>();
      icon.SetSprite(iconTexture.get());
      // Odd icons are tinted and even ones stay white, so both kinds of sprite are painted.
      icon.SetColor(i % 2 ? Engine::Color{1, 0.8f, 0.2f, 1} : Engine::Color::White);
    }
    for (int i = 0; i < 3; ++i) {
      auto& ring = place("Ring", {240.0f + i * 300, 1600}, {160, 160}).AddComponent<Engine::Image>();
      ring.SetSprite(ringTexture.get());
      ring.SetType(Engine::Image::Type::Filled);
      // The rings are 30, 60 and 90 percent full. Their 128-pixel texture goes into a 160-unit
      // square, so it does not match its rectangle as the icons do.
      ring.SetFillAmount(0.3f * (i + 1));
    }
    for (int i = 0; i < 3; ++i) {
      place("Thumbnail", {240.0f + i * 300, 1350}, {200, 200})
          .AddComponent<Engine::RawImage>()
          .SetTexture(thumbnail.get());
    }
  }

  std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
  Engine::Scene scene;
  std::unique_ptr<FrameTexture> picture = Noise(Width, Height);
  std::unique_ptr<FrameTexture> iconTexture = Disc(96, 0.0f);
  std::unique_ptr<FrameTexture> ringTexture = Disc(128, 0.8f);
  std::unique_ptr<FrameTexture> thumbnail = Noise(256, 256);
  Engine::ScenePainter painter;
  Engine::PaintSurface frame{Width, Height};
};

// Argument 1: the full-screen picture changes every frame, as a camera preview does.
void BM_PaintCameraScreen(benchmark::State& state) {
  CameraScreen screen;
  const bool changing = state.range(0) != 0;
  // This untimed paint takes the first-time work out of the loop, which then measures repeated
  // frames only.
  screen.painter.Paint(screen.scene, screen.frame);
  for (auto _ : state) {
    if (changing) screen.picture->Changed();
    screen.painter.Paint(screen.scene, screen.frame);
    benchmark::DoNotOptimize(screen.frame.Data());
  }
}
BENCHMARK(BM_PaintCameraScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor: copying one frame's worth of pixels.
void BM_CopyFrame(benchmark::State& state) {
  std::vector<std::uint8_t> from(static_cast<std::size_t>(Width) * Height * 4, 1);
  std::vector<std::uint8_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  // One frame is 1080 * 1920 * 4 = 8,294,400 bytes, counted once per copy although each byte is
  // both read and written.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * from.size()));
}
BENCHMARK(BM_CopyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
