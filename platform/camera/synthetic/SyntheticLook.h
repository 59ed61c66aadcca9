#pragma once

namespace Platform {

// Variants of the synthetic room that picture-quality measurements need; the defaults give the plain
// room, so existing pictures do not change. Every variant is fixed by the seed and the frame, like
// the rest of the scene. A plain value.
struct SyntheticLook {
  // Extra sensor noise on top of the usual: its standard deviation in display levels (0 to 255).
  float noiseLevel = 0.0f;
  // Mains flicker of the room's light: each frame's brightness is scaled by a factor within
  // 1 ± this share (0.03 for ±3 %).
  float exposureFlicker = 0.0f;
  // The person casts a soft shadow on the wall and the floor beside them; the shadow is room, not
  // person, in the masks.
  bool personShadow = false;
  // Creases and a light fall-off shade the cloth in bands across it; all of it stays cloth.
  bool creasedCloth = false;
  // A green box stands in the room, about the cloth's colour: part of the empty room, never cloth.
  bool greenObject = false;
  // Once standing, the person holds still (no sway, the cloth hangs unmoving) until leaving.
  bool stillPerson = false;
};

}  // namespace Platform
