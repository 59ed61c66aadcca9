#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// What a test needs to know of an MP4 file, read with libavformat and decoded with libavcodec.
struct Mp4Stream {
  std::string codec;
  double seconds = 0.0;  // as players show it (edit lists applied)
  std::int64_t packets = 0;
  int longestKeyGap = 0;  // most packets from one key frame to the next (or the end)
  bool startsWithKey = false;
  int width = 0;
  int height = 0;
  int sampleRate = 0;
  int channels = 0;
};

struct Mp4Facts {
  std::string error;  // empty when the file opened
  std::optional<Mp4Stream> video;
  std::optional<Mp4Stream> audio;
  bool indexFirst = false;  // the moov box comes before the first mdat box
  bool fragmented = false;  // moof boxes follow: the samples are indexed fragment by fragment
};

Mp4Facts ProbeMp4(const std::filesystem::path& file);

// The decoded pictures' numbers as WriteFrameNumber draws them, in display order; empty on a failure.
std::vector<int> DecodeFrameNumbers(const std::filesystem::path& file);

// The decoded pictures as RGBA bytes, rows top first, in display order; empty on a failure.
std::vector<std::vector<std::uint8_t>> DecodePictures(const std::filesystem::path& file);

// The decoded sound's loudness (root mean square, first channel) in windows of `windowSeconds`.
std::vector<double> DecodeLoudness(const std::filesystem::path& file, double windowSeconds);

// Draws `number` (0 to 255) into an RGBA picture as eight columns, white for a set bit, most
// significant on the left, that survive lossy encoding at any size of 16 pixels a side or more.
void WriteFrameNumber(std::uint8_t* rgba, int width, int height, int number);

}  // namespace Platform
