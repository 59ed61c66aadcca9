#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/camera/CameraFrame.h"
#include "platform/camera/synthetic/SyntheticLook.h"
#include "platform/camera/synthetic/SyntheticPlate.h"
#include "platform/camera/synthetic/SyntheticShot.h"

namespace Platform {

// The synthetic camera's room: the plate of the empty room (fixed by the seed) and a person who walks in
// holding a green cloth, stands, and walks out again, on a loop of kLoopSeconds; the look adds the
// variants that quality measurements need. Render is a pure function of the seed, the look and the shot:
// the same inputs give the same pixels and masks. Render may run on any one thread at a time and shares
// the rows out over the renderer's row pool; it allocates only when the frame's buffers are smaller than
// the picture.
class SyntheticScene {
 public:
  static constexpr double kLoopSeconds = 24.0;
  // Within each loop: the room is empty before kEnterSeconds and from kGoneSeconds on; the person
  // stands still at the centre from kStandSeconds to kLeaveSeconds.
  static constexpr double kEnterSeconds = 4.0;
  static constexpr double kStandSeconds = 7.0;
  static constexpr double kLeaveSeconds = 17.0;
  static constexpr double kGoneSeconds = 20.0;

  SyntheticScene(int width, int height, std::uint64_t seed, const SyntheticLook& look = {});

  int Width() const { return width_; }
  int Height() const { return height_; }

  SyntheticMeter Render(const SyntheticShot& shot, CameraFrame& into);

 private:
  struct Pose;
  struct Lighting;
  // The person's shadow: a soft body on the wall and a soft patch on the floor, and the rows and
  // columns it can darken.
  struct Shadow {
    bool active = false;
    float bodyX = 0, bodyTop = 0, bodyBottom = 0, bodyRadius = 0;
    float floorX = 0, floorY = 0, floorRadiusX = 0, floorRadiusY = 0;
    float softness = 1;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  // One part of the person or the cloth, drawn with a soft edge.
  struct Shape {
    enum class Kind { Ellipse, Capsule, Box, Cloth };
    Kind kind = Kind::Box;
    bool cloth = false;
    std::array<float, 3> albedo{};
    // Ellipse: centre (a, b), radii (c, d). Capsule: from (a, b) to (c, d), radius r. Box: centre
    // (a, b), half sizes (c, d), corner radius r. Cloth: left a, top b, right c, bottom d, wave
    // amplitude r.
    float a = 0, b = 0, c = 0, d = 0, r = 0;
    float wavePhase = 0.0f;
    float waveLength = 1.0f;
  };
  // In painting order, back to front; the cloth is the one between the arms and the hands.
  static constexpr std::size_t kShapes = 11;
  static constexpr std::size_t kClothShape = 6;

  void BuildTables(const SyntheticShot& shot);
  Pose PoseAt(double sceneSeconds) const;
  // Places the person and the cloth for this frame; false when nobody is in the picture.
  bool PlanOverlay(const Pose& pose);
  // Places the shadow for this frame; none unless the look asks for it and `cast` is true.
  void PlanShadow(const Pose& pose, bool cast);
  // Darkens the room's albedo in row y where the shadow falls.
  void ShadeRow(int y, float* rowAlbedo) const;
  // The look's extra noise on row y of the display bytes.
  void AddNoise(int y, std::uint64_t seed, std::uint8_t* row) const;
  // Paints row y of the overlay.
  void PaintOverlayRow(int y);
  void PaintShape(const Shape& shape, int y);
  // One row of the picture and the masks, with working rows of 3 × width values, and the sums of a
  // metered row's sensor values. Rows run in parallel; each touches only its own row of everything.
  void RenderRow(int y, const Lighting& light, float* rowAlbedo, std::int32_t* steps, CameraFrame& into,
                 std::array<std::int64_t, 3>& meterSums);

  int width_;
  int height_;
  std::uint64_t seed_;
  SyntheticLook look_;
  SyntheticPlate plate_;
  // Separable shading: the window light falls off across and down the room, the torch is a spot.
  std::vector<float> ambientX_, ambientY_, torchX_, torchY_;
  std::array<float, 3> shirt_{}, trousers_{}, skin_{};

  // The overlay: albedo and coverage of the person and the cloth inside their box.
  int boxX0_ = 0, boxY0_ = 0, boxX1_ = 0, boxY1_ = 0;
  std::vector<float> overlayAlbedo_;
  std::vector<float> overlayAlpha_, overlayPerson_, overlayCloth_;
  std::array<Shape, kShapes> shapes_{};
  std::vector<float> clothBottom_;  // the cloth's lower edge, per column of the box
  std::vector<float> clothShade_;   // the creases' shading, per column of the box; empty when plain
  Shadow shadow_;

  // Sensor value (in table steps) to display byte, and the noise's spread at a sensor value.
  std::vector<std::uint8_t> encode_;
  std::vector<int> noise_;
  // Per metered row: the sums of its sensor values per channel, written by whichever thread made it.
  std::vector<std::array<std::int64_t, 3>> rowSums_;
};

}  // namespace Platform
