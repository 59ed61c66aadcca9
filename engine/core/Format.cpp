/*
 * Expands a format string in one pass from left to right. FormatArgs copies plain text, folds
 * doubled braces and hands the text of each item to AppendItem, which parses it and lets the
 * FormatArg write itself. Faults travel back as text, not exceptions; the first is kept and logged
 * once after the pass, so the caller still gets a result.
 */
#include "engine/core/Format.h"

#include <optional>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// Indexes and alignments stop here, as in .NET.
constexpr int kLimit = 1'000'000;

// Width as a reader sees it: one per character, however many bytes it takes.
int CountCharacters(std::string_view text) {
  int count = 0;
  for (const char c : text) {
    // UTF-8 continuation bytes have the form 10xxxxxx; skipping them counts code points, so the
    // two bytes C3 A9 count as one.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

void SkipSpaces(std::string_view text, std::size_t& i) {
  while (i < text.size() && text[i] == ' ') ++i;
}

std::optional<int> ReadNumber(std::string_view text, std::size_t& i) {
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  int value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Checked after each digit, so value never passes 9,999,999 and cannot overflow; 999999 is
    // accepted and 1000000 refused.
    if (value >= kLimit) return std::nullopt;
  }
  return value;
}

// Writes one item, the text between its braces; returns why it cannot, or nothing when it did.
std::optional<std::string> AppendItem(std::string& out, std::string_view item,
                                      std::span<const FormatArg> args) {
  // For the item "0,-6:F2" the steps below yield index 0, width 6, left alignment and the format
  // "F2".
  std::size_t i = 0;
  const std::optional<int> index = ReadNumber(item, i);
  if (!index) return "Invalid format item";
  // Spaces may follow the index but not precede it: "{0 }" is valid, "{ 0}" is not.
  SkipSpaces(item, i);
  int width = 0;
  bool leftAligned = false;
  if (i < item.size() && item[i] == ',') {
    ++i;
    SkipSpaces(item, i);
    if (i < item.size() && item[i] == '-') {
      leftAligned = true;
      ++i;
    }
    const std::optional<int> alignment = ReadNumber(item, i);
    if (!alignment) return "Invalid alignment";
    width = *alignment;
    SkipSpaces(item, i);
  }
  std::string_view formatSpec;
  if (i < item.size()) {
    if (item[i] != ':') return "Invalid format item";
    formatSpec = item.substr(i + 1);
    if (formatSpec.find('{') != std::string_view::npos) return "'{' inside a format item";
  }
  if (static_cast<std::size_t>(*index) >= args.size()) {
    return "Index " + std::to_string(*index) + " out of range for " + std::to_string(args.size()) +
           " argument(s)";
  }
  // Built apart from out, because the padding depends on its width and a failed item must leave
  // out untouched for the caller to copy the original text.
  std::string text;
  if (!args[*index].AppendTo(text, formatSpec)) {
    return "Format \"" + std::string(formatSpec) + "\" does not suit argument " + std::to_string(*index);
  }
  // Width 6 with the text "3.14" gives a padding of 2; text wider than the width gives a negative
  // number and is written in full.
  const int padding = width - CountCharacters(text);
  if (padding > 0 && !leftAligned) out.append(static_cast<std::size_t>(padding), ' ');
  out += text;
  if (padding > 0 && leftAligned) out.append(static_cast<std::size_t>(padding), ' ');
  return std::nullopt;
}

}  // namespace

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size());
  std::string fault;
  const auto note = [&](std::string_view what, std::size_t at) {
    if (fault.empty()) fault = std::string(what) + " at " + std::to_string(at);
  };

  std::size_t pos = 0;
  while (pos < format.size()) {
    const char ch = format[pos];
    // Pairs are taken from the left, so "{{{0}}}" with the argument 7 reads as "{{", "{0}", "}}"
    // and gives "{7}".
    const bool doubled = pos + 1 < format.size() && format[pos + 1] == ch;
    if (ch == '}') {
      if (!doubled) note("'}' without '{'", pos);
      out += '}';
      pos += doubled ? 2 : 1;
    } else if (ch != '{') {
      out += ch;
      ++pos;
    } else if (doubled) {
      out += '{';
      pos += 2;
    } else {
      // The first '}' ends the item, even if another follows, so a format specification cannot
      // contain one.
      const std::size_t close = format.find('}', pos + 1);
      if (close == std::string_view::npos) {
        note("'{' without '}'", pos);
        out += format.substr(pos);
        break;
      }
      if (const auto error = AppendItem(out, format.substr(pos + 1, close - pos - 1), args)) {
        // The item stays as written, so the line still shows what was meant.
        note(*error, pos);
        out += format.substr(pos, close - pos + 1);
      }
      pos = close + 1;
    }
  }
  if (!fault.empty()) Log::Error("[Format] " + fault + " in \"" + std::string(format) + "\"");
  return out;
}

std::string FormatValue(const FormatArg& arg, std::string_view formatSpec) {
  std::string out;
  if (!arg.AppendTo(out, formatSpec)) {
    Log::Error("[Format] Format \"" + std::string(formatSpec) + "\" does not suit the value");
    arg.AppendTo(out, "");
  }
  return out;
}

}  // namespace Engine
