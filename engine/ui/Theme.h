#pragma once

#include "engine/core/Color.h"

namespace Engine {

// The one look of every screen and modal layer: colours, type sizes, shapes, spacing and motion, in the
// canvas's reference units (1080 wide in portrait: 3 units are one point on a 360-point phone). Screens
// take their values from here and carry no colour or size of their own.
struct Theme {
  // Colours: surfaces lie over the live picture, so they are translucent black.
  static constexpr Color Background{0.067f, 0.090f, 0.133f, 1.0f};  // #111722
  static constexpr Color Surface{0.0f, 0.0f, 0.0f, 0.55f};
  static constexpr Color SurfaceStrong{0.0f, 0.0f, 0.0f, 0.72f};
  static constexpr Color Sheet{0.08f, 0.10f, 0.15f, 0.97f};  // over a scrim: nothing behind shows through
  static constexpr Color Scrim{0.0f, 0.0f, 0.0f, 0.6f};
  static constexpr Color Text = Color::White;
  static constexpr Color TextSecondary{1.0f, 1.0f, 1.0f, 0.70f};
  static constexpr Color TextDisabled{1.0f, 1.0f, 1.0f, 0.38f};
  static constexpr Color Accent{0.161f, 0.780f, 0.451f, 1.0f};  // #29C773, the logo green
  static constexpr Color Record{0.898f, 0.224f, 0.208f, 1.0f};  // #E53935
  static constexpr Color Warning{1.0f, 0.702f, 0.0f, 1.0f};     // #FFB300
  static constexpr Color Control{1.0f, 1.0f, 1.0f, 0.16f};      // a button's face on a surface
  static constexpr Color ControlPressed{1.0f, 1.0f, 1.0f, 0.28f};
  static constexpr Color Chosen{0.161f, 0.780f, 0.451f, 0.45f};  // the option in force, in the accent
  static constexpr Color Track{1.0f, 1.0f, 1.0f, 0.24f};         // a slider's or switch's empty track
  static constexpr float DisabledAlpha = 0.38f;

  // Type.
  static constexpr float Caption = 32.0f;
  static constexpr float Body = 40.0f;
  static constexpr float Label = 44.0f;
  static constexpr float Title = 56.0f;
  static constexpr float Display = 120.0f;  // the app's name on its splash
  static constexpr float Countdown = 320.0f;

  // Shape and spacing.
  static constexpr float CardRadius = 48.0f;
  static constexpr float ThumbnailRadius = 32.0f;  // a picture's rounded frame
  static constexpr float Grid = 8.0f;
  static constexpr float Margin = 48.0f;
  static constexpr float Gap = 24.0f;

  // Touch: no control is smaller than this.
  static constexpr float Touch = 132.0f;
  static constexpr float Icon = 72.0f;
  static constexpr float IconLarge = 96.0f;
  static constexpr float Shutter = 216.0f;
  // The button rows of bars and sheets.
  static constexpr float BarHeight = 168.0f;
  static constexpr float RowHeight = 132.0f;

  // Motion.
  static constexpr float PanelIn = 0.3f;
  static constexpr float PanelOut = 0.25f;
  static constexpr float Pressed = 0.9f;
};

}  // namespace Engine
