/*
 * Checks the parser that turns tagged markup into runs of uniformly styled text. Most tests parse
 * a string against one fixed base style, flatten the runs into a compact notation and compare that
 * with a literal. Two tables split the work: tags that are accepted and vanish into styles, and
 * malformed ones that survive as text. The rest cover link identifiers, unparsed text and markup
 * cut at arbitrary lengths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"

namespace {

using Engine::RichText;
using Engine::RichTextStyle;

constexpr float kBaseSize = 40.0f;

RichTextStyle Base() {
  RichTextStyle base;
  base.size = kBaseSize;
  return base;
}

std::string Hex(const Engine::Color& c) {
  char text[16];
  // Rounds instead of truncating, so a channel stored as 128 / 255 prints as 80 even if the
  // product falls just below 128.
  auto byte = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
  std::snprintf(text, sizeof(text), "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return text;
}

// Runs written as "{attributes}text|…", attributes only where they differ from the base style.
std::string Describe(const RichText& rich) {
  std::string out;
  for (const Engine::RichTextRun& run : rich.Runs()) {
    std::vector<std::string> attributes;
    const RichTextStyle& s = run.style;
    if (s.bold) attributes.push_back("b");
    if (s.italic) attributes.push_back("i");
    if (s.underline) attributes.push_back("u");
    if (s.strikethrough) attributes.push_back("s");
    if (s.color) attributes.push_back(Hex(*s.color));
    // A size equal to the base is left out, so text after a closed size tag shows no attribute
    // again.
    if (s.size != kBaseSize) attributes.push_back("size=" + std::to_string(std::lround(s.size)));
    if (s.monospace > 0.0f) attributes.push_back("mspace=" + std::to_string(std::lround(s.monospace)));
    // Zero is a valid link, the first one; a negative value means the run has none.
    if (s.link >= 0) attributes.push_back("link=" + std::to_string(s.link));
    if (!out.empty()) out += "|";
    if (!attributes.empty()) {
      out += "{";
      for (std::size_t i = 0; i < attributes.size(); ++i) out += (i ? "," : "") + attributes[i];
      out += "}";
    }
    out += run.text;
  }
  return out;
}

// One row of a table: the markup to parse and the result expected in Describe's notation.
struct Case {
  const char* markup;
  const char* runs;
};

TEST(RichTextTest, TagsBecomeStyledRuns) {
  // A closing tag ends the latest open tag of its own kind, so crossed tags work: after </b> the c
  // is still italic. Percentages apply to the enclosing size: 50% gives 20 under the base of 40
  // but 30 inside size 60. Short hex digits are doubled, so #0f08 reads as 00ff0088. A quoted
  // value may contain a closing bracket.
  const Case cases[] = {
      {"plain text", "plain text"},
      {"<b>bold</b> plain", "{b}bold| plain"},
      {"<B>upper</B>", "{b}upper"},
      {"<i>a</i><u>b</u><s>c</s>", "{i}a|{u}b|{s}c"},
      {"<b>a<i>b</b>c</i>d", "{b}a|{b,i}b|{i}c|d"},
      {"<color=red>a<color=#00FF0080>b</color>c</color>d", "{#ff0000ff}a|{#00ff0080}b|{#ff0000ff}c|d"},
      {"<color=#f00>a</color><color=#0f08>b</color>", "{#ff0000ff}a|{#00ff0088}b"},
      {"<color=\"#112233\">q</color><color='Yellow'>y</color>", "{#112233ff}q|{#ffff00ff}y"},
      {"<size=50>a</size><size=50%>b</size>", "{size=50}a|{size=20}b"},
      {"<size=60><size=50%>x</size></size>", "{size=30}x"},
      {"<mspace=25>12:34</mspace> after", "{mspace=25}12:34| after"},
      {"<mspace=25><mspace=0>x</mspace></mspace>", "x"},
      {"<link=\"url=https://a.example/?q=<1>\">A</link> <link=id2>B</link>", "{link=0}A| |{link=1}B"},
      {"<link=outer>a<link='inner'>b</link>c</link>", "{link=0}a|{link=1}b|{link=0}c"},
      {"<b></b>", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(RichText::Parse(c.markup, Base())), c.runs) << c.markup;
  }
}

TEST(RichTextTest, BrokenOrUnknownTagsStayAsWritten) {
  // A rejected tag loses nothing: its characters join the surrounding text in the current style.
  // Scanning goes on inside it, so in "<link=a<b>x</b>" the link part stays literal while the
  // inner b still takes effect. A closing tag with no matching opening one is literal too, and a
  // tag never closed lasts to the end.
  const Case cases[] = {
      {"<b", "<b"},
      {"a < b", "a < b"},
      {"</b>x", "</b>x"},
      {"<b>x</i>", "{b}x</i>"},
      {"<unknown>x</unknown>", "<unknown>x</unknown>"},
      {"<color=#12345>x</color>", "<color=#12345>x</color>"},
      {"<color=#gg0000>x", "<color=#gg0000>x"},
      {"<color=teal>x", "<color=teal>x"},
      {"<color=>x", "<color=>x"},
      {"<color>x", "<color>x"},
      {"<size=abc>x", "<size=abc>x"},
      {"<size=-5>x", "<size=-5>x"},
      {"<size=5px>x", "<size=5px>x"},
      {"<mspace=25", "<mspace=25"},
      {"<link=\"open>x", "<link=\"open>x"},
      {"<link=a<b>x</b>", "<link=a|{b}x"},
      {"<<b>x</b>", "<|{b}x"},
      {"< b>x", "< b>x"},
      {"<b >x", "<b >x"},
      {"<color=red", "<color=red"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(RichText::Parse(c.markup, Base())), c.runs) << c.markup;
  }
}

TEST(RichTextTest, LinksKeepTheirIdentifiersInOpeningOrder) {
  const RichText rich = RichText::Parse(
      "<link=\"url=https://example.com/privacy\">privacy</link> and <link=terms>terms</link>", Base());
  // The position in this list is the number a run's style carries, so the order must follow the
  // opening tags.
  EXPECT_EQ(rich.Links(), (std::vector<std::string>{"url=https://example.com/privacy", "terms"}));
  EXPECT_EQ(rich.PlainText(), "privacy and terms");
}

TEST(RichTextTest, PlainTextKeepsTheMarkup) {
  const RichText rich = RichText::Plain("<b>x</b>", Base());
  // No braces in the result means the text kept the base style, tags and all.
  EXPECT_EQ(Describe(rich), "<b>x</b>");
  EXPECT_TRUE(rich.Links().empty());
}

// Every cut of a markup string, as a text cut to a length can end, parses to no more than it holds.
TEST(RichTextTest, CutMarkupParsesWithinItsBounds) {
  // The string mixes a percentage, a quoted bracket and tags left open, so cuts fall inside names,
  // values and quotes.
  const std::string markup =
      "<color=#ff000080>a<size=50%>b</size></color><link=\"x>y\">c</link><mspace=25>12</mspace><b><i>d";
  // Runs from the empty string up to and including the whole markup.
  for (std::size_t length = 0; length <= markup.size(); ++length) {
    const std::string cut = markup.substr(0, length);
    const RichText rich = RichText::Parse(cut, Base());
    // Equality is allowed, because a cut inside a tag can leave its characters as visible text.
    EXPECT_LE(rich.PlainText().size(), cut.size()) << cut;
  }
}

}  // namespace
