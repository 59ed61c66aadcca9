#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Which character encoding a text file's bytes are in, and their conversion to UTF-8 through iconv.
// Pure functions, any thread.
class TextEncoding {
 public:
  // "UTF-16LE"/"UTF-16BE" for bytes that begin with that byte-order mark; "UTF-8" for valid UTF-8, with
  // or without its mark; otherwise a legacy code page: "WINDOWS-1251" when the letters read as Cyrillic
  // words (see LooksCyrillic), else "WINDOWS-1252".
  static std::string Detect(std::string_view bytes);
  static bool IsUtf8(std::string_view bytes);
  // The text as UTF-8 without a byte-order mark, from the named encoding (an iconv name; empty: Detect).
  // Bytes the encoding does not define become U+FFFD, so the rest of the text survives. Nothing, with
  // the reason, when iconv does not know the encoding.
  static std::optional<std::string> ToUtf8(std::string_view bytes, std::string_view encoding,
                                           std::string* error = nullptr);

 private:
  // Code page 1251 puts the Cyrillic alphabet where 1252 has its accented Latin letters (0xC0-0xFF, and
  // Ё/ё at 0xA8/0xB8). Latin text uses those letters one or two at a time inside ASCII words; Russian
  // and its neighbours write whole words of them. So: Cyrillic when most such letters stand in runs of
  // three or more.
  static bool LooksCyrillic(std::string_view bytes);
  static std::size_t SequenceAt(std::string_view bytes, std::size_t i);
  // Each byte that begins no well-formed sequence replaced by U+FFFD.
  static std::string Repaired(std::string_view bytes);
  static std::optional<std::string> Convert(std::string_view bytes, const std::string& from,
                                            std::string* error);
};

}  // namespace Platform
