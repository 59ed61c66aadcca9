#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace Engine {

// One visible character of a laid-out label (white space has none). Corners are in the label's own
// coordinates (origin at the pivot, y up), in the order bottom-left, top-left, top-right, bottom-right;
// the quad spans the character's advance and its font's ascent and descent. The glyph is drawn mapped
// from its laid-out quad onto these corners, shaded from the top colour to the bottom colour.
struct TextCharacter {
  int index = 0;           // in code points, in the text as shown (markup removed)
  int sourceLength = 1;    // code points drawn as this one glyph (an icon's ligature name)
  char32_t character = 0;  // the first of them
  std::array<Vector2, 4> corners;
  Color topColor;
  Color bottomColor;
  int lineIndex = 0;
  int wordIndex = -1;
  int linkIndex = -1;
  bool drawOnTop = false;  // painted after every other character

  Vector2 Center() const { return (corners[0] + corners[2]) * 0.5f; }
};

// Indices into TextInfo::characters; a range with no visible character has first -1 and count 0.
struct TextWord {
  int firstCharacter = -1;
  int lastCharacter = -1;
  int CharacterCount() const { return firstCharacter < 0 ? 0 : lastCharacter - firstCharacter + 1; }
};

struct TextLink {
  std::string id;
  int firstCharacter = -1;
  int lastCharacter = -1;
  int CharacterCount() const { return firstCharacter < 0 ? 0 : lastCharacter - firstCharacter + 1; }
};

// The geometry of a laid-out label, characters in text order.
struct TextInfo {
  std::string text;  // as shown, without markup
  std::vector<TextCharacter> characters;
  std::vector<TextWord> words;
  std::vector<TextLink> links;
  int lineCount = 0;
};

}  // namespace Engine
