#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>

#ifdef SOLVEY_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "app/Common/Scripts/Managers/ApplicationManager.h"
#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/UI/DebugPanel.h"
#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationManager.h"
#include "app/_Solvey/Scripts/SolveyModule.h"
#include "bench/BenchTiming.h"
#include "engine/core/Log.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SystemClock.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace BenchTiming;
using Vantori::Solvey::PostProcessing::SolveyModule;

enum class Drawing { Effect, ProEffect, Background };

// The effect as the app runs it during a recording: reference taken and blurred, effect enabled, so
// every frame is two blur passes of the live frame and one drawing pass.
class EnabledEffect {
 public:
  EnabledEffect(Size size, Drawing drawing)
      : frame_(size.width, size.height), picture_(size.width, size.height) {
    Engine::Log::ClearSinks();  // a bare scene: no camera manager to find, and no need to say so
    Engine::Time::SetClock(clock_);
    scene_ = std::make_unique<Engine::Scene>();
    Engine::SceneObject& managers = scene_->CreateObject("Managers");
    managers.AddComponent<Vantori::Common::RecordingManager>();
    managers.AddComponent<Common::Scripts::UI::DeviceOrientationManager>();
    managers.AddComponent<Vantori::Common::ApplicationManager>();
    Engine::SceneObject& debug = scene_->CreateObject("Debug Panel");
    debug.AddComponent<Engine::RectTransform>();
    Engine::SceneObject& fields = scene_->CreateObject("Fields", &debug);
    debug.AddComponent<Vantori::Common::UI::DebugPanel>().SetSlidersRoot(
        &fields.AddComponent<Engine::RectTransform>());
    module_ = &scene_->CreateObject("Effect").AddComponent<SolveyModule>();

    std::mt19937 random(7);
    for (std::uint8_t& byte : frame_.RawData()) byte = static_cast<std::uint8_t>(random());
    for (std::uint8_t& byte : picture_.RawData()) byte = static_cast<std::uint8_t>(random());
    frame_.Apply();
    picture_.Apply();
    module_->ProcessFrame(&frame_);
    module_->PrepareEffectWithReferenceImage();
    clock_->Advance(0.5);
    module_->ProcessFrame(&frame_);
    module_->SetEnabled(true);
    module_->SetSelectEffect(drawing == Drawing::ProEffect ? 1 : 0);
    if (drawing == Drawing::Background) module_->SetBackgroundImageData({&picture_, &picture_});
    module_->ProcessFrame(&frame_);
  }
  ~EnabledEffect() {
    scene_.reset();
    Engine::Time::SetClock(std::make_shared<Engine::SystemClock>());
    Engine::Log::ResetSinks();
  }

  void Frame() { module_->ProcessFrame(&frame_); }

 private:
  std::shared_ptr<Engine::ManualClock> clock_ = std::make_shared<Engine::ManualClock>();
  std::unique_ptr<Engine::Scene> scene_;
  SolveyModule* module_ = nullptr;
  Engine::Texture2D frame_;
  Engine::Texture2D picture_;
};

// Bytes a pixel one enabled frame reads and writes: across (frame 4 → 4), down (4 → float 16), and
// the drawing pass (frame 4, reference 16, blurred frame 16 → 4; the background pass also reads the
// blurred reference and the picture, 16 each).
std::size_t BytesPerPixel(Drawing drawing) {
  return drawing == Drawing::Background ? 100 : 68;
}

void EnabledFrame(benchmark::State& state, Size size, Drawing drawing, int threads) {
  const ThreadScope scope(threads);
  EnabledEffect effect(size, drawing);
  const std::size_t touched = static_cast<std::size_t>(size.width) * size.height * BytesPerPixel(drawing);
  const double memcpy = MemcpySeconds(touched / 2);
  const double floor = ParallelMemcpySeconds(touched / 2);
  const double each = SecondsPerIteration(state, [&] { effect.Frame(); });
  state.counters["xMemcpy"] = each / memcpy;
  state.counters["xParallelMemcpy"] = each / floor;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * touched));
}

