/*
 * Builds one canvas that shows the engine's interface controls at work: pictures, a button,
 * toggles, a slider, a scrolling list, an input field, fading and masking. The DemoScene
 * constructor paints a test texture, creates the event system and the canvas, and then calls one
 * Build function per row of panels. Each of them hangs its panels at a fixed distance from the
 * canvas's top, so a change to one panel's height means moving those below it. Callbacks set up
 * along the way keep the labels in step with the controls. The DemoScene itself owns the pattern
 * texture, which the pictures row shows.
 */
#include "platform/window/DemoScene.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Platform {

using namespace Engine;

namespace {

// The demo is laid out on the canvas's 1080 x 1920 reference; panels stack from the top.
constexpr float kMargin = 40.0f;

constexpr Color Rgb(std::uint32_t rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

constexpr Color kBackground = Rgb(0x141923);
constexpr Color kPanel = Rgb(0x232B3A);
// The title in BuildHeader repeats this colour in its markup, so the two change together.
constexpr Color kAccent = Rgb(0x3FA9F5);
constexpr Color kWarm = Rgb(0xF26B4F);
constexpr Color kGreen = Rgb(0x5CC689);
// The durations in the scroll view repeat this colour in their markup.
constexpr Color kMuted = Rgb(0x8893A6);

// A box of `size` centred `position` away from one point of the parent (`anchor`, a fraction of the
// parent's size from its bottom-left corner).
void Place(RectTransform& rect, Vector2 anchor, Vector2 position, Vector2 size) {
  // With both anchors on one point the size delta is the box's whole size; with anchors apart, as
  // in Panel, it is added to the span between them.
  rect.SetAnchorMin(anchor);
  rect.SetAnchorMax(anchor);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
}

// A radius of zero leaves the corners square; half the side of a square makes it a circle.
Image& AddImage(SceneObject& object, Color color, float cornerRadius = 0.0f) {
  Image& image = object.AddComponent<Image>();
  image.SetColor(color);
  image.SetCornerRadius(cornerRadius);
  return image;
}

// A rounded panel across the screen, `top` below the canvas's upper edge.
SceneObject& Panel(SceneObject& canvas, std::string name, float top, float height) {
  RectTransform& rect = UiElements::Element(canvas, std::move(name));
  rect.SetAnchorMin({0.0f, 1.0f});
  rect.SetAnchorMax({1.0f, 1.0f});
  // With the pivot on the top edge, the anchored position places that edge, and a change of height
  // moves only the bottom.
  rect.SetPivot({0.5f, 1.0f});
  // y grows upwards, so a distance down from the top is negative.
  rect.SetAnchoredPosition({0.0f, -top});
  // Taking 80 off the parent's width leaves 1000 of the 1080 reference, 40 from each side.
  rect.SetSizeDelta({-2.0f * kMargin, height});
  AddImage(rect.Owner(), kPanel, 28.0f).SetRaycastTarget(false);
  return rect.Owner();
}

// Narrows a panel to the left (from 0) or right (from 0.5) half, a margin's width apart.
void HalfWidth(SceneObject& panel, float from) {
  // Works on a rect that Panel has already set up: only the horizontal extent is replaced. On the
  // 1080 reference the left half runs from 40 to 520 and the right one from 560 to 1040, so each
  // is 480 wide with 40 between them.
  RectTransform& rect = UiElements::RectOf(panel);
  const float outer = kMargin;
  const float inner = kMargin * 0.5f;
  rect.SetAnchorMin({from, 1.0f});
  rect.SetAnchorMax({from + 0.5f, 1.0f});
  // The left half is recognised by an exact 0, so callers pass the literal 0 or 0.5.
  const bool left = from == 0.0f;
  // The vertical offset is read back and kept, as it carries the top and height that Panel chose.
  rect.SetOffsetMin({left ? outer : inner, rect.OffsetMin().y});
  rect.SetOffsetMax({left ? -inner : -outer, rect.OffsetMax().y});
}

// The caption starts 14 below the panel's top and is 44 tall, so it ends at 58. What the panels
// hold begins 64 or more below the top, and a taller caption would run into it.
void Caption(SceneObject& panel, const std::string& text) {
  RectTransform& rect = UiElements::Element(panel, "Caption");
  rect.SetAnchorMin({0.0f, 1.0f});
  rect.SetAnchorMax({1.0f, 1.0f});
  rect.SetPivot({0.5f, 1.0f});
  rect.SetAnchoredPosition({0.0f, -14.0f});
  rect.SetSizeDelta({-48.0f, 44.0f});
  UiElements::AddText(rect.Owner(), text, 30.0f, TextAnchor::UpperLeft, kMuted, true);
}

// Rings of colour over a diagonal gradient: easy to tell apart from a flat fill or a stretched copy.
void PaintPattern(Texture2D& texture) {
  // The width stands for both sides, so the texture has to be square.
  const int size = texture.Width();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Half a pixel is added to sample at pixel centres: across 128 pixels u runs from about
      // 0.004 to 0.996, evenly about the middle.
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      // The cosine repeats every 2π/40, about 0.157 of the side, so on 128 pixels a ring is about
      // 20 pixels wide. The scaling brings its -1 to 1 into 0 to 1, with a full 1 at the centre.
      const float ring = 0.5f + 0.5f * std::cos(std::hypot(u - 0.5f, v - 0.5f) * 40.0f);
      texture.SetPixel(x, y, {u * (0.4f + 0.6f * ring), v * ring, 1.0f - 0.7f * u, 1.0f});
    }
  }
  texture.Apply();
}

