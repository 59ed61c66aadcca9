/*
 * Cuts carriage returns and line feeds off the ends of a text by searching for the outermost
 * character that is neither, and returns the rest as a new string.
 */
#include "app/Common/Scripts/Utils/StringExtensions.h"

namespace Common::Scripts::Utils::StringExtensions {

namespace {

constexpr std::string_view kNewlines = "\r\n";

}  // namespace

std::string TrimNewlinesStart(std::string_view text) {
  const auto first = text.find_first_not_of(kNewlines);
  // npos: the text is empty or nothing but line breaks.
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimNewlinesEnd(std::string_view text) {
  const auto last = text.find_last_not_of(kNewlines);
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string TrimNewlines(std::string_view text) {
  return TrimNewlinesEnd(TrimNewlinesStart(text));
}

}  // namespace Common::Scripts::Utils::StringExtensions
