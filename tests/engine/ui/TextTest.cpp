/*
 * Checks text layout, hit testing and painting of labels. The first fixture reads the computed
 * characters, words, links and lines from GetTextInfo, whose corners are in the label's own
 * coordinates, and converts them to screen points for the hit tests. The second renders a small
 * frame and counts pixels of a colour. A changed property takes effect when the information is
 * next read, and geometry edited by a test goes back through ApplyGeometry, which holds until the
 * text is rebuilt.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/PaintFixture.h"
#include "tests/support/TestScene.h"

namespace {

using Engine::HorizontalWrapMode;
using Engine::Text;
using Engine::TextAnchor;
using Engine::TextCharacter;
using Engine::TextInfo;
using Engine::Vector2;
using Engine::VerticalWrapMode;

// A full-size screen (a canvas unit is a pixel) with one canvas; labels are centred on it.
class TextTest : public testing::Test {
 protected:
  TextTest() {
    Engine::Screen::SetSize(1080, 1920);
    canvas.AddComponent<Engine::RectTransform>();
    canvas.AddComponent<Engine::Canvas>();
    Engine::Canvas::ForceUpdateCanvases();
  }
  // Runs even when a failed ASSERT leaves a test early, so the static screen size does not leak
  // into the next one.
  ~TextTest() override { Engine::Screen::Reset(); }

  // The default name matters: the log message checked in the geometry test contains it. Labels
  // that share a scene can be given names of their own.
  Text& Label(const std::string& text, Vector2 size = {800, 200}, const std::string& name = "label") {
    Engine::SceneObject& object = test.Create(name, &canvas);
    object.AddComponent<Engine::RectTransform>().SetSizeDelta(size);
    Text& label = object.AddComponent<Text>();
    label.SetText(text);
    return label;
  }

  // The screen point of a point in the label's own coordinates.
  static Vector2 Screen(const Text& label, Vector2 local) {
    const Engine::Vector3 p = label.GetRectTransform()->TransformPoint({local.x, local.y, 0});
    return {p.x, p.y};
  }

  // Both ends are inclusive, as in the ranges of words and links. The narrowing to char suits
  // ASCII text only, and white space never shows up because it has no character entry.
  static std::string Characters(const TextInfo& info, int first, int last) {
    std::string out;
    for (int i = first; i <= last; ++i)
      out += static_cast<char>(info.characters[static_cast<std::size_t>(i)].character);
    return out;
  }

  // Starts inside out, so the first corner replaces all four limits; text without characters
  // leaves it that way.
  struct Bounds {
    float xMin = 1e9f, xMax = -1e9f, yMin = 1e9f, yMax = -1e9f;
  };
  static Bounds BoundsOf(const TextInfo& info) {
    Bounds b;
    for (const TextCharacter& c : info.characters) {
      for (const Vector2& p : c.corners) {
        b.xMin = std::min(b.xMin, p.x);
        b.xMax = std::max(b.xMax, p.x);
        b.yMin = std::min(b.yMin, p.y);
        b.yMax = std::max(b.yMax, p.y);
      }
    }
    return b;
  }

  Testing::TestScene test;
  // Must be declared after the scene, because its initializer creates the object in it.
  Engine::SceneObject& canvas = test.Create("canvas");
};

// A countdown that must not jitter as its digits change: every character, the narrow colon included,
// advances exactly the fixed width, and the glyph positions of different digits are identical.
TEST_F(TextTest, MonospaceGivesEveryCharacterTheSameAdvance) {
  Text& ones = Label("<mspace=25>11:11</mspace>");
  Text& zeros = Label("<mspace=25>00:00</mspace>", {800, 200}, "zeros");
  const TextInfo& a = ones.GetTextInfo();
  const TextInfo& b = zeros.GetTextInfo();
  ASSERT_EQ(a.characters.size(), 5u);
  ASSERT_EQ(b.characters.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    // Corner 0 is the lower left and corner 2 the upper right, so their x difference is the width
    // of the cell rather than of the visible glyph.
    EXPECT_FLOAT_EQ(a.characters[i].corners[2].x - a.characters[i].corners[0].x, 25.0f) << i;
    EXPECT_FLOAT_EQ(a.characters[i].corners[0].x, b.characters[i].corners[0].x) << i;
    if (i > 0) {
      EXPECT_FLOAT_EQ(a.characters[i].corners[0].x - a.characters[i - 1].corners[0].x, 25.0f) << i;
    }
  }
  EXPECT_EQ(a.text, "11:11");

  // Without the tag the colon is narrower than a digit.
  Text& natural = Label("11:11", {800, 200}, "natural");
  const auto& n = natural.GetTextInfo().characters;
  // Index 2 is the colon and index 1 a digit, which shows that the equal widths above come from
  // the tag and not from the font.
  EXPECT_LT(n[2].corners[2].x - n[2].corners[0].x, n[1].corners[2].x - n[1].corners[0].x);
}

TEST_F(TextTest, LinkCharactersAndHitTests) {
  Text& label =
      Label("Read the <link=\"url=https://example.com/terms\">terms of use</link> now.", {1000, 200});
  // Keeps everything on one line, so the space tested below lies between two neighbouring words
  // and not at a line break.
  label.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  const TextInfo& info = label.GetTextInfo();
  ASSERT_EQ(info.links.size(), 1u);
  const Engine::TextLink& link = info.links[0];
  EXPECT_EQ(link.id, "url=https://example.com/terms");
  EXPECT_EQ(Characters(info, link.firstCharacter, link.lastCharacter), "termsofuse");
  // The index of a character points into the visible text, spaces included, so 12 places from
  // there give the whole phrase although only 10 characters are listed.
  EXPECT_EQ(
      info.text.substr(
          static_cast<std::size_t>(info.characters[static_cast<std::size_t>(link.firstCharacter)].index), 12),
      "terms of use");
  for (int i = 0; i < static_cast<int>(info.characters.size()); ++i) {
    // Every character outside the link must carry -1, the same value the hit tests return for a
    // miss.
    const bool inside = i >= link.firstCharacter && i <= link.lastCharacter;
    EXPECT_EQ(info.characters[static_cast<std::size_t>(i)].linkIndex, inside ? 0 : -1) << i;
  }

  const TextCharacter& first = info.characters[static_cast<std::size_t>(link.firstCharacter)];
  const TextCharacter& s = info.characters[static_cast<std::size_t>(link.firstCharacter + 4)];  // "terms"
  const TextCharacter& o = info.characters[static_cast<std::size_t>(link.firstCharacter + 5)];  // "of"
  // Halfway between the right side of the s and the left side of the o, at the height of the
  // letters.
  const Vector2 gap((s.corners[2].x + o.corners[0].x) / 2, s.Center().y);
  EXPECT_EQ(label.LinkAt(Screen(label, first.Center())), 0);
  EXPECT_EQ(label.LinkAt(Screen(label, gap)), 0);  // the space between two words of the link
  EXPECT_EQ(label.LinkAt(Screen(label, info.characters[0].Center())), -1);
  EXPECT_EQ(label.CharacterAt(Screen(label, first.Center())), link.firstCharacter);
  EXPECT_EQ(label.CharacterAt(Screen(label, gap)), -1);  // white space is no character

  // The hit tests follow the element's placement on the screen.
  label.GetRectTransform()->SetLocalScale({2, 2, 1});
  // The corners are local, so the entries read earlier still hold after the move; only the
  // conversion to screen points changes.
  label.GetRectTransform()->SetAnchoredPosition({-100, 300});
  EXPECT_EQ(label.LinkAt(Screen(label, first.Center())), 0);
  EXPECT_EQ(label.CharacterAt(Screen(label, o.Center())), link.firstCharacter + 5);
}

TEST_F(TextTest, WordsFollowWordBoundaries) {
  Text& label = Label("Hi, brave new world!");
  const TextInfo& info = label.GetTextInfo();
  ASSERT_EQ(info.words.size(), 4u);
  EXPECT_EQ(Characters(info, info.words[1].firstCharacter, info.words[1].lastCharacter), "brave");
  // Characters 0 and 1 spell "Hi", so the comma is number 2. Punctuation is listed as a character
  // but belongs to no word.
  EXPECT_EQ(info.characters[2].character, U',');
  EXPECT_EQ(info.characters[2].wordIndex, -1);
  const TextCharacter& r = info.characters[static_cast<std::size_t>(info.words[1].firstCharacter + 1)];
  EXPECT_EQ(label.WordAt(Screen(label, r.Center())), 1);
  EXPECT_EQ(label.WordAt(Screen(label, info.characters[2].Center())), -1);
  // The label reaches only 100 below its centre, so this point is well outside it.
  EXPECT_EQ(label.WordAt(Screen(label, {0, -500})), -1);
}

TEST_F(TextTest, IconNamesBecomeOneGlyph) {
  Text& icon = Label("photo_camera");
  icon.SetFont(Engine::TextSettings::IconFont);
  icon.SetFontSize(96);
  const TextInfo& info = icon.GetTextInfo();
  ASSERT_EQ(info.characters.size(), 1u);
  // All 12 letters of the name collapse into one character, which remembers how much of the source
  // it stands for. Its cell is as wide as the font size. The same string in the default font stays
  // 12 separate characters.
  EXPECT_EQ(info.characters[0].sourceLength, 12);
  EXPECT_NEAR(info.characters[0].corners[2].x - info.characters[0].corners[0].x, 96.0f, 0.5f);

  Text& words = Label("photo_camera", {800, 200}, "words");
  EXPECT_EQ(words.GetTextInfo().characters.size(), 12u);
}

TEST_F(TextTest, WrappingChangesThePreferredHeight) {
  Text& label = Label("The quick brown fox jumps over the lazy dog", {300, 100});
  auto preferred = [&](HorizontalWrapMode mode) {
    label.SetHorizontalOverflow(mode);
    // The preferred size is read after a layout pass, so the pass is forced here for each mode.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*label.GetRectTransform());
    return Vector2(label.PreferredWidth(), label.PreferredHeight());
  };
  const Vector2 oneLine = preferred(HorizontalWrapMode::Overflow);
  const Vector2 wrapped = preferred(HorizontalWrapMode::Wrap);
  EXPECT_GT(oneLine.x, 300.0f);
  // The preferred width ignores wrapping: it is what the text would need on one line. Only the
  // height reacts, and more than 2.5 lines means at least three.
  EXPECT_FLOAT_EQ(wrapped.x, oneLine.x);
  EXPECT_GT(wrapped.y, 2.5f * oneLine.y);

  // Without this, lines that do not fit the height of 100 could be dropped before they are
  // counted.
  label.SetVerticalOverflow(VerticalWrapMode::Overflow);
  const TextInfo& info = label.GetTextInfo();
  EXPECT_GE(info.lineCount, 3);
  const Bounds bounds = BoundsOf(info);
  EXPECT_GE(bounds.xMin, -150.0f);
  EXPECT_LE(bounds.xMax, 150.0f);

  // A label as wide as it prefers keeps to one line.
  label.GetRectTransform()->SetSizeDelta({oneLine.x, 100});
  // Wrapping is still on here, so a rounding error in the preferred width would push the last word
  // onto a second line.
  EXPECT_EQ(label.GetTextInfo().lineCount, 1);
}

TEST_F(TextTest, TruncationDropsTheLinesBelowTheRectangle) {
  Text& label = Label("a\nb\nc\nd", {400, 100});
  label.SetFontSize(40);
  label.SetVerticalOverflow(VerticalWrapMode::Truncate);
  // Two lines of size 40 fit into a height of 100 and a third does not, so c and d vanish from the
  // characters as well as from the count.
  EXPECT_EQ(label.GetTextInfo().lineCount, 2);
  EXPECT_EQ(Characters(label.GetTextInfo(), 0, 1), "ab");
  label.SetVerticalOverflow(VerticalWrapMode::Overflow);
  EXPECT_EQ(label.GetTextInfo().lineCount, 4);
  // Four lines but only four characters, as line breaks get no entry of their own.
  EXPECT_EQ(label.GetTextInfo().characters.size(), 4u);
  // Even a rectangle too low for one line shows the first.
  label.GetRectTransform()->SetSizeDelta({400, 5});
  label.SetVerticalOverflow(VerticalWrapMode::Truncate);
  EXPECT_EQ(label.GetTextInfo().lineCount, 1);
}

TEST_F(TextTest, AlignmentPlacesTheTextInItsRectangle) {
  Text& label = Label("Ab", {400, 200});
  const struct {
    TextAnchor anchor;
    float x;  // 0 left edge, 0.5 centre, 1 right edge of the text against the rectangle
    float y;  // 0 bottom, 0.5 middle, 1 top
  } cases[] = {
      {TextAnchor::UpperLeft, 0, 1},          {TextAnchor::UpperCenter, 0.5f, 1},
      {TextAnchor::UpperRight, 1, 1},         {TextAnchor::MiddleLeft, 0, 0.5f},
      {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1, 0.5f},
      {TextAnchor::LowerLeft, 0, 0},          {TextAnchor::LowerCenter, 0.5f, 0},
      {TextAnchor::LowerRight, 1, 0},
  };
  for (const auto& c : cases) {
    label.SetAlignment(c.anchor);
    const Bounds b = BoundsOf(label.GetTextInfo());
    const float width = b.xMax - b.xMin;
    const float height = b.yMax - b.yMin;
    // The factor shares out the free space. For a text 60 wide and 50 high, the upper right case
    // gives x = -200 + 340 = 140 and y = -100 + 150 = 50.
    EXPECT_NEAR(b.xMin, -200.0f + (400.0f - width) * c.x, 0.01f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(b.yMin, -100.0f + (200.0f - height) * c.y, 0.01f) << static_cast<int>(c.anchor);
  }
}

TEST_F(TextTest, TextChangedNamesTheRebuiltLabelOnce) {
  Text& a = Label("first", {800, 200}, "a");
  Text& b = Label("second", {800, 200}, "b");
  // Both labels are built before the listener is added, so their first build is not recorded.
  a.GetTextInfo();
  b.GetTextInfo();
  std::vector<Text*> changed;
  const auto token = Text::TextChanged().Add([&](Text* label) { changed.push_back(label); });

  b.SetText("<color=red>second</color>");
  b.GetTextInfo();
  b.GetTextInfo();
  a.GetTextInfo();
  test.Step(3);
  // Reading twice and stepping three frames still gives a single notice, and reading the untouched
  // label gives none.
  EXPECT_EQ(changed, std::vector<Text*>{&b});

  a.SetText("first");  // the same text: nothing to rebuild
  a.GetTextInfo();
  EXPECT_EQ(changed.size(), 1u);
  a.SetColor({0, 0, 1, 1});
  EXPECT_EQ(a.GetTextInfo().characters[0].topColor, Engine::Color(0, 0, 1, 1));
  // A new colour counts as a change too, and the labels appear in the order they were rebuilt.
  EXPECT_EQ(changed, (std::vector<Text*>{&b, &a}));
  // The event is static and the listener refers to a local vector, so it has to be removed before
  // the test returns.
  Text::TextChanged().Remove(token);
}

TEST_F(TextTest, ChangedGeometryHoldsUntilTheTextChanges) {
  Text& label = Label("abc");
  // A copy, because the test edits it freely and the label must change only through ApplyGeometry.
  TextInfo copy = label.GetTextInfo();
  TextCharacter& b = copy.characters[1];
  const Vector2 center = b.Center();
  // Enlarges the letter by half around its centre and lifts it by 300, which takes it out of the
  // label's rectangle, whose top is only 100 above the centre.
  for (Vector2& corner : b.corners) corner = center + (corner - center) * 1.5f + Vector2(0, 300);
  b.topColor = b.bottomColor = Engine::Color(1, 1, 0.75f, 1);
  b.drawOnTop = true;
  label.ApplyGeometry(copy);

  EXPECT_EQ(label.GetTextInfo().characters[1].corners[0], b.corners[0]);
  EXPECT_TRUE(label.GetTextInfo().characters[1].drawOnTop);
  EXPECT_EQ(label.CharacterAt(Screen(label, center)), -1);
  // The hit test follows the changed corners, even outside the rectangle, and the old place no
  // longer responds.
  EXPECT_EQ(label.CharacterAt(Screen(label, center + Vector2(0, 300))), 1);

  // Removes the last entry, so the reference to the middle one stays valid. A mismatched count is
  // logged and refused as a whole, leaving the earlier geometry in force.
  copy.characters.pop_back();
  label.ApplyGeometry(copy);
  EXPECT_TRUE(test.Log().Contains("Text label: geometry of 2 characters given for 3; ignored"));
  EXPECT_EQ(label.GetTextInfo().characters[1].corners[0], b.corners[0]);

  // The character count is the same as before, yet the new text must still discard the edited
  // corners and the flag.
  label.SetText("abd");
  EXPECT_FALSE(label.GetTextInfo().characters[1].drawOnTop);
  EXPECT_EQ(label.CharacterAt(Screen(label, center)), 1);
}

// Painted through the scene painter onto a small screen (a canvas unit is a tenth of a pixel).
class TextPaintTest : public Testing::PaintFixture {
 protected:
  Text& Label(const std::string& text, Vector2 center, Vector2 size) {
    Engine::SceneObject& object = MakeElement("label", canvasObject, center, size);
    Text& label = object.AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(300);
    label.SetAlignment(TextAnchor::MiddleCenter);
    return label;
  }
  // Pixels of the frame inside a rectangle (canvas units) close to a colour.
  int Count(Engine::Rect area, Engine::Color color) const {
    int count = 0;
    // Ten units make one pixel, so starting at 5 and stepping by 10 samples the pixel centres.
    for (float y = area.YMin() + 5; y < area.YMax(); y += 10) {
      for (float x = area.XMin() + 5; x < area.XMax(); x += 10) {
        if (Testing::ColorNear(At({x, y}), color, 0.1f)) ++count;
      }
    }
    return count;
  }
  Engine::SceneObject& canvasObject = MakeCanvas();
};

TEST_F(TextPaintTest, TextAppearsInItsColoursInsideItsRectangle) {
  Text& label = Label("<color=#00ff00>HH</color>HH", {540, 960}, {1000, 400});
  label.SetColor(Red);
  Paint();
  // The label covers x 40 to 1040 around its centre at 540. Four equal letters, centred, put the
  // two green ones left of 540 and the two red ones right of it.
  const Engine::Rect left(40, 760, 500, 400);
  const Engine::Rect right(540, 760, 500, 400);
  EXPECT_GT(Count(left, Green), 20);
  EXPECT_EQ(Count(left, Red), 0);
  EXPECT_GT(Count(right, Red), 20);
  // The strips above and below the label must hold no red, so nothing is painted outside its
  // height.
  EXPECT_EQ(Count({0, 0, 1080, 700}, Red) + Count({0, 1200, 1080, 720}, Red), 0);

  // A recoloured character is painted in its new colour.
  TextInfo info = label.GetTextInfo();
  info.characters[3].topColor = info.characters[3].bottomColor = Blue;
  label.ApplyGeometry(info);
  Paint();
  const Vector2 corner = info.characters[3].corners[0];
  const Vector2 opposite = info.characters[3].corners[2];
  // Corners are relative to the label's centre, so adding (540, 960) turns them into canvas
  // coordinates.
  const Engine::Rect glyph(540 + corner.x, 960 + corner.y, opposite.x - corner.x, opposite.y - corner.y);
  EXPECT_GT(Count(glyph, Blue), 5);
  EXPECT_EQ(Count(glyph, Red), 0);
}

// Decorations run on under the space between the words; plain text leaves that gap empty.
TEST_F(TextPaintTest, UnderlineAndStrikethroughCrossTheSpaces) {
  const struct {
    const char* markup;
    bool painted;
  } cases[] = {{"a a", false}, {"<u>a a</u>", true}, {"<s>a a</s>", true}};
  for (const auto& c : cases) {
    Text& label = Label(c.markup, {540, 960}, {1000, 400});
    const TextInfo& info = label.GetTextInfo();
    // The space has no entry, so the two letters are neighbours and the gap lies between their
    // facing sides.
    ASSERT_EQ(info.characters.size(), 2u);
    const float gapX = 540 + (info.characters[0].corners[2].x + info.characters[1].corners[0].x) / 2;
    Paint();
    // A strip two pixels wide in the middle of the gap, as tall as a character, so it catches a
    // line at any height without touching the letters.
    const Engine::Rect column(gapX - 10, 960 + info.characters[0].corners[0].y, 20,
                              info.characters[0].corners[1].y - info.characters[0].corners[0].y);
    EXPECT_EQ(Count(column, White) > 0, c.painted) << c.markup;
    // The labels all sit in the same place, so each is hidden before the next frame is painted.
    label.Owner().SetActive(false);
  }
}

// A glyph narrower than its fixed advance sits in the middle of its cell.
TEST_F(TextPaintTest, MonospacedGlyphIsCentredInItsCell) {
  Text& label = Label("<mspace=500>l</mspace>", {540, 960}, {1000, 400});
  // Puts the cell at the left, from 40 to 540. A glyph centred there averages about 290, while one
  // centred in the whole label would average 540 and fail.
  label.SetAlignment(TextAnchor::MiddleLeft);
  const TextCharacter c = label.GetTextInfo().characters[0];
  Paint();
  float sum = 0;
  int count = 0;
  for (float y = 760; y < 1160; y += 10) {
    for (float x = 45; x < 1040; x += 10) {
      if (Testing::ColorNear(At({x, y}), White, 0.5f)) {
        sum += x;
        ++count;
      }
    }
  }
  ASSERT_GT(count, 0);
  // Compares the mean x of the lit pixels with the middle of the cell, allowing one and a half
  // pixels of error.
  EXPECT_NEAR(sum / static_cast<float>(count), 540 + (c.corners[0].x + c.corners[2].x) / 2, 15.0f);
  EXPECT_FLOAT_EQ(c.corners[2].x - c.corners[0].x, 500.0f);
}

TEST_F(TextPaintTest, IconIsPainted) {
  Text& icon = Label("photo_camera", {540, 960}, {600, 600});
  icon.SetFont(Engine::TextSettings::IconFont);
  icon.SetFontSize(500);
  icon.SetColor(White);
  Paint();
  // The square matches the font size of 500 around the label's centre, 50 by 50 pixels, of which
  // more than 50 must be lit.
  EXPECT_GT(Count({290, 710, 500, 500}, White), 50);
}

}  // namespace