void BuildHeader(SceneObject& canvas) {
  SceneObject& header = Panel(canvas, "Header", kMargin, 150.0f);
  RectTransform& icon = UiElements::Element(header, "Icon");
  Place(icon, {0.0f, 0.5f}, {90.0f, 0.0f}, {110.0f, 110.0f});
  Text& glyph =
      UiElements::AddText(icon.Owner(), "photo_camera", 96.0f, TextAnchor::MiddleCenter, kAccent, true);
  // The text is a glyph's name, which the icon font draws as a picture; in an ordinary font the
  // word itself would show.
  glyph.SetFont(TextSettings::IconFont);

  RectTransform& title = UiElements::Element(header, "Title");
  // The icon is centred at 90 and 110 wide, so it ends at 145; starting the title at 170 leaves 25
  // between them.
  UiElements::Stretch(title, {0.0f, 0.0f}, {1.0f, 1.0f}, {170.0f, 10.0f}, {-24.0f, -10.0f});
  UiElements::AddText(title.Owner(),
                      "<b>Solvey</b> <color=#3FA9F5>controls</color> <size=75%><i>demo</i></size>", 58.0f,
                      TextAnchor::MiddleLeft, Color::White, true);
}

void BuildPictures(SceneObject& canvas, Texture2D& pattern) {
  SceneObject& panel = Panel(canvas, "Pictures", 220.0f, 290.0f);
  Caption(panel, "Image · RawImage · filled · rotated");
  SceneObject& row = UiElements::Element(panel, "Row").Owner();
  UiElements::Stretch(UiElements::RectOf(row), {0.0f, 0.0f}, {1.0f, 1.0f}, {24.0f, 24.0f}, {-24.0f, -70.0f});
  auto& layout = row.AddComponent<HorizontalLayoutGroup>();
  layout.SetSpacing(28.0f);
  layout.SetChildAlignment(TextAnchor::MiddleCenter);
  // The layout only positions the tiles, and each keeps the size set on it below. Four tiles of
  // 170, one of 150 and four gaps of 28 make 942, which just fits the row's 952.
  layout.SetChildControlWidth(false);
  layout.SetChildControlHeight(false);
  layout.SetChildForceExpandWidth(false);
  layout.SetChildForceExpandHeight(false);

  const Vector2 tile{170.0f, 170.0f};
  RectTransform& square = UiElements::Element(row, "Square");
  square.SetSizeDelta(tile);
  AddImage(square.Owner(), kWarm);

  RectTransform& rounded = UiElements::Element(row, "Rounded");
  rounded.SetSizeDelta(tile);
  AddImage(rounded.Owner(), kGreen, 40.0f);

  RectTransform& raw = UiElements::Element(row, "Pattern");
  raw.SetSizeDelta(tile);
  // The image is handed a pointer; the texture stays owned by the DemoScene's pattern_.
  raw.Owner().AddComponent<RawImage>().SetTexture(&pattern);

  RectTransform& ring = UiElements::Element(row, "Progress");
  ring.SetSizeDelta(tile);
  // A radius of 85 on a tile of 170 makes a disc, and the radial fill then shows 0.7 of it, 252
  // degrees counted from the top.
  Image& fill = AddImage(ring.Owner(), kAccent, 85.0f);
  fill.SetType(Image::Type::Filled);
  fill.SetFillMethod(Image::FillMethod::Radial360);
  fill.SetFillOrigin(static_cast<int>(Image::Origin360::Top));
  fill.SetFillAmount(0.7f);

  RectTransform& turned = UiElements::Element(row, "Rotated");
  // Smaller than the other tiles because it is turned: at 20 degrees a square of 150 spans about
  // 192, within the row's height of 196, while one of 170 would span about 218.
  turned.SetSizeDelta({150.0f, 150.0f});
  turned.SetLocalEulerAngles({0.0f, 0.0f, 20.0f});
  AddImage(turned.Owner(), Rgb(0xE9C46A), 16.0f);
  RectTransform& degrees = UiElements::Element(turned.Owner(), "Label");
  UiElements::Stretch(degrees);
  UiElements::AddText(degrees.Owner(), "20°", 44.0f, TextAnchor::MiddleCenter, kPanel, true);
}

