#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

// Picture helpers of the quality tool: pictures are RGBA bytes and masks one byte a pixel (0 to
// 255), rows top first, all of one size. Any thread, except where a function says otherwise.
namespace EffectQuality::Pictures {

// `under` where the coverage is 0, `over` where it is 255, mixed linearly between.
void Blend(std::span<const std::uint8_t> under, std::span<const std::uint8_t> over,
           std::span<const std::uint8_t> coverage, std::vector<std::uint8_t>& out);

// A mask drawn in grey, as RGBA.
std::vector<std::uint8_t> MaskPicture(std::span<const std::uint8_t> mask);

// A test picture for the background: bold stripes in colours the room has not (and no green), so
// that it is never mistaken for the room.
std::vector<std::uint8_t> TestBackground(int width, int height);

// Writes RGBA pictures of width × height side by side into a PNG; false (with a warning) when it
// cannot be written. Main thread.
bool WriteStrip(const std::filesystem::path& path, std::span<const std::span<const std::uint8_t>> panels,
                int width, int height);

}  // namespace EffectQuality::Pictures
