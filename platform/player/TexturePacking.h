#pragma once

#include "platform/player/PlayerTypes.h"

namespace Platform {

class MediaPlayer;

// How a player's texture producer lays its pictures out, as whoever shows them needs to know it.
struct TexturePacking {
  StereoPacking stereo = StereoPacking::None;
  AlphaPacking alpha = AlphaPacking::None;
  Transparency transparency = Transparency::Opaque;
  int textureCount = 1;

  static TexturePacking Of(const MediaPlayer& player);

  // Stereo views or colour and alpha side by side.
  bool IsLeftRight() const { return alpha == AlphaPacking::LeftRight || stereo == StereoPacking::LeftRight; }
  // Stereo views or colour and alpha one above the other.
  bool IsTopBottom() const { return alpha == AlphaPacking::TopBottom || stereo == StereoPacking::TopBottom; }
  // The colour comes with transparency: a transparent video, or one packed with its alpha.
  bool HasAlpha() const { return transparency == Transparency::Transparent || alpha != AlphaPacking::None; }
};

}  // namespace Platform