void BuildControls(SceneObject& canvas) {
  SceneObject& panel = Panel(canvas, "Controls", 540.0f, 390.0f);
  Caption(panel, "Button · Toggle group · Slider");

  RectTransform& button = UiElements::Element(panel, "Record Button");
  // Centred at 194 and 340 wide, the button runs from 24 to 364, its left edge in line with the
  // caption's.
  Place(button, {0.0f, 1.0f}, {194.0f, -130.0f}, {340.0f, 100.0f});
  AddImage(button.Owner(), kWarm, 50.0f);
  auto& record = button.Owner().AddComponent<Button>();
  RectTransform& buttonLabel = UiElements::Element(button.Owner(), "Text");
  UiElements::Stretch(buttonLabel);
  Text& recordText = UiElements::AddText(buttonLabel.Owner(), "<b>Record</b>", 44.0f,
                                         TextAnchor::MiddleCenter, Color::White, true);
  // Each click swaps the label, so a click is visible on the screen.
  record.OnClick().Add([label = Ref<Text>(&recordText)] {
    // The label's text doubles as the state, so the strings compared here have to match the one
    // given to AddText above, markup included. The Ref yields null once the label is gone, and the
    // click then does nothing.
    if (Text* text = label.Get())
      text->SetText(text->GetText() == "<b>Record</b>" ? "<b>Stop</b>" : "<b>Record</b>");
  });

  SceneObject& group = UiElements::Element(panel, "Durations").Owner();
  // Measured from the right edge: on a panel 1000 wide the group runs from 460 to 980, clear of
  // the button that ends at 364.
  Place(UiElements::RectOf(group), {1.0f, 1.0f}, {-280.0f, -130.0f}, {520.0f, 100.0f});
  auto& toggles = group.AddComponent<ToggleGroup>();
  // The options set no size of their own, so this row leaves the layout's child sizing at its
  // defaults, unlike the row of pictures.
  auto& row = group.AddComponent<HorizontalLayoutGroup>();
  row.SetSpacing(16.0f);
  const char* durations[] = {"5 s", "10 s", "15 s"};
  for (int i = 0; i < 3; ++i) {
    SceneObject& option = UiElements::Element(group, std::string("Toggle ") + durations[i]).Owner();
    AddImage(option, Rgb(0x313B4E), 20.0f);
    RectTransform& check = UiElements::Element(option, "Checkmark");
    // The inset of 6 leaves a rim of the option's darker fill around the mark.
    UiElements::Stretch(check, {0.0f, 0.0f}, {1.0f, 1.0f}, {6.0f, 6.0f}, {-6.0f, -6.0f});
    Image& mark = AddImage(check.Owner(), kAccent, 16.0f);
    mark.SetRaycastTarget(false);
    RectTransform& label = UiElements::Element(option, "Label");
    UiElements::Stretch(label);
    UiElements::AddText(label.Owner(), durations[i], 38.0f, TextAnchor::MiddleCenter, Color::White, true);
    auto& toggle = option.AddComponent<Toggle>();
    toggle.SetGraphic(&mark);
    toggle.SetGroup(&toggles);
    // "10 s" starts on and the others off, so the group begins with a single choice.
    toggle.SetIsOnWithoutNotify(i == 1);
  }

  RectTransform& track = UiElements::Element(panel, "Exposure Slider");
  // The handle, 64 tall and centred on the track, reaches from 58 to 122 above the panel's bottom.
  // The value's text below is centred at 160 and starts at 135, so the two do not touch.
  Place(track, {0.5f, 0.0f}, {0.0f, 90.0f}, {880.0f, 24.0f});
  AddImage(track.Owner(), Rgb(0x313B4E), 12.0f);
  RectTransform& fillArea = UiElements::Element(track.Owner(), "Fill");
  UiElements::Stretch(fillArea);
  AddImage(fillArea.Owner(), kAccent, 12.0f).SetRaycastTarget(false);
  RectTransform& handle = UiElements::Element(track.Owner(), "Handle");
  handle.SetSizeDelta({64.0f, 64.0f});
  AddImage(handle.Owner(), Color::White, 32.0f);
  auto& slider = track.Owner().AddComponent<Slider>();
  // The slider places the fill and the handle from its value; that is why the handle was given
  // only a size above.
  slider.SetFillRect(&fillArea);
  slider.SetHandleRect(&handle);
  slider.SetTargetGraphic(handle.GetComponent<Image>());
  // Set before the label is made, because the label's first text reads the value back from the
  // slider: both start at 0.65. Later changes reach the label through the listener.
  slider.SetValueWithoutNotify(0.65f);

  RectTransform& value = UiElements::Element(panel, "Slider Value");
  Place(value, {0.5f, 0.0f}, {0.0f, 160.0f}, {880.0f, 50.0f});
  UiElements::AddText(value.Owner(), Format("Exposure {0:0.00}", slider.Value()), 34.0f,
                      TextAnchor::MiddleRight, kMuted, true);
  // The label is a separate object from the slider and may go first, so it is held by a Ref and
  // looked up on each change.
  slider.OnValueChanged().Add([label = Ref<Text>(value.GetComponent<Text>())](float v) {
    if (Text* text = label.Get()) text->SetText(Format("Exposure {0:0.00}", v));
  });
}