#ifdef SOLVEY_HAVE_OPENCV
// The peer: the same enabled frame written with OpenCV on float pictures, as one would without our
// kernels: the frame converted, blurred with GaussianBlur (sigma 4, replicated edges), and the key's
// arithmetic as whole-picture operations (chroma relative to brightness, its distance from the key
// colour, a ramp over the soft edge, the spill taken out of the fringe, the blend with the
// reference), converted back to 8 bits.
class OpenCvEffect {
 public:
  explicit OpenCvEffect(Size size)
      : frame8_(size.height, size.width, CV_8UC4), reference_(size.height, size.width, CV_32FC4) {
    cv::randu(frame8_, 0, 255);
    cv::randu(reference_, 0.0f, 1.0f);
  }

  void Frame() {
    frame8_.convertTo(frame_, CV_32FC4, 1.0 / 255.0);
    cv::GaussianBlur(frame_, blurred_, cv::Size(0, 0), 4.0, 4.0, cv::BORDER_REPLICATE);
    cv::split(blurred_, channels_);
    sum_ = channels_[0] + channels_[1] + channels_[2] + 1e-3f;
    cv::divide(channels_[0], sum_, red_);
    cv::divide(channels_[1], sum_, green_);
    cv::divide(channels_[2], sum_, blue_);
    green_ -= 1.0f;
    cv::magnitude(red_, green_, distance_);
    cv::magnitude(distance_, blue_, distance_);
    weight_ = (distance_ - 0.5f) * (-1.0f / 0.03f) + 1.0f;
    cv::min(cv::max(weight_, 0.0f), 1.0f, weight_);
    cv::split(frame_, channels_);
    cv::max(channels_[0], channels_[2], limit_);
    cv::min(channels_[1], limit_, channels_[1]);
    cv::merge(channels_, 4, despilled_);
    cv::Mat weights[] = {weight_, weight_, weight_, weight_};
    cv::merge(weights, 4, weight4_);
    out_ = despilled_ + (reference_ - despilled_).mul(weight4_);
    out_.convertTo(final8_, CV_8UC4, 255.0);
  }

 private:
  cv::Mat frame8_, frame_, reference_, blurred_, sum_, red_, green_, blue_, distance_, weight_, limit_;
  cv::Mat despilled_, weight4_, out_, final8_;
  cv::Mat channels_[4];
};

void OpenCvFrame(benchmark::State& state, Size size, int threads) {
  const ThreadScope scope(threads);
  cv::setNumThreads(threads);
  double ours = 1e9;
  {
    EnabledEffect effect(size, Drawing::Effect);
    for (int i = 0; i < 8; ++i) {
      const auto start = Clock::now();
      effect.Frame();
      ours = std::min(ours, std::chrono::duration<double>(Clock::now() - start).count());
    }
  }
  OpenCvEffect peer(size);
  peer.Frame();
  const double each = SecondsPerIteration(state, [&] { peer.Frame(); });
  state.counters["oursOverPeer"] = ours / each;
}
#endif

const bool registered = [] {
  struct Named {
    const char* name;
    Drawing drawing;
  };
  for (const Named& kind :
       {Named{"EnabledFrame/Effect", Drawing::Effect}, Named{"EnabledFrame/ProEffect", Drawing::ProEffect},
        Named{"EnabledFrame/Background", Drawing::Background}}) {
    for (const Size size : Sizes) {
      for (const int threads : ThreadCounts()) {
        benchmark::RegisterBenchmark(Label(kind.name, size, threads).c_str(), EnabledFrame, size,
                                     kind.drawing, threads)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
      }
    }
  }
#ifdef SOLVEY_HAVE_OPENCV
  for (const Size size : Sizes) {
    for (const int threads : ThreadCounts()) {
      benchmark::RegisterBenchmark(Label("OpenCvFrame/Effect", size, threads).c_str(), OpenCvFrame, size,
                                   threads)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
#endif
  return true;
}();

}  // namespace
