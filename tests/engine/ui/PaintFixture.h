#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PaintContext.h"
#include "engine/ui/PaintSurface.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScenePainter.h"
#include "tests/support/TestScene.h"

namespace Testing {

inline ::testing::AssertionResult ColorNear(Engine::Color actual, Engine::Color expected,
                                            float tolerance = 3.0f / 255.0f) {
  const bool near =
      std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
      std::fabs(actual.b - expected.b) <= tolerance && std::fabs(actual.a - expected.a) <= tolerance;
  if (near) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got " << Engine::ToString(actual, "F3") << ", expected " << Engine::ToString(expected, "F3");
}

// A graphic that counts its rebuilds and paints, and draws its colour over its rectangle unless a
// test gives it something else to draw.
class ProbeGraphic : public Engine::Graphic {
 public:
  int paints = 0;
  int rebuilds = 0;
  std::function<void(Engine::PaintContext&)> draw;

  void Paint(Engine::PaintContext& context) override {
    ++paints;
    if (draw) {
      draw(context);
    } else {
      context.FillRect(GetRectTransform()->GetRect(), GetColor());
    }
  }

 protected:
  void OnRebuild() override { ++rebuilds; }
};

// A 108 × 192 pixel screen, so a canvas unit is a tenth of a pixel, with a scene, a painter and a
// frame. Positions are in canvas units from the screen's bottom-left corner.
class PaintFixture : public ::testing::Test {
 protected:
  static constexpr Engine::Color Red{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr Engine::Color Green{0.0f, 1.0f, 0.0f, 1.0f};
  static constexpr Engine::Color Blue{0.0f, 0.0f, 1.0f, 1.0f};
  static constexpr Engine::Color White{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr Engine::Color Black{0.0f, 0.0f, 0.0f, 1.0f};

  PaintFixture() { Engine::Screen::SetSize(108, 192); }
  ~PaintFixture() override { Engine::Screen::Reset(); }

  Engine::SceneObject& MakeCanvas(int sortingOrder = 0) {
    Engine::SceneObject& object = scene.Create("Canvas");
    object.AddComponent<Engine::RectTransform>();
    object.AddComponent<Engine::Canvas>().SetSortingOrder(sortingOrder);
    return object;
  }

  // An element of `size` centred on `center`, both relative to the parent's bottom-left corner.
  Engine::SceneObject& MakeElement(std::string name, Engine::SceneObject& parent, Engine::Vector2 center,
                                   Engine::Vector2 size) {
    Engine::SceneObject& object = scene.Create(std::move(name), &parent);
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({0.0f, 0.0f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(center);
    return object;
  }

  // An element covering its whole parent.
  Engine::SceneObject& MakeStretched(std::string name, Engine::SceneObject& parent) {
    Engine::SceneObject& object = scene.Create(std::move(name), &parent);
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    return object;
  }

  void Paint() { painter.Paint(scene.Scene(), frame); }

  // The painted colour at a point in canvas units from the screen's bottom-left corner.
  Engine::Color At(Engine::Vector2 point) const {
    return frame.PixelAt(static_cast<int>(std::floor(point.x / 10.0f)),
                         static_cast<int>(std::floor(192.0f - point.y / 10.0f)));
  }

  // An n × n texture with a colour in each quarter: red top left, green top right, blue bottom
  // left, white bottom right.
  static std::unique_ptr<Engine::Texture2D> Quarters(int n = 8) {
    auto texture = std::make_unique<Engine::Texture2D>(n, n);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const bool right = x >= n / 2;
        const bool top = y >= n / 2;
        texture->SetPixel(x, y, top ? (right ? Green : Red) : (right ? White : Blue));
      }
    }
    texture->Apply();
    return texture;
  }

  static std::unique_ptr<Engine::Texture2D> Plain(int width, int height, Engine::Color color) {
    auto texture = std::make_unique<Engine::Texture2D>(width, height);
    texture->Fill(color);
    texture->Apply();
    return texture;
  }

  TestScene scene;
  Engine::ScenePainter painter;
  Engine::PaintSurface frame{108, 192};
};

}  // namespace Testing