void BuildScrollView(SceneObject& canvas) {
  SceneObject& panel = Panel(canvas, "List", 960.0f, 380.0f);
  Caption(panel, "Scroll view · layout group · mask");
  SceneObject& view = UiElements::Element(panel, "Scroll View").Owner();
  UiElements::Stretch(UiElements::RectOf(view), {0.0f, 0.0f}, {1.0f, 1.0f}, {24.0f, 24.0f}, {-24.0f, -70.0f});
  AddImage(view, Rgb(0x1A2130), 18.0f);
  view.AddComponent<RectMask>();
  auto& scroll = view.AddComponent<ScrollRect>();
  scroll.SetHorizontal(false);

  RectTransform& rect = UiElements::Element(view, "Content");
  // The content spans the view's width and hangs from its top edge, so the list starts at its
  // first item and grows downwards.
  rect.SetAnchorMin({0.0f, 1.0f});
  rect.SetAnchorMax({1.0f, 1.0f});
  rect.SetPivot({0.5f, 1.0f});
  rect.SetSizeDelta({0.0f, 0.0f});
  SceneObject& content = rect.Owner();
  auto& column = content.AddComponent<VerticalLayoutGroup>();
  column.SetPadding({16.0f, 16.0f, 16.0f, 16.0f});
  column.SetSpacing(12.0f);
  column.SetChildForceExpandHeight(false);
  // The fitter gives the content its height, which is why the size delta above is zero. Twelve
  // items of 80, eleven gaps of 12 and a padding of 16 at both ends come to 1124, against a view
  // 286 tall, so there is something to scroll.
  content.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  scroll.SetContent(&rect);

  for (int i = 1; i <= 12; ++i) {
    SceneObject& item = UiElements::Element(content, "Item " + std::to_string(i)).Owner();
    AddImage(item, i % 2 == 0 ? Rgb(0x2B3547) : Rgb(0x323E53), 14.0f);
    item.AddComponent<LayoutElement>().SetPreferredHeight(80.0f);
    RectTransform& label = UiElements::Element(item, "Text");
    UiElements::Stretch(label, {0.0f, 0.0f}, {1.0f, 1.0f}, {28.0f, 0.0f}, {-28.0f, 0.0f});
    // The third item reads "Take 03 · 7.5 s" and the last "Take 12 · 30.0 s".
    UiElements::AddText(label.Owner(), Format("Take {0:00} <color=#8893A6>· {1:0.0} s</color>", i, 2.5 * i),
                        36.0f, TextAnchor::MiddleLeft, Color::White, true);
  }
}

