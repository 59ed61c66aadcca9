/*
 * Turns markup into runs of equally styled text. Parse goes from one '<' to the next, ReadTag
 * checks the syntax there, and OpenTags remembers what is open. An accepted tag first sends the
 * pending text to Append in the old style, then changes the open tags and works out the new style
 * from the base. A tag that is not accepted stays in the text as written.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace Engine {

namespace {

enum class TagKind { Color, Size, Bold, Italic, Underline, Strikethrough, Monospace, Link };

struct TagName {
  std::string_view name;
  TagKind kind;
  bool takesValue;
};

constexpr std::array<TagName, 8> kTags{{{"color", TagKind::Color, true},
                                        {"size", TagKind::Size, true},
                                        {"b", TagKind::Bold, false},
                                        {"i", TagKind::Italic, false},
                                        {"u", TagKind::Underline, false},
                                        {"s", TagKind::Strikethrough, false},
                                        {"mspace", TagKind::Monospace, true},
                                        {"link", TagKind::Link, true}}};

// Handles ASCII only, so the result does not depend on the locale and the bytes of multi-byte
// characters pass through unchanged.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

const TagName* FindTag(std::string_view name) {
  for (const TagName& tag : kTags) {
    // The sizes must match first, because std::equal walks the length of `name` and could run past
    // a shorter table entry. Only the input is lowered, so the names in kTags have to be lower
    // case.
    if (tag.name.size() == name.size() &&
        std::equal(name.begin(), name.end(), tag.name.begin(), [](char a, char b) { return Lower(a) == b; }))
      return &tag;
  }
  return nullptr;
}

// A tag as written: which one, whether it closes, its value, and how many bytes it spans.
struct ParsedTag {
  const TagName* tag = nullptr;
  bool closing = false;
  // A view into the markup, without its quotes; it must be copied to outlive that text.
  std::string_view value;
  // Counts from the '<' up to and including the '>', so adding it to the tag's start gives the
  // first byte after the tag.
  std::size_t length = 0;
};

// Reads a tag at the start of `text` (which begins with '<'); nullopt when it is not a well-formed
// known tag.
std::optional<ParsedTag> ReadTag(std::string_view text) {
  ParsedTag parsed;
  std::size_t at = 1;
  if (at < text.size() && text[at] == '/') {
    parsed.closing = true;
    ++at;
  }
  const std::size_t nameStart = at;
  while (at < text.size() && IsLetter(text[at])) ++at;
  parsed.tag = FindTag(text.substr(nameStart, at - nameStart));
  if (!parsed.tag) return std::nullopt;
  // A closing tag takes no value, so </color=red> fails at the check for '>' below, as does <b=1>.
  // Spaces are not skipped either, which makes <b > plain text.
  if (!parsed.closing && parsed.tag->takesValue) {
    if (at >= text.size() || text[at] != '=') return std::nullopt;
    ++at;
    if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
      const char quote = text[at++];
      // A quoted value may contain '<' or '>' and may be empty; an unquoted one may not.
      const std::size_t end = text.find(quote, at);
      if (end == std::string_view::npos) return std::nullopt;
      parsed.value = text.substr(at, end - at);
      at = end + 1;
    } else {
      // Stopping at '<' as well makes an unfinished tag fail at the '>' check instead of
      // swallowing the next one: in <color=red<b> the <b> still gets its own turn.
      const std::size_t end = text.find_first_of("<>", at);
      if (end == std::string_view::npos || end == at) return std::nullopt;
      parsed.value = text.substr(at, end - at);
      at = end;
    }
  }
  if (at >= text.size() || text[at] != '>') return std::nullopt;
  parsed.length = at + 1;
  return parsed;
}

std::optional<float> ParseNumber(std::string_view text) {
  float value = 0.0f;
  const char* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, value);
  // The whole text has to be one finite number that is not negative: "12px" stops before the end,
  // "1e99" is out of range for a float, and "inf" parses but is not finite.
  if (error != std::errc() || last != end || !std::isfinite(value) || value < 0.0f) return std::nullopt;
  return value;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The state of the open tags: one stack per kind, so closings pop only their own kind.
struct OpenTags {
  std::vector<Color> colors;
  std::vector<float> sizes;
  std::vector<float> monospaces;
  // Positions in the result's links_, not the link values themselves.
  std::vector<int> links;
  // These kinds carry no value, so a depth count does the work of a stack: after <b><b>x</b> bold
  // is still on.
  int bold = 0;
  int italic = 0;
  int underline = 0;
  int strikethrough = 0;

  RichTextStyle Apply(const RichTextStyle& base) const {
    // Starting from the base each time means that closing the last colour or size brings the
    // base's own back. The flags are or-ed with the base, so markup can add bold but cannot take
    // away a bold base.
    RichTextStyle style = base;
    if (!colors.empty()) style.color = colors.back();
    if (!sizes.empty()) style.size = sizes.back();
    if (!monospaces.empty()) style.monospace = monospaces.back();
    if (!links.empty()) style.link = links.back();
    style.bold = base.bold || bold > 0;
    style.italic = base.italic || italic > 0;
    style.underline = base.underline || underline > 0;
    style.strikethrough = base.strikethrough || strikethrough > 0;
    return style;
  }

  // False when nothing of that kind is open.
  bool Close(TagKind kind) {
    auto pop = [](auto& stack) {
      if (stack.empty()) return false;
      stack.pop_back();
      return true;
    };
    auto decrement = [](int& count) {
      if (count == 0) return false;
      --count;
      return true;
    };
    switch (kind) {
      case TagKind::Color:
        return pop(colors);
      case TagKind::Size:
        return pop(sizes);
      case TagKind::Monospace:
        return pop(monospaces);
      case TagKind::Link:
        return pop(links);
      case TagKind::Bold:
        return decrement(bold);
      case TagKind::Italic:
        return decrement(italic);
      case TagKind::Underline:
        return decrement(underline);
      case TagKind::Strikethrough:
        return decrement(strikethrough);
    }
    return false;
  }
};

}  // namespace

// Accepts a name from the table in any letter case, or '#' with 3, 4, 6 or 8 hex digits; anything
// else gives nullopt. Alpha stays 1 when the digits do not include it.
std::optional<Color> RichText::ParseColor(std::string_view value) {
  struct Named {
    std::string_view name;
    Color color;
  };
  static constexpr std::array<Named, 8> kNamed{{{"black", {0, 0, 0, 1}},
                                                {"blue", {0, 0, 1, 1}},
                                                {"green", {0, 1, 0, 1}},
                                                {"orange", {1, 0.5f, 0, 1}},
                                                {"purple", {0.627f, 0.125f, 0.941f, 1}},
                                                {"red", {1, 0, 0, 1}},
                                                {"white", {1, 1, 1, 1}},
                                                {"yellow", {1, 1, 0, 1}}}};
  if (value.empty()) return std::nullopt;
  if (value.front() != '#') {
    for (const Named& named : kNamed) {
      if (named.name.size() == value.size() && std::equal(value.begin(), value.end(), named.name.begin(),
                                                          [](char a, char b) { return Lower(a) == b; }))
        return named.color;
    }
    return std::nullopt;
  }
  const std::string_view hex = value.substr(1);
  const bool shortForm = hex.size() == 3 || hex.size() == 4;
  if (!shortForm && hex.size() != 6 && hex.size() != 8) return std::nullopt;
  const std::size_t step = shortForm ? 1 : 2;
  std::array<float, 4> channels{1, 1, 1, 1};
  for (std::size_t c = 0; c * step < hex.size(); ++c) {
    int channel = 0;
    for (std::size_t d = 0; d < 2; ++d) {
      // The short form reads each digit twice: in #f80 the f becomes 15 * 16 + 15 = 255 and the 8
      // becomes 8 * 16 + 8 = 136, the same colour as #ff8800.
      const int digit = HexDigit(hex[c * step + (shortForm ? 0 : d)]);
      if (digit < 0) return std::nullopt;
      channel = channel * 16 + digit;
    }
    channels[c] = static_cast<float>(channel) / 255.0f;
  }
  return Color(channels[0], channels[1], channels[2], channels[3]);
}

// Takes the text as it is, so a '<' has no special meaning here; empty text gives no runs.
RichText RichText::Plain(std::string_view text, const RichTextStyle& base) {
  RichText result;
  result.Append(text, base);
  return result;
}

RichText RichText::Parse(std::string_view markup, const RichTextStyle& base) {
  RichText result;
  OpenTags open;
  RichTextStyle style = base;
  std::size_t literalStart = 0;
  std::size_t at = 0;
  // Appends the text since the last accepted tag in the style that held for it, so it has to run
  // before `style` is replaced.
  auto flush = [&](std::size_t end) {
    result.Append(markup.substr(literalStart, end - literalStart), style);
  };
  while ((at = markup.find('<', at)) != std::string_view::npos) {
    const std::optional<ParsedTag> parsed = ReadTag(markup.substr(at));
    bool applied = false;
    if (parsed) {
      const TagKind kind = parsed->tag->kind;
      if (parsed->closing) {
        OpenTags next = open;
        // A closing tag with nothing of its kind open is not applied and stays visible as text.
        applied = next.Close(kind);
        if (applied) {
          flush(at);
          open = std::move(next);
        }
      } else {
        // Percentages refer to the size in force at this point: with base 20, <size=50%> gives 10
        // and another one inside it gives 5.
        const float current = open.sizes.empty() ? base.size : open.sizes.back();
        std::optional<Color> color;
        std::optional<float> number;
        // Values are checked before anything changes, so a bad one such as <size=big> leaves the
        // open tags and the pending text alone.
        switch (kind) {
          case TagKind::Color:
            color = ParseColor(parsed->value);
            applied = color.has_value();
            break;
          case TagKind::Size:
            if (!parsed->value.empty() && parsed->value.back() == '%') {
              number = ParseNumber(parsed->value.substr(0, parsed->value.size() - 1));
              if (number) number = *number / 100.0f * current;
            } else {
              number = ParseNumber(parsed->value);
            }
            applied = number.has_value();
            break;
          case TagKind::Monospace:
            number = ParseNumber(parsed->value);
            applied = number.has_value();
            break;
          default:
            // The flag kinds have no value to check, and a link accepts any value, even a quoted
            // empty one.
            applied = true;
            break;
        }
        if (applied) {
          flush(at);
          // The optionals read below hold a value, because `applied` was set from has_value for
          // those kinds.
          switch (kind) {
            case TagKind::Color:
              open.colors.push_back(*color);
              break;
            case TagKind::Size:
              open.sizes.push_back(*number);
              break;
            case TagKind::Monospace:
              open.monospaces.push_back(*number);
              break;
            case TagKind::Link:
              // The count before the insertion is the index of the new entry. Closing the tag pops
              // only this index; the entry itself stays, since finished runs still refer to it.
              open.links.push_back(static_cast<int>(result.links_.size()));
              result.links_.emplace_back(parsed->value);
              break;
            case TagKind::Bold:
              ++open.bold;
              break;
            case TagKind::Italic:
              ++open.italic;
              break;
            case TagKind::Underline:
              ++open.underline;
              break;
            case TagKind::Strikethrough:
              ++open.strikethrough;
              break;
          }
        }
      }
    }
    if (applied) {
      style = open.Apply(base);
      at += parsed->length;
      // Moves only past accepted tags, so the characters of a rejected one remain part of the
      // pending text.
      literalStart = at;
    } else {
      ++at;  // the '<' stays as text; a real tag may start right after it
    }
  }
  // Sends what follows the last accepted tag. Tags left open need no closing; their style simply
  // lasts to the end.
  flush(markup.size());
  return result;
}

void RichText::Append(std::string_view text, const RichTextStyle& style) {
  if (text.empty()) return;
  // Joins text whose style did not really change: a<b></b>b gives the single run "ab", since the
  // empty bold part was dropped above.
  if (!runs_.empty() && runs_.back().style == style) {
    runs_.back().text.append(text);
  } else {
    runs_.push_back({std::string(text), style});
  }
}

// Accepted tags are absent from the result, while rejected ones appear as written because they are
// part of the runs' text.
std::string RichText::PlainText() const {
  std::string text;
  for (const RichTextRun& run : runs_) text += run.text;
  return text;
}

}  // namespace Engine
