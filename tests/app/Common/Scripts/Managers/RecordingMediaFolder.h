#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "platform/media/MediaAsset.h"
#include "tests/app/Common/Scripts/Managers/RecordingRig.h"
#include "tests/platform/media/MediaTestFolder.h"

namespace RecordingTesting {

// The app that the share handler stands for.
inline constexpr const char* kHandlerName = "MessengerApp";

// A recording scene whose media go into a folder of the test's own: the pictures folder (and in it the
// app's album), the media cache, and a share handler script that notes what it was given and answers
// as the app "MessengerApp" (or fails, as when the user closes the share sheet).
class RecordingMediaFolder : public Testing::MediaTestFolder {
 protected:
  void SetUp() override {
    MediaTestFolder::SetUp();
    ::setenv("XDG_PICTURES_DIR", Pictures().c_str(), 1);
    rig_ = std::make_unique<RecordingRig>();
    PrepareCache(rig_->folder.Path());
    rig_->StartCamera();
    UseHandler(true);
  }

  void TearDown() override {
    rig_.reset();
    MediaTestFolder::TearDown();
  }

  // Fills the recorder's cache folder before the scene's first frame, as an earlier run left it.
  virtual void PrepareCache(const std::filesystem::path& /*folder*/) {}

  RecordingRig& Rig() { return *rig_; }
  RecordingManager& Recording() { return *rig_->recording; }

  std::filesystem::path Pictures() const { return folder_ / "pictures"; }
  std::filesystem::path Album() const { return Pictures() / "Vantori"; }
  // The album's files, sorted; none when there is no album.
  std::vector<std::filesystem::path> AlbumFiles() const {
    std::vector<std::filesystem::path> files;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(Album(), ignored))
      files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
  }
  std::size_t AlbumFilesEndingIn(const std::string& extension) const {
    const std::vector<std::filesystem::path> files = AlbumFiles();
    return static_cast<std::size_t>(std::count_if(
        files.begin(), files.end(), [&](const auto& file) { return file.extension() == extension; }));
  }

  // A handler that takes a message after "--text", so a message would show among its arguments.
  void UseHandler(bool succeeds) {
    const std::filesystem::path script = folder_ / (succeeds ? "bin" : "failing-bin") / kHandlerName;
    WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + Record().string() +
                          "'\nexit " + (succeeds ? "0" : "1") + "\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    Platform::MediaAsset::SetShareHandler({script.string()}, "--text");
  }
  std::filesystem::path Record() const { return folder_ / "shared-with"; }
  // The arguments the handler was last started with.
  std::vector<std::string> SharedArguments() const {
    std::vector<std::string> arguments;
    std::istringstream in(ReadFile(Record()));
    for (std::string line; std::getline(in, line);) arguments.push_back(line);
    return arguments;
  }

  // A photo of 24 x 16 pixels: red above, blue below.
  static std::shared_ptr<Engine::Texture2D> Photo() {
    auto photo = std::make_shared<Engine::Texture2D>(24, 16, Engine::TextureFormat::RGB24);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 24; ++x) {
        photo->SetPixel(
            x, y, y >= 8 ? Engine::Color{1.0f, 0.0f, 0.0f, 1.0f} : Engine::Color{0.0f, 0.0f, 1.0f, 1.0f});
      }
    }
    photo->Apply();
    return photo;
  }

  // A frame of the reviewed video: 20 x 12 pixels, green above, white below, a grey ramp across.
  static std::unique_ptr<Engine::RenderTexture> VideoFrame() {
    auto frame = std::make_unique<Engine::RenderTexture>(20, 12);
    frame->Create();
    const Engine::MutablePixelView target = frame->Target();
    for (int row = 0; row < target.height; ++row) {
      for (int x = 0; x < target.width; ++x) {
        std::uint8_t* pixel = target.data + static_cast<std::size_t>(row) * target.stride + x * 4;
        const auto ramp = static_cast<std::uint8_t>(x * 12);
        pixel[0] = row < 6 ? ramp : 255;
        pixel[1] = 255;
        pixel[2] = row < 6 ? ramp : 255;
        pixel[3] = 255;
      }
    }
    frame->Changed();
    return frame;
  }

  // Whether two pictures of one size have the same colours (alpha aside, which three-byte textures
  // lack).
  static bool SameColours(const Engine::Texture& a, const Engine::Texture& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    const std::span<const std::uint8_t> left = a.Rgba();
    const std::span<const std::uint8_t> right = b.Rgba();
    for (std::size_t i = 0; i < left.size(); ++i) {
      if (i % 4 != 3 && left[i] != right[i]) return false;
    }
    return true;
  }

  // Steps until `line` is logged or a fault is (since the log was last cleared), then a few frames more
  // for anything that would wrongly follow; false when neither came.
  bool SettleFlow(const std::string& line) {
    const bool ended = Rig().Settle([&] { return Rig().Logged(line) || !Faults().empty(); });
    Rig().Step(5);
    return ended;
  }

  std::vector<std::string> Faults() { return Rig().scene.Log().Lines(Engine::LogLevel::Exception); }

  // The texts of the entries that begin with one of `prefixes`, in order.
  std::vector<std::string> LinesStarting(const std::vector<std::string>& prefixes) {
    std::vector<std::string> lines;
    for (const Engine::LogEntry& entry : Rig().scene.Log().Entries()) {
      for (const std::string& prefix : prefixes) {
        if (entry.text.starts_with(prefix)) {
          lines.push_back(entry.text);
          break;
        }
      }
    }
    return lines;
  }

 private:
  std::unique_ptr<RecordingRig> rig_;
};

}  // namespace RecordingTesting
