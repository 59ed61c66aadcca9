/*
 * Maps each orientation to a fixed affine transform of texture coordinates, sending the unit
 * square onto itself so that sampling never leaves the picture.
 */
#include "platform/player/OrientationMatrix.h"

namespace Platform {

namespace {

// u' = a·u + b·v + c, v' = d·u + e·v + f.
Engine::Matrix4x4 Affine(float a, float b, float c, float d, float e, float f) {
  Engine::Matrix4x4 matrix;
  matrix.m[0][0] = a;
  matrix.m[0][1] = b;
  matrix.m[0][3] = c;
  matrix.m[1][0] = d;
  matrix.m[1][1] = e;
  matrix.m[1][3] = f;
  return matrix;
}

}  // namespace

Engine::Matrix4x4 TextureMatrixFor(VideoOrientation orientation) {
  switch (orientation) {
    case VideoOrientation::Landscape:
      break;
    case VideoOrientation::LandscapeFlipped:
      return Affine(-1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 1.0f);
    // Here u' = 1 - v and v' = u: the upright top left (0, 1) samples the stored bottom left (0,
    // 0), which a clockwise turn brings there.
    case VideoOrientation::Portrait:
      return Affine(0.0f, -1.0f, 1.0f, 1.0f, 0.0f, 0.0f);
    case VideoOrientation::PortraitFlipped:
      return Affine(0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 1.0f);
    case VideoOrientation::PortraitHorizontalMirror:
      return Affine(0.0f, -1.0f, 1.0f, -1.0f, 0.0f, 1.0f);
  }
  // Landscape needs no change, and a value outside the enum is treated the same.
  return Engine::Matrix4x4::Identity();
}

bool IsQuarterTurn(VideoOrientation orientation) {
  return orientation == VideoOrientation::Portrait || orientation == VideoOrientation::PortraitFlipped ||
         orientation == VideoOrientation::PortraitHorizontalMirror;
}

}  // namespace Platform
