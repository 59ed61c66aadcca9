/*
 * Turns a camera description such as "synthetic:640x480,fps=30,seed=7" into options. Parse reads
 * the name and the optional size, then walks the comma-separated items and hands each to
 * ApplyItem, which writes one option. What the text leaves out keeps its default. The first
 * mistake ends parsing with a message and no options.
 */
#include "platform/camera/synthetic/SyntheticCameraOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "engine/render/TextureFormat.h"

namespace Platform {

namespace {

constexpr std::string_view kScheme = "synthetic";
constexpr int kMaxFramesPerSecond = 240;

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number: from_chars stops at the first character it cannot use, so
  // "30x" fails the end test, and a leading space or plus sign is refused as well.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<int> ParseSide(std::string_view text) {
  const auto value = ParseNumber<int>(text);
  if (!value || *value < 1 || *value > Engine::MaxTextureSize) return std::nullopt;
  return value;
}

// Returns false so that ApplyItem can report and leave in one statement.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// One ",key[=value]" item.
bool ApplyItem(std::string_view item, SyntheticCameraOptions& options, std::set<std::string>& seen,
               std::string* error) {
  const auto equals = item.find('=');
  const std::string key(item.substr(0, equals));
  const bool hasValue = equals != std::string_view::npos;
  // "fps=" counts as having a value, an empty one, which ParseNumber refuses; plain "fps" has
  // none.
  const std::string_view value = hasValue ? item.substr(equals + 1) : std::string_view();
  if (!seen.insert(key).second) return Fail(error, "'" + key + "' is given twice");

  if (key == "fps") {
    const auto fps = hasValue ? ParseNumber<int>(value) : std::nullopt;
    if (!fps || *fps < 1 || *fps > kMaxFramesPerSecond) {
      return Fail(error, "fps needs a whole number from 1 to " + std::to_string(kMaxFramesPerSecond));
    }
    options.framesPerSecond = *fps;
  } else if (key == "seed") {
    const auto seed = hasValue ? ParseNumber<std::uint64_t>(value) : std::nullopt;
    if (!seed) return Fail(error, "seed needs a whole number of 0 or more");
    options.seed = *seed;
  } else if (key == "fail-start") {
    if (hasValue) return Fail(error, "fail-start takes no value");
    options.failStart = true;
  } else if (key == "fail-after") {
    const auto seconds = hasValue ? ParseNumber<double>(value) : std::nullopt;
    // from_chars also reads "inf" and "nan" as doubles, and neither is below 0, so the sign test
    // alone would let them through.
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0.0) {
      return Fail(error, "fail-after needs a number of seconds, 0 or more");
    }
    options.failAfterSeconds = *seconds;
  } else {
    return Fail(error, "unknown option '" + key + "' (known: fps, seed, fail-start, fail-after)");
  }
  return true;
}

}  // namespace

std::optional<SyntheticCameraOptions> SyntheticCameraOptions::Parse(std::string_view text,
                                                                    std::string* error) {
  if (!text.starts_with(kScheme)) {
    Fail(error, "a synthetic camera begins with 'synthetic'");
    return std::nullopt;
  }
  std::string_view rest = text.substr(kScheme.size());
  SyntheticCameraOptions options;

  if (rest.starts_with(':')) {
    // For ":640x480,fps=30" the comma is at 8, so the size is the 7 characters after the colon and
    // rest becomes ",fps=30".
    const auto end = std::min(rest.find(','), rest.size());
    const std::string_view size = rest.substr(1, end - 1);
    const auto x = size.find_first_of("xX");
    const auto width = x == std::string_view::npos ? std::nullopt : ParseSide(size.substr(0, x));
    const auto height = x == std::string_view::npos ? std::nullopt : ParseSide(size.substr(x + 1));
    if (!width || !height) {
      Fail(error, "the size must be WIDTHxHEIGHT, each 1 to " + std::to_string(Engine::MaxTextureSize));
      return std::nullopt;
    }
    options.width = *width;
    options.height = *height;
    rest = rest.substr(end);
  }

  std::set<std::string> seen;
  while (!rest.empty()) {
    // After a size or an item, rest is empty or starts with a comma, so this catches text glued to
    // the name, as in "synthetic2".
    if (rest.front() != ',') {
      Fail(error, "expected ',' or ':' after 'synthetic', not '" + std::string(rest) + "'");
      return std::nullopt;
    }
    rest.remove_prefix(1);
    const auto end = std::min(rest.find(','), rest.size());
    const std::string_view item = rest.substr(0, end);
    // A trailing comma ends up here too, as nothing follows it.
    if (item.empty()) {
      Fail(error, "an empty option between commas");
      return std::nullopt;
    }
    if (!ApplyItem(item, options, seen, error)) return std::nullopt;
    rest = rest.substr(end);
  }
  return options;
}

}  // namespace Platform
