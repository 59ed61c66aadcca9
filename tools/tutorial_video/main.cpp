// Makes the tutorial video: paints the tutorial's slides headless, frame by frame on a stepped clock,
// and records them with the app's recorder into a small portrait MP4 without sound.

#include <stdlib.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "engine/core/AsyncOp.h"
#include "engine/core/FaultMessage.h"
#include "engine/core/Log.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/PaintSurface.h"
#include "engine/ui/ScenePainter.h"
#include "platform/media/MediaAsset.h"
#include "platform/recorder/Recorder.h"
#include "tools/tutorial_video/TutorialSlides.h"

namespace {

namespace fs = std::filesystem;

// The app's window shape; a modest rate keeps the file well under a megabyte.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kFrameRate = 30;
constexpr int kVideoBitRate = 400'000;
constexpr double kFrameSeconds = 1.0 / kFrameRate;

// The painted frame (B, G, R, A, opaque) into the recorder's texture (R, G, B, A).
void CopyFrame(const Engine::PaintSurface& surface, Engine::RenderTexture& texture) {
  const Engine::MutablePixelView target = texture.Target();
  for (int y = 0; y < target.height; ++y) {
    const std::uint8_t* from = surface.Data() + static_cast<std::size_t>(y) * surface.Stride();
    std::uint8_t* to = target.Row(y);
    for (int x = 0; x < target.width; ++x, from += 4, to += 4) {
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
      to[3] = 255;
    }
  }
  texture.Changed();
}

class Studio {
 public:
  explicit Studio(const fs::path& cache) : slides_(scene_), texture_(kWidth, kHeight) {
    Engine::Time::SetClock(clock_);
    texture_.Create();
    recorder_ = &scene_.CreateObject("Recorder").AddComponent<Platform::Recorder>();
    recorder_->SetCacheDirectory(cache);
    recorder_->SetInputTexture(&texture_);
    recorder_->SetResolutionMode(Platform::ResolutionMode::Custom);
    recorder_->SetCustomResolution(kWidth, kHeight);
    recorder_->SetFrameRate(kFrameRate);
    recorder_->SetVideoBitRate(kVideoBitRate);
    recorder_->SetAudioMode(Platform::AudioMode::None);
    recorder_->SetEncoderThreads(2);
    recorder_->SetWaitForEncoder(true);
    recorder_->OnRecordingCompleted().Add(
        [this](std::shared_ptr<Platform::MediaAsset> asset) { finished_ = std::move(asset); });
  }

  // The finished take in the cache folder, or nothing when recording failed (the reason is logged).
  std::shared_ptr<Platform::MediaAsset> Record() {
    Draw(0);
    if (!Settle(recorder_->StartRecording(), "start")) return nullptr;
    // The frame in which the start completed recorded the first picture; the step at which the take
    // stops ends it, so its own picture is not part of the video.
    const int frames = static_cast<int>(TutorialVideo::TutorialSlides::Duration * kFrameRate);
    for (int frame = 1; frame <= frames; ++frame) {
      Draw(frame);
      Step();
    }
    if (!Settle(recorder_->StopRecording(), "stop")) return nullptr;
    return finished_;
  }

 private:
  void Draw(int frame) {
    slides_.ShowAt(frame * kFrameSeconds);
    painter_.Paint(scene_, surface_);
    CopyFrame(surface_, texture_);
  }

  void Step() {
    clock_->Advance(kFrameSeconds);
    scene_.Tick();
  }

  // Steps until the recorder's worker has done what was asked.
  bool Settle(const Engine::AsyncOp<>& op, const char* what) {
    while (!op.IsDone()) {
      Step();
      if (!op.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (op.Succeeded()) return true;
    Engine::Log::Error(std::string("[TutorialVideo] The recording's ") + what +
                       " failed: " + Engine::FaultMessage(op.Fault()));
    return false;
  }

  std::shared_ptr<Engine::ManualClock> clock_ = std::make_shared<Engine::ManualClock>();
  Engine::Scene scene_;
  TutorialVideo::TutorialSlides slides_;
  Engine::ScenePainter painter_;
  Engine::PaintSurface surface_{kWidth, kHeight};
  Engine::RenderTexture texture_;
  Platform::Recorder* recorder_ = nullptr;
  std::shared_ptr<Platform::MediaAsset> finished_;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Paints the tutorial's slides and records them into the tutorial video."};
  fs::path output = fs::path(SOLVEY_SOURCE_DIR) / "assets" / "Video" / "Tutorial.mp4";
  cli.add_option("-o,--output", output, "Where the video is written")->capture_default_str();
  CLI11_PARSE(cli, argc, argv);

  Engine::Screen::SetSize(kWidth, kHeight);
  std::string pattern = (fs::temp_directory_path() / "solvey-tutorial-video-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    Engine::Log::Error("[TutorialVideo] Cannot make a working folder in " +
                       fs::temp_directory_path().string());
    return 1;
  }
  const fs::path cache = pattern;
  std::shared_ptr<Platform::MediaAsset> take;
  {
    Studio studio(cache);
    take = studio.Record();
  }
  std::error_code error;
  if (take) {
    if (output.has_parent_path()) fs::create_directories(output.parent_path(), error);
    if (!error) fs::copy_file(take->Path(), output, fs::copy_options::overwrite_existing, error);
  }
  fs::remove_all(cache);
  if (!take || error) {
    Engine::Log::Error("[TutorialVideo] No video was written to " + output.string() +
                       (error ? ": " + error.message() : std::string()));
    return 1;
  }
  Engine::Log::Info("[TutorialVideo] " + output.string() + " written, " +
                    std::to_string(fs::file_size(output)) + " bytes");
  return 0;
}
