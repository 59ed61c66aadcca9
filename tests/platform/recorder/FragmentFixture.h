#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/recorder/Mp4FragmentWriter.h"
#include "tests/platform/recorder/Mp4Probe.h"

namespace Platform {

// Writes numbered 64x48 pictures at 30 fps with a second of sound per second through the fragmented
// writer. Returned unfinished: dropping it leaves the file as a crash would (the fragment in progress
// is lost), Finish ends it as a stop does.
inline std::unique_ptr<TakeWriter> WriteFragment(const std::filesystem::path& file, int frames) {
  TakeSettings settings;
  settings.width = settings.sourceWidth = 64;
  settings.height = settings.sourceHeight = 48;
  settings.encoderThreads = 1;
  std::string error;
  std::unique_ptr<TakeWriter> writer = Mp4FragmentWriter::Open(settings, file, &error);
  EXPECT_TRUE(writer) << error;
  if (!writer) return nullptr;
  std::vector<std::uint8_t> rgba(64 * 48 * 4);
  const std::vector<float> sound(1600, 0.1f);
  for (int i = 0; i < frames; ++i) {
    WriteFrameNumber(rgba.data(), 64, 48, i);
    EXPECT_TRUE(writer->WriteVideo(rgba, i, &error)) << error;
    EXPECT_TRUE(writer->WriteAudio(sound, &error)) << error;
  }
  return writer;
}

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Numbers 0, 1, … n − 1.
inline std::vector<int> Counting(int n) {
  std::vector<int> numbers(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) numbers[static_cast<std::size_t>(i)] = i;
  return numbers;
}

}  // namespace Platform
