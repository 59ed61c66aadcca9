#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "platform/player/MediaPlayer.h"
#include "platform/recorder/Mp4FragmentWriter.h"
#include "platform/recorder/TakeFinisher.h"
#include "tests/platform/recorder/Mp4Probe.h"
#include "tests/platform/recorder/RecorderRig.h"
#include "tests/support/TestScene.h"

namespace Platform {

// The frame number WriteFrameNumber drew into an RGBA picture (rows top first), read from its middle
// rows as the decoder's probe reads them.
inline int ReadFrameNumber(std::span<const std::uint8_t> rgba, int width, int height) {
  int number = 0;
  const int column = width / 8;
  for (int bit = 0; bit < 8; ++bit) {
    double sum = 0.0;
    int count = 0;
    for (int y = height / 4; y < height * 3 / 4; ++y) {
      for (int x = bit * column + column / 4; x < (bit + 1) * column - column / 4; ++x) {
        sum += rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        ++count;
      }
    }
    number = number * 2 + (count > 0 && sum / count > 128.0 ? 1 : 0);
  }
  return number;
}

// A finished take as the recorder makes it (H.264 and AAC, a key frame every 30 frames, 30 fps) with
// frame i's number drawn down its picture and noise over its top fifth, so that the file is as heavy
// as a camera's and its top is told from its bottom. Empty when it could not be made.
inline std::filesystem::path WriteNumberedTake(const std::filesystem::path& folder, const std::string& name,
                                               int frames, int width = 160, int height = 120) {
  std::filesystem::create_directories(folder);
  const std::filesystem::path fragment = folder / (name + ".partial.mp4");
  TakeSettings settings;
  settings.width = settings.sourceWidth = width;
  settings.height = settings.sourceHeight = height;
  settings.encoderThreads = 1;
  std::string error;
  std::unique_ptr<TakeWriter> writer = Mp4FragmentWriter::Open(settings, fragment, &error);
  EXPECT_TRUE(writer) << error;
  if (!writer) return {};
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  const std::vector<float> sound(1600, 0.1f);
  std::mt19937 random(static_cast<unsigned>(frames));
  for (int i = 0; i < frames; ++i) {
    WriteFrameNumber(rgba.data(), width, height, i);
    for (int y = 0; y < height / 5; ++y) {
      for (int x = 0; x < width * 4; ++x) rgba[static_cast<std::size_t>(y) * width * 4 + x] = random() & 0xff;
    }
    EXPECT_TRUE(writer->WriteVideo(rgba, i, &error)) << error;
    EXPECT_TRUE(writer->WriteAudio(sound, &error)) << error;
  }
  EXPECT_TRUE(writer->Finish(&error)) << error;
  writer.reset();
  const TakeFinisher::Result finished = TakeFinisher::Finish(fragment);
  EXPECT_TRUE(finished.problem.empty()) << finished.problem;
  return finished.file;
}

// A scene on a fixed clock with a player that waits for its decoder, so every step shows the frame
// due, and plays no sound unless a test asks for it; it notes every event it raises.
class PlayerRig {
 public:
  using Noted = std::pair<MediaPlayerEventType, MediaPlayerErrorCode>;

  explicit PlayerRig(double frameSeconds = 1.0 / 30.0) : scene(frameSeconds) {
    object = &scene.Create("Video Player");
    player = &object->AddComponent<MediaPlayer>();
    player->SetWaitForDecoder(true);
    player->SetAudioOutputEnabled(false);
    player->Events().Add([this](MediaPlayer* from, MediaPlayerEventType type, MediaPlayerErrorCode error) {
      EXPECT_EQ(from, player);
      events.emplace_back(type, error);
    });
  }

  // The 3-second take most tests play, made once per test.
  const std::filesystem::path& Take() {
    if (take_.empty()) take_ = WriteNumberedTake(folder.Path(), "Solvey_Take", 90);
    return take_;
  }

  // The number drawn into the frame the player's texture holds; -1 when it holds none.
  int ShownNumber() const {
    const Engine::Texture2D* texture = player->GetTexture();
    if (!texture) return -1;
    return ReadFrameNumber(texture->Rgba(), texture->Width(), texture->Height());
  }

  // How much the red channel varies along row `y` of the texture (rows top first).
  double RowVariation(int y) const {
    const Engine::Texture2D& texture = *player->GetTexture();
    const std::span<const std::uint8_t> rgba = texture.Rgba();
    double sum = 0.0;
    for (int x = 1; x < texture.Width(); ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * texture.Width() + x) * 4;
      sum += std::abs(static_cast<int>(rgba[at]) - static_cast<int>(rgba[at - 4]));
    }
    return sum / texture.Width();
  }

  int Count(MediaPlayerEventType type) const {
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [&](const Noted& noted) { return noted.first == type; }));
  }

  std::vector<MediaPlayerEventType> Types() const {
    std::vector<MediaPlayerEventType> types;
    for (const Noted& noted : events) types.push_back(noted.first);
    return types;
  }

  TestFolder folder{"player"};
  Testing::TestScene scene;
  Engine::SceneObject* object = nullptr;
  MediaPlayer* player = nullptr;
  std::vector<Noted> events;

 private:
  std::filesystem::path take_;
};

}  // namespace Platform
