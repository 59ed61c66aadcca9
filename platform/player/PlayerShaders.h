#pragma once

namespace Platform {

// The video player's internal interface shaders, kernels of the player registered under its names,
// and the material values they read. The external-texture variants are for players that hand their
// frames over as external textures; no player here does, so those names draw like the others.
class PlayerShaders {
 public:
  // One view of a stereo video: the top or bottom half, the left or right half, or one of two
  // textures; an unpacked picture is drawn as it is.
  static constexpr const char* Stereo = "Hidden/Player/UI/Stereo";
  // Colour from one half of the picture and transparency from the other, or from a second texture;
  // a transparent video keeps its own alpha.
  static constexpr const char* TransparentPacked = "Hidden/Player/UI/Transparent Packed";
  static constexpr const char* StereoExternal = "Hidden/Player/UI/Stereo External";
  static constexpr const char* TransparentPackedExternal = "Hidden/Player/UI/Transparent Packed External";

  // The producer's StereoPacking and AlphaPacking as integers; None unless set.
  static constexpr const char* StereoPackingProperty = "_StereoPacking";
  static constexpr const char* AlphaPackingProperty = "_AlphaPacking";
  // The view a stereo video shows: 0 the left (the default), 1 the right.
  static constexpr const char* StereoEyeProperty = "_StereoEye";
  // The producer's second texture: the right view of a two-texture stereo video, else the
  // transparency of the first.
  static constexpr const char* SecondTextureProperty = "_SecondTex";

  // Adds those of the four shaders that are not registered yet. Main thread; the app calls it once
  // at start-up.
  static void Register();
};

}  // namespace Platform
