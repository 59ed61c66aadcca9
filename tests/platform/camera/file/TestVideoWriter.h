#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Platform {

using Rgb = std::array<std::uint8_t, 3>;

// Encodes one solid-colour frame per entry of `colours` with FFmpeg's "mpeg4" encoder into the
// container that `path`'s extension names, at `framesPerSecond`. Returns the failure, empty on success.
std::string WriteSolidColourVideo(const std::filesystem::path& path, const std::vector<Rgb>& colours,
                                  int width, int height, int framesPerSecond);

}  // namespace Platform
