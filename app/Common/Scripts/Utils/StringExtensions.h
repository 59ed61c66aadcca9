#pragma once

#include <string>
#include <string_view>

// Trimming of line breaks (carriage returns and line feeds) only; spaces and inner line breaks stay.
// Pure functions, any thread.
namespace Common::Scripts::Utils::StringExtensions {

std::string TrimNewlinesStart(std::string_view text);
std::string TrimNewlinesEnd(std::string_view text);
// Both ends, the start first.
std::string TrimNewlines(std::string_view text);

}  // namespace Common::Scripts::Utils::StringExtensions
