/*
 * Makes one path component out of arbitrary text. Of filters the bytes, trims the ends and limits
 * the length; OfFile sets a plain extension aside first, so that shortening the name cannot cut it
 * off.
 */
#include "platform/media/SafeFileName.h"

#include <algorithm>

namespace Platform {

namespace {

constexpr std::size_t kMaxExtension = 10;

bool IsControl(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

bool IsUnsafe(char c) {
  return std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
}

bool IsAlphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// In UTF-8 every byte of a character after its first has the form 10xxxxxx.
bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

void TrimDotsAndSpaces(std::string& name) {
  const auto trimmed = [](char c) { return c == '.' || c == ' '; };
  while (!name.empty() && trimmed(name.back())) name.pop_back();
  const auto first = std::find_if_not(name.begin(), name.end(), trimmed);
  name.erase(name.begin(), first);
}

}  // namespace

std::string SafeFileName::Of(std::string_view name, std::string_view fallback) {
  std::string safe;
  for (const char c : name) {
    if (IsControl(c)) continue;
    // Compared with the output, not the input, so dots parted only by a dropped control character
    // collapse too.
    if (c == '.' && !safe.empty() && safe.back() == '.') continue;
    safe += IsUnsafe(c) ? '_' : c;
  }
  TrimDotsAndSpaces(safe);
  if (safe.size() > MaxBytes) {
    // With a two-byte character at bytes 199 and 200, byte 200 is a continuation, so the cut moves
    // back to 199 and the whole character goes.
    std::size_t cut = MaxBytes;
    while (cut > 0 && IsContinuationByte(safe[cut])) --cut;
    safe.resize(cut);
    // The cut can expose a dot or space at the new end.
    TrimDotsAndSpaces(safe);
  }
  return safe.empty() ? std::string(fallback) : safe;
}

std::string SafeFileName::OfFile(std::string_view name, std::string_view fallbackStem) {
  const std::size_t dot = name.rfind('.');
  // A leading dot starts no extension: ".jpg" goes through Of whole and becomes "jpg".
  if (dot != std::string_view::npos && dot > 0) {
    const std::string_view extension = name.substr(dot + 1);
    if (!extension.empty() && extension.size() <= kMaxExtension &&
        std::all_of(extension.begin(), extension.end(), IsAlphanumeric)) {
      return Of(name.substr(0, dot), fallbackStem) + "." + std::string(extension);
    }
  }
  return Of(name, fallbackStem);
}

}  // namespace Platform