void BuildInput(SceneObject& canvas) {
  SceneObject& panel = Panel(canvas, "Input", 1370.0f, 150.0f);
  Caption(panel, "Input field");
  SceneObject& field = UiElements::Element(panel, "Take Name").Owner();
  UiElements::Stretch(UiElements::RectOf(field), {0.0f, 0.0f}, {1.0f, 1.0f}, {24.0f, 16.0f},
                      {-24.0f, -64.0f});
  AddImage(field, Rgb(0x1A2130), 12.0f);
  RectTransform& placeholder = UiElements::Element(field, "Placeholder");
  UiElements::Stretch(placeholder, {0.0f, 0.0f}, {1.0f, 1.0f}, {20.0f, 0.0f}, {-20.0f, 0.0f});
  Text& hint =
      UiElements::AddText(placeholder.Owner(), "Name your take", 34.0f, TextAnchor::MiddleLeft, kMuted, true);
  hint.SetItalic(true);
  RectTransform& typed = UiElements::Element(field, "Text");
  // The same insets as the placeholder's, so typed text begins where the hint stood.
  UiElements::Stretch(typed, {0.0f, 0.0f}, {1.0f, 1.0f}, {20.0f, 0.0f}, {-20.0f, 0.0f});
  // What is typed shows as typed.
  Text& text = UiElements::AddText(typed.Owner(), "", 34.0f, TextAnchor::MiddleLeft, Color::White);
  // The field works through the two texts made above: one shows what is typed, the other stands in
  // while nothing is.
  auto& input = field.AddComponent<InputField>();
  input.SetTextComponent(&text);
  input.SetPlaceholder(&hint);
  input.SetCharacterLimit(40);
  input.SetCaretColor(Color::White);
}

