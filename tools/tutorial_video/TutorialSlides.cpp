/*
 * Builds the slides of a video as UI objects in a scene and picks the one to show for a given
 * time. The constructor makes a canvas with a permanent backdrop, then runs one builder function
 * per slide, adds the progress dots and leaves the slide hidden. The builders compose their
 * pictures from coloured boxes, icon glyphs and text through the small helpers above them. Each
 * later ShowAt call works from its time argument alone, so times may be asked for in any order.
 * The stored slide pointers do not own their objects, so the scene has to outlive this object.
 */
#include "tools/tutorial_video/TutorialSlides.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiElements.h"

namespace TutorialVideo {

using namespace Engine;

namespace {

// Laid out on the canvas's 1080 x 1920 reference. The lower third stays calm: the subtitles go there.
constexpr float kFadeSeconds = 0.4f;
// Positions are offsets from the canvas centre with y pointing up, so 330 lies above the middle
// and the negative text rows below it.
constexpr Vector2 kIconCenter{0.0f, 330.0f};
constexpr float kTitleY = -110.0f;
constexpr float kLineY = -340.0f;

// Unpacks 0xRRGGBB into channels from 0 to 1, always opaque: 0x3FA9F5 gives 63, 169 and 245 over
// 255, about 0.25, 0.66 and 0.96.
constexpr Color Rgb(std::uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
}

constexpr Color kBackground = Rgb(0x141923);
constexpr Color kTile = Rgb(0x232B3A);
constexpr Color kAccent = Rgb(0x3FA9F5);
// The slide titles repeat this green and the red below as hex text in their markup, so a change
// here needs the same change there.
constexpr Color kGreen = Rgb(0x4CAF50);
constexpr Color kRed = Rgb(0xE53935);
constexpr Color kMuted = Rgb(0x9AA4B5);
constexpr Color kWall = Rgb(0xD9CBB0);

// A box of `size` centred `position` away from the parent's centre.
SceneObject& Box(SceneObject& parent, std::string name, Vector2 position, Vector2 size) {
  RectTransform& rect = UiElements::Element(parent, std::move(name));
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return rect.Owner();
}

Image& Fill(SceneObject& parent, std::string name, Vector2 position, Vector2 size, Color color,
            float cornerRadius = 0.0f) {
  Image& image = Box(parent, std::move(name), position, size).AddComponent<Image>();
  image.SetColor(color);
  image.SetCornerRadius(cornerRadius);
  image.SetRaycastTarget(false);
  return image;
}

Text& Label(SceneObject& parent, std::string name, Vector2 position, Vector2 size, std::string text,
            float fontSize, Color color = Color::White) {
  // Titles colour words with markup.
  return UiElements::AddText(Box(parent, std::move(name), position, size), text, fontSize,
                             TextAnchor::MiddleCenter, color, true);
}

Text& Glyph(SceneObject& parent, std::string name, Vector2 position, float size, Color color) {
  // The icon's name serves as both object name and text; the icon font set next turns it into a
  // picture. The box is a fifth larger than the glyph to leave it room.
  Text& glyph = Label(parent, name, position, {size * 1.2f, size * 1.2f}, name, size, color);
  glyph.SetFont(TextSettings::IconFont);
  return glyph;
}

void Words(SceneObject& slide, std::string title, std::string line) {
  // The box is 330 high so that a title of three lines at size 80 fits above the line of text.
  Label(slide, "Title", {0.0f, kTitleY}, {960.0f, 330.0f}, std::move(title), 80.0f).SetBold(true);
  Label(slide, "Line", {0.0f, kLineY}, {960.0f, 120.0f}, std::move(line), 46.0f, kMuted);
}

// Four dots at the top, the current slide's lit.
void Progress(SceneObject& slide, int current, int count) {
  for (int i = 0; i < count; ++i) {
    // Centres the row whatever the count: four dots land at -84, -28, 28 and 84.
    const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * 56.0f;
    Fill(slide, "Dot", {x, 820.0f}, {24.0f, 24.0f}, i == current ? kAccent : kTile, 12.0f);
  }
}

void AppSlide(SceneObject& slide) {
  Fill(slide, "App Icon", kIconCenter, {380.0f, 380.0f}, kAccent, 90.0f);
  Glyph(slide, "photo_camera", kIconCenter, 240.0f, Color::White);
  Fill(slide, "Cloth Corner", kIconCenter + Vector2(120.0f, -120.0f), {110.0f, 110.0f}, kGreen, 55.0f);
  Words(slide, "Solvey", "The camera with a background trick");
}

// A room with a green cloth on a rod, and someone walking out of the picture.
void PrepareSlide(SceneObject& slide) {
  Fill(slide, "Frame", kIconCenter, {560.0f, 420.0f}, Color::White, 28.0f);
  Fill(slide, "Room", kIconCenter, {520.0f, 380.0f}, kWall, 16.0f);
  Fill(slide, "Rod", kIconCenter + Vector2(-70.0f, 130.0f), {300.0f, 16.0f}, Rgb(0x6D4C41), 8.0f);
  Fill(slide, "Cloth", kIconCenter + Vector2(-70.0f, -10.0f), {260.0f, 270.0f}, kGreen, 10.0f);
  Glyph(slide, "directions_walk", kIconCenter + Vector2(180.0f, -30.0f), 200.0f, Rgb(0x37474F));
  // Centred 330 to the right, past the frame's half width of 280, so the arrow points out of the
  // picture.
  Glyph(slide, "arrow_forward", kIconCenter + Vector2(330.0f, -30.0f), 110.0f, kAccent);
  Words(slide, "Hang a <color=#4CAF50>green cloth</color>\nor step out\nof the picture",
        "Solvey remembers the empty scene");
}

// The record button as the app draws it: a white ring around a red dot.
void RecordSlide(SceneObject& slide) {
  Fill(slide, "Ring", kIconCenter, {340.0f, 340.0f}, Color::White, 170.0f);
  // Painted over the white disc in the backdrop's colour, which leaves a ring 20 wide; it must
  // stay the same colour as the backdrop.
  Fill(slide, "Gap", kIconCenter, {300.0f, 300.0f}, kBackground, 150.0f);
  Fill(slide, "Dot", kIconCenter, {250.0f, 250.0f}, kRed, 125.0f);
  Words(slide, "Press <color=#E53935>record</color>", "The cloth turns invisible");
}

void ReviewSlide(SceneObject& slide) {
  const char* glyphs[] = {"play_circle_filled", "file_download", "share"};
  const char* names[] = {"Review", "Save", "Share"};
  for (int i = 0; i < 3; ++i) {
    // Tiles sit at x -300, 0 and 300; being 240 wide, they keep gaps of 60.
    const Vector2 at = kIconCenter + Vector2(static_cast<float>(i - 1) * 300.0f, 0.0f);
    Fill(slide, "Tile", at, {240.0f, 240.0f}, kTile, 48.0f);
    Glyph(slide, glyphs[i], at, 150.0f, i == 0 ? kAccent : Color::White);
    Label(slide, "Caption", at + Vector2(0.0f, -170.0f), {280.0f, 70.0f}, names[i], 40.0f, kMuted);
  }
  Words(slide, "Review, save, share", "Keep the best takes in your album");
}

}  // namespace

TutorialSlides::TutorialSlides(Scene& scene) {
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  // Created before the slides so that it lies beneath them; a slide fades in from this colour.
  RectTransform& backdrop = UiElements::Element(canvas, "Backdrop");
  UiElements::Stretch(backdrop);
  backdrop.Owner().AddComponent<Image>().SetColor(kBackground);

  // The order matters: entry i is shown during Times[i]. The assertion stops the build when the
  // two lengths differ.
  constexpr void (*builders[])(SceneObject&) = {AppSlide, PrepareSlide, RecordSlide, ReviewSlide};
  static_assert(std::size(builders) == std::size(Times));
  const int count = static_cast<int>(std::size(builders));
  for (int i = 0; i < count; ++i) {
    SceneObject& slide = UiElements::Element(canvas, "Slide " + std::to_string(i + 1)).Owner();
    UiElements::Stretch(UiElements::RectOf(slide));
    builders[i](slide);
    Progress(slide, i, count);
    slide.SetActive(false);
    slides_.push_back({&slide, &slide.AddComponent<CanvasGroup>()});
  }
}

void TutorialSlides::ShowAt(double seconds) {
  for (std::size_t i = 0; i < slides_.size(); ++i) {
    const Timing timing = Times[i];
    // The end is exclusive, so at 4.0 the second slide replaces the first with no overlap. At 18.0
    // or later, or below zero, only the backdrop remains.
    const bool shown = seconds >= timing.start && seconds < timing.end;
    slides_[i].object->SetActive(shown);
    const auto faded = static_cast<float>((seconds - timing.start) / kFadeSeconds);
    // Opacity rises over the first 0.4 seconds, so 4.1 gives the second slide 0.25; the clamp then
    // holds it at 1. There is no fade-out: a slide is cut at its end.
    if (shown) slides_[i].fade->SetAlpha(std::clamp(faded, 0.0f, 1.0f));
  }
}

}  // namespace TutorialVideo