void BuildEffects(SceneObject& canvas) {
  SceneObject& faded = Panel(canvas, "Faded Panel", 1550.0f, 300.0f);
  // Both panels of this row are made at the same top and full width, and then narrowed to one half
  // each.
  HalfWidth(faded, 0.0f);
  Caption(faded, "Canvas group");
  RectTransform& badge = UiElements::Element(faded, "Badge");
  UiElements::Stretch(badge, {0.0f, 0.0f}, {1.0f, 1.0f}, {30.0f, 30.0f}, {-30.0f, -80.0f});
  AddImage(badge.Owner(), kGreen, 24.0f);
  RectTransform& badgeText = UiElements::Element(badge.Owner(), "Text");
  UiElements::Stretch(badgeText);
  UiElements::AddText(badgeText.Owner(), "<b>fading</b>", 48.0f, TextAnchor::MiddleCenter, kPanel, true);
  auto& group = faded.AddComponent<CanvasGroup>();
  // The tween belongs to the group and ends with it, so the reference cannot outlive the group.
  Tweens::Float(group, 1.0f, 0.35f, 2.0f, [&group](float alpha) {
    // The group sits on the panel itself, so the caption and the badge fade along with it as the
    // alpha goes from 1 to 0.35.
    group.SetAlpha(alpha);
  }).SetEase(Ease::InOutSine);

  SceneObject& masked = Panel(canvas, "Masked Panel", 1550.0f, 300.0f);
  HalfWidth(masked, 0.5f);
  Caption(masked, "Rect mask");
  SceneObject& window = UiElements::Element(masked, "Mask").Owner();
  UiElements::Stretch(UiElements::RectOf(window), {0.0f, 0.0f}, {1.0f, 1.0f}, {30.0f, 30.0f},
                      {-30.0f, -80.0f});
  AddImage(window, Rgb(0x1A2130), 0.0f);
  window.AddComponent<RectMask>();
  // Bigger than its mask on every side: only the middle shows.
  RectTransform& stripe = UiElements::Element(window, "Stripe");
  Place(stripe, {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 90.0f});
  // Turned by 25 degrees the stripe spans about 672 by 377, while the mask is 420 by 190.
  stripe.SetLocalEulerAngles({0.0f, 0.0f, -25.0f});
  AddImage(stripe.Owner(), kWarm);
  RectTransform& words = UiElements::Element(window, "Words");
  // The box is much wider than the mask's 420, so the line of text is cut by the mask and not
  // fitted to it.
  Place(words, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 100.0f});
  UiElements::AddText(words.Owner(), "clipped clipped clipped", 64.0f, TextAnchor::MiddleCenter, Color::White,
                      true);
}

}  // namespace

DemoScene::DemoScene(Scene& scene) : pattern_(std::make_unique<Texture2D>(128, 128)) {
  // The texture is painted before BuildPictures hands it to an image.
  PaintPattern(*pattern_);
  scene.CreateObject("EventSystem").AddComponent<EventSystem>();

  SceneObject& canvas = scene.CreateObject("Demo Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  RectTransform& background = UiElements::Element(canvas, "Background");
  UiElements::Stretch(background);
  AddImage(background.Owner(), kBackground).SetRaycastTarget(false);

  // The panels follow each other 30 apart: the header ends at 190, the pictures run from 220 to
  // 510, the controls from 540 to 930, the list from 960 to 1340, the input from 1370 to 1520 and
  // the effects from 1550 to 1850, which leaves 70 of the 1920 reference.
  BuildHeader(canvas);
  BuildPictures(canvas, *pattern_);
  BuildControls(canvas);
  BuildScrollView(canvas);
  BuildInput(canvas);
  BuildEffects(canvas);
}

// Defined here, where Texture2D is a complete type, as pattern_ needs one to delete the texture.
DemoScene::~DemoScene() = default;

}  // namespace Platform
